// A photo for the tools that sample renders: a data provider whose photo (a size at 100 %) has a
// colour per pixel given by a function, rendering the asked region at the asked scale in 8 bits.
#pragma once

#include <QColor>

#include <functional>
#include <vector>

#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreViewDataProvider.h"
#include "QVGeometry.h"
#include "QVImage.h"

class PatternPhoto : public QVCoreViewDataProvider {
 public:
  PatternPhoto(int width, int height, std::function<QColor(int x, int y)> colour)
      : fWidth(width), fHeight(height), fColour(std::move(colour)) {}

  int createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) override {
    ++renders;
    lastRegion = params.region;
    lastScale = params.scale();
    lastHadProfile = params.outputProfile() != nullptr;
    if (failWith) return failWith;
    // The whole photo at the scale unless a region of it is asked for.
    _QVRect area = params.region;
    if (area.width <= 0 || area.height <= 0)
      area = QVRectMake(0, 0, int(fWidth * params.scale()), int(fHeight * params.scale()));
    QVImageRef pixels = nullptr;
    if (QVImageCreateWithParams2(QVRectMake(0, 0, area.width, area.height), 8, 3, kQVColorSpaceRGB, 0, 1, &pixels))
      return 1001;
    std::vector<uint8_t> bytes;
    for (int y = 0; y < area.height; ++y)
      for (int x = 0; x < area.width; ++x) {
        const QColor c = fColour(int((area.x + x) / params.scale()), int((area.y + y) / params.scale()));
        bytes.insert(bytes.end(), {uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())});
      }
    QVImageWrite(pixels, QVImageGetBounds(pixels), 0, -1, bytes.data(), 0);
    outImage = new QVCoreImage(pixels);
    QVImageRelease(pixels);
    return 0;
  }
  _QVRectF origImageRectAt100() override { return {0, 0, float(fWidth), float(fHeight)}; }
  _QVRectF filteredImageRectAt100() override { return origImageRectAt100(); }
  bool imageLoaded() override { return true; }
  void invalidateCache() override {}

  int renders = 0;
  _QVRect lastRegion{0, 0, 0, 0};
  float lastScale = 0;
  bool lastHadProfile = false;
  int failWith = 0;  // a code every render answers

 protected:
  ~PatternPhoto() override = default;

 private:
  int fWidth, fHeight;
  std::function<QColor(int, int)> fColour;
};
