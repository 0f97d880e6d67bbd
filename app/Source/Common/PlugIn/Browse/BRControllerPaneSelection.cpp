// What the browse controller does with a choice in a sources pane: a folder, an album or a
// smart album (by catalogue GUID) becomes the view, with the search dialog reset unless locked.
#include "BRController.h"
#include "BRSearchDlg.h"
#include "BRViewLocation.h"
#include "KTZHost.h"
#include "QVAnalytics.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtCF.h"

namespace {
void BRPaneSelectionLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

void BRPaneSelectionResetSearch() {
  BRSearchDlg* dialog = BRSearchDlg::sharedInstance();
  if (dialog && !dialog->locked()) dialog->reset(false);
}

void BRPaneSelectionShowLock() {
  if (BRSearchDlg* dialog = BRSearchDlg::sharedInstance()) dialog->setLockVisible(true);
}
}  // namespace

void BRController::returnToGridAfterPaneOpen() {
  if (!mHost || !mHost->secondaryDisplayVisible()) openGridView();
  notifySelectionChanged();
}

void BRController::onSourceFolderSelectionChanged(const QString& guid) {
  if (!mExploreService || mShutdown || guid.isEmpty()) return;
  QVExploreKey key;
  int rc = mExploreService->keyForGuid(guid, &key);
  if (rc != 0) {
    BRPaneSelectionLog(rc, __FILE__, __LINE__);
    return;
  }
  if (!key.isValid()) {
    BRPaneSelectionLog(1016, __FILE__, __LINE__);
    return;
  }
  clearPushedActiveView();
  // The folder shown is not opened again, and keeps its search.
  if (mLocation->key() != key) BRPaneSelectionResetSearch();
  // A device of the sync service and its folders open in their own views.
  const BRViewStrategyType type = viewStrategyTypeFromKey(key);
  const bool synced = type == kBRViewStrategyDevivIzuvaraClient || type == kBRViewStrategyDevivIzuvaraFolder;
  rc = synced ? openKey(key, false) : openFolder(key, false);
  BRPaneSelectionLog(rc, __FILE__, __LINE__);
  if (rc != 0) return;
  if (mDetailViewActive || mCompareViewActive)
    returnToGridAfterPaneOpen();
  else if (KTZNavigatorCtrlr* navigator = mHost ? mHost->navigatorCtrlr() : nullptr)
    navigator->loadInfoNavigator(QVExploreKey());
}

void BRController::onAlbumSelectionChanged(const QString& guid) {
  if (!mExploreService || mShutdown) return;
  QVExploreKey key;
  if (!guid.isEmpty()) BRPaneSelectionLog(mExploreService->keyForGuid(guid, &key), __FILE__, __LINE__);
  if (!key.isValid()) {
    BRPaneSelectionLog(openDefaultPath(), __FILE__, __LINE__);
    return;
  }
  setLocationSource(kLocSourceAlbums);
  const bool covered = mDetailViewActive || mCompareViewActive;
  BRPaneSelectionResetSearch();
  BRPaneSelectionLog(selectAlbum(key, true, true, QVExploreKey()), __FILE__, __LINE__);
  if (covered) openGridView();
  BRPaneSelectionShowLock();
}

void BRController::onSmartAlbumSelectionChanged(const QString& guid) {
  if (!mExploreService || mShutdown) return;
  if (mHost) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(kQVAnalyticsBrowseSelectSmartAlbum)));
    mHost->trackFeature(name.get());
  }
  QVExploreKey key;
  int rc = guid.isEmpty() ? 1005 : mExploreService->keyForGuid(guid, &key);
  QVExploreBaseItem* album = nullptr;
  if (rc == 0 && key.isValid()) rc = mExploreService->readSmartAlbumCopy(key, &album);
  BRPaneSelectionLog(rc, __FILE__, __LINE__);
  // Only a smart album that was read opens.
  if (!album) return;
  const QVExploreKey albumKey = album->key();
  album->Release();
  const bool covered = mDetailViewActive || mCompareViewActive;
  BRPaneSelectionResetSearch();
  BRPaneSelectionLog(openSmartAlbum(albumKey, true, false, {}, QVExploreKey()), __FILE__, __LINE__);
  if (covered) openGridView();
  BRPaneSelectionShowLock();
}
