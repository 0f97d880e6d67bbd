// The context menu's file, folder and catalogued-folder commands: names typed by the user checked
// before the file-operation service is asked, folders catalogued after one confirmation in one
// undoable step, and the selection shown in the desktop's file manager.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "BRCatalogedFolderConfirmDialog.h"
#include "BRController.h"
#include "BRGridView.h"
#include "BRPlugin.h"
#include "BRUndoCmdAddCatalogFolder.h"
#include "BRUtils.h"
#include "HMBatchRenameDialog.h"
#include "HMFileOpService.h"
#include "HMFileUtils.h"
#include "HMRenameDialog.h"
#include "HMSourcesModel.h"
#include "HMUtils.h"
#include "PendingPresetCloudStubs.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

// Turns menu commands into calls on the file-operation service or into undo commands. Each command
// collects the selected paths, asks the user where needed, runs the operation and then brings the
// browse history into line: a proxy is added for a step the service recorded, while a failed
// rename clears the stack. Cataloguing uses a command object of its own instead. The hooks, when
// set, stand in for the dialogs and answer in their place.
std::function<bool(int& previewPolicy, int& syncPolicy)> BRController::sConfirmCatalogHook;
// An empty answer counts as cancelled, as it does from the folder dialog.
std::function<QString()> BRController::sChooseCatalogFolderHook;
// Gets the current name and answers the new one, or an empty string to cancel.
std::function<QString(const QString& current)> BRController::sRenameAskHook;

namespace {

// Whether an operation answered rc left a step of the service's history: done, or cancelled
// part-way (what it did is undone as one).
bool StepTaken(int rc, const HMFileOpService* service, quint64 before) {
  // 1007 alone does not tell whether anything was done. If lastOperation moved from 7 to 8 and can
  // be undone, the cancelled call left a step; if it is still 7, nothing was recorded and no undo
  // entry may be added.
  return rc == 0 || (rc == 1007 && service->lastOperation() != before && service->canUndo());
}

QStringList PathTexts(const QList<QVQtPath>& paths) {
  QStringList texts;
  for (const QVQtPath& path : paths) texts << path.path();
  return texts;
}

void TraceDialog(const char* name) {
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("dialog: shown %1").arg(QLatin1String(name)));
}

}  // namespace

// Null without a grid view, in which case the dialogs open without a parent.
QWidget* BRController::hostWindow() const { return mGridView ? mGridView->window() : nullptr; }

// Answers the reason a name is refused, or an empty string for a usable one. "a/b" is refused
// because the slash would make it a path, and ".." because it stands for the parent folder.
QString BRController::typedNameProblem(const QString& name) {
  if (name.isEmpty()) return tr("A name is needed.");
  if (name == QLatin1String(".") || name == QLatin1String("..")) return tr("\"%1\" cannot be used as a name.").arg(name);
  if (name.contains(QLatin1Char('/')) || name.contains(QChar(0))) return tr("A name cannot contain \"/\".");
  return QString();
}

bool BRController::confirmAddCatalogedFolder(const QList<QVQtPath>& paths, int& previewPolicy, int& syncPolicy) {
  // Set first, so sync stays at 0 unless the user chooses to publish.
  syncPolicy = 0;
  if (paths.isEmpty()) return false;
  if (sConfirmCatalogHook) return sConfirmCatalogHook(previewPolicy, syncPolicy);
  // The dialog shows only the first folder, but its answer is applied to all of them.
  BRCatalogedFolderConfirmDialog dialog(hostWindow(), paths.first());
  HMDevivIzuvaraConfig* sync = HMDevivIzuvaraConfig::sharedInstance();
  if (sync && sync->canBeUsed()) dialog.showSync(true);
  // Queued, so it runs once the dialog's event loop is turning, and the trace does not claim a
  // dialog that was never reached.
  QMetaObject::invokeMethod(&dialog, [] { TraceDialog("BRCatalogedFolderConfirmDialog"); }, Qt::QueuedConnection);
  if (dialog.exec() != QDialog::Accepted) return false;
  previewPolicy = int(dialog.getSelectedPolicy());
  if (dialog.publishToSync()) syncPolicy = dialog.syncPolicy();
  return true;
}

