// The browse controller's preset commands of the preset browser and the settings menus: a preset
// overwritten with the selected photo's settings, a category's preview picture rendered from the
// most-selected photo, the browser's selected preset read or deleted, the original of a photo
// queued for the browser, and the browser following photos a rotate turned.
#include <QApplication>

#include "BRController.h"
#include "BRPlugin.h"
#include "HMConstants.h"
#include "HMThreadedProgressCmd.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZPresetBrowser.h"
#include "KTZUndoStack.h"
#include "PCPasteSettingsDialog.h"
#include "PCScratchDoc.h"
#include "PCUndoCmdRotateItem.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVImageCacheCollection.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPreviewSettingsRender.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcParams.h"
#include "QVQtCF.h"

// Carries out preset commands that need both the browse selection and the settings service.
// Overwriting a preset loads the photo's settings into a scratch document, asks which parts to
// keep and saves those; a category picture is rendered on a worker while a progress window waits;
// an original is queued as a preview job whose picture comes later. Each command checks its
// services and inputs first, and reports trouble as an integer code, with 1007 kept out of the
// log. The hook declared here is handed to the parts dialog.
std::function<int(int)> BRController::sUpdatePresetDialogHook;

namespace {
void BRPresetCmdLog(int rc, const char* file, int line) {
  // The caller's file and line are passed on, so the logged event points at the failing command
  // and not at this helper.
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}
}  // namespace

QString BRController::selectedPreset() const {
  KTZPresetBrowser* browser = mHost ? mHost->presetBrowser() : nullptr;
  return browser ? browser->selectedPreset() : QString();
}

void BRController::deleteSelectedPreset() {
  if (KTZPresetBrowser* browser = mHost ? mHost->presetBrowser() : nullptr) browser->deleteSelectedPreset();
}

// Reads everything it needs before asking the user: the first selected photo's record, then the
// preset. The dialog therefore opens only when there are settings to take and a preset to put them
// in. An empty selection is no error and returns 0.
int BRController::updatePresetWithCurrentSettings(const QString& presetID) {
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  if (!service) return 1063;
  QStringList targets;
  if (const int err = selectionGuids(targets, false)) {
    BRPresetCmdLog(err, __FILE__, __LINE__);
    return err;
  }
  if (targets.isEmpty()) return 0;
  // An id given by the caller wins; the browser's selected preset is the fallback.
  const QString id = presetID.isEmpty() ? selectedPreset() : presetID;
  if (id.isEmpty()) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  QVNDPresetWrapper* read = nullptr;
  int err = service->getSettingForPhotoCopy(targets.first(), HMConstants::currentNDESettingsKey(), true, read);
  QVRef<QVNDPresetWrapper> record(read);
  // A failed read, a missing record and an empty one all end as 1016, since none has settings to
  // store.
  if (err != 0 || !record || record->data().isEmpty()) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  QVNDPresetWrapper* fetched = nullptr;
  err = service->getPresetCopy(id, fetched);
  QVRef<QVNDPresetWrapper> preset(fetched);
  if (err != 0 || !preset) {
    // A success code that comes without a preset is turned into 1016, or the caller would take the
    // 0 for a finished update.
    if (err == 0) err = 1016;
    BRPresetCmdLog(err, __FILE__, __LINE__);
    return err;
  }
  QVRef<PCStackDocCtrlr> doc;
  if ((err = PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, record->data(), doc)) != 0) {
    BRPresetCmdLog(err, __FILE__, __LINE__);
    return err;
  }
  const int parts =
      PCPasteSettingsDialog::askParts(doc->availableSettings(0), hostWindow(), sUpdatePresetDialogHook, preset->name());
  // Zero or a negative answer means no parts were chosen: the preset and the history stay as they
  // are, and 1007 is returned.
  if (parts <= 0) return 1007;
  // Only the parts kept go into the preset, over a layer at its defaults.
  QByteArray bytes;
  if ((err = PCPresetPartsBytes(doc.get(), 0, parts, bytes)) != 0) {
    BRPresetCmdLog(err, __FILE__, __LINE__);
  } else {
    preset->setData(bytes);
    err = service->savePreset(preset.get(), true, QString());
    BRPresetCmdLog(err, __FILE__, __LINE__);
  }
  // Steps of the history may stand on the preset as it was: none of them is kept.
  if (BRPlugin* module = BRPlugin::sharedInstance()) module->undoStack()->clear();
  return err;
}

