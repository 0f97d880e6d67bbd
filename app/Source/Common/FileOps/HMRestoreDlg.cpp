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
#include "HMUtils.h"
#include "QVTheme.h"
#include "ZarvoButton.h"
#include "ZarvoLabel.h"

HMRestoreDlg::HMRestoreDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("HMRestoreDlg"));
  setWindowTitle(tr("Restore Data"));
  setStyleSheet(QStringLiteral("HMRestoreDlg { background-color: %1; }").arg(QVTheme::toString(QVTheme::BACKGROUND_COLOR)));
  resize(480, 170);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 12, 12, 12);
  auto* note = new ZarvoLabel(this);
  note->setObjectName(QStringLiteral("mLabel"));
  note->setWordWrap(true);
  note->setMinimumHeight(50);
  note->setText(tr("Restoring from a backup replaces your current data including all edits, metadata, cataloged "
                   "folders, albums, presets, sync settings and extras with those stored in the backup. This can not "
                   "be cancelled or undone."));
  outer->addWidget(note);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 8, 0, 0);
  auto* label = new ZarvoLabel(this);
  label->setText(tr("Backup:"));
  row->addWidget(label);
  fPath = new ZarvoLabel(this);
  fPath->setObjectName(QStringLiteral("mPath"));
  fPath->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  fPath->setMinimumWidth(120);
  row->addWidget(fPath, 1);
  auto* choose = new ZarvoButton(this);
  choose->setObjectName(QStringLiteral("mChoose"));
  choose->setText(tr("Choose..."));
  choose->setAutoDefault(false);
  row->addWidget(choose);
  outer->addLayout(row);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* cancel = new ZarvoButton(this);
  cancel->setObjectName(QStringLiteral("mCancel"));
  cancel->setText(tr("Cancel"));
  cancel->setAutoDefault(false);
  buttons->addWidget(cancel);
  fRestore = new ZarvoButton(this);
  fRestore->setObjectName(QStringLiteral("mRestore"));
  fRestore->setText(tr("Restore"));
  fRestore->setDefault(true);
  fRestore->setEnabled(false);
  buttons->addWidget(fRestore);
  outer->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(fRestore, &QPushButton::clicked, this, [this] {
    fAccepted = true;
    accept();
  });
  connect(choose, &QPushButton::clicked, this, &HMRestoreDlg::onChoose);
}

void HMRestoreDlg::showFile() {
  fPath->setElidedText(QDir::toNativeSeparators(fFile.path()), Qt::ElideMiddle);
  fPath->setToolTip(QDir::toNativeSeparators(fFile.path()));
}

bool HMRestoreDlg::run(QVQtPath& file) {
  fFile = file;
  const bool ready = !fFile.isEmpty() && QFileInfo(fFile.path()).isFile();
  if (ready) showFile();
  fRestore->setEnabled(ready);
  fAccepted = false;
  if (HMUtils::startupTraceEnabled())
    QTimer::singleShot(0, this, [this] {
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("dialog: shown HMRestoreDlg %1").arg(fRestore->isEnabled() ? "ready" : "no-file"));
    });
  exec();
  if (fAccepted) file = fFile;
  return fAccepted;
}

void HMRestoreDlg::onChoose() {
  const QString start = fFile.isEmpty() ? QDir::homePath() : fFile.path();
  const QString chosen = QFileDialog::getOpenFileName(
      this, tr("Choose a Backup to Restore"), start,
      QCoreApplication::translate("HMRestore", "Zelk Backup (*.%1)").arg(HMRestore::kBackupExtension));
  if (chosen.isEmpty()) return;
  fFile = QVQtPath(chosen);
  fRestore->setEnabled(true);
  showFile();
}
