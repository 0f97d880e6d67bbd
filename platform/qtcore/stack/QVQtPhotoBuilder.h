// The photo builder of the catalogue framework: opens a photo location's file with the format
// framework and asks its subclass for the photo's settings. Applies no edits: settings are
// stored and handed back unchanged.
#pragma once

#include <CoreFoundation/CFURL.h>

#include <QString>
#include <functional>
#include <utility>

#include "QVDocumentTypes.h"
#include "QVExploreKey.h"
#include "QVImage.h"
#include "QVQtPath.h"

class QVImageCacheCollection;
class QVNDPresetWrapper;
class QVPhotoLocation;
class QVPreviewSvcParams;
typedef struct __QVProgress* QVProgressRef;
typedef struct __QVImageFormatOptions* QVImageFormatOptionsRef;

class QVQtPhotoBuilder {
 public:
  QVQtPhotoBuilder();
  virtual ~QVQtPhotoBuilder();
  QVQtPhotoBuilder(const QVQtPhotoBuilder&) = delete;
  QVQtPhotoBuilder& operator=(const QVQtPhotoBuilder&) = delete;

  // The four steps a subclass shapes, in this order of slots.
  // The photo's current settings under the settings key (none: null and 0).
  virtual int loadPhotoSettings(QString& guid, QVNDPresetWrapper*& settings);
  // Preview-service parameters for a path (none made here: null and 0).
  virtual int makeParamsInternal(const QVQtPath& path, QVPreviewSvcParams*& params);
  // The preview caches of a photo (none here: 1003).
  virtual int createCacheCollectionForPhoto(const QVExploreKey& key, QVImageCacheCollection*& collection);
  // Whether the settings allow the matched reference image (true without settings).
  virtual int ndeSettingsAllowMatchRefUse(bool& allowed);

  // Load settings, kept and passed on.
  void setProgress(QVProgressRef progress) { fProgress = progress; }
  QVProgressRef progress() const { return fProgress; }
  void setSixteenBit(bool on) { fSixteenBit = on; }
  void setLoadFlag(bool on) { fLoadFlag = on; }
  void setApplySettings(bool on) { fApplySettings = on; }
  void setStackBuildFlag(bool on) { fStackBuildFlag = on; }
  void setThreadCount(int count) { fThreadCount = count; }
  int threadCount() const { return fThreadCount; }
  void setApplyLensCorrection(bool on) { fApplyLensCorrection = on; }
  void setKeepComposite(bool on) { fKeepComposite = on; }
  void setLoadAllLayers(bool on) { fLoadAllLayers = on; }
  void setSettingsKey(const QString& key) { fSettingsKey = key; }
  const QString& settingsKey() const { return fSettingsKey; }

  // Opens the location's file with its format's reader, then loads its settings through
  // loadPhotoSettings. 0, 1005 without a location, or the reader's code.
  int loadFromInfo(QVPhotoLocation* location);
  // The loaded document (borrowed; the builder keeps its reference), null before a load.
  QVDocRef doc() const { return fDoc; }
  // The settings loadPhotoSettings gave, null without.
  QVNDPresetWrapper* photoSettings() const { return fSettings; }
  // Whether stored edit settings exist for the path: none are read by this builder.
  bool nonDestructiveSettingsExist(const QVQtPath& path) const;
  // The normal-blend composite of the loaded document's visible layers (one reference for the
  // caller); 1026 without a document.
  int mergeLayers(QVImageRef& image);
  // 1 when LibRaw decoded the photo, else 0 (the format framework's own readers).
  int decoderUsed() const { return fDecoder; }
  bool editableCloudPreview() const { return false; }

  // --- The raw reference image ---
  // Asks a cache for a photo's picture that fits width x height: 0 with an image (one reference
  // for the caller) or with none, or a failure code.
  using CachedImageLoader = std::function<int(const QVExploreKey& key, int width, int height, QVImageRef& image)>;
  void setCachedImageLoader(CachedImageLoader loader) { fCachedImageLoader = std::move(loader); }
  const CachedImageLoader& cachedImageLoader() const { return fCachedImageLoader; }
  // The box the reference image is fitted into.
  static constexpr int kRawRefImageSize = 1024;
  // Sets the camera's own rendering of a raw photo (the embedded preview that serves the box, turned
  // by the orientation, fitted into it) as the options' reference image, which the raw reader
  // matches its rendering to. With orientation 0 (as the file shows the photo) the loader is
  // asked first for the key's cached picture. 0 with the options untouched for a file that is
  // no camera raw; 1005 without a URL or options or for an invalid orientation; 1059 for a
  // missing file; 1026 for a raw file without a preview; the preview read's code.
  static int loadRawRefImage(CFURLRef url, const QVExploreKey& key, QVImageFormatOptionsRef options,
                             QVMetaDataOrientation orientation, QVProgressRef progress,
                             const CachedImageLoader& loader = {});

 private:
  QVProgressRef fProgress = nullptr;
  bool fSixteenBit = true;
  bool fLoadFlag = false;
  bool fApplySettings = false;
  bool fStackBuildFlag = true;
  int fThreadCount = 1;
  bool fApplyLensCorrection = false;
  bool fKeepComposite = false;
  bool fLoadAllLayers = false;
  QString fSettingsKey;
  QVDocRef fDoc = nullptr;
  QVNDPresetWrapper* fSettings = nullptr;
  int fDecoder = 0;
  CachedImageLoader fCachedImageLoader;
};
