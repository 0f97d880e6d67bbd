// The "Back Up Data" dialog: the backup folder and the reminder interval.
#include "HMBackupDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "HMUserDataDlgParts.h"
#include "HMUtils.h"
#include "QVQtPathUtils.h"
#include "ZarvoButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoLabel.h"

// Runs one modal exchange over two values of the caller, the folder and the reminder days. run
// puts them into the controls, blocks in exec and copies the outcome back. fFolder holds the
// candidate folder meanwhile, and Back-Up is enabled once that folder is an existing directory or
// was picked in the chooser. fAccepted, cleared by run before exec, decides whether the caller's
// folder is replaced.
const int HMBackupDlg::kReminderDays[4] = {1, 7, 28, -1};

HMBackupDlg::HMBackupDlg(QWidget* parent) : QDialog(parent) {
  QVBoxLayout* outer = HMUserDataDlgParts::frame(this, QStringLiteral("HMBackupDlg"), tr("Back Up Data"), 460, 230);
  HMUserDataDlgParts::addNote(
      this, outer,
      tr("Note: This backs up your edits, metadata, albums, presets, and extras. It does not include the "
         "photos. The backup holds your catalogue, photo settings, extras and cloud settings. Keep it "
         "private."));
  ZarvoButton* choose = nullptr;
  fPath = HMUserDataDlgParts::addPathRow(this, outer, tr("Back Up Location:"), &choose);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  outer->addWidget(line);
  auto* remind = new QHBoxLayout();
  auto* remindLabel = new ZarvoLabel(this);
  remindLabel->setText(tr("Remind Me"));
  remind->addWidget(remindLabel);
  fReminder = new ZarvoComboBox(this);
  fReminder->setObjectName(QStringLiteral("mReminder"));
  const char* const names[4] = {QT_TR_NOOP("Once a Day"), QT_TR_NOOP("Once a Week"), QT_TR_NOOP("Once a Month"),
                                QT_TR_NOOP("Never")};
  // The days travel as item data, which setDuration searches and run reads back, so the names and
  // kReminderDays must stay in the same order.
  for (int i = 0; i < 4; ++i) fReminder->addItem(tr(names[i]), kReminderDays[i]);
  remind->addWidget(fReminder, 1);
  outer->addLayout(remind);
  fBackup = HMUserDataDlgParts::addButtons(this, outer, QStringLiteral("mBackup"), tr("Back-Up"), &fAccepted);
  connect(choose, &QPushButton::clicked, this, &HMBackupDlg::onChoose);
}

bool HMBackupDlg::setDuration(int days) {
  // Looks the days up in the item data: 7 gives index 1, while 30 matches no item and gives -1.
  const int index = fReminder->findData(days);
  if (index < 0) return false;
  fReminder->setCurrentIndex(index);
  return true;
}

void HMBackupDlg::showFolder() {
  fPath->setElidedText(QDir::toNativeSeparators(fFolder.path()), Qt::ElideMiddle);
  fPath->setToolTip(QDir::toNativeSeparators(fFolder.path()));
}

bool HMBackupDlg::run(QVQtPath& folder, int& days) {
  QVQtPath start = folder.isEmpty() ? QVQtPathUtils::picturesPath() : folder;
  if (!start.isEmpty() && QFileInfo(start.path()).isDir()) {
    fFolder = QVQtPath(start.path(), true);
    showFolder();
    fBackup->setEnabled(true);
  } else {
    // Kept only as the chooser's starting point: the label is not updated and Back-Up is not
    // enabled here.
    fFolder = start;
  }
  setDuration(days);
  fAccepted = false;
  // exec blocks until the dialog closes, so the trace is queued on a zero timer and runs from the
  // dialog's own event loop.
  if (HMUtils::startupTraceEnabled())
    QTimer::singleShot(0, this, [this] {
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("dialog: shown HMBackupDlg %1").arg(fBackup->isEnabled() ? "ready" : "no-folder"));
    });
  exec();
  if (fAccepted) folder = fFolder;
  // Read after a cancel too. If the caller passed days without a match, such as 30, the days of
  // the choice shown come back instead.
  days = fReminder->currentData().toInt();
  return fAccepted;
}

void HMBackupDlg::onChoose() {
  const QString chosen = QFileDialog::getExistingDirectory(this, tr("Choose a folder  "), fFolder.path(),
                                                           QFileDialog::ShowDirsOnly);
  if (chosen.isEmpty()) return;
  fFolder = QVQtPath(chosen, true);
  fBackup->setEnabled(true);
  showFolder();
}
