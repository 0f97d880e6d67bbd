// The mip-mapped pixels of a layer or a mask.
#include "QVImageDataSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HMLayersLog.h"
#include "QVGeometry.h"
#include "QVUtilsValues.h"

namespace {

// Keeps one picture at up to twenty sizes and hands out its pixels as whole images, blocks, native
// tiles or byte ranges. Level 0 has to be installed first, since GetImageAtLevel makes a missing
// level from it and fails without it; block, tile and byte access all reach their level through
// that method. After a local edit, RebuildRectInMipsFromMip repairs the levels already built,
// while a new level 0 image given to updateImage flushes them. One mutex guards the levels, and
// the access methods hold it while GetImageAtLevel takes it again, so it has to be one that its
// owner can lock twice.
bool QVImageDataSourceValidLevel(int32_t level) { return level >= 0 && level < QVImageDataSource::kLevelCount; }

// The integer rectangle that covers a float one: left and top floored, right and bottom raised.
_QVRect QVImageDataSourceCover(const _QVRectF& r) {
  const float left = std::floor(r.x), top = std::floor(r.y);
  // The size comes from the rounded edges, not from the rounded width. For x = 1.5 and width 2 the
  // edges are 1 and 4, giving width 3; rounding the width alone would give 2 and lose the last
  // column.
  const float right = std::ceil(r.x + r.width), bottom = std::ceil(r.y + r.height);
  return QVRectMake(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                    static_cast<int32_t>(bottom - top));
}

// Repairs dst of a reduced level from the start level (k start pixels per level pixel). The
// reduction's filter reaches past a pixel's own block, so a margin around dst is reduced with it
// into a scratch image of the target's kind and only dst is copied back: the repaired pixels are
// those a reduction of the whole start level gives.
int QVImageDataSourcePatch(QVImageRef source, const _QVRect& sourceBounds, QVImageRef target, const _QVRect& bounds,
                           const _QVRect& dst, int32_t k) {
  constexpr int32_t kMargin = 4;
  // Away from the borders, dst (10, 10, 4, 4) widens to (6, 6, 12, 12), and with k = 2 the start
  // level area is (12, 12, 24, 24). At a border the margin is cut off by the level's bounds.
  const _QVRect wide = QVRectIntersect(
      QVRectMake(dst.x - kMargin, dst.y - kMargin, dst.width + 2 * kMargin, dst.height + 2 * kMargin), bounds);
  const _QVRect src =
      QVRectIntersect(QVRectMake(wide.x * k, wide.y * k, wide.width * k, wide.height * k), sourceBounds);
  // Nothing to repair counts as success, so the caller goes on to the next level.
  if (src.width <= 0 || src.height <= 0 || wide.width <= 0 || wide.height <= 0) return 0;
  QVImageRef scratch = nullptr;
  int err = QVImageCreateWithParams2(QVRectMake(0, 0, wide.width, wide.height), QVImageGetDepth(target),
                                     QVImageGetNumPlanes(target), QVImageGetColorSpaceType(target),
                                     QVImageGetTransparency(target), QVImageGetDataSourceType(target), &scratch);
  if (err == 0)
    err = QVImageBlit(source, src, scratch, QVRectMake(0, 0, wide.width, wide.height), kQVBlitModeBilinear2);
  if (err == 0) {
    // The offset of dst inside the scratch image is 4 in the interior but smaller near the left or
    // top border: dst.x = 1 gives wide.x = 0 and an offset of 1. Both rectangles have the same
    // size, so this step copies without scaling.
    err = QVImageBlit(scratch, QVRectMake(dst.x - wide.x, dst.y - wide.y, dst.width, dst.height), target, dst,
                      kQVBlitModeBilinear2);
  }
  // Reached after a failed blit too, so the scratch image is released on every path that made one.
  if (scratch) QVImageRelease(scratch);
  return err;
}

}  // namespace

QVImageDataSource::QVImageDataSource() : fMutex(QVMutexCreate()) {}

// The level images are not released here: each entry of fLevels drops its own reference in its
// destructor, which runs after this body.
QVImageDataSource::~QVImageDataSource() {
  if (fName) CFRelease(fName);
  if (fMutex) QVMutexRelease(fMutex);
}

