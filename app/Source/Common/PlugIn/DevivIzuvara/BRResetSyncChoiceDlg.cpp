// The reset choice box.
#include "BRResetSyncChoiceDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "QVDevivIzuvara.h"

// Builds a box with three ways on and hands the user's pick back as a number. Each button's
// handler stores its number in fChoice before it closes the dialog, and run copies that number out
// once exec has returned. Escape or the window's close button runs no handler, so fChoice keeps
// its initial 0 and the box counts as cancelled.
BRResetSyncChoiceDlg::BRResetSyncChoiceDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BRResetSyncChoiceDlg"));
  const QString service = QString::fromUtf8(QVDevivIzuvara::kMarketingName);
  setWindowTitle(tr("Reset %1").arg(service));
  resize(500, 275);
  setMinimumHeight(275);
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(this);
  text->setObjectName(QStringLiteral("text"));
  text->setWordWrap(true);
  text->setMaximumWidth(400);
  // One arg call fills both %1 marks of the text, since QString::arg replaces every occurrence of
  // the lowest-numbered mark.
  text->setText(tr("Resetting %1 is a last resort when troubleshooting. It will unpublish all of your photos on all "
                   "devices. Any originals stored in %1 will be deleted. All photos stored on local devices and their "
                   "metadata and edits will be maintained.")
                    .arg(service) +
                QStringLiteral("\n\n") +
                tr("Unpublishing your photos is a better solution for removing photos from Cloud Sync and is done in "
                   "the background."));
  layout->addWidget(text);
  layout->addStretch(1);
  auto* row = new QHBoxLayout();
  resetBtn = new QPushButton(tr("Reset %1").arg(service), this);
  resetBtn->setObjectName(QStringLiteral("resetBtn"));
  unpublishBtn = new QPushButton(tr("Unpublish All"), this);
  unpublishBtn->setObjectName(QStringLiteral("unpublishBtn"));
  cancelBtn = new QPushButton(tr("Cancel"), this);
  cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Return would then press
  // one of them. With it off for all three, a stray Return starts neither a reset nor an
  // unpublish.
  for (QPushButton* button : {resetBtn, unpublishBtn, cancelBtn}) button->setAutoDefault(false);
  row->addWidget(resetBtn);
  row->addWidget(unpublishBtn);
  row->addStretch(1);
  // No help article address is configured here, so there is no Help button.
  row->addWidget(cancelBtn);
  layout->addLayout(row);
  connect(resetBtn, &QPushButton::clicked, this, [this] {
    fChoice = 1;
    accept();
  });
  connect(unpublishBtn, &QPushButton::clicked, this, [this] {
    fChoice = 2;
    accept();
  });
  connect(cancelBtn, &QPushButton::clicked, this, [this] {
    fChoice = 0;
    reject();
  });
}

bool BRResetSyncChoiceDlg::run(Result& result, QWidget* parent) {
  BRResetSyncChoiceDlg dialog(parent);
  dialog.exec();
  // The member is read and not exec's result, because reset and unpublish both end in accept and
  // would look the same.
  result.choice = dialog.fChoice;
  return result.choice != 0;
}
