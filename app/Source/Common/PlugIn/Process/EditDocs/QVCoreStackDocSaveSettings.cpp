// The document saver's settings road: the stack's archive as the photo's current settings
// record, the edit's size in the catalogue, and the cached render handed to the browse module.
#include <QCoreApplication>
#include <QDateTime>

#include "HMConstants.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZBrowseServices.h"
#include "KTZHost.h"
#include "PCStackArchive.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackDocSave.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVExportCacheMgr.h"
#include "QVGeometry.h"
#include "PCEditDocsLog.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPreviewSvc.h"
#include "QVQtCF.h"

namespace {

// The catalogue's record of the photo follows the edit's size (its size after the crop).
int StackDocSaveEditSize(const QVExploreKey& key, const _QVRect& rect) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  CBaseCore* read = nullptr;
  int err = catalogue->readPhotoCopy(key, &read);
  QVRef<CBaseCore> held(read);
  auto* photo = dynamic_cast<QVExplorePhoto*>(read);
  if (err != 0 || !photo) return err;
  {
    QVExploreItemLocker lock(photo);
    if (photo->postCropWidth() == rect.width && photo->postCropHeight() == rect.height) return 0;
    photo->setPostCropSize(rect.width, rect.height);
  }
  return catalogue->update(photo, 0, QVCoreStackDocSave::kChangeContext);
}

}  // namespace

int QVCoreStackDocSave::saveNDE(KTZHost* host, QVCoreStackDocCtrlr* controller, bool withProgress) {
  if (!host || !controller) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  fHost = host;
  if (const int err = takeCopy(controller)) return err;
  QVRef<QVCoreStackDocCtrlr> copy = QVRef<QVCoreStackDocCtrlr>::Retain(fDocCtrlr);
  fStoredSettingUuid.clear();
  const int err = !withProgress ? saveNDEImpl(host, copy.get())
                                : runUnderProgress(QCoreApplication::translate("QVCoreStackDocSave", "Saving Settings"),
                                                   false, true, [&](QVProgressRef running) {
                                                     fProgress = running;
                                                     const int code = saveNDEImpl(host, copy.get());
                                                     fProgress = nullptr;
                                                     return code;
                                                   });
  // The settings store is the main thread's.
  if (!fStoredSettingUuid.isEmpty()) HMSettings::sharedInstance()->setLastPhotoSetting(fStoredSettingUuid.toStdString());
  return err;
}

int QVCoreStackDocSave::saveNDEImpl(KTZHost* host, QVCoreStackDocCtrlr* controller) {
  if (!host || !controller) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  setDocCtrlr(controller);
  fHost = host;
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  if (!catalogue) {
    QV_LOG_EVENT(1063);
    return 1063;
  }
  const QVExploreKey key = controller->key();
  QString guid;
  int err = catalogue->guidForKey(key, &guid);
  if (err == 0 && guid.isEmpty()) err = 1016;
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  // A stored record that does not read is never written over by a save that could not read it:
  // the photo opened with its defaults, and the record stays as it was.
  {
    QVNDPresetWrapper* current = nullptr;
    QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, current);
    QVRef<QVNDPresetWrapper> held(current);
    if (current) {
      QVQtCF::Ref<CFDataRef> stored(QVQtCF::createData(current->data()));
      CFDictionaryRef root = nullptr;
      if (PCStackArchive::read(stored.get(), root) != 0) {
        QVLogUTF8("QVCoreStackDocSave: the stored settings of photo %s do not read; they are kept and not saved over",
                  guid.toUtf8().constData());
        return 1005;
      }
      CFRelease(root);
    }
  }
  CFDataRef archive = nullptr;
  err = controller->createArchive(archive);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  QVQtCF::Ref<CFDataRef> heldArchive(archive);
  QVImageRef image = nullptr;
  err = createCachedPixels(image);
  if (err != 0) return err;
  return updateSettingsAndCache(key, archive, image, QVRectFToQVRectISQ(controller->canvasRect100()));
}

int QVCoreStackDocSave::updateSettingsAndCache(const QVExploreKey& key, CFDataRef settingsArchive, QVImageRef image,
                                               const _QVRect& rect) {
  QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(QVQtCF::toByteArray(settingsArchive), QString()));
  record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
  QString guid;
  int err = QVExploreService::sharedInstance()->guidForKey(key, &guid);
  if (err == 0 && guid.isEmpty()) err = 1016;
  if (err == 0) err = StackDocSaveEditSize(key, rect);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  record->setGuid(guid);
  const QString uuid = record->uuid();
  record->setCreationDate(QDateTime::currentDateTimeUtc());
  record->setPluginIDs({HMConstants::currentNDESettingsKey()});
  // No cloud sync engine runs: no machine or author to record.
  err = QVNDService::sharedInstance()->setSettingForPhoto(guid, HMConstants::currentNDESettingsKey(), record.get(),
                                                         true, HMUtils::canWriteSidecar(guid), kChangeContext);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  fStoredSettingUuid = uuid;
  // The edit's picture for the browse module and for the exports that need no larger one (with
  // the settings it shows), then the preview service renders the photo again.
  QVColorProfileRef pp22 = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  if (KTZBrowseServices* services = fHost ? fHost->getBrowseServices() : nullptr)
    err = pp22 ? services->saveCachedImage(guid, image, pp22, rect) : 1062;
  if (pp22 && image)
    PC_LOG_FAILURE(QVExportCacheMgr::sharedInstance()->saveCachedImage(
        guid, image, pp22, fDocCtrlr ? fDocCtrlr->metaData() : nullptr, settingsArchive,
        fDocCtrlr ? fDocCtrlr->path() : QString()));
  if (pp22) QVColorProfileRelease(pp22);
  if (QVPreviewSvc* previews = QVPreviewSvc::sharedInstance()) previews->invalidatePreview(key);
  PC_LOG_FAILURE(err);
  return err;
}

int QVCoreStackDocSave::saveBackup(KTZHost* host, QVCoreStackDocCtrlr* controller, const QVQtPath& path) {
  if (!controller) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  fHost = host;
  if (const int err = takeCopy(controller)) return err;
  QVRef<QVCoreStackDocCtrlr> copy = QVRef<QVCoreStackDocCtrlr>::Retain(fDocCtrlr);
  return runUnderProgress(QCoreApplication::translate("QVCoreStackDocSave", "Saving Backup"), true, false,
                          [&](QVProgressRef running) {
                            fProgress = running;
                            const int code = saveBackupImpl(running, copy.get(), path);
                            fProgress = nullptr;
                            return code;
                          });
}

int QVCoreStackDocSave::saveBackupImpl(QVProgressRef progress, QVCoreStackDocCtrlr* controller, const QVQtPath& path) {
  // The backup is written as every user file is: a temporary name, then the swap; it is entered
  // in no catalogue.
  setDocCtrlr(controller);
  KTZHost* host = fHost;
  const int format = saveFormat;
  const bool smart = smartPhoto;
  fHost = nullptr;
  saveFormat = 10;
  smartPhoto = false;
  const int err = saveImpl(progress, path, nullptr);
  fHost = host;
  saveFormat = format;
  smartPhoto = smart;
  return err;
}