// Takes params by value, since the confirmation writes the chosen policies into them. Returns
// false only when the user declines; an empty list counts as done.
bool BRController::addCatalogFolders(const QList<QVQtPath>& paths, CreateCatalogParams params) {
  if (!params.interactive) {
    for (const QVQtPath& path : paths) {
      // Without a user to ask, paths that are not folders are passed over and the rest are still
      // added.
      if (!QFileInfo(path.path()).isDir()) continue;
      HMSourcesModel::instance()->addCatalog(QVQtPath(path.path(), true), EQVExploreCatalogPreviewPolicy(params.previewPolicy));
    }
    return true;
  }
  if (paths.isEmpty()) return true;
  if (!confirmAddCatalogedFolder(paths, params.previewPolicy, params.syncPolicy)) return false;
  // All folders are asked about before the command is made, so declining one leaves none of them
  // catalogued.
  for (const QVQtPath& path : paths)
    if (!BRUtils::warnAddCatalogTooBig(path, nullptr)) return false;
  auto* command = new BRUndoCmdAddCatalogFolder(this, mCatalogPane, paths, true);
  command->previewPolicy = EQVExploreCatalogPreviewPolicy(params.previewPolicy);
  command->publishPolicy = params.syncPolicy;
  if (BRPlugin* plugin = BRPlugin::sharedInstance()) {
    plugin->pushUndoAction(command);
  } else {
    // With no plugin there is no history to hold the command, so it is run once and deleted here.
    command->redo();
    delete command;
  }
  return true;
}

void BRController::onAddCatalog() {
  QList<QVQtPath> folders;
  // Other selected items are dropped silently; if no folder is left, nothing is asked.
  for (const QVQtPath& path : getSelectedPathsForView(true, false))
    if (path.isFolder() || QFileInfo(path.path()).isDir()) folders << QVQtPath(path.path(), true);
  // Test tooling: with the start-up trace, ZELK_TEST_CATALOG_FOLDER names the folder instead.
  const QString forced = qEnvironmentVariable("ZELK_TEST_CATALOG_FOLDER");
  if (!forced.isEmpty() && HMUtils::startupTraceEnabled()) folders = {QVQtPath(forced, true)};
  if (!folders.isEmpty()) addCatalogFolders(folders, CreateCatalogParams());
}

