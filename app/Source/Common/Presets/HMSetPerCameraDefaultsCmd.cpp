// The per-camera default presets applied to photos without edit settings.
#include "HMSetPerCameraDefaultsCmd.h"

#include <QApplication>
#include <QSet>

#include "HMConstants.h"
#include "IBRBrowseModule.h"
#include "IBRController.h"
#include "HMPerCameraDefaultSettings.h"
#include "HMUtils.h"
#include "PCScratchDoc.h"
#include "QVExploreBaseItem.h"
#include "QVExplorePhoto.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPreviewSvc.h"
#include "QVProgress.h"
#include "ZarvoProgressMgr.h"

namespace {
// Gives photos without edit settings the preset of their camera. The whole-catalogue call starts
// the thread and waits; run searches the photos and hands them one by one to the item overload,
// which checks for settings, builds a record and stores it. The key and GUID overloads read a
// single item and join the same path. fHandle links the two threads: it is set before the thread
// starts and cleared after it has ended, and 0 means a run without progress.
QString CommandText(const char* text) { return QCoreApplication::translate("HMSetPerCameraDefaultsCmd", text); }

// The caller passes its own line, so the log entry points at the failing call. Codes 0 and 1007
// leave no entry.
void CommandLogged(int code, int line) {
  if (code != 0 && code != 1007) QVLogEvent(code, __FILE__, line);
}
}  // namespace

int HMSetPerCameraDefaultsCmd::setPerCameraDefaults() {
  if (!HMPerCameraDefaultSettings::sharedInstance()->isFeatureEnabled()) return 0;
  ++sRuns;
  // A test result is answered after the run is counted, but before a thread starts or the
  // thumbnail cache is touched.
  if (sResultForTesting) return sResultForTesting;
  const int result = execute();
  // The grid's thumbnails are made again from the photos' new settings.
  if (IBRBrowseModule* browse = IBRBrowseModule::existing())
    if (IBRController* controller = browse->currentController()) controller->emptyGridThumbnailCache();
  return result;
}

int HMSetPerCameraDefaultsCmd::execute() {
  fResult = 0;
  // The window follows the run from the user-interface thread; it cannot be cancelled.
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  // Widgets belong to the application's main thread, so a call from another thread, or without an
  // application object, runs with no window.
  const bool shown = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
  if (shown) {
    progress->setTitle(CommandText("Updating Per Camera Presets"));
    fHandle = progress->beginProgress(QApplication::activeWindow(), 0);
    progress->setCancelVisible(false);
    progress->setCancelEnabled(false);
  }
  // fHandle must be set by now, because run reads it first to decide whether it reports progress.
  start(QThread::InheritPriority);
  if (shown) {
    progress->runProgress(fHandle);
    progress->endProgress(fHandle);
  }
  // Without a window this is what holds the caller until the work is done. fHandle may be cleared
  // only afterwards, since run still passes it to endProgress as its last step.
  wait();
  fHandle = 0;
  // Still the 0 set at the start: run sends its failures to the log and does not change fResult.
  return fResult;
}

void HMSetPerCameraDefaultsCmd::run() {
  ZarvoProgressMgr* progress = fHandle != 0 ? ZarvoProgressMgr::sharedInstance() : nullptr;
  QVExploreService* catalogue = QVExploreService::sharedInstanceAddRef();
  if (catalogue) {
    if (progress) progress->beginStage(1, CommandText("Finding Photos"), 2);
    QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
    node->leftParams().setTypes(QSet<int32_t>{kExploreItemPhoto});
    QVExploreResultView* view = nullptr;
    const int found = catalogue->searchAdvancedSync(node.get(), nullptr, &view);
    CommandLogged(found, __LINE__);
    if (found == 0 && view) {
      if (progress) progress->beginStage(2, CommandText("Applying Camera Presets"), view->count());
      QVProgressRef stage = progress ? progress->copyCurrentProgress() : nullptr;
      bool applied = false;
      // One photo at a time, each released before the next is read; one photo's failure skips it.
      for (int i = 0; i < view->count(); ++i) {
        QVExploreBaseItem* item = nullptr;
        const int read = view->itemAtCopy(i, 0, &item);
        if (read != 0) {
          CommandLogged(read, __LINE__);
        } else {
          // The null preset lets each photo take its own camera's. The returned code is dropped
          // because the overload has already logged the failure, and the loop goes on.
          setPerCameraDefaults(item, applied, nullptr);
        }
        if (item) item->Release();
        // Index 0 counts too, so 250 photos give three updates, at 0, 100 and 200. The counter
        // also rises without a window and adds up over repeated runs of one object.
        if (i % 100 == 0) {
          QVProgressDoProgressUpdateStage(stage, i);
          ++fStageUpdates;
        }
      }
      if (stage) QVProgressRelease(stage);
    }
    if (view) view->Release();
    catalogue->Release();
  }
  // Reached without a catalogue or after a failed search too, so the progress is ended on those
  // paths as well.
  if (progress) progress->endProgress(fHandle);
}

