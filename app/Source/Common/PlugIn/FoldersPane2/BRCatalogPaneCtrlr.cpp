// The catalogued folders' pane: its "+" button's folder dialog and the folders dropped on it.
#include "BRCatalogPaneCtrlr.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>

#include "BRFavoriteSourceDialog.h"
#include "BRSourcesPane.h"
#include "BRSourcesSharedModel.h"
#include "BRSourcesTreeView.h"
#include "BRSourcesTreeViewModel.h"
#include "BRUndoCmdRemoveCatalogFolder.h"
#include "HMSourcesModel.h"
#include "HMUtils.h"
#include "IBRBrowseModule.h"
#include "IBRController.h"
#include "QVLog.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

namespace {
// Turns what the user does in the pane into changes of the catalogue. Folders from the dialog or
// from a drop both end in addCatalogedFolders, which writes to HMSourcesModel and rebuilds the
// root rows. Removals, whether asked for directly or from the missing-folder dialog, are pushed to
// the browse module as an undo command, while a relocated folder is renamed in the catalogue at
// once. Lookups by GUID go through the view model's shared model and give up when there is none.
// The chooser kept here is shared by all panes of the process.
BRCatalogPaneCtrlr::FolderChooser gCatalogFolderChooser;
}  // namespace

void BRCatalogPaneCtrlr::setFolderChooserForTesting(FolderChooser chooser) {
  gCatalogFolderChooser = std::move(chooser);
}

