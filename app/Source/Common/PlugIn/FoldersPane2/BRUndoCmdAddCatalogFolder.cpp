// Marking folders as catalogued folders and unmarking them again, through the sources model.
#include "BRUndoCmdAddCatalogFolder.h"

#include <QFileInfo>

#include "BRUtils.h"
#include "HMConstants.h"
#include "HMSourcesModel.h"
#include "IBRController.h"
#include "QVExploreService.h"
#include "QVLog.h"

BRUndoCmdAddCatalogFolder::BRUndoCmdAddCatalogFolder(IBRController* controller, BRSourcesPaneCtrlr* pane,
                                                     const QList<QVQtPath>& folders, bool openAfterAdd)
    : mPane(pane), mController(controller), mOpenAfterAdd(openAfterAdd), mFolders(folders) {}

void BRUndoCmdAddCatalogFolder::redo() {
  if (!mPane || !mController) return;
  mAddedFolders.clear();
  QWidget* parent = mController->hostWindow();
  for (const QVQtPath& folder : mFolders) {
    if (!QFileInfo(folder.path()).isDir()) continue;
    if (!BRUtils::isValidCatalogPath(parent, folder, false, true)) return;
    if (!HMSourcesModel::instance()->addCatalog(QVQtPath(folder.path(), true), previewPolicy)) {
      QV_LOG_EVENT(1001);
      return;
    }
    mAddedFolders << folder;
  }
  if (mOpenAfterAdd && !mFolders.isEmpty()) {
    QVExploreKey key;
    QVExploreService* service = QVExploreService::sharedInstance();
    if (service && service->keyFromPath(QVQtPath(mFolders.last().path(), true), &key) == 0 && key.isValid()) {
      mController->setBrowseTabSelection(HMConstants::kCatalogTabName);
      // Opened as a folder the user picks is: its listing read from the disk, not only from the
      // catalogue that is still reading it.
      mController->openPath(QVQtPath(mFolders.last().path(), true), false, false);
    }
  }
  // Publishing needs the sync service, which is signed out here: nothing to publish to.
  if (publishPolicy != 0) QVLogUTF8("Cataloged folders not published: the sync service is not available.");
}

void BRUndoCmdAddCatalogFolder::undo() {
  if (!mPane) return;
  for (const QVQtPath& folder : mAddedFolders) HMSourcesModel::instance()->removeCatalog(QVQtPath(folder.path(), true));
  mAddedFolders.clear();
}
