// The browse controller's handling of a click in the recent pane.
#include <QFileInfo>
#include <QListWidgetItem>

#include "BRController.h"
#include "BRRecentPane.h"
#include "BRSearchDlg.h"

void BRController::onRecentItemClicked(QListWidgetItem* item) {
  if (mRecentItemBusy || !item || !mRecentPane || mShutdown) return;
  mRecentItemBusy = true;
  setLocationSource(kLocSourceRecents);
  const QVQtPath path = BRRecentPane::pathForRecentItem(item);
  if (!path.isEmpty()) {
    if (QFileInfo::exists(path.path())) {
      if (BRSearchDlg* search = BRSearchDlg::sharedInstance()) search->reset(false);
      item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
      openPath(path, kLocSourceRecents);
      updateResultsOverlay();
    } else {
      // Its file is gone: the entry can no longer be chosen.
      item->setFlags(Qt::NoItemFlags);
    }
  }
  mRecentItemBusy = false;
}
