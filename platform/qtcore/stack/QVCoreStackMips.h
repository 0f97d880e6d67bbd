// A mip stack: an image and its levels of halves down to at most 256 pixels on the longer
// side, which answers the level that serves a magnification. Held by value or counted.
#pragma once

#include <QString>
#include <cstdint>
#include <mutex>
#include <vector>

#include "CBaseCore.h"
#include "QVImage.h"

class QVCoreImage;

class QVCoreStackMips : public CBaseCore {
 public:
  // Levels stop at the first whose longer side is at most this many pixels.
  static constexpr int32_t kSmallestSide = 256;

  QVCoreStackMips();
  ~QVCoreStackMips() override;
  QVCoreStackMips(const QVCoreStackMips&) = delete;
  QVCoreStackMips& operator=(const QVCoreStackMips&) = delete;

  // Keeps the image as level 0 (retained) and builds every level below it on the calling
  // thread, each from the one above (createNewEntry). 0; 1005 without an image; a level's code,
  // with the stack left empty. Loading again replaces what was loaded.
  int load(QVImageRef image);
  // As load, but the levels below 0 are built when imageForMag first needs them (under the
  // stack's lock, on the asking thread).
  int loadLazily(QVImageRef image);
  // Drops every level.
  void clear();
  bool isLoaded() const;

  // Level 0 as a counted image (borrowed), null when nothing is loaded.
  QVCoreImage* baseImage() const;
  // The number of levels of the loaded image, level 0 included (0 when empty).
  int32_t levelCount() const;
  // A level's side for a side of level 0: (int)(side · 2^-level + 0.5), at least 1.
  static int32_t levelSide(int32_t side, int32_t level);
  // The level that serves a magnification relative to level 0: the smallest whose width and
  // height are both at least mag times level 0's (level 0 for mag of 1 or more). The counted
  // image goes to image (one reference for the caller, named "static_image", its scale the
  // level's); built tells whether the level had to be built for this call. 1026 when nothing is
  // loaded, 1005 for a magnification that is not a positive number, or the level's code.
  int imageForMag(const QString& renderID, float mag, QVCoreImage*& image, bool& built);
  // The level's image (one reference for the caller), built when missing; codes as imageForMag.
  int levelImage(int32_t level, QVImageRef& image);

  // Whether levels are built on the graphics card: kept for the callers that set it and
  // ignored, since every level is built on the processor.
  bool useGPU = false;

  // Makes level `level` (its size levelSide of level 0's) from the level above it: each pixel the
  // mean of the 2 x 2 pixels it covers (one pixel or two at an odd edge), in the samples' own
  // encoding, so levels of linear light stay linear. The new image (one reference) has the
  // previous one's depth, channels and storage kind. Subclasses filter otherwise.
  virtual int createNewEntry(QVImageRef previous, int32_t level, QVImageRef& outLevel);

 private:
  int loadLevels(QVImageRef image, bool lazily);
  int buildTo(int32_t level);  // under fLock

  mutable std::recursive_mutex fLock;
  _QVRect fBaseBounds{0, 0, 0, 0};
  std::vector<QVImageRef> fLevels;  // level 0 first; null while not built
  QVCoreImage* fBase = nullptr;
};