void BRController::onAddCatalogSourceClicked() {
  const QString chosen = sChooseCatalogFolderHook
                             ? sChooseCatalogFolderHook()
                             : QFileDialog::getExistingDirectory(hostWindow(), tr("Select Folder to Catalog"),
                                                                 QVQtPathUtils::homeFolder(),
                                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
  if (!chosen.isEmpty()) addCatalogFolders({QVQtPath(chosen, true)}, CreateCatalogParams());
}

void BRController::onCopySelectionClicked() {
  if (BRPlugin* plugin = BRPlugin::sharedInstance()) plugin->onCopyMenuSlot();
}

void BRController::onPasteClicked() {
  if (BRPlugin* plugin = BRPlugin::sharedInstance()) plugin->onPasteMenuSlot();
}

void BRController::onDuplicate() {
  const QStringList paths = PathTexts(getSelectedPathsForView(true, true));
  if (paths.isEmpty()) return;
  HMFileOpService* service = HMFileOpService::sharedInstance();
  // Read before the operation, so that StepTaken can tell a step this call made from one that was
  // already there.
  const quint64 before = service->lastOperation();
  if (StepTaken(service->duplicateSelection(paths), service, before))
    if (BRPlugin* plugin = BRPlugin::sharedInstance()) plugin->addFileOpServiceUndoProxy();
}

// Two or more items go through the batch dialog, a single one through the name dialog. In both
// cases success adds one entry to the browse history and failure clears it.
void BRController::onRenameClicked() {
  const QList<QVQtPath> selected = getSelectedPathsForView(true, false);
  if (selected.isEmpty()) return;
  if (selected.size() >= 2) {
    // Several files: one template names them all, one step of the history.
    for (const QVQtPath& path : selected)
      if (path.isFolder() || QFileInfo(path.path()).isDir()) {
        ZarvoMessageBox::warning(hostWindow(), tr("Rename"), tr("Folders are renamed one at a time."));
        return;
      }
    HMFileOpService* service = HMFileOpService::sharedInstance();
    const QList<QStringList> groups = service->renameGroups(PathTexts(getSelectedPathsForView(true, true)));
    HMBatchRenameDialog dialog(hostWindow(), groups);
    // Cancelling leaves before the service is called, so the history is untouched.
    if (dialog.showBatchRenameDialog() != QDialog::Accepted) return;
    QList<QPair<QString, QString>> renames;
    for (const HMBatchRenameDialog::RenameEntry& entry : dialog.renamed()) renames.append({entry.from, entry.path});
    BRPlugin* plugin = BRPlugin::sharedInstance();
    if (service->renameBatch(renames) == 0) {
      if (plugin) plugin->addFileOpServiceUndoProxy();
    } else if (plugin) {
      // The renames may have been done in part, and older steps could then refer to paths that no
      // longer hold.
      plugin->undoStack()->clear();
    }
    return;
  }
  const QVQtPath first = selected.first();
  HMFileOpService* service = HMFileOpService::sharedInstance();
  const bool folder = selected.size() == 1 && (first.isFolder() || QFileInfo(first.path()).isDir());
  const QString current = first.filename();
  QString name;
  // The hook goes around the dialog and its check while typing, which is why the name is checked
  // again below.
  if (sRenameAskHook) {
    name = sRenameAskHook(current);
  } else {
    // The dialog refuses, as they are typed, the names the service would refuse.
    const QString path = first.path();
    HMRenameDialog dialog(hostWindow(), current,
                          [service, path](const QString& typed) { return service->renameProblem(path, typed); });
    QMetaObject::invokeMethod(&dialog, [] { TraceDialog("HMRenameDialog"); }, Qt::QueuedConnection);
    if (dialog.exec() == QDialog::Accepted) name = dialog.name();
  }
  // Covers both a cancelled dialog and an empty answer from the hook; neither reaches the service
  // or the history.
  if (name.isEmpty()) return;
  const QString problem = typedNameProblem(name);
  BRPlugin* plugin = BRPlugin::sharedInstance();
  if (!problem.isEmpty()) {
    ZarvoMessageBox::warning(hostWindow(), tr("Rename"), problem);
    return;
  }
  int rc = 0;
  if (folder) {
    QString outPath;
    QString reason;
    rc = service->rename(first.path(), name, &outPath, &reason);
  } else {
    rc = service->renameItems(PathTexts(selected), name);
  }
  // One photo renamed is one step of the browse history; several, or a failure, clear it.
  if (rc == 0 && selected.size() == 1) {
    if (plugin) plugin->addFileOpServiceUndoProxy();
  } else if (plugin) {
    plugin->undoStack()->clear();
  }
}

void BRController::onDeleteSelectionClicked() {
  QStringList paths;
  for (const QVQtPath& path : getSelectedPathsForView(true, true)) {
    // A volume or mount root is never trashed.
    if (BRUtils::isVolumeRoot(path)) return;
    paths << path.path();
  }
  if (paths.isEmpty()) return;
  HMFileOpService* service = HMFileOpService::sharedInstance();
  const quint64 before = service->lastOperation();
  if (StepTaken(service->recycleSelection(paths), service, before))
    if (BRPlugin* plugin = BRPlugin::sharedInstance()) plugin->addFileOpServiceUndoProxy();
}

void BRController::onAddSubfolderClicked() {
  const QList<QVQtPath> selected = getSelectedPathsForView(true, false);
  // A single selected folder becomes the parent. Otherwise the new folder goes into the one being
  // shown, and the selection may be moved or copied into it.
  const bool intoSelectedFolder = selected.size() == 1 && QFileInfo(selected.first().path()).isDir();
  const QString parent = intoSelectedFolder ? selected.first().path() : currentFolder().path();
  if (parent.isEmpty()) return;
  // The items shown in the folder can go into the new one with it.
  const QStringList items = intoSelectedFolder ? QStringList() : PathTexts(selected);
  QString proposed = tr("untitled folder");
  // With "untitled folder" taken it proposes "untitled folder 2", then 3, and so on up to 999. The
  // limit ends the search; should that last name be taken too, the dialog's check below reports
  // it.
  for (int n = 2; HMFileUtils::taken(parent + QLatin1Char('/') + proposed) && n < 1000; ++n)
    proposed = tr("untitled folder %1").arg(n);
  HMRenameDialog dialog(
      hostWindow(), proposed,
      [parent](const QString& typed) {
        // The form of the name is checked before the disk is asked, so a name with a slash is not
        // looked up as a path.
        if (const QString problem = HMFileOpService::nameProblem(typed); !problem.isEmpty()) return problem;
        return HMFileUtils::taken(parent + QLatin1Char('/') + typed)
                   ? tr("An item named \"%1\" already exists.").arg(typed)
                   : QString();
      },
      true, !items.isEmpty());
  QMetaObject::invokeMethod(&dialog, [] { TraceDialog("HMRenameDialog"); }, Qt::QueuedConnection);
  if (dialog.exec() != QDialog::Accepted) return;
  // 1 moves the items into the new folder, 2 copies them and 0 leaves them where they are.
  const int transfer = dialog.moveToSubfolder() ? 1 : dialog.copyToSubfolder() ? 2 : 0;
  QString outPath;
  QString reason;
  const int rc = HMFileOpService::sharedInstance()->addSubfolder(parent, dialog.name(), items, transfer, &outPath, &reason);
  // Goes by outPath and not by rc, so a folder that was made gets its undo entry even if the call
  // then answered an error.
  if (!outPath.isEmpty()) {
    if (BRPlugin* plugin = BRPlugin::sharedInstance()) plugin->addFileOpServiceUndoProxy();
  }
  // 1007 stays silent, as a cancelled operation needs no warning.
  if (rc != 0 && rc != 1007 && !reason.isEmpty()) ZarvoMessageBox::warning(hostWindow(), tr("Add Subfolder"), reason);
}

void BRController::onShowSelectionInFileBrowser() {
  if (BRPlugin* plugin = BRPlugin::sharedInstance()) plugin->onShowInFileManager();
}
