// The browse controller and the window's left tabs: which of "Browse" and "Catalog" the active
// module shows, and the tab selection that reaches the controller only while it is active.
#include "BRAlbumsPane.h"
#include "BRController.h"
#include "BRDateAlbumsPane.h"
#include "BRRecentPane.h"
#include "BRSmartAlbumsPane.h"
#include "BRSourcesPaneCtrlr.h"
#include "ZarvoPaneControlsWidget.h"
#include "ZarvoPanes.h"
#include "HMConstants.h"
#include "HMSettings.h"
#include "KTZHost.h"

namespace {
// The slot's signature as the host connects it by name.
const char* const kBRLeftTabSlot = SLOT(leftBrowseTabSelected(const QString&));
}  // namespace

void BRController::activateLeftTabs() {
  if (!mHost) return;
  mHost->setLeftTabWidgetVisible(HMConstants::kBrowseTabName, true);
  mHost->setLeftTabWidgetVisible(HMConstants::kCatalogTabName, !HMSettings::sharedInstance()->showLegacyBrowseTab());
  // Once per activation, however often the module is activated.
  if (!mLeftTabsConnected) mLeftTabsConnected = mHost->connectToLeftTabSelectedSignal(this, kBRLeftTabSlot);
  // The tab selected before the selection reached the controller gets its layout now.
  const QString selected = mHost->getLeftTabSelection();
  if (!selected.isEmpty()) switchBrowseTabViewContents(getBrowseTabType(selected));
}

void BRController::deactivateLeftTabs() {
  if (mHost && mLeftTabsConnected) mHost->disconnectFromLeftTabSelectedSignal(this, kBRLeftTabSlot);
  mLeftTabsConnected = false;
}

void BRController::leftBrowseTabSelected(const QString& name) { switchBrowseTabViewContents(getBrowseTabType(name)); }

BRController::BrowsePaneViewType BRController::getBrowseTabType(const QString& name) const {
  if (HMSettings::sharedInstance()->showLegacyBrowseTab()) return kBrowsePaneLegacy;
  if (name == HMConstants::kBrowseTabName) return kBrowsePaneFast;
  if (name == HMConstants::kCatalogTabName) return kBrowsePaneCatalog;
  return kBrowsePaneNone;
}

void BRController::switchBrowseTabViewContents(BrowsePaneViewType kind) {
  if (HMSettings::sharedInstance()->showLegacyBrowseTab())
    showLegacyBrowseTabContents(false);
  else if (kind == kBrowsePaneCatalog)
    showCatalogTabContents(false);
  else if (kind == kBrowsePaneFast)
    showFastBrowseTabContents(false);
}

void BRController::clearLeftBrowserPanes() {
  ZarvoPanes* panes = mHost ? mHost->browsePanes() : nullptr;
  if (!panes) return;
  const QList<QWidget*> held = panes->panes();
  for (int i = int(held.size()) - 1; i >= 0; --i) {
    panes->removePane(held[i]);
    held[i]->hide();
  }
}

void BRController::placeLeftPanes(const QList<BRSourcesPaneCtrlr*>& panes, bool reloadRecents, bool withAlbums) {
  clearLeftBrowserPanes();
  ZarvoPanes* container = mHost ? mHost->browsePanes() : nullptr;
  // The tethered-shooting pane has no widget yet: its place in the layouts stays empty.
  for (BRSourcesPaneCtrlr* pane : panes) {
    if (!pane || !pane->widget()) continue;
    if (container) container->addPane(pane->widget());
    pane->setVisible(true);
  }
  if (withAlbums) {
    for (BRAlbumsPane* pane : {mAlbumsPane, static_cast<BRAlbumsPane*>(mSmartAlbumsPane),
                               static_cast<BRAlbumsPane*>(mDateAlbumsPane)}) {
      if (!pane) continue;
      if (container) container->addPane(pane);
      pane->setVisible(true);
    }
  }
  if (!mRecentPane) return;
  if (container) container->addPane(mRecentPane);
  mRecentPane->setExpanded(HMSettings::sharedInstance()->browseRecentPaneExpanded());
  mRecentPane->setVisible(true);
  if (reloadRecents) mRecentPane->loadRecentItems();
}

void BRController::showLegacyBrowseTabContents(bool reloadRecents) {
  placeLeftPanes({mFavoritesPane, mFoldersPane, mCatalogPane, mCloudSyncPane}, reloadRecents, true);
}

void BRController::showFastBrowseTabContents(bool reloadRecents) {
  placeLeftPanes({mFavoritesPane, mFoldersPane}, reloadRecents);
}

void BRController::showCatalogTabContents(bool reloadRecents) {
  if (mCatalogPane) mCatalogPane->setExpanded(HMSettings::sharedInstance()->browseCatalogPaneExpanded());
  placeLeftPanes({mCatalogPane, mCloudSyncPane}, reloadRecents, true);
}

void BRController::setBrowseTabSelection(const QString& name) {
  if (mHost) mHost->selectLeftTabWidget(name);
}

void BRController::selectLocationInSourcesPanes(const QString& guid) {
  for (BRSourcesPaneCtrlr* pane : sourcesPanes()) pane->selectGuid(guid);
  // The albums and smart albums panes too: the row of the album shown, or none.
  for (BRAlbumsPane* pane : {mAlbumsPane, static_cast<BRAlbumsPane*>(mSmartAlbumsPane)})
    if (pane) pane->selectLocation(guid, true);
}
