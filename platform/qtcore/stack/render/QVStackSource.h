// The decoded photo the develop renders start from: opened from a path, decoded once per
// session at half or full size on first need, with its reference white balance, camera matrix,
// clip level and mips of its stage-1 image.
#pragma once

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "CBaseCore.h"
#include "QVColorProfile.h"
#include "QVCoreTypes.h"
#include "QVImage.h"
#include "QVProgress.h"

#include "QVCoreStackMips.h"

class QVStackLensProfile;
namespace stacksky {
struct Mask;
}

class QVStackSource : public CBaseCore {
 public:
  // Which decode serves a render: LibRaw's half-size decode (each 2 x 2 site block one pixel)
  // or the full demosaic.
  enum class Decode { kHalf = 0, kFull = 1 };

  // A raw photo (any file the raw engine opens) or another image file: its header is read
  // (size, orientation, camera); nothing is decoded yet. 0 and one reference in out; the
  // decoder's code (a truncated raw: the raw engine's), 1002 when its size passes the pixel
  // limit, 1005 without a path.
  static int open(const QString& path, QVStackSource*& out);
  // A non-raw source over a core image (8 or 16 bits, RGB or grey) in its profile (null: sRGB),
  // linearised into linear ProPhoto at once. 0 and one reference in out, or the conversion's code.
  static int createFromImage(QVImageRef image, QVColorProfileRef profile, QVStackSource*& out);

