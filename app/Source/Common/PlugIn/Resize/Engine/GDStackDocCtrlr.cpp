// The resize document's composition: the crop cut from the layer, the filter set from the bundle
// and run over it; a size cut to the pixel budget is logged with the size made.
#include "GDStackDocCtrlr.h"

#include <cmath>

#include "QVLog.h"

GDStackDocCtrlr::GDStackDocCtrlr(QVImageRef base, int64_t physicalMemory)
    : fBase(base ? QVImageRetain(base) : nullptr),
      fProfile(QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22)),
      fBundle(physicalMemory) {
  if (fBase) fBundle.setBaseSize(QVImageGetWidth(fBase), QVImageGetHeight(fBase));
}

GDStackDocCtrlr::~GDStackDocCtrlr() {
  if (fBase) QVImageRelease(fBase);
  if (fProfile) QVColorProfileRelease(fProfile);
}

_QVRect GDStackDocCtrlr::outputBounds(const GDBundleDocumentSize& bundle) {
  const _QVRectF crop = bundle.cropRect();
  const double s = bundle.imageScaleFactor();
  const _QVRect whole{0, 0, int32_t(std::lround(crop.width)), int32_t(std::lround(crop.height))};
  return {0, 0, std::max(1, int32_t(std::lround(whole.width * s))),
          std::max(1, int32_t(std::lround(whole.height * s)))};
}

int GDStackDocCtrlr::availableSettingsArchive(CFDataRef data, _QVRectF rect, GDStackSettings& settings,
                                              int64_t physicalMemory) {
  if (!data) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  CFDictionaryRef info = nullptr;
  if (int err = GDStackSettings::readArchive(data, &info)) return err;
  int err = GDStackSettings::holdsResizeGroup(info) ? GDStackSettings::check(info) : 1016;
  GDBundleDocumentSize bundle(physicalMemory);
  const bool sized = rect.width > 0 && rect.height > 0;
  if (sized) bundle.setBaseSize(rect.width, rect.height);
  if (err == 0) err = bundle.loadInfo(info);
  CFRelease(info);
  if (err != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  const _QVRectF crop = bundle.cropRect();
  const bool cropped = sized && bundle.cropEnabled() && (crop.x != 0 || crop.y != 0 || crop.width != rect.width ||
                                                         crop.height != rect.height);
  settings.setSettingsFlags((bundle.isDefault() ? 0 : 0x01) | (cropped ? 0x04 : 0));
  if (sized) {
    const _QVRect out = outputBounds(bundle);
    settings.setRects(crop, _QVRectF{0, 0, float(out.width), float(out.height)});
  }
  return 0;
}

bool GDStackDocCtrlr::scaleWasClamped() const { return fBundle.scaleClamped(); }

int GDStackDocCtrlr::createImage(QVImageRef* outImage, QVProgressRef progress) {
  if (!outImage) return 1005;
  *outImage = nullptr;
  if (!fBase) return 1002;
  const _QVRectF cropF = fBundle.cropRect();
  const _QVRect crop{int32_t(std::lround(cropF.x)), int32_t(std::lround(cropF.y)), int32_t(std::lround(cropF.width)),
                     int32_t(std::lround(cropF.height))};
  if (crop.width <= 0 || crop.height <= 0) return 1005;
  QVImageRef source = nullptr;
  const _QVRect bounds = QVImageGetBounds(fBase);
  if (crop.x == 0 && crop.y == 0 && crop.width == bounds.width && crop.height == bounds.height) {
    source = QVImageRetain(fBase);
  } else {
    _QVImageCreateParams params{};
    if (int err = QVImageGetCreateParams(fBase, &params)) return err;
    params.bounds = {0, 0, crop.width, crop.height};
    params.dataSourceType = kQVImageDataSourceMemory;
    if (QVImageCreateWithParams3(&params, &source) != 0 || !source) return 1002;
    if (int err = QVImageBlit2(fBase, crop, source, params.bounds, kQVBlitModeAffine, progress)) {
      QVImageRelease(source);
      return err;
    }
  }
  const _QVRect out = outputBounds();
  fFilter.passThrough = out.width == crop.width && out.height == crop.height;
  // The scale of the rounded output, so that both sides land on whole pixels.
  fFilter.scale = double(out.width) / crop.width;
  fFilter.settings = fBundle.algorithmSettings();
  if (fBundle.scaleClamped())
    QVLogUTF8("Resize: the size asked is beyond the pixel budget of %llu pixels; made %d x %d",
              static_cast<unsigned long long>(fBundle.pixelBudget()), out.width, out.height);
  const int err = fFilter.outputImage(source, outImage, progress);
  QVImageRelease(source);
  return err;
}
