// The browse controller and the preset browser: the most-selected photo shown there with its
// settings and the presets' pictures over it (or the preview cleared, or the layered-photo
// notice), its orientation, presets applied from the browser and its master-opacity changes as
// steps of the browse history.
#include "BRController.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "BRPresetPictures.h"
#include "BRUndoCmdMasterOpacity.h"
#include "HMConstants.h"
#include "KTZHost.h"
#include "KTZPresetBrowser.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

// Keeps the preset browser in step with the most-selected photo and brings its events into the
// browse module. Scheduled updates run through a single-shot timer whose timeout calls
// updatePresetBrowserThumb while the controller is active; that method reads the photo and its
// stored settings and hands them to the browser and the preset pictures. Orientation travels
// separately, taken from the photo's metadata. A photo that is read is held for the length of the
// method, and its fields are copied under an item lock. Code 1007 is an expected outcome here and
// stays out of the log.
void BRController::PresetChanged(const QString& presetID, int hint) {
  (void)hint;
  if (presetID.isEmpty()) return;
  applyPreset(presetID);
}

void BRController::NewMasterOpacityUndo(float oldOpacity, float newOpacity) {
  if (!mExploreService) return;
  QString guid;
  // The step is recorded under the photo's guid, so without one nothing is pushed on the history.
  if (const int err = mExploreService->guidForKey(mostSelectedKey(), &guid)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return;
  }
  BRPlugin::sharedInstance()->pushUndoAction(new BRUndoCmdMasterOpacity(mHost, guid, oldOpacity, newOpacity));
}

void BRController::schedulePresetBrowserUpdate() {
  // The single-shot flag doubles as the mark that the timer is set up. Connecting on every call
  // would add a connection each time, and one timeout would then run the update several times.
  if (!mPresetBrowserUpdateTimer.isSingleShot()) {
    mPresetBrowserUpdateTimer.setSingleShot(true);
    mPresetBrowserUpdateTimer.setInterval(kPresetBrowserUpdateDelayMs);
    connect(&mPresetBrowserUpdateTimer, &QTimer::timeout, this, [this] {
      if (mActive) updatePresetBrowserThumb(false);
    });
  }
  // Starting a running timer restarts it, so a burst of calls gives one update, counted from the
  // last call.
  mPresetBrowserUpdateTimer.start();
}

int BRController::updatePresetBrowserThumb(bool unused) {
  (void)unused;
  KTZPresetBrowser* browser = mHost ? mHost->presetBrowser() : nullptr;
  if (!browser) return 0;
  int result = mExploreService ? 0 : 1063;
  const QVExploreKey most = mostSelectedKey();
  QString guid;
  QByteArray settings;
  bool shown = false, notice = false;
  QVQtPath path;
  CBaseCore* read = nullptr;
  // When this fails the method doesn't return: it goes on to the end, where the browser and the
  // pictures are cleared.
  if (mActive && mExploreService && most.isValid() && !(mBrowseModel && mBrowseModel->isContainer(most))) {
    const int err = mExploreService->readPhotoCopy(most, &read);
    if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  }
  QVRef<CBaseCore> held(read);
  if (auto* photo = dynamic_cast<QVExplorePhoto*>(read)) {
    int layers = 1;
    {
      // Locked only while the fields are copied; the settings lookup below works on the copies.
      QVExploreItemLocker lock(photo);
      guid = photo->guid();
      path = photo->path();
      layers = photo->layerCount();
    }
    bool readable = QVExploreService::hasPhotoExtension(path.filename());
    if (readable) {
      QVNDPresetWrapper* record = nullptr;
      if (QVNDService* service = QVNDService::sharedInstance()) {
        const int err = service->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), true, record);
        // With 1007 the photo gets neither preview nor notice, and the caller gets the code back.
        if (err == 1007) {
          result = 1007;
          readable = false;
        }
      }
      QVRef<QVNDPresetWrapper> heldRecord(record);
      if (record) settings = record->data();
    }
    // A QVPhoto of 3 layers gets the notice; one of a single layer is previewed like any other
    // photo.
    if (readable && path.isQVPhoto() && layers >= 2) {
      notice = true;
      browser->setNoticeText(
          tr("Presets must be applied to layers in this photo type. Open the photo, select a layer, then add a "
             "preset."));
    } else if (readable) {
      browser->setPreviewPhoto(guid, settings);
      shown = true;
    }
  }
  // The notice speaks of the photo it was shown for only.
  if (!notice) browser->setNoticeText(QString());
  // Reached in the notice case too, so the photo shown before doesn't stay beside the notice.
  if (!shown) browser->setPreviewPhoto(QString(), QByteArray());
  // The listed presets' pictures: the photo with each applied.
  if (shown) {
    if (!mPresetPictures) mPresetPictures = new BRPresetPictures(this);
    mPresetPictures->show(guid, path, settings);
  } else if (mPresetPictures) {
    mPresetPictures->clear();
  }
  trace(QStringLiteral("browse: preset browser %1 notice %2").arg(shown ? guid : QStringLiteral("none")).arg(notice));
  return result;
}

void BRController::updatePresetBrowserOrientation() {
  KTZPresetBrowser* browser = mHost ? mHost->presetBrowser() : nullptr;
  const QVExploreKey most = mostSelectedKey();
  if (!browser || !mExploreService || !most.isValid()) return;
  CBaseCore* read = nullptr;
  const int err = mExploreService->readPhotoCopy(most, &read);
  QVRef<CBaseCore> held(read);
  if (err != 0) {
    if (err != 1007) QV_LOG_EVENT(err);
    return;
  }
  auto* photo = dynamic_cast<QVExplorePhoto*>(read);
  if (!photo) return;
  QVRef<QVExploreMetadataProperties> metadata;
  {
    QVExploreItemLocker lock(photo);
    metadata = QVRef<QVExploreMetadataProperties>(photo->metadataCopy());
  }
  // Without a stored orientation the browser is sent nothing.
  if (metadata && metadata->hasOrientation()) browser->setPreviewOrientation(metadata->orientation());
}
