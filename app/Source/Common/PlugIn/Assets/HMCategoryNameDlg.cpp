// The new category's name dialog.
#include "HMCategoryNameDlg.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Asks for a category name in a modal dialog, or lets a function answer in its place. That
// function is a single static shared by all instances: setRunnerForTesting() fills it and run()
// looks at it first. Otherwise run() shows the field, whose validator filters the typing, and
// copies the text out once OK is pressed. The text may be empty or have blanks around it, so the
// caller has to trim and check it.
std::function<bool(const QString&, QString&)>& NameRunner() {
  static std::function<bool(const QString&, QString&)> runner;
  return runner;
}
}  // namespace

HMCategoryNameDlg::HMCategoryNameDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("HMCategoryNameDlg"));
  setWindowTitle(tr("Category Name"));
  resize(270, 86);
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  fLineEdit = new QLineEdit(this);
  fLineEdit->setObjectName(QStringLiteral("lineEdit"));
  // No separator, no control character: what is typed stays one folder's name.
  fLineEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^/\\\\:\\x00-\\x1f\\x7f]*")), fLineEdit));
  layout->addWidget(fLineEdit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
  buttons->setObjectName(QStringLiteral("buttonBox"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool HMCategoryNameDlg::run(const QString& initial, QString& name) {
  if (NameRunner()) return NameRunner()(initial, name);
  fLineEdit->setText(initial);
  fLineEdit->selectAll();
  if (exec() != QDialog::Accepted) return false;
  name = fLineEdit->text();
  return true;
}

// The runner stays in force for every later dialog until it is set again, so a test has to pass
// null when it is done.
void HMCategoryNameDlg::setRunnerForTesting(std::function<bool(const QString&, QString&)> runner) {
  NameRunner() = std::move(runner);
}
