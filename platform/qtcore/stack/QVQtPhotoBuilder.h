// The photo builder of the catalogue framework: opens a photo location's file with the format
// framework and asks its subclass for the photo's settings. Applies no edits: settings are
// stored and handed back unchanged.
#pragma once

#include <QString>

#include "QVDocumentTypes.h"
#include "QVExploreKey.h"
#include "QVImage.h"
#include "QVQtPath.h"

class QVImageCacheCollection;
class QVNDPresetWrapper;
class QVPhotoLocation;
class QVPreviewSvcParams;
typedef struct __QVProgress* QVProgressRef;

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
};
