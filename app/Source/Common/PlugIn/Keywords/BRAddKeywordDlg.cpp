// The add-keyword dialog's form, choices and refusals.
#include "BRAddKeywordDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "HMSettings.h"
#include "QVExploreHierarchicalKeywordsModel.h"

// Builds the add-keyword form and turns what is typed and ticked into three public results: the
// keyword and the two choices. The boxes start from the choices kept in HMSettings, and the fields
// follow each click. Apply leads to accept(), which stores the choices, tests the name and either
// shows the reason for a refusal or fills the keyword and closes. Callers read the results after
// the dialog was accepted.
BRAddKeywordDlg::BRAddKeywordDlg(const QString& parentKeyword, bool photosSelected, QWidget* parent)
    : QDialog(parent),
      fKeyword(new QLineEdit(this)),
      fNest(new QCheckBox(this)),
      fAddToSelected(new QCheckBox(tr("Add to Selected"), this)),
      fRefusal(new QLabel(this)),
      fButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
  setObjectName(QStringLiteral("BRAddKeywordDlg"));
  setWindowTitle(tr("Add Keyword"));
  resize(354, 141);
  HMSettings* settings = HMSettings::sharedInstance();
  fKeyword->setObjectName(QStringLiteral("mKeyword"));
  fKeyword->setMinimumWidth(300);
  fNest->setObjectName(QStringLiteral("mNest"));
  fNest->setMinimumHeight(22);
  fNest->setText(
      tr("Nest inside of \"%1\"").arg(QVExploreHierarchicalKeywordsModel::formatHierarchicalKeyword(parentKeyword)));
  fNest->setChecked(settings->addKeywordsNestInsideOf());
  // Without a parent the box is only disabled, not unchecked: the stored choice survives and
  // accept() writes the same value back. nestInside can therefore be true with an empty parent
  // keyword.
  fNest->setEnabled(!parentKeyword.isEmpty());
  fAddToSelected->setObjectName(QStringLiteral("mAddToSelected"));
  fAddToSelected->setMinimumHeight(22);
  fAddToSelected->setChecked(settings->addKeywordsAddToSelected());
  fAddToSelected->setEnabled(photosSelected);
  // Copied here because setChecked() does not emit clicked(), so the handlers below have not run
  // for the starting values.
  nestInside = fNest->isChecked();
  addToSelected = fAddToSelected->isChecked();
  fRefusal->setObjectName(QStringLiteral("mRefusal"));
  fRefusal->setWordWrap(true);
  fRefusal->hide();
  fButtons->setObjectName(QStringLiteral("mButtonBox"));
  // Only the label changes; the button keeps its accept role, so accepted() still fires for it.
  fButtons->button(QDialogButtonBox::Ok)->setText(tr("Apply"));
  auto* outer = new QVBoxLayout(this);
  outer->setObjectName(QStringLiteral("verticalLayout"));
  outer->setContentsMargins(3, 0, 0, 0);
  auto* upper = new QWidget(this);
  upper->setObjectName(QStringLiteral("widget"));
  auto* upperRow = new QHBoxLayout(upper);
  upperRow->setContentsMargins(12, 12, 12, 0);
  upperRow->setSpacing(0);
  upperRow->addStretch();
  auto* column = new QWidget(upper);
  column->setObjectName(QStringLiteral("widget_2"));
  auto* fields = new QVBoxLayout(column);
  fields->setSpacing(2);
  fields->setContentsMargins(0, 0, 0, 0);
  fields->addWidget(fKeyword);
  fields->addWidget(fRefusal);
  fields->addWidget(fNest);
  fields->addWidget(fAddToSelected);
  upperRow->addWidget(column);
  outer->addWidget(upper);
  auto* lower = new QWidget(this);
  lower->setObjectName(QStringLiteral("widget_3"));
  lower->setMaximumHeight(40);
  auto* lowerRow = new QHBoxLayout(lower);
  // Only the top margin goes to zero; the other three keep the layout's own defaults.
  lowerRow->setContentsMargins(lowerRow->contentsMargins().left(), 0, lowerRow->contentsMargins().right(),
                               lowerRow->contentsMargins().bottom());
  lowerRow->addStretch();
  lowerRow->addWidget(fButtons);
  outer->addWidget(lower);
  connect(fButtons, &QDialogButtonBox::accepted, this, &BRAddKeywordDlg::accept);
  connect(fButtons, &QDialogButtonBox::rejected, this, &BRAddKeywordDlg::reject);
  connect(fNest, &QCheckBox::clicked, this, [this](bool on) { nestInside = on; });
  connect(fAddToSelected, &QCheckBox::clicked, this, [this](bool on) { addToSelected = on; });
  fKeyword->setFocus();
}

BRAddKeywordDlg::~BRAddKeywordDlg() = default;

// Expects a name already trimmed: "Birds* " with its blank would pass the test for a final star. A
// star elsewhere is allowed, so "Bi*rds" passes and "Birds*" does not. The bar is refused because
// it separates the levels of a keyword, and one name is one level.
bool BRAddKeywordDlg::acceptsName(const QString& trimmed) {
  return !trimmed.isEmpty() && !trimmed.endsWith(QLatin1Char('*')) && !trimmed.contains(QLatin1Char('|')) &&
         !trimmed.contains(QLatin1Char('<'));
}

void BRAddKeywordDlg::accept() {
  const QString text = fKeyword->text().trimmed();
  // Read from the boxes again, since a box changed by code rather than by a click does not reach
  // the handlers.
  nestInside = fNest->isChecked();
  addToSelected = fAddToSelected->isChecked();
  HMSettings* settings = HMSettings::sharedInstance();
  // Saved before the name is tested, so the choices are remembered even when the name is refused.
  // Cancel does not come through here and saves nothing.
  settings->setAddKeywordsAddToSelected(addToSelected);
  settings->setAddKeywordsNestInsideOf(nestInside);
  if (!acceptsName(text)) {
    // The beep alone says little: the reason stays under the name until it is changed.
    QApplication::beep();
    fRefusal->setText(text.isEmpty() ? tr("Please enter a keyword.")
                                     : tr("A keyword cannot contain \"|\" or \"<\", nor end with \"*\"."));
    fRefusal->show();
    return;
  }
  // Set before the base call, which ends the dialog and lets the caller read it. A refusal returns
  // earlier and leaves it empty.
  keyword = text;
  QDialog::accept();
}
