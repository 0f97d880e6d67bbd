// The dialog that names a new style of a filter pane.
#include "QVCoreSaveStyleDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "QVCoreStackPane.h"
#include "QVFileMgr.h"
#include "QVNDPresetWrapper.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"

// The pane is kept for the duplicate check in refusal and must outlive the dialog; with a null
// pane that check is skipped and just the legal-name rule applies.
QVCoreSaveStyleDialog::QVCoreSaveStyleDialog(QWidget* parent, QVCoreStackPane* pane) : QDialog(parent), fPane(pane) {
  setObjectName(QStringLiteral("saveStyleDialog"));
  setWindowTitle(tr("Save Style"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Style Name:"), this));
  fName = new QLineEdit(this);
  fName->setObjectName(QStringLiteral("saveStyleName"));
  fName->setMaxLength(255);
  layout->addWidget(fName);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
  fSave = buttons->button(QDialogButtonBox::Save);
  fSave->setObjectName(QStringLiteral("saveStyleSave"));
  fSave->setEnabled(false);
  layout->addWidget(buttons);
  // Save goes through this class's accept, so a refused name leaves the dialog open.
  connect(buttons, &QDialogButtonBox::accepted, this, &QVCoreSaveStyleDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Judged on the trimmed name, so typing nothing but spaces leaves Save disabled.
  connect(fName, &QLineEdit::textChanged, this, [this] { fSave->setEnabled(!getName().isEmpty()); });
}

QVCoreSaveStyleDialog::~QVCoreSaveStyleDialog() = default;

QString QVCoreSaveStyleDialog::getName() const { return fName->text().trimmed(); }

QString QVCoreSaveStyleDialog::refusal(const QString& name) const {
  // The name must survive the legal-name rule unchanged: no separators, not "." or "..".
  QVQtCF::Ref<CFStringRef> typed(QVQtCF::createString(name));
  QVQtCF::Ref<CFStringRef> legal(QVFileMgrCreateLegalFileName(typed.get()));
  // A name the rule would alter is refused, not quietly corrected, so what is stored is what the
  // user typed.
  if (name.isEmpty() || !legal || QVQtCF::toQString(legal.get()) != name)
    return tr("This name is not valid. Please enter another name.");
  // User styles are looked up first, then the program's. The lookup hands over a reference,
  // released at once because just the existence matters.
  for (bool factory : {false, true}) {
    QVNDPresetWrapper* found = fPane ? fPane->findStyleByNameCopy(name, factory) : nullptr;
    if (!found) continue;
    found->Release();
    // Both places are filled in one pass, so a name that itself contains "%1" is shown as typed.
    return tr("%1 '%2' already exists. Please enter another name.").arg(tr("Style"), name);
  }
  return QString();
}

void QVCoreSaveStyleDialog::accept() {
  // The full check waits until acceptance, which spares a style lookup at each keystroke.
  const QString why = refusal(getName());
  if (!why.isEmpty()) {
    ZarvoMessageBox::warning(this, tr("Save Style"), why);
    fName->setFocus();
    return;
  }
  QDialog::accept();
}
