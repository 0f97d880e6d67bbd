// The viewer's data provider of one finished image: levels picked by magnification, the original
// rectangle kept in the image's orientation, quarter turns.
#include "HMImageDataProvider.h"

#include <algorithm>
#include <cmath>

#include "QVCoreFilterBilinearScaleTransform.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVGeometry.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVRunOnPool.h"

HMImageDataProvider::HMImageDataProvider() = default;

HMImageDataProvider::~HMImageDataProvider() { setImage(nullptr); }

void HMImageDataProvider::install(QVImageRef image, bool lazily) {
  if (image) QVImageRetain(image);
  if (fImage) QVImageRelease(fImage);
  fImage = image;
  QVRef<QVCoreStackMips> stack;
  if (image) {
    stack = QVRef<QVCoreStackMips>(new QVCoreStackMips());
    stack->useGPU = true;
    QV_LOG_EVENT(lazily ? stack->loadLazily(image) : stack->load(image));
  }
  std::vector<std::function<void()>> waiting;
  {
    const std::lock_guard<std::mutex> guard(fMipsLock);
    std::swap(fMips, stack);
    ++fImageSerial;
    fLevelsPending = image && lazily;
    // Requests that waited for the levels of the image before: asked again, they find this one.
    if (!fLevelsPending) waiting.swap(fWaiting);
  }
  for (const std::function<void()>& ready : waiting) ready();
}

void HMImageDataProvider::setImage(QVImageRef image) { install(image, false); }

void HMImageDataProvider::setImageLevelsInBackground(QVImageRef image) {
  install(image, true);
  if (!image) return;
  uint64_t serial = 0;
  {
    const std::lock_guard<std::mutex> guard(fMipsLock);
    serial = fImageSerial;
  }
  // The task holds the provider and the image; a newer image makes its stack unwanted.
  AddRef();
  QVImageRetain(image);
  QVRunOnPool([this, image, serial] {
    QVRef<QVCoreStackMips> built(new QVCoreStackMips());
    built->useGPU = true;
    const int err = built->load(image);
    if (err) QV_LOG_EVENT(err);
    std::vector<std::function<void()>> waiting;
    {
      const std::lock_guard<std::mutex> guard(fMipsLock);
      if (serial == fImageSerial) {
        // A failed build leaves the image alone serving every request, as the pending stack did.
        if (!err) std::swap(fMips, built);
        fLevelsPending = false;
        waiting.swap(fWaiting);
      }
    }
    for (const std::function<void()>& ready : waiting) ready();
    built = QVRef<QVCoreStackMips>();
    QVImageRelease(image);
    Release();
  });
}

bool HMImageDataProvider::levelsReady() const {
  const std::lock_guard<std::mutex> guard(fMipsLock);
  return !fLevelsPending;
}

QVRef<QVCoreStackMips> HMImageDataProvider::currentMips(bool* pending) const {
  const std::lock_guard<std::mutex> guard(fMipsLock);
  if (pending) *pending = fLevelsPending;
  return fMips;
}

int HMImageDataProvider::levelForMag(const QString& renderID, float magnification, QVCoreImage*& image) {
  bool pending = false;
  const QVRef<QVCoreStackMips> mips = currentMips(&pending);
  if (!mips) return kQVResultInvalidRequest;
  bool built = false;
  // While the levels are being built the image itself serves (its scale tells the viewer so).
  return mips->imageForMag(renderID, pending ? std::max(magnification, 1.0f) : magnification, image, built);
}

