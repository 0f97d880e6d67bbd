// The browse controller's side of the cloud sync service and of gallery publishing: publishing a
// folder or album (once storage is configured) and syncing the selection, downloading originals with the messages of its
// outcome, the panes and the grid emptied after a sync reset, and the developer tools' debug
// windows of the selection and cloud-storage reset.
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "BRController.h"
#include "BRDevivIzuvaraPublishCmd.h"
#include "BRDevivIzuvaraSyncCmd.h"
#include "BRGridController.h"
#include "BRSourcesPaneCtrlr.h"
#include "BRUtils.h"
#include "HMThreadedProgressCmd.h"
#include "KTZHost.h"
#include "BRPublishController.h"
#include "QVDevivIzuvara.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

// Runs the browse controller's publish, unpublish, sync and download commands, and answers changes
// reported by the sync service. The publish, unpublish and sync commands turn keys into guids
// through mExploreService, run a command object over the host window, then pass its code first to
// BRSyncLog and next to SyncFailureSaid. Downloading goes through a static hook instead, and ends
// by opening the destination when something arrived. syncPreviewReady and syncClientChanged queue
// their work on the controller and look at mShutdown again when it runs.
std::function<int(const QList<QVExploreKey>&, const QString&, int&, int&)> BRController::sDownloadOriginalsHook;
// Takes the place of the directory dialog in onSyncDownloadOriginal when set; an empty string from
// it ends the download, as cancelling the dialog does. The hook above gets the keys and the
// folder, fills in the downloaded and failed counts and returns the result code.
std::function<QString()> BRController::sDownloadFolderHook;

namespace {
// 1057 is logged here although SyncFailureSaid stays silent about it; 1007 is neither logged nor
// told.
void BRSyncLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}
// The free functions here have no tr(), so the context is named by hand to find the same
// translations as the class.
QString SyncText(const char* text) { return QCoreApplication::translate("BRController", text); }
QString SyncName() { return QString::fromLatin1(QVDevivIzuvara::kMarketingName); }
// A sync command's failure said over the window: the service unavailable (signed out, or not
// running) as such, another code with its number; cancelled and the duplicate-name refusal
// (which warned already) say nothing more.
void SyncFailureSaid(QWidget* window, const QString& title, int rc) {
  if (rc == 0 || rc == 1007 || rc == 1057) return;
  if (rc == 1025)
    BRUtils::notAvailable(window, title);
  else
    ZarvoMessageBox::warning(window, title, SyncText("The operation failed (error %1).").arg(rc));
}
}  // namespace

int BRController::onPublishWithDevivIzuvara() { return publishWithDevivIzuvara(mostSelectedKey()); }

int BRController::onUnpublishWithDevivIzuvara() { return unpublishFromDevivIzuvara(mostSelectedKey()); }

// Storage is looked at before the key, so the storage warning appears even with nothing selected.
// That case returns 0 because the user has already been told.
int BRController::publishWithDevivIzuvara(const QVExploreKey& key) {
  if (!mExploreService) return 1063;
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  if (!engine || !engine->hasStorageProvider()) {
    ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), SyncText("Storage is not configured"),
                             SyncText("Please configure the storage provider for %1.").arg(SyncName()));
    return 0;
  }
  if (!key.isValid()) return 0;
  QString guid;
  // A key that has no guid without an error also leaves here, with 0: there is nothing to publish.
  if (int rc = mExploreService->guidForKey(key, &guid); rc != 0 || guid.isEmpty()) return rc;
  BRDevivIzuvaraPublishCmd command(guid, 1, mExploreService, engine);
  // A preflight code goes back to the caller as it is, neither logged nor told here, and execute
  // does not run.
  if (int rc = command.preflight(hostWindow()); rc != 0) return rc;
  const int rc = command.execute(true, hostWindow());
  BRSyncLog(rc, __FILE__, __LINE__);
  SyncFailureSaid(hostWindow(), SyncText("Publish to %1").arg(SyncName()), rc);
  return rc;
}

// Uses the same command class as publishing, with false passed to execute, but without the storage
// check and the preflight.
int BRController::unpublishFromDevivIzuvara(const QVExploreKey& key) {
  if (!mExploreService) return 1063;
  if (!key.isValid()) return 0;
  QString guid;
  if (int rc = mExploreService->guidForKey(key, &guid); rc != 0 || guid.isEmpty()) return rc;
  BRDevivIzuvaraPublishCmd command(guid, 1, mExploreService, QVDevivIzuvara::sharedInstance());
  const int rc = command.execute(false, hostWindow());
  BRSyncLog(rc, __FILE__, __LINE__);
  SyncFailureSaid(hostWindow(), SyncText("Unpublish from %1").arg(SyncName()), rc);
  return rc;
}

// The whole selection goes into one command, so one code and at most one message cover all its
// guids. An empty selection returns 0.
int BRController::onSyncWithDevivIzuvara() {
  if (!mExploreService) return 1063;
  QStringList guids;
  if (int rc = mExploreService->guidsForKeys(getSelectedKeysForView(false, false), &guids); rc != 0) return rc;
  if (guids.isEmpty()) return 0;
  BRDevivIzuvaraSyncCmd command(mExploreService, QVDevivIzuvara::sharedInstance());
  const int rc = command.execute(guids, hostWindow());
  BRSyncLog(rc, __FILE__, __LINE__);
  SyncFailureSaid(hostWindow(), SyncText("Sync to %1").arg(SyncName()), rc);
  return rc;
}