// Reads fRefValue and fType, so both must be set before the first image is tagged. The marks are
// written onto the image object itself, so they are seen by whoever else holds that image.
void QVImageDataSource::tag(QVImageRef image, int32_t level) const {
  QVImageSetRefCon(image, fRefValue);
  QVImageSetRefCon2(image, fType);
  QVImageSetMipLevel(image, level);
}

int32_t QVImageDataSource::ImageModeFromImage(QVImageRef image) {
  if (!image) return 0;
  const int32_t depth = QVImageGetDepth(image);
  const int32_t planes = QVImageGetNumPlanes(image);
  const bool alpha = QVImageGetTransparency(image) != 0;
  // Depths other than 8 and 16 get -1, which each colour space below turns into mode 0.
  const int32_t bitsIndex = depth == 8 ? 0 : depth == 16 ? 1 : -1;
  switch (QVImageGetColorSpaceType(image)) {
    case kQVColorSpaceGray:
      if (bitsIndex < 0) return 0;
      // Gray tells its kinds apart by transparency: 16 bits with alpha gives 1 + 2 + 1 = 4.
      return 1 + bitsIndex * 2 + (alpha ? 1 : 0);  // 1..4
    case kQVColorSpaceRGB:
      // RGB goes by the plane count instead of the transparency: 16 bits with four planes gives 5
      // + 2 + 1 = 8.
      if (bitsIndex < 0 || (planes != 3 && planes != 4)) return 0;
      return 5 + bitsIndex * 2 + (planes == 4 ? 1 : 0);  // 5..8
    case kQVColorSpaceCMYK:
      if (bitsIndex < 0) return 0;
      return 9 + bitsIndex;  // 9..10
    default:
      std::printf("No Image Mode\n");
      return 0;
  }
}

int QVImageDataSource::initialize(HMDataSourceType type, void* refValue, QVImageRef image) {
  // A null image has mode 0 as well, so it is refused here, before any member has changed.
  if (ImageModeFromImage(image) == 0) {
    HM_LAYERS_FAIL(1020, "QVImageDataSource::initialize() ");
    return 1020;
  }
  StMutexLocker lock(fMutex);
  fType = type;
  fRefValue = refValue;
  tag(image, 0);
  fLevels[0].SetImage(image);
  fLevels[0].setBuilt(true);
  // Has to follow SetImage, because the grid is computed from the bounds of the image the entry
  // holds.
  fLevels[0].CalcBlocks(fBlockSize);
  return 0;
}

void QVImageDataSource::SetName(CFStringRef name) {
  // Retained before the old name is released, so setting the same string again cannot free it in
  // between. Null clears the name.
  if (name) CFRetain(name);
  if (fName) CFRelease(fName);
  fName = name;
}

// The caller keeps its own reference, as the entry takes another. The image's size is not checked
// against level 0, so it is up to the caller to pass one that fits the level.
void QVImageDataSource::loadMip(int32_t level, QVImageRef image) {
  if (level < 1 || level >= kLevelCount || !image) return;
  StMutexLocker lock(fMutex);
  tag(image, level);
  fLevels[level].SetImage(image);
  fLevels[level].setBuilt(true);
  fLevels[level].CalcBlocks(fBlockSize);
}

void QVImageDataSource::loadMips(CFArrayRef images) {
  if (!images) return;
  // Elements past index 19 are ignored; a null element is skipped by loadMip, and that level stays
  // as it was. The lock is taken per level, so another thread can see the set half loaded.
  const CFIndex count = std::min<CFIndex>(CFArrayGetCount(images), kLevelCount);
  for (CFIndex i = 1; i < count; ++i) {
    loadMip(static_cast<int32_t>(i), static_cast<QVImageRef>(const_cast<void*>(CFArrayGetValueAtIndex(images, i))));
  }
}

// Null is allowed: level 0 is then not built, and GetImageAtLevel fails with -1 until an image is
// installed again.
void QVImageDataSource::updateImage(QVImageRef image) {
  StMutexLocker lock(fMutex);
  if (image) tag(image, 0);
  fLevels[0].SetImage(image);
  fLevels[0].setBuilt(image != nullptr);
  fLevels[0].CalcBlocks(fBlockSize);
  for (int32_t level = 1; level < kLevelCount; ++level) {
    if (fLevels[level].built() || fLevels[level].image()) fLevels[level].Flush();
  }
}

