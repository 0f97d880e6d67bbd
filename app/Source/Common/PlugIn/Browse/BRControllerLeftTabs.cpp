// The browse controller and the window's left tabs: which of "Browse" and "Catalog" the active
// module shows, and the tab selection that reaches the controller only while it is active.
#include "BRController.h"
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
}

void BRController::deactivateLeftTabs() {
  if (mHost && mLeftTabsConnected) mHost->disconnectFromLeftTabSelectedSignal(this, kBRLeftTabSlot);
  mLeftTabsConnected = false;
}

void BRController::leftBrowseTabSelected(const QString&) {
  // What a tab holds (the sources panes in the layout of the tab) follows the side panes, which
  // are not in the window yet; the selection itself is the window's.
}
