// The missing catalogued folder's dialog: Locate, Delete (the button box's OK) or Cancel.
#include "BRFavoriteSourceDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include "BRLocateFolder.h"
#include "BRMissingSourceForm.h"

// Builds the dialog on the shared missing-source form and turns its OK button into Delete. Locate
// and Delete both finish with done(1), so a caller that sees acceptance must check
// wasDeletePressed() before it uses favoriteSource(). Cancel finishes with done(0), and a
// cancelled folder picker leaves the dialog open. The path looked for serves only to choose where
// the picker starts.
BRFavoriteSourceDialog::BRFavoriteSourceDialog(QWidget* parent, const QVQtPath& lookedFor)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint), mLookedFor(lookedFor) {
  setObjectName(QStringLiteral("BRFavoriteSourceDialog"));
  setWindowTitle(tr("Cataloged Folders Dialog"));
  const BRMissingSourceForm form = BRMakeMissingSourceForm(
      this, QStringLiteral("mLocateFavoriteLabel"),
      tr("<html><head/><body><p> FAVORITE_SOURCE_NAME not found. Click the Locate button to Locate it or the "
         "Delete button to delete the cataloged folder.</p></body></html>"),
      QStringLiteral("mLocateFavoriteButton"), tr("Locate"));
  mLocateFavoriteLabel = form.label;
  mLocateFavoriteButton = form.locate;
  // The standard buttons have to be set first: button(Ok) returns null for a button the box does
  // not hold.
  form.buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  mDeleteButton = form.buttons->button(QDialogButtonBox::Ok);
  mDeleteButton->setText(tr("Delete"));
  connect(mLocateFavoriteButton, &QPushButton::clicked, this, &BRFavoriteSourceDialog::onLocateFavoriteClicked);
  connect(form.buttons, &QDialogButtonBox::accepted, this, &BRFavoriteSourceDialog::onDeleteFavoriteClicked);
  connect(form.buttons, &QDialogButtonBox::rejected, this, &BRFavoriteSourceDialog::onCancelClicked);
}

void BRFavoriteSourceDialog::onLocateFavoriteClicked() {
  const QString folder = BRLocateFolder::ask(this, tr("Locate Cataloged Folder"), mLookedFor);
  if (folder.isEmpty()) return;
  mFavoriteSource = QVQtPath(folder, true);
  done(1);
}

// The mark is the only thing that tells this acceptance from a located folder; mFavoriteSource is
// not touched.
void BRFavoriteSourceDialog::onDeleteFavoriteClicked() {
  mDeletePressed = true;
  done(1);
}