// The built flag and the block grid stay as they are, so the new image should have the size of the
// old one. Reduced levels go on showing the old pixels until they are patched or flushed.
void QVImageDataSource::replaceLevelZeroImage(QVImageRef image) {
  StMutexLocker lock(fMutex);
  if (image) tag(image, 0);
  fLevels[0].SetImage(image);
}

// Only drops the images; each level is made again from level 0 when it is next requested. Levels
// installed by loadMip are dropped too.
void QVImageDataSource::MarkAllMipsForRebuild() {
  StMutexLocker lock(fMutex);
  for (int32_t level = 1; level < kLevelCount; ++level) {
    if (fLevels[level].built() || fLevels[level].image()) fLevels[level].Flush();
  }
}

bool QVImageDataSource::IsLevelBuilt(int32_t level) const {
  if (!QVImageDataSourceValidLevel(level)) return false;
  StMutexLocker lock(fMutex);
  return fLevels[level].built();
}

// The image handed out carries no reference for the caller: a later flush or replacement of the
// level may free it. Since a level out of range returns 0, callers set their pointer to null first
// and test it afterwards, as blockIO does.
int QVImageDataSource::GetImageAtLevel(int32_t level, QVDatasourceFlag flags, QVImageRef& image) {
  if (!QVImageDataSourceValidLevel(level)) return 0;
  StMutexLocker lock(fMutex);
  QVImageRef base = fLevels[0].image();
  // Checked even when the requested level is already built, so no reduced level is served without
  // its level 0.
  if (!fLevels[0].built() || !base) {
    HM_LAYERS_FAIL(-1, "QVImageDataSource::GetImageAtLevel() ");
    return -1;
  }
  QVImageMipMapEntry& entry = fLevels[level];
  if (!entry.built()) {
    QVImageRef made = nullptr;
    int err = 0;
    // A blank level counts as built from here on, so a later request without the flag gets this
    // same image and computes nothing.
    if (flags & kQVDatasourceFlagBlank) {
      const _QVRect b = QVImageGetBounds(base);
      const float m = QVUtilsLevelToMag(level);
      // Sides are rounded to the nearest pixel and never fall below 1: at level 1, 1001 pixels
      // give 500.5 + 0.5 = 501, and at level 12, 1000 pixels would give 0 and are raised to 1.
      const _QVRect size = QVRectMake(0, 0, std::max(1, static_cast<int32_t>(static_cast<float>(b.width) * m + 0.5f)),
                                      std::max(1, static_cast<int32_t>(static_cast<float>(b.height) * m + 0.5f)));
      err = QVImageCreateWithParams2(size, QVImageGetDepth(base), QVImageGetNumPlanes(base),
                                     QVImageGetColorSpaceType(base), QVImageGetTransparency(base),
                                     QVImageGetDataSourceType(base), &made);
    } else {
      // Reduced straight from level 0, so a request for level 5 does not build levels 1 to 4.
      err = QVImageCreateOneMip(base, level, &made);
    }
    // A call that reports success without an image is turned into an error, so a null image is
    // never marked built.
    if (err == 0 && !made) err = -1;
    if (err != 0) {
      if (made) QVImageRelease(made);
      HM_LAYERS_FAIL(err, "QVImageDataSource::GetImageAtLevel() ");
      return err;
    }
    tag(made, level);
    entry.SetImage(made);
    // The entry took its own reference in SetImage; this gives back the one from creation and
    // leaves the entry as the owner.
    QVImageRelease(made);
    entry.setBuilt(true);
    entry.CalcBlocks(fBlockSize);
  }
  image = entry.image();
  return 0;
}

void QVImageDataSource::RebuildRectInMips(const _QVRect& rect, const QVOrientation& orientation) {
  RebuildRectInMipsFromMip(rect, 0, orientation);
}

