// What the edit module knows of one photo it opens: the catalogue record and path, a picture to
// show at once, the placeholder document built from it, the settings to apply, the crash backup,
// and once the background load is done the full core document and its edit-stack controller.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QString>

#include <atomic>

#include "CBaseCore.h"
#include "QVDocumentTypes.h"
#include "QVExploreKey.h"
#include "QVImage.h"
#include "QVQtPath.h"

class HMDoc;
class KTZRunInfo;
class PCBackupMgr;
class QVCoreViewDataProvider;
class PCStackDocCtrlr;
class QVExploreMetadataProperties;
class QVExplorePhoto;
class QVExploreService;
class QVPhotoLocation;
class QVPreviewSvc;

class PCDocItem : public CBaseCore {
 public:
  PCDocItem();

  // ---- what the item holds (main thread, but for what the manager sets under its lock) ----
  int32_t width = 0;
  int32_t height = 0;
  QVExploreKey key;
  QString guid;
  int32_t itemType = 0;
  QVQtPath path;
  int32_t orientation = 1;
  int32_t previewToken = 0;
  bool fullRawSupport = false;
  QString cameraMake;
  QString cameraModel;
  // 0 idle, 1 waiting for a preview-service job, 2 full load scheduled.
  int32_t loadState = 0;
  // The background job's id; -1 when none is scheduled.
  int32_t jobID = -1;
  bool insertAsLayers = false;
  bool lrMigrated = false;
  bool newerTypeExists = false;
  // Numbers preview-service requests.
  static std::atomic<int32_t> sTokenCounter;

  // Each retains the new value and releases the old.
  void setPhoto(QVExplorePhoto* photo);
  QVExplorePhoto* photo() const { return fPhoto; }
  void setMetaProperties(QVExploreMetadataProperties* properties);
  QVExploreMetadataProperties* metaProperties() const { return fMetaProperties; }
  void setCacheImage(QVImageRef image);
  QVImageRef cacheImage() const { return fCacheImage; }
  void setDoc(QVDocRef doc);
  QVDocRef doc() const { return fDoc; }
  void setDocCtrlr(PCStackDocCtrlr* controller);
  PCStackDocCtrlr* docCtrlr() const { return fDocCtrlr; }
  void setHMDoc(HMDoc* doc);
  HMDoc* hmDoc() const { return fHMDoc; }
  void setLocation(QVPhotoLocation* location);
  QVPhotoLocation* location() const { return fLocation; }
  void setFakeHMDoc(HMDoc* doc);
  HMDoc* fakeHMDoc() const { return fFakeHMDoc; }
  void setFakeDocCtrlr(PCStackDocCtrlr* controller);
  PCStackDocCtrlr* fakeDocCtrlr() const { return fFakeDocCtrlr; }
  void setSettings(CFDataRef settings);
  CFDataRef settings() const { return fSettings; }
  void setBackupMgr(PCBackupMgr* manager);
  PCBackupMgr* backupMgr() const { return fBackupMgr; }

  void startTime() { fLoadTimer.start(); }
  qint64 elapsedTime() const { return fLoadTimer.isValid() ? fLoadTimer.elapsed() : 0; }
  bool isLoading() const { return jobID != -1; }
  bool canPurge() const { return jobID == -1 && !fHMDoc; }

  // ---- the crash backup ----
  bool hasBackup() const;
  QVQtPath backupFilePath() const;
  CFDataRef backupSettings() const;
  int removeBackup();

  // ---- the steps of an open ----
  // The photo of the location: its catalogue record, path, size, orientation, camera and raw
  // support, and a look for its crash backup. 1026 for a null service or location; 1005 when the
  // key is no photo; 1006 without a metadata record; the catalogue's codes.
  int load(QVExploreService* service, QVPhotoLocation* location);
  // The picture shown at once: the preview service's cached one, else the file's preview read
  // at 800 x 800 (raw photos the camera fully supports and JPEGs) or the reader's own size, else
  // the unavailable picture when the read fails, else a solid picture of the background colour.
  // 0; 1016 when no picture at all could be made.
  int loadCacheImage(QVPreviewSvc* previews, const QColor& background);

  // The viewer's provider of the picture shown at once (a reference for the caller), whose full
  // size is the photo's at 100 %: the catalogue size, or with settings the size they crop it to
  // (the picture's own when it is larger). 0 and outProvider untouched without a picture; a
  // settings archive that does not load answers its code with the provider handed out at the
  // catalogue size.
  int createImageDataProvider(QVCoreViewDataProvider*& outProvider);

  // The document shown while the photo loads: a core document of the photo's full size (the
  // picture's depth and planes) opened as an application document for editing the original, its
  // controller given the settings or else the placeholder layers; they become fakeHMDoc and
  // fakeDocCtrlr. 1026 without a picture; the open's and the controller's codes.
  int makeFakeDoc(KTZRunInfo& run);
  // The placeholder layers of the photo at path, without pixels (the full load gives them theirs):
  // for a layered photo document or a Photoshop file one per file layer, in file order, with its
  // name, blend mode, opacity (0..255 read as 0..1) and origin, a smart layer's settings loaded;
  // else, or for a file without layers or whose host-catalogue settings wait to be migrated, one
  // layer named after the file (unnamed for a layered photo document). A synced photo whose file
  // is not here gets none. 1026 without a controller; the read's and the controller's codes.
  int fakeDocAddPlaceHolderLayers(PCStackDocCtrlr* controller, const QVQtPath& filePath);

  // New images (one reference) or null; the picture's as 8-bit RGB.
  static QVImageRef createImageFromPicture(const QImage& picture);
  static QVImageRef createUnavailableImage();
  static QVImageRef createBackgroundColorImage(const QColor& color, const _QVSize& size);

 protected:
  ~PCDocItem() override;

 private:
  // The photo's size at 100 % once the settings are applied to (0, 0, width, height).
  int settingsSize(_QVSizeF& outSize) const;

  QVExplorePhoto* fPhoto = nullptr;
  QVExploreMetadataProperties* fMetaProperties = nullptr;
  QVImageRef fCacheImage = nullptr;
  QVDocRef fDoc = nullptr;
  PCStackDocCtrlr* fDocCtrlr = nullptr;
  HMDoc* fHMDoc = nullptr;
  QVPhotoLocation* fLocation = nullptr;
  QElapsedTimer fLoadTimer;
  PCStackDocCtrlr* fFakeDocCtrlr = nullptr;
  HMDoc* fFakeHMDoc = nullptr;
  CFDataRef fSettings = nullptr;
  PCBackupMgr* fBackupMgr = nullptr;
};
