// The filter preset name dialog: a validated line edit over OK and Cancel.
#include "BRFilterPresetNameDialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// Asks for a preset name in a line edit whose validator keeps certain characters out, while
// textChangedSlot decides whether OK can be pressed. The validator's pattern also matches an empty
// text, so refusing an empty name is left to that slot.
BRFilterPresetNameDialog::BRFilterPresetNameDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("BRFilterPresetNameDialog"));
  setWindowTitle(tr("Filter Preset Name"));
  setModal(true);
  resize(399, 73);
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  // Holds the dialog at its size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  fName = new QLineEdit(this);
  fName->setObjectName(QStringLiteral("mCategory"));
  fName->setMinimumWidth(375);
  fName->setToolTip(tr("Enter the Preset Name"));
  // None of / ? \ : * | < > " can be typed.
  fName->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\/\\?\\\\\\:\\*\\|\\<\\>\"]*")), this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("mButtonBox"));
  layout->addWidget(fName);
  layout->addWidget(buttons);
  fOk = buttons->button(QDialogButtonBox::Ok);
  fOk->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // textChanged, unlike textEdited, also fires when code sets the name, so OK follows a preset
  // text too.
  connect(fName, &QLineEdit::textChanged, this, &BRFilterPresetNameDialog::textChangedSlot);
}

QString BRFilterPresetNameDialog::filterPresetName() const { return fName->displayText(); }

// simplified() is used for the test alone: three spaces leave OK off, " a " turns it on, and
// filterPresetName still returns the outer spaces.
void BRFilterPresetNameDialog::textChangedSlot(const QString& text) { fOk->setEnabled(!text.simplified().isEmpty()); }
