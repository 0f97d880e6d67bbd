// The browse module's commands of its menus and buttons: copying the selection's files, pasting
// into the shown folder or album, the file operations' step on the browse history, and the
// selection shown in the file manager.
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "BRController.h"
#include "BRFileOpUndoCmdProxy.h"
#include "BRPlugin.h"
#include "BRViewLocation.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IBRViewStrategy.h"
#include "HMFileOpService.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"

void BRPlugin::addFileOpServiceUndoProxy() { pushUndoAction(new BRFileOpUndoCmdProxy()); }

void BRPlugin::onCopyMenuSlot() {
  BRController* controller = browseController();
  if (!controller) return;
  const QList<QVExploreKey> keys = controller->getSelectedKeysForView(true, true);
  if (!keys.isEmpty()) HMUtils::copyKeysToPasteBuffer(keys);
}

int BRPlugin::onPasteMenuSlot() {
  BRController* controller = browseController();
  if (!controller) return 1007;
  IBRViewStrategy* strategy = controller->getCurrentViewStrategy();
  const int type = strategy ? int(strategy->type()) : 0;
  if (type == kBRViewStrategyAlbum || type == kBRViewStrategyDevivIzuvaraAlbum) {
    // Into the album: no step on the browse history.
    QList<QVPhotoLocation*> locations;
    HMUtils::getClipboardLocations(locations);
    int rc = 1007;
    if (!locations.isEmpty()) rc = controller->addLocationsToAlbum(controller->currentViewKey(), locations, true);
    for (QVPhotoLocation* location : locations) location->Release();
    return rc;
  }
  // The one folder selected, else the folder shown.
  const QList<QVQtPath> selected = controller->getSelectedPathsForView(true, false);
  const QString target = selected.size() == 1 && selected.first().isFolder() ? selected.first().path()
                                                                             : controller->currentFolder().path();
  const int rc = HMFileOpService::sharedInstance()->pasteToTarget(target);
  if (rc == 0) addFileOpServiceUndoProxy();
  return rc;
}

void BRPlugin::onShowInFileManager() {
  BRController* controller = browseController();
  if (!controller) return;
  QList<QVQtPath> paths = controller->getSelectedPathsForView(true, false);
  if (paths.isEmpty() && !controller->currentFolder().isEmpty()) paths.append(controller->currentFolder());
  if (!paths.isEmpty()) HMUtils::showInFileBrowser(paths);
}

QString BRPlugin::browseDirectoryStart() {
  HMSettings* settings = HMSettings::sharedInstance();
  QString start;
  if (BRViewLocation* last = settings->browseLastBrowsedPath()) {
    start = last->path();
    last->Release();
  }
  if (start.isEmpty()) start = settings->lastOpenedPath().path();
  const QFileInfo info(start);
  return info.isDir() || start.isEmpty() ? start : info.absolutePath();
}

int BRPlugin::onBrowseMenuSlot(BRController* controller, const std::function<QString(const QString&)>& choose) {
  if (!controller) controller = browseController();
  const QString start = browseDirectoryStart();
  const QString folder = choose ? choose(start)
                                : QFileDialog::getExistingDirectory(
                                      controller ? controller->hostWindow() : nullptr, tr("Browse Directory"), start,
                                      QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
  if (folder.isEmpty() || !controller) return 1007;
  // No sandbox here: the chosen folder needs no entitlement before it is read.
  const int rc = controller->openPath(QVQtPath(folder, true), kLocSourceBrowseDirectory);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  controller->openGridView();
  return rc;
}
