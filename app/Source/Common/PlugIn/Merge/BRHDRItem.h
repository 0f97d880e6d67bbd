// One photo of an HDR bracket: the catalogue photo with what the merge needs to know of it (camera,
// size, orientation, exposure value), whether it takes part, and where its merged result is saved.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "BRExposureValueCalculator.h"
#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVDocumentTypes.h"
#include "QVQtPath.h"

class QVExploreMetadataProperties;
class QVExplorePhoto;
class QVExploreService;

class BRHDRItem : public CBaseCore {
 public:
  BRHDRItem() = default;

  // Fills the bracket from the catalogue: path, suffix, the metadata's camera, size, orientation
  // (0 read as 1) and exposure facts, the exposure value (unusable facts leave it 0), whether the
  // photo is a fully supported raw file; a size the catalogue does not know is read from the
  // file, and a photo it has not read yet is taken with its path alone (exposure value 0). 0; the
  // catalogue's code (logged); 1016 no item and no path; 1005 not a photo.
  int load(QVExploreService* service, const QVExploreKey& key);
  // A file with an extension that is not a layered photo document.
  bool valid() const;
  // Whether another bracket can be merged with this one: camera make, model and focal length equal
  // ignoring case; orientation, size and extension (case-sensitive) equal.
  bool canUseItem(const BRHDRItem* other) const;
  // The first number of a text ("1,5" 1.5, "1,600" 1600), 0 when there is none.
  static float numberFromQString(const QString& text);
  bool isDNG() const { return fSuffix == QStringLiteral("dng"); }
  bool isSyncProxy() const { return fKey.origin() == QVExploreKey::kOriginSync; }

  // "<base name>_HDR.qvphoto" in the photo's folder (the intermediate-file folder in a sandboxed
  // process unless besideSource), under a name no file has when that one is taken; computed
  // once, later calls give the same path whatever they ask.
  QVQtPath savePath(bool besideSource);

  const QVExploreKey& key() const { return fKey; }
  const QVQtPath& path() const { return fPath; }
  const QString& cameraMake() const { return fCameraMake; }
  const QString& cameraModel() const { return fCameraModel; }
  const QString& focalLength() const { return fFocalLength; }
  int32_t orientation() const { return fOrientation; }
  int32_t metadataWidth() const { return fMetadataWidth; }
  int32_t metadataHeight() const { return fMetadataHeight; }
  const QString& shutterText() const { return fShutterText; }
  float shutterSeconds() const { return fShutterSeconds; }
  float aperture() const { return fAperture; }
  const QString& isoText() const { return fIsoText; }
  const QString& suffix() const { return fSuffix; }
  QVExplorePhoto* photo() const { return fPhoto; }
  QVExploreMetadataProperties* metaProperties() const { return fMetadata; }
  bool isRaw() const { return fIsRaw; }
  const BRExposureValueData& exposure() const { return fExposure; }
  float exposureValue() const { return fExposure.exposureValue; }

  bool enabled() const { return fEnabled; }
  void setEnabled(bool enabled) { fEnabled = enabled; }
  bool baseExposure() const { return fBaseExposure; }
  void setBaseExposure(bool base) { fBaseExposure = base; }
  float mergeExposure() const { return fMergeExposure; }
  void setMergeExposure(float exposure) { fMergeExposure = exposure; }

  // ---- the linear pixels the merge takes ----
  // Makes the bracket's 16-bit linear R, G, B samples, at full size or at half size (the preview
  // merge), unless it has them already (0 at once); cancel is polled. 0; 1005 for a file that
  // cannot be read as a picture (raw files among them: their decode does not run here), 1007
  // cancelled.
  int prepareForMerge(bool fullSize, const bool* cancel);
  void clearRawImage();
  const std::vector<uint16_t>& rawImagePixels() const { return fLinear; }
  int32_t proxyWidth() const { return fProxyWidth; }
  int32_t proxyHeight() const { return fProxyHeight; }
  bool hasRawImage() const { return !fLinear.empty(); }

  // ---- the merged result (BRHDRItemResult.cpp) ----
  // The merged samples (16-bit linear R, G, B: the radiance at the base exposure times 2^-m, m
  // the merge exposure) as the 16-bit sRGB-encoded pixels of the result: the base exposure's
  // brightness kept up to a knee, the range the brackets recovered above the base's white rolled
  // smoothly into the top of the scale (hues kept), then the sRGB curve. False for a size that
  // does not match the samples.
  static bool createPostProcessedMergedPixels(const std::vector<uint16_t>& merged, int32_t width, int32_t height,
                                              float mergeExposure, std::vector<uint16_t>& outPixels);
  // The full-size result document of this key-frame bracket: one 16-bit layer "Background" of
  // the post-processed merged pixels in sRGB, as large as the merge. 0 and one reference in
  // outDoc; 1026 no merged pixels (or a size that does not match them); 1002 no document or layer.
  int createFullSizeDoc(const std::vector<uint16_t>& merged, int32_t width, int32_t height, QVDocRef& outDoc) const;

  // Each takes a reference on the new record, then releases the old one (null allowed).
  void setPhoto(QVExplorePhoto* photo);
  void setMetaProperties(QVExploreMetadataProperties* metadata);
  // The exposure record as given (tests and the merge's own brackets).
  void setExposure(const BRExposureValueData& exposure) { fExposure = exposure; }

 protected:
  ~BRHDRItem() override;

 private:
  // The size from the file's header when the catalogue gave none.
  void fillSizeFromFile();
  // The shutter text read as seconds: a number, or a fraction of the first two parts' numbers.
  void parseShutterSpeedValue();

  QVExploreKey fKey;
  QVQtPath fPath;
  QVQtPath fSavePath;
  QString fCameraMake;
  QString fCameraModel;
  QString fFocalLength;
  int32_t fOrientation = 0;
  int32_t fMetadataWidth = 0;
  int32_t fMetadataHeight = 0;
  QString fShutterText;
  float fShutterSeconds = 0;
  float fAperture = 0;
  QString fIsoText;
  QVExplorePhoto* fPhoto = nullptr;
  QVExploreMetadataProperties* fMetadata = nullptr;
  bool fEnabled = true;
  QString fSuffix;
  bool fIsRaw = false;
  float fMergeExposure = 0;
  BRExposureValueData fExposure;
  bool fBaseExposure = false;
  std::vector<uint16_t> fLinear;
  int32_t fProxyWidth = 0;
  int32_t fProxyHeight = 0;
};