void QVImageDataSource::RebuildRectInMipsFromMip(const _QVRect& rect, int32_t startLevel,
                                                 const QVOrientation& orientation) {
  if (!QVImageDataSourceValidLevel(startLevel)) return;
  StMutexLocker lock(fMutex);
  QVImageRef source = fLevels[startLevel].image();
  const _QVRect sourceBounds = source ? QVImageGetBounds(source) : QVRectMake(0, 0, 0, 0);
  const float mS = QVUtilsLevelToMag(startLevel);
  const float toLevel0 = 1.0f / mS;
  // The rectangle is first taken to level 0 and from there to each level. At start level 1, (100,
  // 40, 60, 20) becomes (200, 80, 120, 40), which at level 3 is (25, 10, 15, 5).
  const _QVRectF r0 =
      QVRectFMake(static_cast<float>(rect.x) * toLevel0, static_cast<float>(rect.y) * toLevel0,
                  static_cast<float>(rect.width) * toLevel0, static_cast<float>(rect.height) * toLevel0);
  for (int32_t level = startLevel; level < kLevelCount; ++level) {
    QVImageMipMapEntry& entry = fLevels[level];
    // A level not built yet needs no repair, as it is made from the whole of level 0 on first
    // request.
    if (level > startLevel && !entry.built()) continue;
    const float mL = QVUtilsLevelToMag(level);
    _QVRectF rl = QVRectFMake(r0.x * mL, r0.y * mL, r0.width * mL, r0.height * mL);
    // The start level is the source of the repair, so its pixels stay untouched and only its block
    // states are cleared below.
    if (level > startLevel) {
      QVImageRef target = entry.image();
      if (!target || !source) return;
      const _QVRect bounds = QVImageGetBounds(target);
      rl = QVRectFIntersect(rl, QVRectToQVRectF(bounds));
      // Every pixel the rectangle touches is repaired (a partly covered pixel is made from its
      // whole block of the start level), and so is the ring of pixels around them: the
      // reduction's filter reaches one pixel of this level into the neighbouring blocks.
      const _QVRect cover = QVImageDataSourceCover(rl);
      // With the touched area (25, 10, 15, 5) this gives (24, 9, 17, 7), cut to the level's
      // bounds.
      const _QVRect dst =
          QVRectIntersect(QVRectMake(cover.x - 1, cover.y - 1, cover.width + 2, cover.height + 2), bounds);
      if (dst.width <= 0 || dst.height <= 0) continue;
      // Start level pixels per pixel of this level, rounded to the nearest integer: from level 1
      // to level 3 it is 0.5 / 0.125 = 4.
      const int32_t k = static_cast<int32_t>(mS / mL + 0.5f);
      if (QVImageDataSourcePatch(source, sourceBounds, target, bounds, dst, k) != 0) return;
    }
    if (entry.columns() <= 0 || entry.rows() <= 0) continue;
    // The translation is in level 0 pixels and is scaled to this level before the block is found:
    // translationX 1024 at level 1 with rl.x = 100 gives (512 + 100) / 512, block column 1.
    const int32_t c0 = std::max(0, static_cast<int32_t>((orientation.translationX * mL + rl.x) / fBlockSize));
    const int32_t r0b = std::max(0, static_cast<int32_t>((orientation.translationY * mL + rl.y) / fBlockSize));
    const int32_t nc = static_cast<int32_t>(std::ceil(rl.width / static_cast<float>(fBlockSize)));
    const int32_t nr = static_cast<int32_t>(std::ceil(rl.height / static_cast<float>(fBlockSize)));
    for (int32_t i = 0; i < nr && r0b + i < entry.rows(); ++i) {
      for (int32_t j = 0; j < nc && c0 + j < entry.columns(); ++j) entry.SetBlockState(r0b + i, c0 + j, false);
    }
  }
}

void QVImageDataSource::CalcTileRect(QVImageRef image, int32_t row, int32_t column, int32_t size, _QVRect& rect) {
  // Multiplied in 64 bits because column 5000000 at size 512 gives 2560000000, more than an
  // int32_t holds. Such a tile gets an empty rectangle.
  const int64_t x = static_cast<int64_t>(column) * size, y = static_cast<int64_t>(row) * size;
  if (x > INT32_MAX || y > INT32_MAX || x < INT32_MIN || y < INT32_MIN) {
    rect = QVRectMake(0, 0, 0, 0);
    return;
  }
  // Tiles at the right and bottom edges come out smaller: for an image 1000 pixels wide, column 1
  // at size 512 starts at 512 and is 488 wide.
  rect = QVRectIntersect(QVRectMake(static_cast<int32_t>(x), static_cast<int32_t>(y), size, size),
                         QVImageGetBounds(image));
}

