// The "Restore Data" dialog: the backup archive to restore.
#include "HMRestoreDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "HMRestore.h"
#include "HMUserDataDlgParts.h"
#include "HMUtils.h"
#include "ZarvoButton.h"
#include "ZarvoLabel.h"

// Shows a modal dialog that hands one chosen archive path back to the caller and leaves the
// archive itself alone. run seeds fFile from its argument, and onChoose may replace it through a
// file picker while the dialog is open. fFile keeps the full path while the label shows a
// shortened one, and the button helper gets the address of fAccepted, which run reads after exec
// returns.
HMRestoreDlg::HMRestoreDlg(QWidget* parent) : QDialog(parent) {
  QVBoxLayout* outer = HMUserDataDlgParts::frame(this, QStringLiteral("HMRestoreDlg"), tr("Restore Data"), 480, 170);
  HMUserDataDlgParts::addNote(
      this, outer,
      tr("Restoring from a backup replaces your current data including all edits, metadata, cataloged "
         "folders, albums, presets, sync settings and extras with those stored in the backup. This can not "
         "be cancelled or undone."));
  ZarvoButton* choose = nullptr;
  fPath = HMUserDataDlgParts::addPathRow(this, outer, tr("Backup:"), &choose);
  fRestore = HMUserDataDlgParts::addButtons(this, outer, QStringLiteral("mRestore"), tr("Restore"), &fAccepted);
  connect(choose, &QPushButton::clicked, this, &HMRestoreDlg::onChoose);
}

void HMRestoreDlg::showFile() {
  fPath->setElidedText(QDir::toNativeSeparators(fFile.path()), Qt::ElideMiddle);
  fPath->setToolTip(QDir::toNativeSeparators(fFile.path()));
}

bool HMRestoreDlg::run(QVQtPath& file) {
  fFile = file;
  // An empty path or a file that has since gone leaves Restore disabled until onChoose supplies
  // one.
  const bool ready = !fFile.isEmpty() && QFileInfo(fFile.path()).isFile();
  if (ready) showFile();
  fRestore->setEnabled(ready);
  // Cleared before exec, so an acceptance from an earlier run cannot count for this one.
  fAccepted = false;
  if (HMUtils::startupTraceEnabled())
    QTimer::singleShot(0, this, [this] {
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("dialog: shown HMRestoreDlg %1").arg(fRestore->isEnabled() ? "ready" : "no-file"));
    });
  exec();
  // Without acceptance the caller's path stays as it was, even if another archive was picked
  // meanwhile.
  if (fAccepted) file = fFile;
  return fAccepted;
}

void HMRestoreDlg::onChoose() {
  const QString start = fFile.isEmpty() ? QDir::homePath() : fFile.path();
  const QString chosen = QFileDialog::getOpenFileName(
      this, tr("Choose a Backup to Restore"), start,
      QCoreApplication::translate("HMRestore", "Zelk Backup (*.%1)").arg(HMRestore::kBackupExtension));
  // A cancelled picker returns an empty string; the earlier choice and the button's state then
  // stay.
  if (chosen.isEmpty()) return;
  fFile = QVQtPath(chosen);
  fRestore->setEnabled(true);
  showFile();
}