void BRCatalogPaneCtrlr::onAddSourceClicked() {
  QString folder;
  // An empty chooser means the real dialog. Either way a cancel arrives as an empty path, which
  // the check below drops.
  if (gCatalogFolderChooser)
    folder = gCatalogFolderChooser();
  else
    folder = QFileDialog::getExistingDirectory(pane() ? pane()->window() : nullptr, tr("Select Folder to Catalog"),
                                               QVQtPathUtils::homeFolder(),
                                               QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
  if (!folder.isEmpty()) addCatalogedFolders({folder});
}

int BRCatalogPaneCtrlr::addCatalogedFolders(const QStringList& paths) {
  int added = 0;
  QStringList refused;
  for (const QString& given : paths) {
    const QString path = QDir::cleanPath(given);
    // The tests run from left to right, so the catalogue is asked only about an existing folder.
    // Given one good folder and one plain file, added ends at 1 and refused holds the file's path.
    if (path.isEmpty() || !QFileInfo(path).isDir() ||
        !HMSourcesModel::instance()->addCatalog(QVQtPath(path, true), kQVExploreCatalogPreviewPolicyStandard))
      refused << QDir::toNativeSeparators(path);
    else
      ++added;
  }
  // One rebuild serves the whole batch, and it comes before the warning so that the new rows are
  // already there while the message box is open.
  if (added > 0 && viewModel()) viewModel()->refreshRootNodes();
  if (!refused.isEmpty())
    ZarvoMessageBox::warning(
        pane() ? pane()->window() : nullptr, tr("Add Cataloged Folder"),
        tr("These could not be made Cataloged Folders (only folders can):\n%1").arg(refused.join(QLatin1Char('\n'))),
        ZarvoMessageBox::Ok);
  return added;
}

void BRCatalogPaneCtrlr::removeCatalog(const QString& guid) {
  BRSourcesSharedModel* shared = viewModel() ? viewModel()->sharedModel() : nullptr;
  BRSourcesSharedModel::t_SourceData data;
  if (!shared || guid.isEmpty() || !shared->getData(guid, true, data)) {
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sources: remove catalogued folder unknown %1").arg(guid));
    return;
  }
  QWidget* parent = controller() ? controller()->hostWindow() : (pane() ? pane()->window() : nullptr);
  HMUtils::extraLoggingForStartupCrash(
      QStringLiteral("sources: remove catalogued folder asked %1").arg(data.path.path()));
  // No is the default button, so pressing Enter by habit keeps the folder.
  const auto answer = ZarvoMessageBox::question(
      parent, tr("Remove Cataloged Folder?"),
      tr("Are you sure you want to remove the Cataloged Folder '%1'?").arg(data.name),
      ZarvoMessageBox::StandardButtons(ZarvoMessageBox::Yes | ZarvoMessageBox::No), ZarvoMessageBox::No);
  if (answer != ZarvoMessageBox::Yes) return;
  IBRBrowseModule* module = IBRBrowseModule::shared();
  if (!module) return;
  // Nothing is removed from the catalogue in this method itself; the command gets the folder's
  // path rather than its GUID.
  module->pushUndoAction(new BRUndoCmdRemoveCatalogFolder(controller(), this, data.path));
}

QString BRCatalogPaneCtrlr::selectedRootGuid() const {
  BRSourcesTreeView* tree = pane() ? pane()->treeView() : nullptr;
  BRSourcesSharedModel* shared = viewModel() ? viewModel()->sharedModel() : nullptr;
  if (!tree || !shared) return QString();
  const QModelIndexList chosen = tree->selectionModel() ? tree->selectionModel()->selectedIndexes() : QModelIndexList();
  // Only a single selection counts: with two rows chosen the result is empty, and
  // canDeleteSelectedItem() is then false.
  if (chosen.size() != 1) return QString();
  const QString guid = viewModel()->guidForIndex(chosen.first());
  BRSourcesSharedModel::t_SourceData data;
  // A catalogued folder that is not a catalogue root gives an empty result too, so it cannot be
  // removed through this route.
  if (guid.isEmpty() || !shared->getData(guid, false, data) || !data.catalogRoot) return QString();
  return guid;
}

void BRCatalogPaneCtrlr::previewSizePolicyChanged(const QVQtPath& path, EQVExploreCatalogPreviewPolicy policy) {
  if (policy == kQVExploreCatalogPreviewPolicyNone) policy = kQVExploreCatalogPreviewPolicyStandard;
  const int rc = HMSourcesModel::instance()->setPreviewPolicyOfRootCatalogPath(path, policy);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
}

bool BRCatalogPaneCtrlr::offerMissingFolder(const QString& guid) {
  BRSourcesSharedModel* shared = viewModel() ? viewModel()->sharedModel() : nullptr;
  BRSourcesSharedModel::t_SourceData data;
  if (!shared || guid.isEmpty() || !shared->getData(guid, false, data)) return false;
  if (!data.catalogRoot || data.path.isEmpty() || QFileInfo(data.path.path()).isDir()) return false;
  // A folder whose parent is gone too lies on a volume that is not mounted (or the whole tree
  // went): its row stays dimmed until it is back.
  if (!QFileInfo(data.path.pathOnly().path()).isDir()) return false;
  QWidget* parent = controller() ? controller()->hostWindow() : (pane() ? pane()->window() : nullptr);
  BRFavoriteSourceDialog dialog(parent, data.path);
  // The name is escaped because it is put into the label's markup: a folder called "A<B" would
  // otherwise be read as the start of a tag.
  dialog.locateFavoriteLabel()->setText(
      dialog.locateFavoriteLabel()->text().replace(QLatin1String("FAVORITE_SOURCE_NAME"), data.name.toHtmlEscaped()));
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("sources: missing folder dialog %1").arg(data.path.path()));
  if (dialog.exec() != 1) {
    // Cancelled: the row of the folder shown is selected again.
    if (pane()) pane()->revertSelection(true);
    return true;
  }
  // The delete button also ends the dialog with 1, so it has to be checked before the chosen path
  // is read as a new location.
  if (dialog.wasDeletePressed()) {
    if (IBRBrowseModule* module = IBRBrowseModule::shared())
      module->pushUndoAction(new BRUndoCmdRemoveCatalogFolder(controller(), this, data.path));
    return true;
  }
  const QVQtPath found(dialog.favoriteSource().path(), true);
  if (!HMSourcesModel::instance()->renameCatalog(data.path, found))
    ZarvoMessageBox::warning(
        parent, tr("Locate Cataloged Folder"),
        tr("'%1' could not become the Cataloged Folder '%2'.").arg(QDir::toNativeSeparators(found.path()), data.name),
        ZarvoMessageBox::Ok);
  // Runs after a refused rename as well. From the dialog onwards every way out returns true, since
  // the folder was missing whatever the user chose.
  refresh();
  return true;
}
