// The counted image of renders and data providers: retains its pixels, never copies them.
#include "QVCoreImage.h"

#include <atomic>
#include <mutex>
#include <set>

namespace {
const QString& DefaultName() {
  static const QString name = QStringLiteral("static_image");
  return name;
}

// Relaxed updates are enough here, since the count publishes no other data between threads.
std::atomic<int64_t> gCoreImagesLive{0};
std::atomic<bool> gCoreImagesTracked{false};
// The images noted while tracking was on; the lock is taken only once tracking was ever used.
std::atomic<bool> gCoreImagesNoted{false};
std::mutex gCoreImagesLock;
// Every caller holds gCoreImagesLock while it uses the set.
std::set<const QVCoreImage*>& CoreImagesNoted() {
  static std::set<const QVCoreImage*> noted;
  return noted;
}

void CoreImageMade(const QVCoreImage* image) {
  gCoreImagesLive.fetch_add(1, std::memory_order_relaxed);
  if (!gCoreImagesTracked.load(std::memory_order_relaxed)) return;
  std::lock_guard<std::mutex> hold(gCoreImagesLock);
  CoreImagesNoted().insert(image);
}
}  // namespace

int64_t QVCoreImage::allocatedImageCount() { return gCoreImagesLive.load(); }

void QVCoreImage::setTrackImages(bool on) {
  // Set first and never cleared: images noted earlier must still be erased on destruction after
  // tracking is switched off.
  if (on) gCoreImagesNoted.store(true);
  gCoreImagesTracked.store(on);
}

QString QVCoreImage::createReport() {
  std::lock_guard<std::mutex> hold(gCoreImagesLock);
  // Counts noted images only: with three made before tracking began and two after, all alive, this
  // says 2 while allocatedImageCount gives 5.
  QString report = QStringLiteral("%1 live images:").arg(CoreImagesNoted().size());
  for (const QVCoreImage* image : CoreImagesNoted()) report += QLatin1Char('\n') + image->name();
  return report;
}

void QVCoreImage::resetImageTracking() {
  std::lock_guard<std::mutex> hold(gCoreImagesLock);
  CoreImagesNoted().clear();
}

QVCoreImage::QVCoreImage(QVImageRef pixels) : fName(DefaultName()) {
  CoreImageMade(this);
  if (pixels) {
    fPixels = QVImageRetain(pixels);
    const _QVRect bounds = QVImageGetBounds(pixels);
    // Bounds at (0, 0) of 640 by 480 give the extent {0, 0, 640, 480}; null pixels leave it all
    // zero.
    fExtent = {float(bounds.x), float(bounds.y), float(bounds.width), float(bounds.height)};
  }
}

// The extent is kept as given, even for null pixels, and may differ from width() and height(),
// which ask the pixels.
QVCoreImage::QVCoreImage(QVImageRef pixels, const _QVRectF& extent, const QString& name)
    : fExtent(extent), fName(name) {
  CoreImageMade(this);
  if (pixels) fPixels = QVImageRetain(pixels);
}

QVCoreImage::~QVCoreImage() {
  gCoreImagesLive.fetch_sub(1, std::memory_order_relaxed);
  if (gCoreImagesNoted.load(std::memory_order_relaxed)) {
    std::lock_guard<std::mutex> hold(gCoreImagesLock);
    // Without this, createReport would call name() on a destroyed image. Erasing an image that was
    // never noted does nothing.
    CoreImagesNoted().erase(this);
  }
  if (fPixels) QVImageRelease(fPixels);
  if (fProfile) QVColorProfileRelease(fProfile);
}

void QVCoreImage::setColorProfile(QVColorProfileRef profile) {
  // Retained before the old one is released, so that setting the same profile again cannot drop
  // its last reference.
  if (profile) QVColorProfileRetain(profile);
  if (fProfile) QVColorProfileRelease(fProfile);
  fProfile = profile;
}

QVImageRef QVCoreImage::copyImage() const { return fPixels ? QVImageRetain(fPixels) : nullptr; }

int32_t QVCoreImage::width() const { return fPixels ? QVImageGetWidth(fPixels) : 0; }

int32_t QVCoreImage::height() const { return fPixels ? QVImageGetHeight(fPixels) : 0; }
