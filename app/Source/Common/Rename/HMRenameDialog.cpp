// The one-item rename dialog: a name field over a line that says why a name is refused, the
// current name (unchanged: nothing to do) counted as no answer.
#include "HMRenameDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

HMRenameDialog::HMRenameDialog(QWidget* parent, const QString& current, Checker problem)
    : QDialog(parent), fChecker(std::move(problem)), fCurrent(current) {
  setWindowTitle(tr("Rename"));
  setObjectName(QStringLiteral("HMRenameDialog"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("New name:"), this));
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
  fButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(fButtons);
  connect(fButtons, &QDialogButtonBox::accepted, this, [this] {
    if (acceptable()) accept();
  });
  connect(fButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(fName, &QLineEdit::textChanged, this, [this] { check(); });
  // The base name selected, so typing replaces it and keeps the extension.
  const int dot = int(current.lastIndexOf(QLatin1Char('.')));
  fName->setSelection(0, dot > 0 ? dot : int(current.size()));
  check();
}

QString HMRenameDialog::name() const { return fName->text(); }

QString HMRenameDialog::problem() const { return fProblem->text(); }

bool HMRenameDialog::acceptable() const { return fProblem->text().isEmpty() && name() != fCurrent; }

void HMRenameDialog::check() {
  const QString typed = name();
  QString problem;
  if (typed.isEmpty())
    problem = tr("A name requires at least one character.");
  else if (typed != fCurrent && fChecker)
    problem = fChecker(typed);
  fProblem->setText(problem);
  fProblem->setVisible(!problem.isEmpty());
  fButtons->button(QDialogButtonBox::Ok)->setEnabled(acceptable());
}