  // What a raw's renders take from its file besides its stage 1: the frame, the camera's colour
  // and the lens. A layered file keeps it beside a raw layer's sensor data.
  struct LensInfo {
    QString cameraMake, cameraModel, lensMake, lensModel;
    float focalLength = 0;
  };
  struct Description {
    _QVSize fullSize{0, 0};
    int32_t orientation = 1;
    std::array<float, 3> referenceMul{1, 1, 1};
    std::array<double, 9> cameraFromXYZ{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<double, 9> xyzFromBalanced{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<double, 3> balanceWhite{0.9642, 1.0, 0.8249};
    LensInfo lens;
  };
  // A raw source over a stage 1 kept elsewhere than in a raw file (a layered file's raw layer):
  // the image (16-bit camera RGB of the description's frame, retained) is its full decode, which
  // serves every render; the hot-pixel setting changes nothing of it. 0 and one reference in out;
  // 1005 for an image of another size or depth, 1002 past the pixel limit.
  static int createStored(QVImageRef stageOne, const Description& description, QVStackSource*& out);
  // The description of this source (a raw's as its file gave it).
  Description description() const;
  // Whether the source's stage 1 came with it (createStored) rather than from a decode.
  bool isStored() const { return fStored; }

  const QString& path() const { return fPath; }
  bool isRaw() const { return fRaw; }
  // Whether temperature and tint in kelvin apply (raw photos).
  bool supportsKelvin() const { return fRaw; }
  // The sensor's visible frame (full decode size), not turned.
  _QVSize fullSize() const { return fFullSize; }
  // The half decode's size: levelSide of the full size at level 1.
  _QVSize halfSize() const;
  // EXIF orientation of the file (1..8).
  int32_t orientation() const { return fOrientation; }

  // Decodes the stage-1 image of that size unless it is there or the full one is (one decode per
  // source; callers that arrive during it wait for it; the full decode lets the half one go).
  // Never called on the main thread. 0, 1007 when the progress was cancelled (nothing kept, a
  // later call decodes again), or the decoder's code.
  int decode(Decode which, QVProgressRef progress);
  // Whether that decode is there, made with the hot-pixel setting in force.
  bool hasDecode(Decode which) const;
  // A raw's decodes and their mips go (renders holding their images or levels keep them until
  // they end); the next render decodes again. A stored stage 1 or a non-raw source's, which no
  // decode could make again, stays. Any thread.
  void releaseDecodes();
  // "RAWDecodeRemoveHotPixelsKey": whether a raw's decodes mend its hot photosites first. A
  // change lets the decodes made the other way go (renders holding their levels keep them): the
  // next decode is made the new way. Any thread.
  void setRemoveHotPixels(bool remove) { fRemoveHotPixels.store(remove); }
  bool removesHotPixels() const { return fRemoveHotPixels.load(); }
  // How often each decode ran (tests: the preview path runs the half decode only).
  int32_t decodeCount(Decode which) const { return fDecodeCounts[static_cast<int>(which)].load(); }
  // Stage 1 of a decode (borrowed; null until decoded): 16-bit linear camera RGB, white
  // balanced with the reference multipliers, 65535 the clip level, in paged tiles.
  QVImageRef stageOne(Decode which) const;
  // The mips of the best decode there is (full before half), level 0 its stage 1, built on
  // demand; a new reference (a later full decode replaces the source's own), null before any
  // decode. scaleOut: level 0's width over the full frame's.
  QVRef<QVCoreStackMips> mips(double* scaleOut = nullptr) const;

  // --- the lens ---
  // The camera and lens as the file names them, and the focal length (mm, 0 unknown): empty for
  // non-raw sources.
  const LensInfo& lensInfo() const { return fLens; }
  // The profile of a lens of the database for this sensor frame at the photo's focal length, made
  // once per lens and kept (null: none for this lens, or not a raw). Any thread.
  std::shared_ptr<const QVStackLensProfile> lensProfile(const QString& maker, const QString& model) const;

  // --- colour of the camera ---
  // The multipliers stage 1 carries (as-shot, the smallest 1; 1, 1, 1 for non-raw sources).
  const std::array<float, 3>& referenceMultipliers() const { return fReferenceMul; }
  // XYZ -> camera native RGB (the colour matrix); for non-raw sources linear ProPhoto's.
  const std::array<double, 9>& cameraFromXYZ() const { return fCameraFromXYZ; }
  // Balanced camera RGB (the balance's white reads 1, 1, 1) -> XYZ under balanceWhite.
  const std::array<double, 9>& xyzFromBalanced() const { return fXYZFromBalanced; }
  // The white balanced camera RGB is read under (D65 for raws, D50 for ProPhoto sources), XYZ.
  const std::array<double, 3>& balanceWhite() const { return fBalanceWhite; }
  // Camera native RGB of the as-shot white (the inverse multipliers, the largest 1).
  std::array<double, 3> asShotWhite() const;
  // The as-shot white as kelvin temperature and tint: the kelvin keys' defaults.
  void asShotKelvin(float& temperature, float& tint) const;
  // Camera native RGB of the mean of a 5 x 5 pixel patch of stage 1 at a point at 100 % of the
  // oriented original (orientation 0: the file's). 0; 1026 before a decode; 1005 outside the
  // image or on a patch that is black or clipped.
  int whiteAtPoint(_QVPointF point, int32_t orientation, std::array<double, 3>& white) const;
  // The grey-world white of the mips' smallest level (clipped pixels left out); as shot when
  // nothing is decoded or the level holds no usable pixel.
  std::array<double, 3> greyWorldWhite() const;
  // The photo's sky (stacksky::FindSky on stage 1 at about 320 pixels a side, in the frame of the
  // orientation 1..8), found once per method and orientation and kept; an empty mask before any
  // decode. Any thread.
  std::shared_ptr<const stacksky::Mask> skyMask(int32_t method, int32_t orientation) const;

 protected:
  ~QVStackSource() override;

 private:
  QVStackSource() = default;
  int decodeRaw(Decode which, bool removeHotPixels, QVProgressRef progress, QVImageRef& image);
  std::array<double, 3> greyWorldOf(QVCoreStackMips* levels) const;

  QString fPath;
  bool fRaw = false;
  bool fStored = false;
  LensInfo fLens;
  mutable std::mutex fLensLock;
  mutable QString fLensProfileKey;  // maker and model of the profile kept
  mutable std::shared_ptr<const QVStackLensProfile> fLensProfile;
  _QVSize fFullSize{0, 0};
  int32_t fOrientation = 1;
  std::array<float, 3> fReferenceMul{1, 1, 1};
  std::array<double, 9> fCameraFromXYZ{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<double, 9> fXYZFromBalanced{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<double, 3> fBalanceWhite{0.9642, 1.0, 0.8249};

  std::mutex fDecodeRun;            // one decode at a time
  mutable std::mutex fDecodeLock;   // the decoded state
  QVImageRef fStageOne[2] = {nullptr, nullptr};
  bool fDecodedRemovingHotPixels = false;  // how the decodes there were made
  std::atomic<bool> fRemoveHotPixels{false};
  QVCoreStackMips* fMips = nullptr;
  std::atomic<int32_t> fDecodeCounts[2] = {0, 0};
  // The grey-world white, kept for the mips it was taken from.
  mutable const QVCoreStackMips* fGreyWorldOf = nullptr;
  mutable std::array<double, 3> fGreyWorld{1, 1, 1};
  // The skies found, by method and orientation, with the mips they were found in.
  mutable std::mutex fSkyLock;
  mutable const QVCoreStackMips* fSkyOf = nullptr;
  mutable std::shared_ptr<const stacksky::Mask> fSkies[2][8];
};
