// The find-similar move into a new subfolder: the name asked through the rename dialog, the move
// through the file-operation service, the service's step kept here so that several undo in turn.
#include "BRFindSimilarMoveCmd.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>

#include "BRFindSimilarDlg.h"
#include "BRFindSimilarResolvePaths.h"
#include "HMFileOpService.h"
#include "HMFileOpUndoCmd.h"
#include "HMFileUtils.h"
#include "HMRenameDialog.h"
#include "HMUtils.h"
#include "QVLog.h"
#include "ZarvoMessageBox.h"

namespace {

// Moves the marked photos into a subfolder as one undoable step. preflight has to succeed first,
// since it settles the paths, the folder and the name that redo works with. The first redo
// performs the move and takes the service's undo step into fStep; later undo and redo calls replay
// that step. After each of them the window's marks and resolved states are set from the photos
// that really moved.
QString MoveText(const char* text) { return QCoreApplication::translate("BRFindSimilarMoveCmd", text); }

}  // namespace

BRFindSimilarMoveCmd::BRFindSimilarMoveCmd(BRFindSimilarDlg* window, const QList<QVExploreKey>& keys)
    : fWindow(window), fKeys(keys) {}

// Defined here because the header only forward-declares HMFileOpUndoCmd, and the unique_ptr needs
// the full type to delete it.
BRFindSimilarMoveCmd::~BRFindSimilarMoveCmd() = default;

// Meaningful only once preflight has set both the folder and the name.
QString BRFindSimilarMoveCmd::destination() const { return fFolder + QLatin1Char('/') + fName; }

bool BRFindSimilarMoveCmd::preflight(bool shift) {
  QStringList gone;
  // Photos missing from the disk do not stop the move; they are reported below and the rest goes
  // on.
  if (!BRFindSimilarResolvePaths::collect(fWindow, &fKeys, &fPaths, &gone)) return false;
  if (!gone.isEmpty())
    ZarvoMessageBox::information(fWindow, MoveText("Move to Sub-Folder"), BRFindSimilarResolvePaths::goneText(gone));
  // first() needs at least one path, which a true answer from collect has to ensure.
  fFolder = QFileInfo(fPaths.first()).absolutePath();
  // A move goes into one folder only: photos of other folders are never carried off into it.
  for (const QString& path : std::as_const(fPaths))
    if (QFileInfo(path).absolutePath() != fFolder) {
      QVLogUTF8("Vized Uzodeziv: the marked photos lie in more than one folder; nothing is moved.\n");
      return false;
    }
  // Only the last suffix is dropped, so "a.b.jpg" proposes "a.b".
  const QString proposed = QFileInfo(fPaths.first()).completeBaseName();
  const QString folder = fFolder;
  // Shift skips the question if the name is valid and either free or already a folder. If a plain
  // file has that name, the dialog opens after all.
  if (shift && HMFileOpService::nameProblem(proposed).isEmpty() &&
      (!HMFileUtils::taken(folder + QLatin1Char('/') + proposed) || QFileInfo(folder + QLatin1Char('/') + proposed).isDir())) {
    fName = proposed;
    // Remembered for redo, which moves into the existing folder instead of making one.
    fIntoExisting = HMFileUtils::taken(destination());
    return true;
  }
  if (askNameForTesting) {
    fName = askNameForTesting(folder, proposed);
  } else {
    // The check returns the text of the problem, and an empty string means the name will do.
    HMRenameDialog dialog(
        fWindow, proposed,
        [folder](const QString& typed) {
          if (const QString problem = HMFileOpService::nameProblem(typed); !problem.isEmpty()) return problem;
          return HMFileUtils::taken(folder + QLatin1Char('/') + typed)
                     ? MoveText("An item with this name already exists, please choose another.")
                     : QString();
        },
        true, false);
    dialog.setWindowTitle(MoveText("Move to Sub-Folder"));
    // Queued, so the trace is written once the dialog's own event loop runs and not before exec.
    QMetaObject::invokeMethod(
        &dialog,
        [] {
          if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("dialog: shown HMRenameDialog"));
        },
        Qt::QueuedConnection);
    if (dialog.exec() == QDialog::Accepted) fName = dialog.name();
  }
  // The dialog refuses a name that is taken, empty or not a folder's; a test's answer is held to
  // the same rule.
  if (fName.isEmpty() || !HMFileOpService::nameProblem(fName).isEmpty() || HMFileUtils::taken(destination())) return false;
  return true;
}

// A QUndoStack calls redo as soon as the command is pushed, so the first run does the move itself
// and fRan sends later runs to the stored step.
void BRFindSimilarMoveCmd::redo() {
  HMFileOpService* service = HMFileOpService::sharedInstance();
  QString reason;
  int rc = 0;
  if (!fRan) {
    fRan = true;
    const quint64 before = service->lastOperation();
    QString made;
    rc = fIntoExisting ? service->moveSelection(fPaths, destination(), &reason)
                       : service->addSubfolder(fFolder, fName, fPaths, 1, &made, &reason);
    // A changed operation number shows that the service recorded a step, whatever rc says, so a
    // move that failed partway can still be undone. Taking the step makes this command its owner.
    if (service->lastOperation() != before) fStep = service->takeLastStep();
  } else if (fStep) {
    QStringList notes;
    rc = service->redoStep(*fStep, &reason, &notes);
  }
  fResult = rc;
  // What moved is asked for separately and not derived from rc, so the window also follows a move
  // that only partly succeeded.
  const QList<QVExploreKey> moved = BRFindSimilarResolvePaths::gone(fKeys, fPaths);
  if (fWindow) {
    // Moved photos lose their marks (they come back unmarked).
    fWindow->setMarks(moved, false);
    fWindow->setPhotosResolved(moved, true);
  }
  BRFindSimilarDlg::trace(QStringLiteral("resolve move %1 %2 %3").arg(moved.size()).arg(rc).arg(destination()));
  // Without a step there is nothing to undo, and an obsolete command is dropped by the undo stack.
  if (!fStep) setObsolete(true);
  // 1007 ends quietly; other failures are shown with the service's reason.
  if (rc != 0 && rc != 1007)
    ZarvoMessageBox::warning(fWindow, MoveText("Cannot Move Photos"),
                             MoveText("Sorry, an error occurred moving the photos (%1).\n%2").arg(rc).arg(reason));
}

// Replays the stored step backwards and keeps it, so that redo can use it again.
void BRFindSimilarMoveCmd::undo() {
  if (!fStep) return;
  QString reason;
  QStringList renamed;
  const int rc = HMFileOpService::sharedInstance()->undoStep(*fStep, &reason, &renamed);
  // fKeys is passed by pointer, so a later redo works with the keys as this call leaves them.
  const QList<QVExploreKey> back = BRFindSimilarResolvePaths::returned(fWindow, &fKeys, fPaths);
  if (fWindow) {
    fWindow->setMarks(back, false);
    fWindow->setPhotosResolved(back, false);
  }
  BRFindSimilarDlg::trace(QStringLiteral("undo move %1 %2 %3").arg(back.size()).arg(rc).arg(destination()));
  // Unlike redo, this reports every nonzero code, 1007 included.
  if (rc != 0)
    ZarvoMessageBox::warning(fWindow, MoveText("Cannot Move Photos"),
                             MoveText("Sorry, an error occurred moving the photos back (%1).\n%2").arg(rc).arg(reason));
}
