// Pane tests' photo with decoded pixels: a document of two flat halves of given 8-bit sRGB levels,
// made as the model's document, for the panes whose gestures read the photo (automatic values).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "CBaseCore.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackLayer.h"
#include "QVDoc.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVLayer.h"

namespace panetest {

inline QVRef<PCStackDocCtrlr> TwoColourPhoto(std::array<int, 3> left, std::array<int, 3> right, int width = 96,
                                             int height = 64) {
  QVDocRef file = QVDocCreateWithParams(QVRectMake(0, 0, width, height), kQVColorSpaceRGB, 8, 4, 0, 72.0, 72.0);
  QVLayerRef layer = QVLayerCreateWithParams(CFSTR("halves"), kQVColorSpaceRGB, 8, QVRectMake(0, 0, width, height), 1, 0);
  if (!QVLayerGetImage(layer)) EXPECT_EQ(QVLayerCreateImage(layer), 0);
  std::vector<uint8_t> bytes;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::array<int, 3>& c = x < width / 2 ? left : right;
      for (int v : {c[0], c[1], c[2], 255}) bytes.push_back(uint8_t(v));
    }
  EXPECT_EQ(QVImageWrite(QVLayerGetImage(layer), QVRectMake(0, 0, width, height), 0, -1, bytes.data(), 0), 0);
  QVDocAddLayer(file, layer, 0, 0);
  QVLayerRelease(layer);
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, float(width), float(height)});
  QVCoreStackDocBuilder builder;
  builder.setDoc(file);
  QVCoreStackLayer* made = nullptr;
  EXPECT_EQ(builder.createLayer(0, made), 0);
  if (made) {
    EXPECT_EQ(doc->addLayer(made, -1), 0);
    made->Release();
  }
  QVDocRelease(file);
  return doc;
}

}  // namespace panetest