// Wraps the caller's buffer as an image of the level's own kind and blits between the two, so the
// buffer must hold size x size pixels in that format: 512 x 512 with four planes of 16 bits takes
// 2097152 bytes. A write changes this level alone; the other levels need RebuildRectInMipsFromMip
// afterwards.
int QVImageDataSource::blockIO(int32_t row, int32_t column, int32_t size, int32_t level, void* buffer, bool write) {
  const char* trace = write ? "QVImageDataSource::SetImageBlock() " : "QVImageDataSource::GetImageBlock() ";
  if (!buffer || size <= 0 || row < 0 || column < 0) {
    HM_LAYERS_FAIL(1005, trace);
    return 1005;
  }
  StMutexLocker lock(fMutex);
  QVImageRef levelImage = nullptr;
  int err = GetImageAtLevel(level, kQVDatasourceFlagNone, levelImage);
  // Catches a level out of range, for which GetImageAtLevel returns 0 without setting the image.
  if (err == 0 && !levelImage) err = -1;
  QVImageRef wrapper = nullptr;
  if (err == 0) {
    err =
        QVImageCreateMemory(QVRectMake(0, 0, size, size), QVImageGetDepth(levelImage), QVImageGetNumPlanes(levelImage),
                            QVImageGetColorSpaceType(levelImage), QVImageGetTransparency(levelImage), buffer, &wrapper);
  }
  if (err == 0) {
    _QVRect tile;
    CalcTileRect(levelImage, row, column, size, tile);
    // A tile cut by the image's edge fills only part of the buffer. The rest is zeroed before the
    // blit, so the caller doesn't read leftovers of an earlier block.
    if (!write && (tile.width < size || tile.height < size)) {
      const size_t bytes = static_cast<size_t>(size) * static_cast<size_t>(size) *
                           static_cast<size_t>(QVImageGetNumPlanes(levelImage)) *
                           static_cast<size_t>(QVImageGetDepth(levelImage) / 8);
      std::memset(buffer, 0, bytes);
    }
    // A tile wholly outside the image is no error: a read then returns zeros and a write does
    // nothing.
    if (tile.width > 0 && tile.height > 0) {
      const _QVRect local = QVRectMake(0, 0, tile.width, tile.height);
      err = write ? QVImageBlit(wrapper, local, levelImage, tile, kQVBlitModeBilinear2)
                  : QVImageBlit(levelImage, tile, wrapper, local, kQVBlitModeBilinear2);
    }
  }
  if (wrapper) QVImageRelease(wrapper);
  if (err != 0) HM_LAYERS_FAIL(err, trace);
  return err;
}

int QVImageDataSource::GetImageBlock(int32_t row, int32_t column, int32_t size, int32_t level, void* buffer) {
  return blockIO(row, column, size, level, buffer, false);
}

int QVImageDataSource::SetImageBlock(int32_t row, int32_t column, int32_t size, int32_t level, void* buffer) {
  return blockIO(row, column, size, level, buffer, true);
}

// The lock covers the lookup only, not the time the caller uses the tile. Errors from the tile
// call are returned without being logged here.
int QVImageDataSource::GetImageBlockFast(int32_t a, int32_t b, int32_t, int32_t level, QVDatasourceFlag flags,
                                         QVTileRef& tile) {
  StMutexLocker lock(fMutex);
  QVImageRef levelImage = nullptr;
  int err = GetImageAtLevel(level, flags, levelImage);
  if (err == 0 && !levelImage) err = -1;
  if (err == 0) err = QVImageGetNativeTile(levelImage, a, b, &tile);
  return err;
}

