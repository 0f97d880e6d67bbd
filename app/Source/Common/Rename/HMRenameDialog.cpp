// The one-item rename dialog: a name field over a line that says why a name is refused, the
// current name (unchanged: nothing to do) counted as no answer; for a new subfolder the proposed
// name is an answer and two exclusive choices move or copy the selection into it.
#include "HMRenameDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "HMSettings.h"

HMRenameDialog::HMRenameDialog(QWidget* parent, const QString& current, Checker problem, bool addSubfolder,
                               bool offerTransfer)
    : QDialog(parent), fChecker(std::move(problem)), fCurrent(current), fAddSubfolder(addSubfolder) {
  setWindowTitle(addSubfolder ? tr("Add Subfolder") : tr("Rename"));
  setObjectName(QStringLiteral("HMRenameDialog"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(addSubfolder ? tr("Name of the new folder:") : tr("New name:"), this));
  fName = new QLineEdit(current, this);
  fName->setObjectName(QStringLiteral("name"));
  // At most what a file name can hold; longer is refused by the check, never cut silently.
  fName->setMinimumWidth(320);
  layout->addWidget(fName);
  fProblem = new QLabel(this);
  fProblem->setObjectName(QStringLiteral("problem"));
  fProblem->setWordWrap(true);
  fProblem->setStyleSheet(QStringLiteral("color: #e06c5a;"));
  layout->addWidget(fProblem);
  if (addSubfolder && offerTransfer) {
    fMove = new QCheckBox(tr("Move Selected Items into Subfolder"), this);
    fMove->setObjectName(QStringLiteral("moveCheckBox"));
    fCopy = new QCheckBox(tr("Copy Selected Items into Subfolder"), this);
    fCopy->setObjectName(QStringLiteral("copyCheckBox"));
    HMSettings* settings = HMSettings::sharedInstance();
    const int remembered = settings ? settings->browseAddSubFolderOption() : 0;
    fMove->setChecked(remembered == 1);
    fCopy->setChecked(remembered == 2);
    layout->addWidget(fMove);
    layout->addWidget(fCopy);
    // At most one of the two; the choice is kept for the next subfolder.
    auto chosen = [](QCheckBox* box, QCheckBox* other, int value) {
      if (box->isChecked() && other->isChecked()) other->setChecked(false);
      if (HMSettings* store = HMSettings::sharedInstance())
        store->setBrowseAddSubFolderOption(box->isChecked() ? value : (other->isChecked() ? 3 - value : 0));
    };
    connect(fMove, &QCheckBox::toggled, this, [this, chosen] { chosen(fMove, fCopy, 1); });
    connect(fCopy, &QCheckBox::toggled, this, [this, chosen] { chosen(fCopy, fMove, 2); });
  }
  fButtons = new QDialogButtonBox(this);
  if (addSubfolder) {
    fButtons->addButton(tr("Add"), QDialogButtonBox::AcceptRole)->setDefault(true);
    fButtons->addButton(QDialogButtonBox::Cancel);
  } else {
    fButtons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  }
  layout->addWidget(fButtons);
  connect(fButtons, &QDialogButtonBox::accepted, this, [this] {
    if (acceptable()) accept();
  });
  connect(fButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(fName, &QLineEdit::textChanged, this, [this] { check(); });
  // The base name selected, so typing replaces it and keeps the extension (a folder's whole name).
  const int dot = addSubfolder ? -1 : int(current.lastIndexOf(QLatin1Char('.')));
  fName->setSelection(0, dot > 0 ? dot : int(current.size()));
  check();
}

bool HMRenameDialog::moveToSubfolder() const { return fMove && fMove->isChecked(); }

bool HMRenameDialog::copyToSubfolder() const { return fCopy && fCopy->isChecked(); }

QString HMRenameDialog::name() const { return fName->text(); }

QString HMRenameDialog::problem() const { return fProblem->text(); }

bool HMRenameDialog::acceptable() const {
  return fProblem->text().isEmpty() && (fAddSubfolder || name() != fCurrent);
}

void HMRenameDialog::check() {
  const QString typed = name();
  QString problem;
  if (typed.isEmpty())
    problem = tr("A name requires at least one character.");
  else if ((fAddSubfolder || typed != fCurrent) && fChecker)
    problem = fChecker(typed);
  fProblem->setText(problem);
  fProblem->setVisible(!problem.isEmpty());
  for (QAbstractButton* button : fButtons->buttons())
    if (fButtons->buttonRole(button) == QDialogButtonBox::AcceptRole) button->setEnabled(acceptable());
}
