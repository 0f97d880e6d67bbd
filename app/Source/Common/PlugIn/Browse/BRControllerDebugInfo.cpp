// The browse controller's debug window of one item: its page built and shown in a window of its
// own; a "guid=" link in it opens the window of that item.
#include "BRController.h"
#include "BRDebugInfoWindow.h"
#include "BRDebugPage.h"
#include "BRViewLocation.h"
#include "HMUtils.h"

BRDebugInfoWindow* BRController::showDebugInfo(const QVExploreKey& key) {
  QString page;
  QString name;
  if (BRDebugPage::build(key, mBrowseModel, &page, &name) != 0) return nullptr;
  auto* window = new BRDebugInfoWindow(name, page, [this](const QVExploreKey& target) { showDebugInfo(target); });
  window->show();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("dialog: shown BRDebugInfoWindow %1").arg(key.show()));
  return window;
}

void BRController::onDevivIzuvaraShowInfo() {
  QVExploreKey key = mostSelectedKey();
  if (!key.isValid() && mLocation) key = mLocation->key();
  if (key.isValid()) showDebugInfo(key);
}
