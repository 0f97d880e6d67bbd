// The bridge between the core's images and the scaler's tiles that builds gallery-wrap wings: a
// source photo and a target image, strips of the photo's edges extracted at the bridge's
// magnification (under one process-wide lock), mirrored or stretched into eight wings around
// it, softened with a box blur and tinted, cached per magnification level.
#pragma once

#include <QMutex>

#include <cstdint>
#include <map>
#include <memory>

#include "QVImage.h"
#include "YBImageAccess.h"
#include "YBImageTile.h"
#include "YBScene.h"

// The wrap methods: bit 1 stretches, bit 0 softens; any other value builds no wings.
enum GalleryWrapMethod : int32_t {
  kGalleryWrapReflect = 0,
  kGalleryWrapReflectSoft = 1,
  kGalleryWrapStretch = 2,
  kGalleryWrapStretchSoft = 3,
  kGalleryWrapNone = 4
};

class YBCustomDataSource {
 public:
  // The wings in the order they are built and written.
  enum WingPosition : int32_t {
    kWingTopLeft = 0,
    kWingTop,
    kWingTopRight,
    kWingRight,
    kWingBottomRight,
    kWingBottom,
    kWingBottomLeft,
    kWingLeft,
    kWingCount
  };
  // The most magnification levels whose wings are kept at once.
  static constexpr int kMaxCachedLevels = 8;

  YBCustomDataSource();
  ~YBCustomDataSource();
  YBCustomDataSource(const YBCustomDataSource&) = delete;
  YBCustomDataSource& operator=(const YBCustomDataSource&) = delete;

  // Back to the defaults: magnification 1, no wrap (size 0, method none, no tint), no wings.
  void Reset();
  // The source photo (width x height pixels at scale 1) and the target the wings go to. 0; 1005
  // for a missing image or an empty size (logged).
  int Init(int64_t width, int64_t height, QVImageRef source, QVImageRef target);

  // Each change of a value drops the cached wings; setting the value it has changes nothing.
  void setMagnification(float horizontal, float vertical);
  void setWrapSize(float size);
  void setWrapMethod(int32_t method);
  // Components held between 0 and 1; an alpha of 0 tints nothing.
  void setOverlayColor(float red, float green, float blue, float alpha);
  float wrapSize() const { return fWrapSize; }
  int32_t wrapMethod() const { return fWrapMethod; }
  float overlayAlpha() const { return fOverlay[3]; }

  // The source rendered at the tile's scene: the scene's rectangle (source pixels) at its scale,
  // under the process-wide extraction lock. 0; 1005 for a tile whose form the source does not
  // have (another sample size, more planes) or without buffer; the read's code.
  int extract(YBImageTile& tile);
  // The eight wings of level 1 written into the target around the photo, which lies at (t, t)
  // of a target (W + 2t) x (H + 2t); an RGBA target gets an opaque alpha over the wings. 0; the
  // first failure's code (logged unless 1007).
  int writeGalleryWings();
  // The wings of a level (built when missing): 0 or the first failure's code, the level then
  // left to build again.
  int updateGalleryWingCache(float level, bool sourceScale);
  // A built wing of a level (borrowed), null when not built.
  const YBImageTile* wing(float level, int position) const;
  int cachedLevels() const { return int(fWingCache.size()); }

  // One pass of a (2r + 1) x (2r + 1) box average over the tile's colour planes, in place, the
  // edges repeated, each output rounded half up. 0; 1005 for a sample size the box does not take.
  static int BoxBlur(YBImageTile& tile, int radius);
  // Each colour plane mixed with the colour: value (1 - A) + colour x maximum x A, rounded half up.
  static void CompositeWithColor(YBImageTile& tile, const float color[4], double maximum);

 private:
  struct WingCache {
    bool valid = false;
    std::unique_ptr<YBImageTile> wings[kWingCount];
  };
  int getOneGalleryWrapWing(const _QVRect& strip, const _QVRect& place, double scaleX, double scaleY, bool soft,
                            int mirror, std::unique_ptr<YBImageTile>& outWing);
  void invalidateWings();

  YBImageAccess fAccess;
  YBImageTile fWingTile;  // the strip a wing is made from
  std::map<float, WingCache> fWingCache;
  QMutex fMutex;
  YBScene fFullSource;
  float fMagnificationH = 1.0f, fMagnificationV = 1.0f;
  float fWrapSize = 0.0f;
  int32_t fWrapMethod = kGalleryWrapNone;
  float fOverlay[4] = {0, 0, 0, 0};
};
