// The create-gallery box and its request.
#include "BRCreateAlbumDlg.h"

#include <QVBoxLayout>

#include "BRPublishController.h"
#include "BRShareDialogButtons.h"
#include "HMThreadedProgressCmd.h"
#include "QVLog.h"
#include "QVRemotePublish.h"
#include "QVTheme.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoLabel.h"
#include "ZarvoLineEdit.h"
#include "ZarvoMessageBox.h"

BRCreateAlbumDlg::BRCreateAlbumDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BRCreateAlbumDlg"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(tr("Create Gallery"));
  setMinimumHeight(210);
  setMaximumWidth(400);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("mainWidget"));
  main->setMinimumSize(300, 170);
  main->setStyleSheet(QStringLiteral("QWidget { background-color: %1; }").arg(QVTheme::toString(QVTheme::HEADER_BACKGROUND_COLOR)));
  outer->addWidget(main);
  auto* layout = new QVBoxLayout(main);
  mLabel = new ZarvoLabel(main);
  mLabel->setObjectName(QStringLiteral("mLabel"));
  mLabel->setText(tr("Create a new gallery for your photos and videos."));
  mLabel->setMinimumHeight(22);
  layout->addWidget(mLabel);
  mNameEdit = new ZarvoLineEdit(main);
  mNameEdit->setObjectName(QStringLiteral("mNameEdit"));
  mNameEdit->setFixedWidth(240);
  mNameEdit->setMinimumHeight(22);
  mNameEdit->setPlaceholderText(tr("Untitled"));
  mNameEdit->setMaxLength(256);
  layout->addWidget(mNameEdit);
  mLabel_2 = new ZarvoLabel(main);
  mLabel_2->setObjectName(QStringLiteral("mLabel_2"));
  mLabel_2->setText(tr("Create in:"));
  mLabel_2->setMinimumHeight(22);
  layout->addWidget(mLabel_2);
  mContainerComboBox = new ZarvoComboBox(main);
  mContainerComboBox->setObjectName(QStringLiteral("mContainerComboBox"));
  mContainerComboBox->setFixedWidth(275);
  mContainerComboBox->setMinimumHeight(22);
  layout->addWidget(mContainerComboBox);
  mPrivate = new ZarvoCheckBox(main);
  mPrivate->setObjectName(QStringLiteral("mPrivate"));
  mPrivate->setText(tr("Make Private"));
  mPrivate->setMinimumHeight(22);
  layout->addWidget(mPrivate);
  const BRShareDialogButtons buttons =
      BRAddShareDialogButtons(this, main, layout, tr("Cancel"), tr("Create"), QStringLiteral("mCreateBtn"));
  mCancelBtn = buttons.cancel;
  mCreateBtn = buttons.action;
  connect(mCreateBtn, &QAbstractButton::clicked, this, [this] {
    fAccepted = true;
    accept();
  });
}

void BRCreateAlbumDlg::populateFolders(const QList<QVRemoteContainer>& folders) {
  fFolders.clear();
  const QSignalBlocker block(mContainerComboBox);
  mContainerComboBox->clear();
  for (const QVRemoteContainer& folder : folders) {
    fFolders.insert(folder.nodeID, folder);
    mContainerComboBox->addItem(folder.displayText(), folder.nodeID);
  }
  mContainerComboBox->insertSeparator(mContainerComboBox->count());
  mContainerComboBox->addItem(tr("Top Level"), QString::fromLatin1(kTopLevel));
  mContainerComboBox->setCurrentIndex(0);
}

QVRemoteAlbum BRCreateAlbumDlg::albumFromForm() const {
  QVRemoteAlbum album;
  album.name = mNameEdit->text();
  album.privacy = mPrivate->isChecked() ? QStringLiteral("Private") : QStringLiteral("Public");
  const QString chosen = mContainerComboBox->currentData().toString();
  if (chosen != QLatin1String(kTopLevel) && fFolders.contains(chosen)) {
    album.hasParent = true;
    album.parent = fFolders.value(chosen);
  }
  return album;
}

bool BRCreateAlbumDlg::run(const QVAuthorize& auth, const QList<QVRemoteContainer>& folders, QVRemoteAlbum& out) {
  out = QVRemoteAlbum();
  populateFolders(folders);
  fAccepted = false;
  exec();
  if (!fAccepted) return false;
  QVRemotePublish publisher(BRPublishController::service().url);
  if (!publisher.isUsable()) return false;
  publisher.setAuth(auth);
  QVRemoteAlbum album = albumFromForm();
  HMThreadedProgressCmd command;
  const int code = command.execute(
      tr("Create Gallery"), true, [&](__QVProgress*) { return publisher.createAlbum(album); }, this);
  if (code != 0) {
    if (code != 1007) QV_LOG_EVENT(code);
    ZarvoMessageBox::warning(this, tr("Create Gallery"), tr("The gallery name is already in use."));
    fAccepted = false;
    return false;
  }
  out = album;
  return true;
}
