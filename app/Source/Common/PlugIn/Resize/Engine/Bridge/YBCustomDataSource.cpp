// The wing bridge's set-up, its values and the extraction of source strips.
#include "YBCustomDataSource.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <vector>

#include "QVLog.h"
#include "YBBlitter.h"

namespace {
// Strips of every bridge are made one at a time.
QMutex& ExtractionLock() {
  // A function-local static is built once, on first use, and is shared by every instance. It is
  // separate from the per-object fMutex, so extract can take it while writeGalleryWings holds that
  // one.
  static QMutex lock;
  return lock;
}
}  // namespace

YBCustomDataSource::YBCustomDataSource() { Reset(); }

YBCustomDataSource::~YBCustomDataSource() = default;

void YBCustomDataSource::Reset() {
  // Only the values and the wings go back to defaults; the images and the full source scene stay
  // until the next Init.
  QMutexLocker hold(&fMutex);
  fMagnificationH = fMagnificationV = 1.0f;
  fWrapSize = 0.0f;
  fWrapMethod = kGalleryWrapNone;
  for (float& c : fOverlay) c = 0.0f;
  fWingCache.clear();
}

int YBCustomDataSource::Init(int64_t width, int64_t height, QVImageRef source, QVImageRef target) {
  QMutexLocker hold(&fMutex);
  // The upper bound matters because the wing geometry is computed in int32_t.
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // On this failure the old source scene and the cached wings are still in place; both are
  // replaced only once the images are accepted.
  if (int err = fAccess.init(source, target)) return err;
  fFullSource = YBScene{1.0, 1.0, 0.0, 0.0, double(width), double(height)};
  fWingCache.clear();
  return 0;
}

void YBCustomDataSource::invalidateWings() {
  // Entries keep their tiles and their place in the map, so cachedLevels still counts them. With
  // the flag cleared, wing() gives null and the next update of that level builds it afresh.
  for (auto& [level, entry] : fWingCache) entry.valid = false;
}

void YBCustomDataSource::setMagnification(float horizontal, float vertical) {
  if (horizontal == fMagnificationH && vertical == fMagnificationV) return;
  fMagnificationH = horizontal;
  fMagnificationV = vertical;
  invalidateWings();
}

void YBCustomDataSource::setWrapSize(float size) {
  if (size == fWrapSize) return;
  fWrapSize = size;
  invalidateWings();
}

void YBCustomDataSource::setWrapMethod(int32_t method) {
  if (method == fWrapMethod) return;
  fWrapMethod = method;
  invalidateWings();
}

void YBCustomDataSource::setOverlayColor(float red, float green, float blue, float alpha) {
  // Clamping comes before the comparison, so a red of 1.5 after a red of 1.0 counts as no change
  // and keeps the wings.
  const float next[4] = {std::clamp(red, 0.0f, 1.0f), std::clamp(green, 0.0f, 1.0f), std::clamp(blue, 0.0f, 1.0f),
                         std::clamp(alpha, 0.0f, 1.0f)};
  if (std::equal(next, next + 4, fOverlay)) return;
  std::copy(next, next + 4, fOverlay);
  invalidateWings();
}

int YBCustomDataSource::extract(YBImageTile& tile) {
  QVImageRef source = fAccess.source();
  if (!source || !tile.bits() || tile.planeBytes() != fAccess.mergedCompositePlaneBytes() ||
      tile.planes() > fAccess.mergedChannelCount()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Held to the end of the function, so at another scale the temporary piece, its read and its
  // resampling all fall under the one lock.
  QMutexLocker hold(&ExtractionLock());
  const YBScene& scene = tile.scene();
  if (scene.scaleX == 1.0 && scene.scaleY == 1.0) return fAccess.readMergedCompositeChannel(tile);
  // Another scale: the covering source pixels resampled to the tile.
  const _QVRect bounds = QVImageGetBounds(source);
  // Rounding outwards takes in pixels the scene only partly covers: x 10.4 with width 5.2 reads
  // from 10 up to 16, six pixels. The maxima and minima keep the read inside the source.
  const int32_t left = std::max(bounds.x, int32_t(std::floor(scene.x)));
  const int32_t top = std::max(bounds.y, int32_t(std::floor(scene.y)));
  const int32_t right = std::min(bounds.x + bounds.width, int32_t(std::ceil(scene.x + scene.width)));
  const int32_t bottom = std::min(bounds.y + bounds.height, int32_t(std::ceil(scene.y + scene.height)));
  // A scene wholly outside the source ends here, before a piece of no size is made.
  if (right <= left || bottom <= top) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  YBImageTile piece;
  // The piece is at scale 1 with the tile's own planes and sample size, so the same direct read
  // serves it and the blit only has to change the size.
  YBScene at{1.0, 1.0, double(left), double(top), double(right - left), double(bottom - top)};
  if (int err = piece.init(at, tile.planes(), tile.planeBytes(), false)) return err;
  if (int err = piece.realloc()) return err;
  if (int err = fAccess.readMergedCompositeChannel(piece)) return err;
  const _QVRect from{0, 0, right - left, bottom - top};
  const _QVRect to{0, 0, tile.pixelRect().width, tile.pixelRect().height};
  const int err = YBBlitter::blit(tile.bits(), to, tile.rowBytes(), piece.bits(), from, piece.rowBytes(),
                                  tile.planeBytes(), tile.planes(), kBlitModeResample, YBBlitter::kMirrorNone);
  if (err) QV_LOG_EVENT(err);
  return err;
}
