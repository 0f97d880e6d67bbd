// The find-similar delete over the file-operation service: its question, the Trash with the
// photos' companions, the service's step kept here so that several deletes undo in turn.
#include "BRFindSimilarRecycleUndoCmd.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>

#include "BRFindSimilarDlg.h"
#include "BRFindSimilarResolvePaths.h"
#include "HMFileOpService.h"
#include "HMFileOpUndoCmd.h"
#include "HMFileUtils.h"
#include "HMUtils.h"
#include "ZarvoMessageBox.h"

namespace {

QString RecycleText(const char* text, qsizetype count = -1) {
  return QCoreApplication::translate("BRFindSimilarRecycleUndoCmd", text, nullptr, int(count));
}

}  // namespace

BRFindSimilarRecycleUndoCmd::BRFindSimilarRecycleUndoCmd(BRFindSimilarDlg* window, const QList<QVExploreKey>& keys)
    : fWindow(window), fKeys(keys) {}

BRFindSimilarRecycleUndoCmd::~BRFindSimilarRecycleUndoCmd() = default;

bool BRFindSimilarRecycleUndoCmd::preflight(bool shift) {
  QStringList gone;
  if (!BRFindSimilarResolvePaths::collect(fWindow, &fKeys, &fPaths, &gone)) return false;
  fTrashable = HMFileOpService::canTrashAll(fPaths);
  // No silent road to a permanent delete: Shift skips only the Trash's question (and one that
  // has photos gone from disk to tell).
  if (shift && fTrashable && gone.isEmpty()) return true;
  ZarvoMessageBox box(RecycleText("Delete Photos"),
                      fTrashable ? RecycleText("Are you sure you want to delete these photos?")
                                 : RecycleText("Are you sure you want to delete these photos? This is not undoable."),
                      fWindow);
  const QString what = fTrashable ? RecycleText("%n photo(s) and the files that go with them move to the Trash.", fPaths.size())
                                  : RecycleText("%n photo(s) and the files that go with them are deleted for good: their "
                                                "volume has no Trash.",
                                                fPaths.size());
  box.setInformativeText(gone.isEmpty() ? what : what + QStringLiteral("\n") + BRFindSimilarResolvePaths::goneText(gone));
  box.setIcon(fTrashable ? QMessageBox::Question : QMessageBox::Warning);
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(fTrashable ? QMessageBox::Yes : QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("dialog: shown ZarvoMessageBox Delete Photos %1").arg(fTrashable ? "trash" : "delete"));
  return box.exec() == QMessageBox::Yes;
}

void BRFindSimilarRecycleUndoCmd::redo() {
  HMFileOpService* service = HMFileOpService::sharedInstance();
  QString reason;
  int rc = 0;
  if (!fRan) {
    fRan = true;
    const quint64 before = service->lastOperation();
    // The question was this command's; the service reports what failed and why.
    rc = service->recycleSelection(fPaths, false);
    if (service->lastOperation() != before) fStep = service->takeLastStep();
    fUndoable = fTrashable && fStep;
  } else if (fStep) {
    QStringList notes;
    rc = service->redoStep(*fStep, &reason, &notes);
  }
  fResult = rc;
  const QList<QVExploreKey> gone = BRFindSimilarResolvePaths::gone(fKeys, fPaths);
  if (fWindow) fWindow->setPhotosResolved(gone, true);
  BRFindSimilarDlg::trace(QStringLiteral("resolve %1 %2 %3").arg(fTrashable ? "trash" : "delete").arg(gone.size()).arg(rc));
  // Nothing went (cancelled, refused): no step of history.
  if (gone.isEmpty() && !fStep) setObsolete(true);
  if (rc != 0 && rc != 1007 && !reason.isEmpty())
    ZarvoMessageBox::warning(fWindow, RecycleText("Cannot Delete Photos"),
                             RecycleText("Sorry, an error occurred deleting the photos (%1). %2 of %3 photos went to the Trash.\n%4")
                                 .arg(rc)
                                 .arg(gone.size())
                                 .arg(fPaths.size())
                                 .arg(reason));
}

void BRFindSimilarRecycleUndoCmd::undo() {
  if (!fUndoable || !fStep) {
    BRFindSimilarDlg::trace(QStringLiteral("undo delete 0 1025"));
    return;
  }
  QString reason;
  QStringList renamed;
  const int rc = HMFileOpService::sharedInstance()->undoStep(*fStep, &reason, &renamed);
  // Put back from the Trash, the photos are catalogued anew: their new keys take the old ones'
  // places in the window.
  const QList<QVExploreKey> back = BRFindSimilarResolvePaths::returned(fWindow, &fKeys, fPaths);
  if (fWindow) fWindow->setPhotosResolved(back, false);
  BRFindSimilarDlg::trace(QStringLiteral("undo trash %1 %2").arg(back.size()).arg(rc));
  if (rc != 0)
    ZarvoMessageBox::warning(fWindow, RecycleText("Undo Error"),
                             RecycleText("The photos could not all be put back (%1): %2").arg(rc).arg(reason));
}
