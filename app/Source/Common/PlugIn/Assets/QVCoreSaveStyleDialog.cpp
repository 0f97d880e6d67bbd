// The dialog that names a new style or preset.
#include "QVCoreSaveStyleDialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "ZarvoErrorDialog.h"

// Asks for a name and closes as accepted only when refusal() finds nothing against it. Typing goes
// through onTextChanged(), which merely switches the Save button; the real check runs in
// onAccepted() on the trimmed text. The caller sets the labels and nameTest before running the
// dialog, then reads getName().
QVCoreSaveStyleDialog::QVCoreSaveStyleDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), fKindLabel(tr("Style")) {
  setObjectName(QStringLiteral("QVCoreSaveStyleDialog"));
  setModal(true);
  resize(374, 115);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setWindowTitle(tr("Save Style"));
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setSizeConstraint(QLayout::SetFixedSize);
  fName = new QLineEdit(this);
  fName->setObjectName(QStringLiteral("mStyleEditField"));
  fName->setMinimumWidth(350);
  fName->setMaxLength(100);
  // A "*" marks a changed style in the menus: it is never part of a name.
  fName->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^*]*")), fName));
  fName->setPlaceholderText(tr("Style Name"));
  layout->addWidget(fName);
  fButtons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
  fButtons->setObjectName(QStringLiteral("mButtonBox"));
  layout->addWidget(fButtons);
  connect(fButtons, &QDialogButtonBox::accepted, this, &QVCoreSaveStyleDialog::onAccepted);
  connect(fButtons, &QDialogButtonBox::rejected, this, &QVCoreSaveStyleDialog::onRejected);
  connect(fName, &QLineEdit::textChanged, this, &QVCoreSaveStyleDialog::onTextChanged);
  // Called once by hand, since no change has been signalled yet; the empty field starts with Save
  // disabled.
  onTextChanged(fName->text());
}

QVCoreSaveStyleDialog::~QVCoreSaveStyleDialog() = default;

void QVCoreSaveStyleDialog::configureUI(const QString& kindLabel, const QString& title, const QString& placeholder) {
  // Used only in the message about a name already taken.
  fKindLabel = kindLabel;
  setWindowTitle(title);
  fName->setPlaceholderText(placeholder);
}

// The text change also enables Save through onTextChanged(); text beyond the field's 100
// characters is cut.
void QVCoreSaveStyleDialog::setName(const QString& name) {
  fName->setText(name);
  fName->selectAll();
}

QString QVCoreSaveStyleDialog::getName() const { return fName->text().trimmed(); }

// nameTest answers true for a free name, hence the negation; with no test set, no name counts as
// taken.
bool QVCoreSaveStyleDialog::isStyleExists(const QString& name) const { return nameTest && !nameTest(name); }

// Trims again for callers that pass raw text, so "  Warm " is tested as "Warm". The empty check
// comes first, so nameTest never gets an empty name from here.
QString QVCoreSaveStyleDialog::refusal(const QString& name) const {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return tr("This name is not valid. Please enter another name.");
  // Both values go in one arg() call, so a "%1" typed inside the name is not replaced in its turn.
  if (isStyleExists(trimmed)) return tr("%1 '%2' already exists. Please enter another name.").arg(fKindLabel, trimmed);
  return QString();
}

void QVCoreSaveStyleDialog::onTextChanged(const QString& text) {
  fButtons->button(QDialogButtonBox::Save)->setEnabled(!text.isEmpty());
}

void QVCoreSaveStyleDialog::onAccepted() {
  const QString why = refusal(getName());
  if (why.isEmpty()) {
    done(QDialog::Accepted);
    return;
  }
  // The message is modal over this dialog; once it closes, the rejected name is selected so that
  // typing replaces it.
  ZarvoErrorDialog error(why, 0, this);
  error.exec();
  fName->setFocus(Qt::OtherFocusReason);
  fName->selectAll();
}

void QVCoreSaveStyleDialog::onRejected() { done(QDialog::Rejected); }
