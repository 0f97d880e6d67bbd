// The face tool's floating panel.
#include "ZarvoPortraitHUD.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a panel of fixed width with a wrapping text above a row that holds a check box at the
// left and a push button at the right. Neither control is connected here; callers reach them
// through the accessors.
ZarvoPortraitHUD::ZarvoPortraitHUD(QWidget* parent) : ZarvoHUDFrame(parent) {
  setObjectName(QStringLiteral("portraitHUD"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 8, 10, 8);
  fText = new QLabel(this);
  fText->setObjectName(QStringLiteral("portraitHUDText"));
  fText->setWordWrap(true);
  column->addWidget(fText);
  auto* row = new QHBoxLayout();
  fTeeth = new QCheckBox(tr("Enhance Teeth"), this);
  fTeeth->setObjectName(QStringLiteral("enhanceTeethBox"));
  fTeeth->setChecked(true);
  row->addWidget(fTeeth);
  row->addStretch(1);
  fDone = new QPushButton(tr("Done"), this);
  fDone->setObjectName(QStringLiteral("doneButton"));
  row->addWidget(fDone);
  column->addLayout(row);
  setFixedWidth(260);
  adjustSize();
}

ZarvoPortraitHUD::~ZarvoPortraitHUD() = default;

void ZarvoPortraitHUD::setText(const QString& text) {
  fText->setText(text);
  // The width is fixed, so a longer text that wraps to more lines can only change the height.
  adjustSize();
}

QString ZarvoPortraitHUD::text() const { return fText->text(); }
