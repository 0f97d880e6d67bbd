// The user snapshot name dialog.
#include "PCUserSnapshotEditNameDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "IUserSnapshotCtrlr.h"
#include "ZarvoMessageBox.h"

// Asks for a snapshot name and closes as accepted only when the name passes both checks in accept.
// A caller can preset the text, which is selected on showing so that typing replaces it, and reads
// it back with text() afterwards. OK runs this class's accept, while Cancel closes without any
// check. The controller is only asked whether a name is taken; with a null one that check is
// skipped.
PCUserSnapshotEditNameDlg::PCUserSnapshotEditNameDlg(IUserSnapshotCtrlr* controller, QWidget* parent)
    : QDialog(parent), fController(controller) {
  setObjectName(QStringLiteral("PCUserSnapshotEditNameDlg"));
  setWindowModality(Qt::WindowModal);
  setModal(true);
  resize(396, 123);
  setWindowTitle(tr("Snapshot Name"));
  auto* verticalLayout = new QVBoxLayout(this);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  auto* widget = new QWidget(this);
  widget->setObjectName(QStringLiteral("widget"));
  auto* horizontalLayout = new QHBoxLayout(widget);
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  auto* label = new QLabel(tr("Name:"), widget);
  label->setObjectName(QStringLiteral("label"));
  fLineEdit = new QLineEdit(widget);
  fLineEdit->setObjectName(QStringLiteral("lineEdit"));
  horizontalLayout->addWidget(label);
  horizontalLayout->addWidget(fLineEdit);
  verticalLayout->addWidget(widget);
  auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
  buttonBox->setObjectName(QStringLiteral("buttonBox"));
  verticalLayout->addWidget(buttonBox);
  connect(buttonBox, &QDialogButtonBox::accepted, this, &PCUserSnapshotEditNameDlg::accept);
  connect(buttonBox, &QDialogButtonBox::rejected, this, &PCUserSnapshotEditNameDlg::reject);
}

QString PCUserSnapshotEditNameDlg::text() const { return fLineEdit->text(); }

void PCUserSnapshotEditNameDlg::setText(const QString& text) { fLineEdit->setText(text); }

void PCUserSnapshotEditNameDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  fLineEdit->selectAll();
}

void PCUserSnapshotEditNameDlg::accept() {
  // Only this local copy is trimmed; the field keeps what was typed. Three spaces become an empty
  // name and get the first warning, while " Sky " is looked up as "Sky".
  const QString name = fLineEdit->text().trimmed();
  if (name.isEmpty()) {
    ZarvoMessageBox::warning(this, tr("Not a valid name."),
                             tr("There must be at least one visible character in the name."), ZarvoMessageBox::Ok);
    fLineEdit->selectAll();
    // Returning without the base accept is what keeps the dialog open for another try.
    return;
  }
  if (fController && fController->userSnapshotWithName(name)) {
    ZarvoMessageBox::warning(this, tr("Snapshot already exists"),
                             tr("A snapshot with that name already exists.  Please choose a different name."),
                             ZarvoMessageBox::Ok);
    fLineEdit->selectAll();
    return;
  }
  // The base version closes the dialog with the accepted result; an unqualified call would run
  // this method again.
  QDialog::accept();
}
