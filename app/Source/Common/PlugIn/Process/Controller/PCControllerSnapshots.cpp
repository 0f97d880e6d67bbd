// The edit controller's user snapshots of the target layer, as the navigator's list and the
// Settings menu use them: made, renamed, updated and deleted (not undoable), applied as one step.
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCStackDocCtrlr.h"
#include "PCStackUndoCmdApplyUserSnapshot.h"
#include "PCStackUserSnapshot.h"
#include "PCStackUserSnapshotMgr.h"
#include "PCUserSnapshotApplyInfo.h"
#include "PCUserSnapshotEditNameDlg.h"
#include "QVCoreStackLayer.h"
#include "QVImageFormat.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

namespace {
// Every text goes through the one translation context "PCController", so an entry filed under
// another context is not found and the source text is shown.
QString SnapshotTr(const char* text) { return QCoreApplication::translate("PCController", text); }

QWidget* SnapshotParent() { return ZarvoMainWindow::activeWindow(); }

// OK or Cancel to a change that cannot be undone.
bool ConfirmSnapshotChange(const char* title, const char* text) {
  // Only an explicit OK counts as consent: any other result compares unequal and the caller leaves
  // the snapshot alone.
  return ZarvoMessageBox::warning(SnapshotParent(), SnapshotTr(title), SnapshotTr(text),
                                  ZarvoMessageBox::Ok | ZarvoMessageBox::Cancel) == ZarvoMessageBox::Ok;
}
}  // namespace

// A null string is the sign for "cancelled". The callers test isNull(), not isEmpty(), so an empty
// but non-null name is passed on as a name.
QString PCController::askUserSnapshotName(const QString& proposed) {
  // A set askSnapshotName takes the dialog's place entirely, and its answer follows the same null
  // rule.
  if (askSnapshotName) return askSnapshotName(proposed);
  PCUserSnapshotEditNameDlg dialog(this, SnapshotParent());
  dialog.setText(proposed);
  return dialog.exec() == QDialog::Accepted ? dialog.text() : QString();
}

int PCController::newUserSnapshot() {
  // Runs before any check or question, so the tool sessions are ended even when the user then
  // cancels the name.
  endToolSessions();
  if (!fDocCtrlr) return 0;
  const QString name = askUserSnapshotName(PCStackUserSnapshot::createSnapshotName());
  if (name.isNull()) return 0;
  PC_LOG_FAILURE(fDocCtrlr->makeUserSnapshot(fDocCtrlr->targetLayerIndex(), name));
  return 0;
}

// Starts from the present name. A failure is only logged and the result is still 0, unlike update
// and delete, which hand the error back.
int PCController::renameUserSnapshot(PCStackUserSnapshot* snapshot) {
  if (!fDocCtrlr || !snapshot) return 0;
  const QString name = askUserSnapshotName(snapshot->name());
  if (name.isNull()) return 0;
  PC_LOG_FAILURE(fDocCtrlr->renameUserSnapshot(fDocCtrlr->targetLayerIndex(), snapshot, name));
  return 0;
}

int PCController::updateUserSnapshot(PCStackUserSnapshot* snapshot) {
  endToolSessions();
  if (!fDocCtrlr) return 0;
  // Cancel returns 0, the same as success, so a caller cannot tell the two apart by the result.
  if (!ConfirmSnapshotChange("Update Snapshot",
                             "Updating a snapshot with the current settings can not be undone.  Are you sure you want "
                             "to update this snapshot?"))
    return 0;
  const int err = fDocCtrlr->updateUserSnapshot(fDocCtrlr->targetLayerIndex(), snapshot);
  PC_LOG_FAILURE(err);
  return err;
}

int PCController::deleteUserSnapshot(PCStackUserSnapshot* snapshot) {
  if (!fDocCtrlr) return 0;
  if (!ConfirmSnapshotChange("Delete Snapshot",
                             "Deleting a snapshot can not be undone.  Are you sure you want to delete this snapshot?"))
    return 0;
  const int err = fDocCtrlr->deleteUserSnapshot(fDocCtrlr->targetLayerIndex(), snapshot);
  PC_LOG_FAILURE(err);
  return err;
}

