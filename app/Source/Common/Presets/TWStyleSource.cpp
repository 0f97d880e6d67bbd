// The small copy of the open photo for the style pictures.
#include "TWStyleSource.h"

#include <algorithm>
#include <vector>

#include "CBaseCore.h"
#include "QVColorProfile.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVImage.h"
#include "QVLog.h"

// Asks the document for an 8-bit sRGB rendering fitted into a square of the given side, checks
// what came back, and copies it row by row into an RGB888 picture. Any failure is logged and gives
// a null QImage, never a partly filled one; a null document or a side of 0 or less gives the same
// without a log entry.
QImage TWStyleSource::render(QVCoreStackDocCtrlr* doc, int side) {
  if (!doc || side <= 0) return {};
  QVCoreStackCreateImageParams params(QStringLiteral("effects style source"));
  params.fitBox = _QVSize{side, side};
  params.outputDepth = 8;
  QVColorProfileRef profile = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  params.setOutputProfile(profile);
  QVColorProfileRelease(profile);
  QVCoreImage* made = nullptr;
  int err = doc->createImage(params, made);
  QVRef<QVCoreImage> image(made);
  QVImageRef pixels = made ? made->image() : nullptr;
  // Success without pixels becomes an error of its own, so it takes the same logged exit.
  if (err == 0 && !pixels) err = 1001;
  if (err != 0) {
    QV_LOG_EVENT(err);
    return {};
  }
  const int32_t depth = QVImageGetDepth(pixels);
  const _QVRect bounds = QVImageGetBounds(pixels);
  // The box the render was asked into bounds what it may answer.
  if (depth != 8 || QVImageGetNumPlanes(pixels) < 3 || bounds.width <= 0 || bounds.height <= 0 || bounds.width > side ||
      bounds.height > side) {
    QV_LOG_EVENT(1025);
    return {};
  }
  const int32_t lo = QVImageGetLoPlane(pixels);
  QImage picture(bounds.width, bounds.height, QImage::Format_RGB888);
  const int64_t rowBytes = int64_t(bounds.width) * 3;
  // Rows go through a tightly packed buffer because QImage pads its scan lines to 4 bytes: a width
  // of 65 needs 195 bytes, but the scan line has 196.
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
  for (int32_t y = 0; y < bounds.height; ++y) {
    const _QVRect line{bounds.x, bounds.y + y, bounds.width, 1};
    if (int read = QVImageRead(pixels, line, lo, lo + 2, row.data(), rowBytes)) {
      QV_LOG_EVENT(read);
      return {};
    }
    std::copy(row.begin(), row.end(), picture.scanLine(y));
  }
  return picture;
}