int HMImageDataProvider::createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) {
  const float scale = params.completeScaleFactor();
  // Asked while the levels are being built: the view asks again once they are in.
  bool waiting = false;
  if (params.ready) {
    const std::lock_guard<std::mutex> guard(fMipsLock);
    if (fLevelsPending) fWaiting.push_back(params.ready);
    waiting = fLevelsPending;
  }
  const QVRef<QVCoreStackMips> mips = currentMips();
  // The loaded image against the photo's full size: a preview smaller than the photo serves a
  // request for the photo at a larger magnification of the preview.
  float fit = 1.0f;
  if (QVCoreImage* base = mips ? mips->baseImage() : nullptr; base && fOriginal.width > 0 && fOriginal.height > 0) {
    const _QVRect b = QVImageGetBounds(base->image());
    fit = QVRectFCalcScaleFactor(fOriginal, QVRectFMake(0, 0, float(b.width), float(b.height)));
    if (!(fit > 0)) fit = 1.0f;
  }
  // A view that a level of half the image or smaller serves (the navigator's overview, a photo
  // shown below half its picture's size) waits for the levels rather than resampling the whole
  // image, which would hold the threads the shown photo's first sharp frame is drawn on.
  if (waiting && scale / fit <= 0.5f) return kQVResultInUse;
  QVCoreImage* level = nullptr;
  if (int err = levelForMag(params.renderID(), scale / fit, level)) {
    QV_LOG_EVENT(err);
    return err;
  }
  QVRef<QVCoreImage> served(level);
  // The level's magnification of the photo, for the viewer's placement.
  served->setScale(level->scale() * fit);
  if (params.extraScale) {
    QVRef<QVCoreFilterBilinearScaleTransform> transform(new QVCoreFilterBilinearScaleTransform);
    transform->setInputImage(served.get());
    transform->setScale(params.extraScaleFactor);
    QVCoreImage* scaled = transform->outputImage();
    if (!scaled) {
      QV_LOG_EVENT(transform->status());
      return transform->status();
    }
    served = QVRef<QVCoreImage>::Retain(scaled);
  }
  served->setName(QStringLiteral("static_image"));
  outImage = served.Detach();
  return 0;
}

_QVRectF HMImageDataProvider::origImageRectAt100() { return fOriginal; }

_QVRectF HMImageDataProvider::filteredImageRectAt100() { return fOriginal; }

bool HMImageDataProvider::imageLoaded() { return fImage != nullptr; }

void HMImageDataProvider::invalidateCache() {}

void HMImageDataProvider::setOriginalRect(const _QVRectF& rect) {
  fOriginal = rect;
  const QVRef<QVCoreStackMips> mips = currentMips();
  QVCoreImage* base = mips ? mips->baseImage() : nullptr;
  if (!base || !(rect.height > 0)) return;
  const _QVRect b = QVImageGetBounds(base->image());
  if (b.width <= 0 || b.height <= 0) return;
  const float rectAspect = rect.width / rect.height;
  const float imageAspect = float(b.width) / float(b.height);
  const bool sameWay = (rectAspect >= 1 && imageAspect >= 1) || (rectAspect <= 1 && imageAspect <= 1);
  if (!sameWay) std::swap(fOriginal.width, fOriginal.height);
}

int HMImageDataProvider::createRotatedImage(QVImageRef image, QVCoreRotateDirection direction, QVImageRef* outImage) {
  return QVImageCreateRotatedImage(image, direction, outImage);
}

int HMImageDataProvider::rotate(QVMetaDataOrientation oldOrientation, QVMetaDataOrientation newOrientation,
                                _QVSize newSize) {
  const QVCoreRotateDirection direction = QVMetaDataCalcRotateDirection(oldOrientation, newOrientation);
  const QVRef<QVCoreStackMips> mips = currentMips();
  QVCoreImage* base = mips ? mips->baseImage() : nullptr;
  QVImageRef turned = nullptr;
  const int err = createRotatedImage(base ? base->image() : nullptr, direction, &turned);
  if (err) {
    QV_LOG_EVENT(err);
    if (turned) QVImageRelease(turned);
    return err;
  }
  fOriginal = QVRectFMake(0, 0, float(newSize.width), float(newSize.height));
  setImage(turned);
  if (turned) QVImageRelease(turned);
  return 0;
}

QVImageRef HMImageDataProvider::createImageFromPicture(const QImage& picture) {
  if (picture.isNull()) return nullptr;
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  QVImageRef image = nullptr;
  const _QVRect bounds{0, 0, rgb.width(), rgb.height()};
  int err = QVImageCreateWithParams2(bounds, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image);
  for (int y = 0; err == 0 && y < rgb.height(); ++y)
    err = QVImageWrite(image, _QVRect{0, y, rgb.width(), 1}, 0, 2, rgb.constScanLine(y), rgb.width() * 3);
  if (err != 0) {
    QV_LOG_EVENT(err);
    if (image) QVImageRelease(image);
    return nullptr;
  }
  return image;
}