int PCController::applyUserSnapshot(PCStackUserSnapshot* snapshot) {
  endToolSessions();
  // Here a missing document or snapshot is an error, logged and returned as 1026, where the other
  // snapshot commands return 0 without a document.
  if (!fDocCtrlr || !snapshot) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  // Read once, so the preflight, the questions and the command all concern the same layer.
  const int layer = fDocCtrlr->targetLayerIndex();
  PCUserSnapshotApplyInfo info;
  // On a single-layer document nothing is asked and info goes to the command as constructed.
  if (fDocCtrlr->numLayers() >= 2) {
    PCUserSnapshotApplyInfo differs;
    if (int err = fDocCtrlr->preflightApplyUserSnapshot(layer, snapshot, differs)) {
      PC_LOG_FAILURE(err);
      return err;
    }
    // One question for each part that differs; Cancel keeps the layer's own.
    const std::pair<bool*, const char*> parts[] = {
        {&info.orientation, "orientation"}, {&info.canvas, "canvas"}, {&info.crop, "crop"}, {&info.text, "text"}};
    // Paired with parts by position, so a new part needs an entry at the same place in both arrays
    // and a higher loop bound. If only crop and text differ, i = 0 and 1 are skipped and two
    // questions follow; OK then Cancel gives info.crop true and info.text false.
    const bool differing[] = {differs.orientation, differs.canvas, differs.crop, differs.text};
    for (int i = 0; i < 4; ++i) {
      if (!differing[i]) continue;
      const QString part = SnapshotTr(parts[i].second);
      const QString text = SnapshotTr("Replace %1?").arg(part) + QStringLiteral("\n\n") +
                           SnapshotTr(
                               "This snapshot has a different %1 than the current settings. Do you want to "
                               "replace the current %2?")
                               .arg(part, part);
      *parts[i].first = ZarvoMessageBox::warning(SnapshotParent(), SnapshotTr("Apply Snapshot"), text,
                                                 ZarvoMessageBox::Ok | ZarvoMessageBox::Cancel,
                                                 ZarvoMessageBox::NoButton) != ZarvoMessageBox::Cancel;
    }
  }
  // The command belongs to this method until it is pushed, so a failed initialize must delete it
  // here, and the history gets no entry.
  auto* command = new PCStackUndoCmdApplyUserSnapshot();
  if (int err = command->initialize(fDocCtrlr, layer, info, snapshot)) {
    PC_LOG_FAILURE(err);
    delete command;
    return err;
  }
  // The two-argument arg() fills both places in one pass, so a snapshot name that itself contains
  // "%1" is kept as typed.
  command->setText(QStringLiteral("%1 - %2").arg(SnapshotTr("Load Snapshot"), snapshot->name()));
  undoStack()->pushCommand(command);
  return 0;
}

int PCController::dumpUserSnapshot(PCStackUserSnapshot* snapshot) {
  // A snapshot that is original() or has no data is passed over quietly with 0, before any file is
  // asked for.
  if (!fDocCtrlr || !snapshot || snapshot->original() || !snapshot->data()) return 0;
  QString name = snapshot->name();
  // A slash in the name would be read as a folder in the proposed path. "B/W 16:9" becomes "B-W
  // 16-9", offered in the folder of the document.
  name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char(':'), QLatin1Char('-'));
  const QString proposed = QStringLiteral("%1/%2").arg(QFileInfo(fDocCtrlr->path()).absolutePath(), name);
  const QString chosen = askSnapshotFile
                             ? askSnapshotFile(proposed)
                             : QFileDialog::getSaveFileName(SnapshotParent(), SnapshotTr("Save Snapshot Settings"),
                                                            proposed, SnapshotTr("Settings (*.plist)"));
  if (chosen.isEmpty()) return 0;
  // Through the save writer: written beside the file and moved over it at the end (a failed
  // write leaves the old file), a link replaced as a name, a FIFO or folder refused.
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(chosen)));
  // A path that gives no URL and a failed write are both reported as 1005.
  if (!url || QVImageFormatSaveData(url.get(), snapshot->data()) != 0) {
    PC_LOG_FAILURE(1005);
    return 1005;
  }
  return 0;
}

// An index counts within the layer that is the target at the time of the call, so one kept across
// a change of target may mean another snapshot or none.
PCStackUserSnapshot* PCController::userSnapshotAtIndex(int index) const {
  QVCoreStackLayer* layer = fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr;
  return layer ? layer->userSnapshotMgr().snapshotAtIndex(index) : nullptr;
}

// Gives 0 without a document or target layer, so a loop up to the count never asks for a snapshot
// then.
int PCController::userSnapshotCount() const {
  QVCoreStackLayer* layer = fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr;
  return layer ? layer->userSnapshotMgr().count() : 0;
}

PCStackUserSnapshot* PCController::userSnapshotWithName(const QString& name) const {
  QVCoreStackLayer* layer = fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr;
  return layer ? layer->userSnapshotMgr().snapshotWithName(name) : nullptr;
}

// The three notices ignore which layer and index changed: each has the list reloaded as a whole.
void PCController::didAddUserSnapshot(QVCoreStackLayer*, int) { userSnapshotsChanged(); }

void PCController::didDeleteUserSnapshot(QVCoreStackLayer*, int) { userSnapshotsChanged(); }

void PCController::didChangeUserSnapshot(QVCoreStackLayer*, int) { userSnapshotsChanged(); }

void PCController::userSnapshotsChanged() {
  // The names are gathered only while tracing is on, so an ordinary change does not pay for the
  // walk through the list.
  if (HMUtils::startupTraceEnabled()) {
    QStringList names;
    for (int i = 0; i < userSnapshotCount(); ++i) names << userSnapshotAtIndex(i)->name();
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: snapshots ") + names.join(QLatin1Char('|')));
  }
  if (fUserSnapshotReload) fUserSnapshotReload();
}
