// Scaler tiles: their buffers, and copies between tiles of one scale.
#include "YBImageTile.h"

#include <algorithm>
#include <cstring>

#include "YBBlitter.h"

// Arguments are checked first, so a refused call leaves the tile unchanged. On success the
// previous pixels are dropped, and realloc must follow before the tile has a buffer of its own.
int YBImageTile::init(const YBScene& scene, int planes, int planeBytes, bool alpha) {
  if (planes < 1 || planes > 4 || (planeBytes != 1 && planeBytes != 2) || (alpha && planes < 2)) return 1005;
  fScene = scene;
  fPlanes = planes;
  fPlaneBytes = planeBytes;
  fAlpha = alpha;
  fOwn.clear();
  fBits = nullptr;
  return 0;
}

int YBImageTile::realloc() {
  const _QVRect rect = pixelRect();
  if (fPlanes == 0 || rect.width <= 0 || rect.height <= 0) return 1005;
  // Computed in 64 bits, since 30000 x 30000 pixels of 4 bytes already exceed 32. Both size checks
  // come before the old buffer is touched.
  const int64_t bytes = int64_t(rect.width) * rect.height * pixelBytes();
  if (bytes > kMaxBytes) return 1002;
  fBits = nullptr;
  // Zeroes the whole buffer, also when its storage is reused.
  fOwn.assign(size_t(bytes), 0);
  return 0;
}

void YBImageTile::fill(uint8_t byte) {
  uint8_t* buffer = bits();
  if (!buffer) return;
  // Sets bytes, not samples: 0xFF gives 255 in 8-bit samples and 65535 in 16-bit ones.
  std::memset(buffer, byte, size_t(rowBytes()) * size_t(std::max(0, pixelRect().height)));
}

// Copies the pixels both tiles cover and leaves the rest of this tile as it was. Nothing is
// converted, so scale, planes and sample size must match.
int YBImageTile::subTileFromTile(YBImageTile& from) {
  if (!fScene.sameScale(from.fScene) || fPlanes != from.fPlanes || fPlaneBytes != from.fPlaneBytes || !bits() ||
      !from.bits())
    return 1005;
  const _QVRect mine = pixelRect(), theirs = from.pixelRect();
  const int32_t left = std::max(mine.x, theirs.x), top = std::max(mine.y, theirs.y);
  const int32_t right = std::min(mine.x + mine.width, theirs.x + theirs.width);
  const int32_t bottom = std::min(mine.y + mine.height, theirs.y + theirs.height);
  // Tiles that do not meet are no error: nothing is copied.
  if (right <= left || bottom <= top) return 0;
  const _QVRect part{left, top, right - left, bottom - top};
  const size_t bytes = size_t(part.width) * size_t(pixelBytes());
  for (int32_t row = 0; row < part.height; ++row) {
    // Each tile's offset counts from its own corner. If this tile starts at x 100 and the other at
    // 90, reading begins 10 pixels in and writing at 0.
    const uint8_t* source = from.bits() + size_t(top - theirs.y + row) * size_t(from.rowBytes()) +
                            size_t(left - theirs.x) * size_t(pixelBytes());
    uint8_t* target =
        bits() + size_t(top - mine.y + row) * size_t(rowBytes()) + size_t(left - mine.x) * size_t(pixelBytes());
    std::memcpy(target, source, bytes);
  }
  return 0;
}

// Returns a new one-plane tile of the same scene, which the caller must delete, or null on
// failure.
YBImageTile* YBImageTile::subTileFromPlane(int plane) {
  if (plane < 0 || plane >= fPlanes || !bits()) return nullptr;
  auto* one = new YBImageTile();
  if (one->init(fScene, 1, fPlaneBytes, false) != 0 || one->realloc() != 0) {
    delete one;
    return nullptr;
  }
  const _QVRect rect = pixelRect();
  const uint8_t* source = bits();
  uint8_t* target = one->bits();
  // Runs through all pixels without a step per row, so it relies on rows without padding. For
  // plane 3 of 8-bit RGBA it reads bytes 3, 7, 11 and so on.
  for (int64_t i = 0, n = int64_t(rect.width) * rect.height; i < n; ++i)
    std::memcpy(target + i * fPlaneBytes, source + i * pixelBytes() + plane * fPlaneBytes, size_t(fPlaneBytes));
  return one;
}
