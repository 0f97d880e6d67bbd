// The Getting Started dialog.
#include "HMFirstRunSpringboard.h"

#include <QFileInfo>
#include <QLabel>

#include "HMChooser.h"
#include "HMHostConfig.h"
#include "HMPlaceTrace.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "QVQtPathFilter.h"
#include "QVTheme.h"
#include "SupportedImageTypes.h"
#include "ZarvoButton.h"
#include "ZarvoMessageBox.h"
#include "ui_HMFirstRunSpringboard.h"

namespace {

// Shows the Getting Started dialog and records one choice with its path. The constructor dresses
// the form, rewords it for the standalone resize edition and connects the controls. The folder and
// photo handlers get a path from a chooser, store it with the choice and accept the dialog if the
// path exists. runDialog() hands both back as a Result, and acting on them is left to its caller.
// The saved window flags and disallowEscape together decide whether the user may dismiss the
// dialog.
QString springboardRichText(const QString& heading, const QString& sentence) {
  // Both texts go in through a single two-argument arg() call, so a %1 or %2 inside the heading is
  // not replaced by the sentence. They are inserted as markup, not escaped.
  return QStringLiteral("<html><head/><body><p><span style=\" font-size:12pt; font-weight:600;\">%1</span><br/>%2"
                        "</p></body></html>")
      .arg(heading, sentence);
}

}  // namespace

HMFirstRunSpringboard::HMFirstRunSpringboard(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint), mUi(new Ui_HMFirstRunSpringboard) {
  mUi->setupUi(this);
  // Saved before the close button is added, so setDisallowEscape() can return to a title bar
  // without one.
  mSavedFlags = windowFlags();
  setWindowFlags(mSavedFlags | Qt::WindowCloseButtonHint);
  setStyleSheet(QStringLiteral("%1 { background-color: %2; }")
                    .arg(QString::fromLatin1(metaObject()->className()), QVTheme::toString(QVTheme::BACKGROUND_COLOR)));
  for (QWidget* panel : {mUi->mEditWidget, mUi->mBrowseWidget, mUi->mCatalogWidget})
    panel->setStyleSheet(QStringLiteral("%1 { background-color: %2 }")
                             .arg(QString::fromLatin1(panel->metaObject()->className()),
                                  QVTheme::toString(QVTheme::PANE_BACKGROUND_COLOR)));
  if (HMHostConfig::sharedInstance()->resizeStandalone()) {
    mUi->mEditSinglePhotoButton->setText(tr("Resize Photo"));
    mUi->mEditSinglePhotoLabel->setText(
        springboardRichText(tr("Resize a Single Photo"), tr("Jump straight into editing a single photo.")));
    mUi->mCatalogFolderLabel->setText(springboardRichText(
        tr("Catalog your Photos"),
        tr("Experience everything %1 offers by cataloging your photos.  Zelk will not move or hide your photos.  You "
           "can keep your photos organized and stored how you want and Zelk will keep track of them.")
            .arg(QVQtCF::toQString(kQVProductResize))));
  }
  connect(mUi->mCatalogFolderButton, &QPushButton::clicked, this, [this] {
    onFolderChosen(kCatalogFolder, tr("Unable to Catalog Folder"),
                   tr("This folder is either restricted or otherwise unable to be cataloged.  Please select another "
                      "folder"));
  });
  connect(mUi->mBrowseFolderButton, &QPushButton::clicked, this, [this] {
    onFolderChosen(kBrowseFolder, tr("Unable to Browse Folder"), tr("This folder is unable to be browsed.  Please try again"));
  });
  connect(mUi->mEditSinglePhotoButton, &QPushButton::clicked, this, &HMFirstRunSpringboard::onEditPhoto);
  connect(mUi->mSamplePhotoLabel, &QLabel::linkActivated, this, &HMFirstRunSpringboard::onSamplePhoto);
  // Where each choice is on the screen, for the start-up trace's readers.
  HMPlaceTrace::watch(mUi->mCatalogFolderButton, QStringLiteral("greeting: control catalog"));
  HMPlaceTrace::watch(mUi->mBrowseFolderButton, QStringLiteral("greeting: control browse"));
  HMPlaceTrace::watch(mUi->mEditSinglePhotoButton, QStringLiteral("greeting: control edit"));
  HMPlaceTrace::watch(mUi->mSamplePhotoLabel, QStringLiteral("greeting: control sample"));
}

HMFirstRunSpringboard::~HMFirstRunSpringboard() { delete mUi; }

HMFirstRunSpringboard::Result HMFirstRunSpringboard::runDialog() {
  // The return code of exec() is not used: choice tells the outcome, and it stays kNothing when
  // nothing was picked.
  exec();
  return result();
}

void HMFirstRunSpringboard::setDisallowEscape(bool disallow) {
  disallowEscape = disallow;
  // Changing window flags hides a visible widget in Qt, so the visibility is read first and the
  // dialog is shown again afterwards.
  const bool wasVisible = isVisible();
  setWindowFlags(disallow ? mSavedFlags : (mSavedFlags | Qt::WindowCloseButtonHint));
  if (wasVisible)
    show();
}

// Escape and the close button both end here, since QDialog's close handling calls reject().
// Returning early keeps the dialog visible, and the close is then ignored.
void HMFirstRunSpringboard::reject() {
  if (disallowEscape)
    return;
  QDialog::reject();
}

QVQtPath HMFirstRunSpringboard::getPathToDesiredFolder() {
  const QString chosen = HMChooser::getExistingDirectory(nullptr, QString(), QString());
  return chosen.isEmpty() ? QVQtPath() : QVQtPath(chosen, true);
}

QVQtPath HMFirstRunSpringboard::getPathToDesiredFile() {
  const QString chosen =
      HMChooser::getOpenFileName(nullptr, QString(), QString(), SupportedImageTypes::instance()->filterString());
  return chosen.isEmpty() ? QVQtPath() : QVQtPath(chosen, false);
}

void HMFirstRunSpringboard::onFolderChosen(int wanted, const QString& title, const QString& text) {
  const QVQtPath folder = getPathToDesiredFolder();
  // A cancelled chooser clears the choice, so no empty path is ever handed on.
  if (folder.isEmpty()) {
    choice = kNothing;
    path = QVQtPath();
    return;
  }
  // A filtered folder is refused before anything is stored, so choice and path keep their earlier
  // values and the dialog stays open for another try.
  if (QVQtPathFilter::isDirectoryFiltered(folder.path())) {
    ZarvoMessageBox::warning(this, title, text, ZarvoMessageBox::Ok, ZarvoMessageBox::NoButton);
    return;
  }
  choice = wanted;
  path = folder;
  // A folder that does not exist leaves the dialog open.
  if (folder.exists())
    accept();
}

void HMFirstRunSpringboard::onEditPhoto() {
  choice = kEditPhoto;
  path = getPathToDesiredFile();
  if (path.isEmpty()) {
    // A cancelled chooser has already made path empty, so only choice needs resetting.
    choice = kNothing;
    return;
  }
  if (path.exists())
    accept();
}

void HMFirstRunSpringboard::onSamplePhoto() {
  // The sample sets no path, so a reader of the result must go by choice.
  choice = kSamplePhoto;
  accept();
}
