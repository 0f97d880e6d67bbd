// The no-folders-found dialog: Locate picks the folder, Cancel or the close button rejects.
#include "BRNoFoldersFoundDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include "BRLocateFolder.h"
#include "BRMissingSourceForm.h"

// Builds the dialog on the shared missing-source form with Cancel as its only standard button, so
// picking a folder is the only way to accept it. Locate stores the chosen folder and then ends
// with done(1), while Cancel ends with done(0). The title bar's close button goes through
// QDialog's own reject and gives the same result 0.
BRNoFoldersFoundDialog::BRNoFoldersFoundDialog(QWidget* parent, const QVQtPath& lookedFor)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), mLookedFor(lookedFor) {
  setObjectName(QStringLiteral("BRNoFoldersFoundDialog"));
  setWindowTitle(tr("Select a Folder"));
  const BRMissingSourceForm form = BRMakeMissingSourceForm(
      this, QStringLiteral("mLocateFolderLabel"),
      tr("<html><head/><body><p> Click the Locate button to select a folder.</p></body></html>"),
      QStringLiteral("mLocateFolderButton"), tr("Locate"));
  mLocateFolderLabel = form.label;
  mLocateFolderButton = form.locate;
  form.buttons->setStandardButtons(QDialogButtonBox::Cancel);
  connect(mLocateFolderButton, &QPushButton::clicked, this, &BRNoFoldersFoundDialog::onLocateFolderClicked);
  connect(form.buttons, &QDialogButtonBox::rejected, this, &BRNoFoldersFoundDialog::onCancelClicked);
}

void BRNoFoldersFoundDialog::onLocateFolderClicked() {
  // The path looked for only sets where the picker opens; the folder picked need not be related to
  // it.
  const QString folder = BRLocateFolder::ask(this, tr("Locate Folder"), mLookedFor);
  if (folder.isEmpty()) return;
  // Stored before done(), so folderPath() is filled by the time the caller sees the dialog
  // accepted.
  mFolderPath = QVQtPath(folder, true);
  done(1);
}
