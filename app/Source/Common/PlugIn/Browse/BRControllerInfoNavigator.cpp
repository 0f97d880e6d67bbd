// The browse controller's info navigator, the deferred metadata refresh and the metadata pane's
// file name.
#include <QCoreApplication>

#include "BRController.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRSourcesPaneCtrlr.h"
#include "KTZHost.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"

void BRController::loadInfoNavigator(const QVExploreKey& key) {
  const bool photo = key.isValid() && mBrowseModel && QVExploreService::isPhotoAnalog(mBrowseModel->getTypeByID(key));
  mInfoNavigatorKey = photo ? key : QVExploreKey();
  KTZNavigatorCtrlr* navigator = mHost ? mHost->navigatorCtrlr() : nullptr;
  if (!navigator) return;
  navigator->setNavigatorEnabled(true);
  navigator->loadInfoNavigator(key);
}

void BRController::toggleInfoNavPane() {
  if (KTZNavigatorCtrlr* navigator = mHost ? mHost->navigatorCtrlr() : nullptr) navigator->toggleNavigatorPane();
}

void BRController::toggleFoldersPane() {
  if (mFoldersPane) mFoldersPane->setExpanded(!mFoldersPane->isExpanded());
}

void BRController::onUpdateMetaDataInfo(const QList<QVExploreKey>& keys) {
  if (mShutdown) return;
  QVExploreKey key;
  if (keys.size() >= 2 && mGridController)
    key = mGridController->mostSelectedKey();
  else if (keys.size() == 1)
    key = keys.first();
  if (keys.isEmpty()) {
    loadInfoNavigator(QVExploreKey());
    updateMetadataEditPane();
    return;
  }
  loadInfoNavigator(key);
  // The refresh names the most selected photo; while it is part of a larger selection the pane
  // keeps showing the whole selection's merged values.
  const QList<QVExploreKey> selection = mGridController ? mGridController->selectionKeys() : QList<QVExploreKey>();
  bool within = selection.size() > keys.size();
  for (const QVExploreKey& k : keys) within = within && selection.contains(k);
  updateMetadataEditPane(within ? selection : keys);
}

void BRController::onItemImageReady(const QVExploreKey& key) {
  if (mInfoNavigatorKey.isValid() && mInfoNavigatorKey == key) onUpdateMetaDataInfo({key});
}

void BRController::updateFileName(const QList<QVExploreKey>& keys) {
  mFileName.clear();
  if (keys.isEmpty()) return;
  if (keys.size() == 1 && keys.first().isValid() && mExploreService) {
    QVExploreBaseItem* item = nullptr;
    const int rc = mExploreService->readCopy(keys.first(), QVExploreService::kReadNoDisk, &item);
    if (rc == 0 && item) {
      // Only the kinds with a file of their own have a name to show.
      const int32_t type = item->type();
      if (type == kExploreItemPhoto || type == kExploreItemVersion || type == kExploreItemVideo)
        mFileName = item->name();
    } else if (rc != 0 && rc != 1016) {
      QVLogEvent(rc, __FILE__, __LINE__);
    }
    if (item) item->Release();
    return;
  }
  mFileName = QCoreApplication::translate("BRController", "<Mixed>");
}
