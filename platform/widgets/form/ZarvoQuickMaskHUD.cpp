// The quick mask's floating panel.
#include "ZarvoQuickMaskHUD.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the whole panel in the constructor: a wrapped hint, a row with Apply and Done, and the
// check box below. No signal is connected here, so a press has an effect only through whoever
// connects to the controls the header hands out.
ZarvoQuickMaskHUD::ZarvoQuickMaskHUD(QWidget* parent) : ZarvoHUDFrame(parent) {
  setObjectName(QStringLiteral("quickMaskHUD"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 8, 10, 8);
  auto* hint = new QLabel(tr("Paint green over what to keep and red over what to drop, then Apply."), this);
  hint->setWordWrap(true);
  column->addWidget(hint);
  auto* row = new QHBoxLayout();
  fApply = new QPushButton(tr("Apply"), this);
  fApply->setObjectName(QStringLiteral("applyButton"));
  fDone = new QPushButton(tr("Done"), this);
  fDone->setObjectName(QStringLiteral("doneButton"));
  row->addWidget(fApply);
  row->addWidget(fDone);
  column->addLayout(row);
  fDontShow = new QCheckBox(tr("Don't show this panel"), this);
  fDontShow->setObjectName(QStringLiteral("dontShowHUDButton"));
  column->addWidget(fDontShow);
  // Fixed before adjustSize, so the wrapped hint's height is measured for this width.
  setFixedWidth(240);
  adjustSize();
}

ZarvoQuickMaskHUD::~ZarvoQuickMaskHUD() = default;