int QVImageDataSource::GetByteSequence(int64_t offset, int64_t length, int32_t level, void* buffer) {
  const char* trace = "QVImageDataSource::GetByteSequence() ";
  StMutexLocker lock(fMutex);
  QVImageRef levelImage = nullptr;
  int err = GetImageAtLevel(level, kQVDatasourceFlagNone, levelImage);
  if (err == 0 && !levelImage) err = -1;
  if (err != 0) {
    HM_LAYERS_FAIL(err, trace);
    return err;
  }
  // The range must lie inside the level's pixel buffer.
  const int64_t total = static_cast<int64_t>(QVImageGetRowBytes(levelImage)) * QVImageGetHeight(levelImage);
  // Comparing length with total - offset avoids the overflow that offset + length could cause, and
  // the earlier test of offset keeps the difference from going negative. With a total of 1000 and
  // offset 900, length 100 passes and 101 is refused.
  if (!buffer || offset < 0 || length < 0 || offset > total || length > total - offset) {
    HM_LAYERS_FAIL(-1, trace);
    return -1;
  }
  // The offset counts stored bytes, including whatever padding the row bytes contain. Once this
  // lock succeeds, the unlock below must follow the copy.
  const void* pixels = QVImageLockBuffer(levelImage);
  if (!pixels) {
    HM_LAYERS_FAIL(-1, trace);
    return -1;
  }
  std::memcpy(buffer, static_cast<const uint8_t*>(pixels) + offset, static_cast<size_t>(length));
  QVImageUnlockBuffer(levelImage);
  return 0;
}

int QVImageDataSource::SetByteSequence(int64_t, int64_t, int32_t, const void*) { return -1; }

// Reaches only the levels that have an image at the time of the call; a level made later is not
// marked by it.
void QVImageDataSource::SetKeepResident(bool keep) {
  StMutexLocker lock(fMutex);
  for (auto& entry : fLevels) {
    if (entry.built() && entry.image()) QVImageSetKeepResident(entry.image(), keep ? 1 : 0);
  }
}

int QVImageDataSource::GetMinMipLevelCB(void*, int32_t* level) {
  if (level) *level = 0;
  return 0;
}

int QVImageDataSource::GetMaxMipLevelCB(void*, int32_t* level) {
  if (level) *level = kLevelCount;
  return 0;
}

int QVImageDataSource::GetImageBlockCB(void* source, int32_t row, int32_t column, int32_t size, int32_t level,
                                       void* buffer) {
  if (!source) return -1;
  return static_cast<QVImageDataSource*>(source)->GetImageBlock(row, column, size, level, buffer);
}

int QVImageDataSource::SetImageBlockCB(void* source, int32_t row, int32_t column, int32_t size, int32_t level,
                                       void* buffer) {
  if (!source) return -1;
  return static_cast<QVImageDataSource*>(source)->SetImageBlock(row, column, size, level, buffer);
}

int QVImageDataSource::GetImageBlockFastCB(void* source, int32_t a, int32_t b, int32_t size, int32_t level,
                                           QVDatasourceFlag flags, QVTileRef* tile) {
  // The tile pointer is tested as well because it is dereferenced into a reference for the method.
  if (!source || !tile) return -1;
  return static_cast<QVImageDataSource*>(source)->GetImageBlockFast(a, b, size, level, flags, *tile);
}

int QVImageDataSource::GetByteSequenceCB(void* source, int64_t offset, int64_t length, int32_t level, void* buffer) {
  if (!source) return -1;
  return static_cast<QVImageDataSource*>(source)->GetByteSequence(offset, length, level, buffer);
}

int QVImageDataSource::SetByteSequenceCB(void*, int64_t, int64_t, int32_t, const void*) { return -1; }

int32_t QVImageDataSource::RetainCB(void* source) {
  // The result is the value AddRef returns; a null source is tolerated and answers 0.
  return source ? static_cast<QVImageDataSource*>(source)->AddRef() : 0;
}

int32_t QVImageDataSource::ReleaseCB(void* source) {
  return source ? static_cast<QVImageDataSource*>(source)->Release() : 0;
}

int QVImageDataSource::GetQVImageAtMipLevelCB(void* source, int32_t level, QVImageRef* image) {
  if (!image) return -1;
  *image = nullptr;
  // The range is tested here because GetImageAtLevel would answer 0 for a bad level; callers of
  // this function get -1 and a null image instead. On success the image is still borrowed.
  if (!source || !QVImageDataSourceValidLevel(level)) return -1;
  return static_cast<QVImageDataSource*>(source)->GetImageAtLevel(level, kQVDatasourceFlagNone, *image);
}
