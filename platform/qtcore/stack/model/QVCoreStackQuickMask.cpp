// The quick mask's arithmetic.
#include "QVCoreStackQuickMask.h"

#include <cmath>

#include "PCStackCtrlr.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackLayerMasks.h"
#include "QVCoreStackMaskGroup.h"
#include "QVOpenCVCalls.h"
#include "QVOpenCVModule.h"

int QVCoreStackQuickMask::createMaskPixels(const uint8_t* rgb, int32_t width, int32_t height, const uint8_t* marks,
                                           uint8_t* outMask) {
  if (!rgb || !marks || !outMask || width <= 0 || height <= 0) return 1005;
  const size_t count = size_t(width) * size_t(height);
  if (!refines(width, height)) {
    for (size_t i = 0; i < count; ++i) outMask[i] = marks[i] == kKeep ? 255 : 0;
    return 0;
  }
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  if (!opencv || !opencv->grabCutMask) return 1026;
  return opencv->grabCutMask(rgb, width, height, marks, kIterations, outMask);
}

QImage QVCoreStackQuickMask::createRefinedMask(const QImage& mask, PCStackCtrlr* stack, bool refineEdge) {
  if (!stack || mask.isNull()) return QImage();
  QImage frame = mask.convertToFormat(QImage::Format_Grayscale8);
  if (refineEdge) {
    if (const QVOpenCVCalls* opencv = QVOpenCVModule::calls())
      opencv->blurPlane8(frame.bits(), size_t(frame.bytesPerLine()), frame.width(), frame.height(), 1.5);
  }
  const _QVRectF whole = stack->origImageRectAt100();
  const QSize photo(int(std::lround(whole.width)), int(std::lround(whole.height)));
  QVCoreStackCropInfo crop;
  stack->cropInfo(crop);
  return QVCoreStackLayerMasks::ofRenderFrame(frame, photo, QVCoreStackMaskGroup::pixelsSizeFor(photo), crop);
}
