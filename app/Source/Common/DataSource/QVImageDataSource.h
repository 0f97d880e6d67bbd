// The mip-mapped pixels of a layer or a mask: level 0 is the full-size image, level n the same
// picture at 1/2^n of its size, built on first request, kept until level 0 changes, patched
// after local edits; with block and byte access and a static callback face.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "CBaseCore.h"
#include "QVCoreTypes.h"
#include "QVImage.h"
#include "QVImageMipMapEntry.h"
#include "QVThread.h"
#include "QVTile.h"

// What a source serves: the tag its level images carry as their second reference value.
typedef int32_t HMDataSourceType;
enum { kHMDataSourceTypeNone = 0, kHMDataSourceTypeLayer = 2, kHMDataSourceTypeMask = 3 };

// Bit 0: a level that is not built yet is made blank (its pixels are not computed). Other bits
// are passed on and otherwise ignored.
typedef uint32_t QVDatasourceFlag;
enum { kQVDatasourceFlagNone = 0, kQVDatasourceFlagBlank = 1 };

class QVImageDataSource : public CBaseCore {
 public:
  static constexpr int32_t kLevelCount = 20;  // levels 0 to 19
  static constexpr int32_t kBlockSize = 512;

  QVImageDataSource();
  ~QVImageDataSource() override;

  // Installs level 0; 1020 (logged) for an image kind the source cannot serve.
  int initialize(HMDataSourceType type, void* refValue, QVImageRef image);
  void SetName(CFStringRef name);
  CFStringRef name() const { return fName; }
  HMDataSourceType sourceType() const { return fType; }

  // Installs a ready-made level image (levels 1 to 19; others are ignored).
  void loadMip(int32_t level, QVImageRef image);
  // loadMip(i, array[i]) for i = 1 .. count - 1; element 0 is level 0 itself.
  void loadMips(CFArrayRef images);
  // A new level 0; every built level above it is flushed.
  void updateImage(QVImageRef image);
  // Re-points level 0 at the image without touching the other levels or the block states.
  void replaceLevelZeroImage(QVImageRef image);
  // Flushes levels 1 to 19; level 0 stays.
  void MarkAllMipsForRebuild();

  // The level's image, borrowed, built first when needed. A level outside 0..19 answers 0 and
  // leaves the out image untouched.
  virtual int GetImageAtLevel(int32_t level, QVDatasourceFlag flags, QVImageRef& image);
  bool IsLevelBuilt(int32_t level) const;

  // Repairs the built levels above the start level inside the rectangle (in the start level's
  // coordinates) from the start level, and clears the touched block states.
  void RebuildRectInMips(const _QVRect& rect, const QVOrientation& orientation);
  void RebuildRectInMipsFromMip(const _QVRect& rect, int32_t startLevel, const QVOrientation& orientation);

  // One size x size block of a level into or out of the caller's buffer (rows of size pixels).
  int GetImageBlock(int32_t row, int32_t column, int32_t size, int32_t level, void* buffer);
  int SetImageBlock(int32_t row, int32_t column, int32_t size, int32_t level, void* buffer);
  // The level image's native tile (a, b), no copy; the size is not used. End the tile's use
  // with QVTileReleaseUse.
  int GetImageBlockFast(int32_t a, int32_t b, int32_t size, int32_t level, QVDatasourceFlag flags, QVTileRef& tile);
  int GetByteSequence(int64_t offset, int64_t length, int32_t level, void* buffer);
  int SetByteSequence(int64_t offset, int64_t length, int32_t level, const void* buffer);
  void SetKeepResident(bool keep);
  void Reset() {}

  // (column x size, row x size, size, size) intersected with the image's bounds.
  static void CalcTileRect(QVImageRef image, int32_t row, int32_t column, int32_t size, _QVRect& rect);
  // A non-zero mode for the ten kinds a source serves, 0 for any other.
  static int32_t ImageModeFromImage(QVImageRef image);

  // The callback face: the source as an untyped first argument.
  static int GetMinMipLevelCB(void* source, int32_t* level);
  static int GetMaxMipLevelCB(void* source, int32_t* level);
  static int GetImageBlockCB(void* source, int32_t row, int32_t column, int32_t size, int32_t level, void* buffer);
  static int SetImageBlockCB(void* source, int32_t row, int32_t column, int32_t size, int32_t level, void* buffer);
  static int GetImageBlockFastCB(void* source, int32_t a, int32_t b, int32_t size, int32_t level,
                                 QVDatasourceFlag flags, QVTileRef* tile);
  static int GetByteSequenceCB(void* source, int64_t offset, int64_t length, int32_t level, void* buffer);
  static int SetByteSequenceCB(void* source, int64_t offset, int64_t length, int32_t level, const void* buffer);
  static int32_t RetainCB(void* source);
  static int32_t ReleaseCB(void* source);
  static int GetQVImageAtMipLevelCB(void* source, int32_t level, QVImageRef* image);

 private:
  void tag(QVImageRef image, int32_t level) const;
  int blockIO(int32_t row, int32_t column, int32_t size, int32_t level, void* buffer, bool write);

  QVImageMipMapEntry fLevels[kLevelCount];
  int32_t fBlockSize = kBlockSize;
  CFStringRef fName = nullptr;
  QVMutexRef fMutex = nullptr;
  HMDataSourceType fType = kHMDataSourceTypeNone;
  void* fRefValue = nullptr;
};
