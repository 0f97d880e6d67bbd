// The browse controller and the second-display windows: their register and what each of them
// hears of the browser (view messages, breadcrumbs, counts, metadata, settings reloads, the
// preview quality).
#include "BRBreadcrumbMgr.h"
#include "BRController.h"
#include "BRSecondaryWindow.h"
#include "BRSecondaryWindowController.h"
#include "BRViewLocation.h"

// Null and a window already on the register are both ignored, so a window registered twice still
// hears each message once.
void BRController::addSecondaryWindow(BRSecondaryWindowController* window) {
  if (window && !mSecondaryWindows.contains(window)) mSecondaryWindows.append(window);
}

// The notify loops below call every entry without a check, so a window has to be taken off here
// before it is destroyed.
void BRController::removeSecondaryWindow(BRSecondaryWindowController* window) { mSecondaryWindows.removeAll(window); }

void BRController::buildSecondaryBreadcrumbs(BRBreadcrumbMgr* manager) {
  if (!manager || !getCurrentViewStrategy()) return;
  // The view strategy gets the first chance to fill the manager. Only when it declines is the
  // generic trail built, from the strategy type and the current location's key, or a default key
  // while no location is open.
  if (!strategyBuildsBreadcrumbs(manager))
    manager->buildBreadcrumbs(currentStrategyType(), mLocation ? mLocation->key() : QVExploreKey());
}

void BRController::notifySecondaryWindowsOfMessage(const QString& text) {
  // std::as_const keeps the range-for from detaching Qt's implicitly shared list; the loops below
  // do the same.
  for (BRSecondaryWindowController* window : std::as_const(mSecondaryWindows)) window->setMessage(text);
}

void BRController::notifySecondaryWindowsOfBreadcrumbs() {
  for (BRSecondaryWindowController* window : std::as_const(mSecondaryWindows)) window->rebuildBreadcrumbs();
}

void BRController::notifySecondaryWindowsOfCounts() {
  for (BRSecondaryWindowController* window : std::as_const(mSecondaryWindows)) window->updateNumberOfItems();
}

void BRController::notifySecondaryWindowsOfMetadata() {
  for (BRSecondaryWindowController* window : std::as_const(mSecondaryWindows)) window->updateMetadata();
}

void BRController::notifySecondaryWindowsOfReload(const QVExploreKey& key) {
  for (BRSecondaryWindowController* window : std::as_const(mSecondaryWindows)) window->reloadSettings(key);
}

void BRController::notifySecondaryWindowsOfPreviewQuality(int mode) {
  // A registered controller may have no window at this moment; it is then passed over.
  for (BRSecondaryWindowController* window : std::as_const(mSecondaryWindows))
    if (window->window()) window->window()->setPreviewQuality(mode);
}
