// The edit module's composite for those who take the open edit as one picture (a share of the
// open document): the whole edit flattened, full size or as a preview, with its canvas size and
// profile.
#include <QThread>

#include <algorithm>
#include <cmath>

#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCPlugin.h"
#include "PCStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVImage.h"

namespace {
// A preview of the composite fits this many pixels a side.
constexpr float kCompositePreviewSide = 800.0f;
}  // namespace

_QVSize PCPlugin::canvasSize() const {
  if (!fDocCtrlr) return _QVSize{0, 0};
  const _QVRectF canvas = fDocCtrlr->filteredImageRectAt100();
  return _QVSize{int32_t(std::max(0.0, std::round(double(canvas.width)))),
                 int32_t(std::max(0.0, std::round(double(canvas.height))))};
}

float PCPlugin::calcScaleFactor(_QVRectF from, _QVRectF into) {
  if (!(from.width > 0) || !(from.height > 0)) return 1.0f;
  return std::min({1.0f, into.width / from.width, into.height / from.height});
}

int PCPlugin::createCompositeImage(bool preview, QVImageRef* outImage, QVColorProfileRef* outProfile, _QVSize& outSize,
                                   QVProgressRef progress) {
  if (outImage) *outImage = nullptr;
  if (outProfile) *outProfile = nullptr;
  outSize = _QVSize{0, 0};
  if (!fActiveDoc || !fDocCtrlr || !outImage) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  QVColorProfileRef pp22 = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  if (!pp22) {
    PC_LOG_FAILURE(1062);
    return 1062;
  }
  // Every render here runs on the processor, which takes a preview's reduction as well.
  float scale = 1.0f;
  const _QVSize canvas = canvasSize();
  if (preview)
    scale = calcScaleFactor(_QVRectF{0, 0, float(canvas.width), float(canvas.height)},
                            _QVRectF{0, 0, kCompositePreviewSide, kCompositePreviewSide});
  QVCoreStackDocCtrlr* made = nullptr;
  int err = fDocCtrlr->createCopy(true, &made);
  QVRef<QVCoreStackDocCtrlr> copy(made);
  QVCoreImage* image = nullptr;
  if (err == 0) {
    QVCoreStackCreateImageParams params(QStringLiteral("createCompositeImage"), scale);
    params.setOutputProfile(pp22);
    params.threads = std::max(1, QThread::idealThreadCount());
    params.progress = progress;
    err = copy->createImage(params, image);
  }
  if (err == 0 && (!image || !image->image())) err = 1003;
  // The picture at 0,0; a render placed elsewhere is moved on a copy of its own (renders may be
  // kept and shared).
  QVImageRef pixels = nullptr;
  if (err == 0) {
    const _QVRect bounds = QVImageGetBounds(image->image());
    if (bounds.x == 0 && bounds.y == 0)
      pixels = QVImageRetain(image->image());
    else if ((err = QVImageCreateCopy(image->image(), &pixels)) == 0 && pixels)
      QVImageAdjustOrigin(pixels, _QVPoint{0, 0});
    if (err == 0 && !pixels) err = 1003;
  }
  if (err == 0) {
    *outImage = pixels;
    outSize = canvas;
    if (outProfile)
      *outProfile = pp22;
    else
      QVColorProfileRelease(pp22);
    pp22 = nullptr;
  }
  if (image) image->Release();
  if (pp22) QVColorProfileRelease(pp22);
  PC_LOG_FAILURE(err);
  return err;
}

int PCPlugin::createSharePhoto(HMExportPhoto*& outPhoto) {
  outPhoto = nullptr;
  return fController ? fController->createSharePhoto(outPhoto) : 1026;
}