// Failures to find the path are returned to the caller; the result of the rendering command itself
// goes to the trace only.
int BRController::setPresetCategoryPreview(const QString& categoryID) {
  if (!mExploreService) return 1063;
  const QVExploreKey most = mostSelectedKey();
  // No category, no selected photo or an item that is not a photo leaves nothing to render, which
  // counts as success.
  if (categoryID.isEmpty() || !most.isValid() || !mExploreService->isPhotoAnalog(most)) return 0;
  QVQtPath path;
  if (const int err = mExploreService->pathFromKey(most, &path)) {
    BRPresetCmdLog(err, __FILE__, __LINE__);
    return err;
  }
  QString guid;
  QByteArray settings;
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  // Settings are optional: without a service, guid or record the byte array stays empty and the
  // photo is rendered with that.
  if (service && mExploreService->guidForKey(most, &guid) == 0) {
    QVNDPresetWrapper* read = nullptr;
    service->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), true, read);
    QVRef<QVNDPresetWrapper> record(read);
    if (record) settings = record->data();
  }
  // The worker renders and stores; the user-interface thread waits in the progress window.
  HMThreadedProgressCmd command;
  command.setCancelEnabled(true);
  // The worker gets copies of the path, settings and category id, and the captured reference keeps
  // the service alive while it runs.
  const int err = command.execute(
      tr("Rendering Preview"), false,
      [path, settings, categoryID, service](__QVProgress* progress) {
        QImage picture;
        // At most 800 pixels on the longer side, upright, in sRGB; never enlarged.
        int rc = QVPreviewSettingsRender().render(path, settings, QSize(kCategoryPreviewSide, kCategoryPreviewSide),
                                                  progress, picture);
        if (rc != 0) {
          BRPresetCmdLog(rc, __FILE__, __LINE__);
          return rc;
        }
        // Without a picture nothing is saved, and the command still counts as done.
        if (picture.isNull() || !service) return 0;
        rc = service->saveCategoryPreview(categoryID, picture, QStringLiteral("setPresetCategoryPreview"));
        BRPresetCmdLog(rc, __FILE__, __LINE__);
        return rc;
      },
      mHost ? mHost->hostWindow() : hostWindow());
  trace(QStringLiteral("browse: category preview %1 result %2").arg(categoryID).arg(err));
  return 0;
}

// Returns once the job is queued, so 0 means accepted and not yet rendered. A key that reads as
// something other than a photo gives 1016.
int BRController::loadOriginalImageForPresetBrowser(const QVExploreKey& key) {
  if (!mExploreService) return 1063;
  CBaseCore* read = nullptr;
  int err = mExploreService->readPhotoCopy(key, &read);
  QVRef<CBaseCore> held(read);
  if (err == 1007) return err;
  if (err != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  auto* photo = dynamic_cast<QVExplorePhoto*>(read);
  if (!photo) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  QVQtPath path;
  QString guid;
  {
    // Path and guid are copied under the lock, and the job below is built from the copies.
    QVExploreItemLocker lock(photo);
    path = photo->path();
    guid = photo->guid();
  }
  _QVSize standard{0, 0}, large{0, 0};
  HMUtils::calculateMaxPreviewSize(standard, large);
  QVRef<QVPreviewSvcParams> params(new QVPreviewSvcParams(path));
  params->fSize = QSize(int(standard.width), int(standard.height));
  // The collection comes with a reference of this method's own, given back once the parameters
  // have been handed the collection. Without a collection the job is queued all the same.
  if (QVImageCacheCollection* caches = createCacheCollectionForPhoto(key, photo)) {
    params->setCacheCollection(caches);
    caches->Release();
  }
  // A raw photo gets both flags joined, any other photo the fit flag alone.
  params->fFlags = QVPreviewSvcParams::kFlagFitPreview | (path.isRawPhoto() ? QVPreviewSvcParams::kFlagRawProxy : 0);
  params->setPriority(120);
  params->fClientID = previewClientID();
  params->fKey = key;
  params->fJobLabel = QStringLiteral("BrowsePresetBrowser");
  params->fGuid = guid;
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  if (!previews) return 1063;
  err = previews->queueJob(params.get());
  BRPresetCmdLog(err, __FILE__, __LINE__);
  return err;
}

// Goes through the turned photos and sends the browser the one it shows. With photos A, B and C
// turned and B most-selected, only B's item reaches the calls at the end of the loop.
void BRController::updatePresetBrowserOrientation(const QList<PCUndoCmdRotateItem>& items) {
  KTZPresetBrowser* browser = mHost ? mHost->presetBrowser() : nullptr;
  if (!browser || !mExploreService) return;
  QString shown;
  // An empty guid has to stop here, since the loop finds its photo by comparing guids.
  if (mExploreService->guidForKey(mostSelectedKey(), &shown) != 0 || shown.isEmpty()) return;
  for (const PCUndoCmdRotateItem& item : items) {
    // The browser previews the most-selected photo only; a layered document of several layers
    // is not previewed at all.
    if (item.guid != shown || !item.turned) continue;
    if (QVExplorePhoto* photo = item.photo()) {
      QVExploreItemLocker lock(photo);
      if (photo->path().isQVPhoto() && photo->layerCount() >= 2) continue;
    }
    // The photo is set first and its orientation after it, so that the turn is applied to the
    // photo just given. An item without settings passes an empty array.
    browser->setPreviewPhoto(item.guid, item.settings() ? QVQtCF::toByteArray(item.settings()) : QByteArray());
    browser->setPreviewOrientation(int(item.newOrientation));
  }
}