// has is false after a failure too, so a caller must check the code before trusting it.
int HMSetPerCameraDefaultsCmd::photoHasSettings(QVExplorePhoto* photo, bool& has) {
  has = false;
  QVNDService* presets = QVNDService::sharedInstance();
  if (!presets) {
    CommandLogged(1016, __LINE__);
    return 1016;
  }
  if (!photo) {
    CommandLogged(1005, __LINE__);
    return 1005;
  }
  QVNDPresetWrapper* record = nullptr;
  const int result = presets->getSettingForPhotoCopy(photo->guid(), HMConstants::currentNDESettingsKey(), false, record);
  CommandLogged(result, __LINE__);
  if (record) {
    // A record without data counts as no settings, so such a photo can still get a preset.
    has = !record->data().isEmpty();
    record->Release();
  }
  return result;
}

int HMSetPerCameraDefaultsCmd::setPerCameraDefaults(QVExploreBaseItem* item, bool& applied, QVNDPresetWrapper* given) {
  auto* photo = dynamic_cast<QVExplorePhoto*>(item);
  QVNDService* presets = QVNDService::sharedInstance();
  // Something other than a photo is no error: the answer is 0 with applied unchanged, so 0 alone
  // does not mean that settings were written.
  if (!photo || !presets || !QVExploreService::sharedInstance()) return 0;
  bool has = false;
  // If the settings cannot be read the photo is left alone, as they might exist and would be
  // overwritten.
  if (photoHasSettings(photo, has) != 0 || has) return 0;
  // The given preset, else the camera's.
  if (given) given->AddRef();
  // QVRef takes over one reference and releases it at the end; the AddRef above keeps the caller's
  // own reference to a given preset intact.
  QVRef<QVNDPresetWrapper> preset(given ? given : HMPerCameraDefaultSettings::sharedInstance()->getCameraPresetForPhoto(photo));
  if (!preset || preset->data().isEmpty()) return 0;

  // The preset over an empty stack of the photo's size and orientation.
  QByteArray archive;
  int result = PCPhotoSettingsFromPreset(photo->guid(), preset->data(), archive);
  if (result != 0) {
    CommandLogged(result, __LINE__);
    return result;
  }
  QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(archive, photo->guid()));
  record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
  record->setPluginIDs({HMConstants::currentNDESettingsKey()});
  record->setFactory(false);
  record->setVisibleToUser(false);
  // Stored under the key photoHasSettings looks up, so a later run finds the record and skips this
  // photo.
  result = presets->setSettingForPhoto(photo->guid(), HMConstants::currentNDESettingsKey(), record.get(), false, true, QString());
  if (result != 0) {
    CommandLogged(result, __LINE__);
    return result;
  }
  applied = true;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("cameradefaults: applied %1").arg(photo->name()));
  // The photo's previews are made again from its new settings.
  if (IBRBrowseModule* browse = IBRBrowseModule::existing())
    if (IBRController* controller = browse->currentController()) controller->removePhotoFromDiskCache(photo->key());
  // Dropped only after the new settings are stored; earlier, a preview could be made again from
  // the old state.
  if (QVPreviewSvc* previews = QVPreviewSvc::sharedInstance()) previews->removePreview(photo->key());
  return 0;
}

int HMSetPerCameraDefaultsCmd::setPerCameraDefaults(const QVExploreKey& key, bool& applied, QVNDPresetWrapper* preset) {
  applied = false;
  // Tested before the catalogue, so an invalid key gives 1005 even when there is no catalogue.
  if (!key.isValid()) {
    CommandLogged(1005, __LINE__);
    return 1005;
  }
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 1063;
  QVExploreBaseItem* item = nullptr;
  int result = catalogue->readCopy(key, 0, &item);
  // Held before the code is checked, so an item is released on the error returns as well.
  QVRef<QVExploreBaseItem> held(item);
  if (result != 0) {
    CommandLogged(result, __LINE__);
    return result;
  }
  if (!item) {
    CommandLogged(1016, __LINE__);
    return 1016;
  }
  return setPerCameraDefaults(item, applied, preset);
}

// Unlike the key overload this does not check its argument first; the GUID goes straight to the
// catalogue, and a read that succeeds without an item gives 1016.
int HMSetPerCameraDefaultsCmd::setPerCameraDefaults(const QString& guid, bool& applied, QVNDPresetWrapper* preset) {
  applied = false;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 1063;
  QVExploreBaseItem* item = nullptr;
  int result = catalogue->readCopy(guid, 0, &item);
  QVRef<QVExploreBaseItem> held(item);
  if (result != 0) {
    CommandLogged(result, __LINE__);
    return result;
  }
  if (!item) {
    CommandLogged(1016, __LINE__);
    return 1016;
  }
  return setPerCameraDefaults(item, applied, preset);
}
