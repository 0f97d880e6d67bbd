// The brush example dialog's page and its box.
#include "ZarvoDovraBrushHelpDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

// Shows a fixed text on the masking brush with a tick box and an OK button. The dialog stores
// nothing itself: its caller reads the box after it closes.
ZarvoDovraBrushHelpDialog::ZarvoDovraBrushHelpDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ZarvoDovraBrushHelpDialog"));
  setWindowTitle(tr("Masking Brush"));
  auto* layout = new QVBoxLayout(this);
  auto* page = new QLabel(tr("Paint over the area you want to change. The brush shows where the adjustment "
                             "applies; paint with the erase brush to take it back. Hold Alt to erase while "
                             "painting, and change the brush size with the bracket keys."),
                          this);
  page->setWordWrap(true);
  layout->addWidget(page);
  fDontShow = new QCheckBox(tr("Don't show this again"), this);
  layout->addWidget(fDontShow);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // OK closes with Accepted and Escape with Rejected; the box can be read either way, so a caller
  // who cares must check the result.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

bool ZarvoDovraBrushHelpDialog::dontShowThisAgainChecked() const { return fDontShow->isChecked(); }