void BRController::onPublish() {
  const QList<QVExploreKey> keys = getSelectedKeysForView(false, false);
  if (keys.isEmpty()) return;
  BRPublishController::publish(keys, ZarvoMainWindow::activeWindow());
}

// Builds the warning for onSyncDownloadOriginal; an empty text means no message. For example,
// result 1063 with 3 downloaded gives "Download originals generated the error 1063. 3 originals
// were successfully downloaded."
QString BRController::downloadOriginalsText(int result, int downloaded, int failed) {
  QString text;
  if (result == 1079)
    text = SyncText("The save location is out of disk space.");
  else if (result != 0)
    text = SyncText("Download originals generated the error %1.").arg(result);
  if (!text.isEmpty()) {
    // The appended sentence brings its own leading blank.
    if (downloaded > 0) text += SyncText(" %1 originals were successfully downloaded.").arg(downloaded);
    return text;
  }
  // From here on result is 0, so one downloaded original is enough for no message.
  if (downloaded > 0) return QString();
  // The number is always 0 here because other results returned above. With 2 failures the text
  // reads "Error: 0There were 2 failures."
  text = SyncText("No originals were downloaded. Error: %1").arg(0);
  // The failures follow at once, without a blank between.
  if (failed > 0) text += SyncText("There were %1 failures.").arg(failed);
  return text;
}

void BRController::onSyncDownloadOriginal() {
  if (!mExploreService) return;
  const QList<QVExploreKey> keys = getSelectedKeysForView(false, true);
  if (keys.isEmpty()) return;
  const QString title = SyncText("Download from %1").arg(SyncName());
  // The service's download command (its network check and what it holds) is not in this build.
  if (!sDownloadOriginalsHook) {
    BRUtils::notAvailable(hostWindow(), title);
    return;
  }
  const QString folder = sDownloadFolderHook
                             ? sDownloadFolderHook()
                             : QFileDialog::getExistingDirectory(hostWindow(), SyncText("Destination Directory"),
                                                                 QString(), QFileDialog::ShowDirsOnly);
  if (folder.isEmpty()) return;
  const QFileInfo destination(folder);
  // Tested before the hook runs, so a bad destination is refused before a download starts.
  if (!destination.isDir() || !destination.isWritable()) {
    ZarvoMessageBox::warning(hostWindow(), title, SyncText("The folder you selected is not writable."));
    return;
  }
  // Both start at 0, so a hook that leaves them alone counts as nothing downloaded.
  int downloaded = 0, failed = 0;
  const int result = sDownloadOriginalsHook(keys, folder, downloaded, failed);
  const QString text = downloadOriginalsText(result, downloaded, failed);
  if (!text.isEmpty()) ZarvoMessageBox::warning(hostWindow(), title, text);
  if (downloaded <= 0) return;
  // The originals' folder is shown, whatever the result.
  QVExploreBaseItem* item = nullptr;
  const int err = mExploreService->discoverFolder(QVQtPath(folder, true), &item);
  QVRef<QVExploreBaseItem> held(item);
  BRSyncLog(err, __FILE__, __LINE__);
  // Without an item nothing is opened, and the code logged above is the only trace.
  if (item) BRSyncLog(openFolder(item->key(), true), __FILE__, __LINE__);
}

// The queued call runs later in the controller's thread, so guid is captured by value, and Qt
// drops the call if the controller is destroyed first.
void BRController::syncPreviewReady(const QString& guid) {
  QMetaObject::invokeMethod(
      this,
      [this, guid] {
        // Shutdown may begin between queuing and running, so the state is tested here and not when
        // the call is queued.
        if (mShutdown || !mExploreService) return;
        QVExploreKey key;
        if (mExploreService->keyForGuid(guid, &key) != 0 || !key.isValid()) return;
        // A photo on view is put on the reprocess list; for another one it is enough to invalidate
        // its preview.
        if (isPhotoInView(key))
          addToReprocessList(guid);
        else if (QVPreviewSvc* previews = QVPreviewSvc::sharedInstance())
          previews->invalidatePreview(key);
      },
      Qt::QueuedConnection);
}

void BRController::syncClientChanged() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (mShutdown) return;
        for (BRSourcesPaneCtrlr* pane : {mCloudSyncPane, mCatalogPane})
          if (pane) pane->refresh();
      },
      Qt::QueuedConnection);
}

// Panes, grid cache and preview memory are emptied before openDefaultPath, so the reopened
// location does not start from what they held before the reset. Unlike the two handlers above, it
// runs at once in the caller.
void BRController::handleZelksyncReset() {
  for (BRSourcesPaneCtrlr* pane : {mFoldersPane, mFavoritesPane, mCatalogPane, mCloudSyncPane})
    if (pane) pane->refresh();
  if (mGridController) mGridController->clearCache();
  if (QVPreviewSvc* previews = QVPreviewSvc::sharedInstance()) previews->emptyMemoryCache({});
  openDefaultPath();
}

void BRController::onSyncDebugDialog() {
  for (const QVExploreKey& key : getSelectedKeysForView(false, false)) showDebugInfo(key);
}

// The engine pointer is copied into the task; without an engine the task does nothing and returns
// 0.
void BRController::syncClearBackblaze() {
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  HMThreadedProgressCmd command;
  command.execute(
      SyncText("Clear Backblaze for User"), true,
      [engine](__QVProgress*) {
        if (engine) engine->clearUserStorage();
        return 0;
      },
      hostWindow());
}
