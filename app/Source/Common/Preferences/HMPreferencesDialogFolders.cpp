// The preferences dialog's folder choices: the default browse location, the scratch folder
// (checked for writing and 2 GiB of room, written by OK through its bookmark) and the second
// folder of filter plug-ins.
#include <QDir>
#include <QFileInfo>

#include <cstdint>

#include "HMChooser.h"
#include "HMPreferencesDialog.h"
#include "ZarvoLabel.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "PCPhotoshopPluginMgr.h"
#include "QVBookmark.h"
#include "QVFileMgr.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"
#include "ui_HMPreferencesDialog.h"

namespace {

// A function-local static, so one query is shared by all dialogs in the process and is built on
// first use.
HMPreferencesDialog::FreeBytesQuery& freeBytesQuery() {
  static HMPreferencesDialog::FreeBytesQuery query;
  return query;
}

// Less than this many free bytes (2 GiB) refuses a scratch folder.
constexpr uint64_t kPreferencesScratchMinimumFree = 2147483648ULL;

// The settings hand the bookmark out with a reference of its own, which the holder releases.
QString storedMemoryCacheFolder() {
  QVBookmarkHolder bookmark(HMSettings::sharedInstance()->memoryCachePath());
  // Empty when no bookmark is stored, which callers treat as no folder chosen.
  return bookmark.get() ? bookmark.get()->path() : QString();
}

}  // namespace

// The replacement stays in force for every later freeBytes() call, the browse cache's move check
// included, until another is set; an empty query brings back the real lookup.
void HMPreferencesDialog::setFreeBytesQueryForTesting(FreeBytesQuery query) { freeBytesQuery() = std::move(query); }

// Returns 0 on success. Callers start outBytes at 0 and test the result first, so a failed lookup
// counts as no room.
int HMPreferencesDialog::freeBytes(const QString& path, uint64_t& outBytes) {
  if (freeBytesQuery())
    return freeBytesQuery()(path, outBytes);
  // The holder owns the created URL and releases it on return, after the query has used it.
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path, true)));
  return QVFileMgrGetBytesFreeFromPath(url.get(), &outBytes);
}

void HMPreferencesDialog::warn(const QString& text) {
  ZarvoMessageBox::warning(this, windowTitle(), text, ZarvoMessageBox::Ok, ZarvoMessageBox::NoButton);
}

// Shows the stored folder and wires the two buttons. Both only rewrite the displayed path; neither
// stores it.
void HMPreferencesDialog::initializeDefaultBrowseLocation() {
  mUi->mDefaultBrowseLocationPath->setText(
      QDir::toNativeSeparators(HMSettings::sharedInstance()->browseDefaultPhotoLocation().path()));
  connect(mUi->mResetDefaultBrowseLocationButton, &QPushButton::clicked, this,
          &HMPreferencesDialog::onResetDefaultBrowseLocation);
  connect(mUi->mChooseDefaultBrowseLocationButton, &QPushButton::clicked, this,
          &HMPreferencesDialog::onChooseDefaultBrowseLocation);
}

void HMPreferencesDialog::onResetDefaultBrowseLocation() {
  mUi->mDefaultBrowseLocationPath->setText(QDir::toNativeSeparators(QVQtPathUtils::picturesPath().path()));
}

void HMPreferencesDialog::onChooseDefaultBrowseLocation() {
  const QString chosen =
      HMChooser::getExistingDirectory(ZarvoMainWindow::activeWindow(), tr("Default Photo Location"),
                                      HMSettings::sharedInstance()->defaultPhotoLocation().path());
  // An empty string means the chooser was cancelled, so the displayed path stays.
  if (chosen.isEmpty())
    return;
  mUi->mDefaultBrowseLocationPath->setText(QDir::toNativeSeparators(QVQtPath(chosen, true).path()));
}

// A stored folder other than the default is shown even if it has gone missing, with a help text
// saying the default is in use. With no bookmark, or one naming the default, the default location
// is shown.
void HMPreferencesDialog::initializeMemoryCacheControls() {
  const QString stored = storedMemoryCacheFolder();
  if (!stored.isEmpty() && stored != HMSettings::DefaultMemoryCachePath()) {
    mUi->mMemCacheLocLabel->setElidedText(stored, Qt::ElideMiddle);
    if (!QFileInfo(stored).isDir())
      mUi->mMemCacheLocHelpTextLabel->setText(
          QStringLiteral("\t") + tr(" The memory cache path doesn't exist.  The default cache location is used."));
  } else {
    mUi->mMemCacheLocLabel->setElidedText(getDefaultMemoryCacheLocation(), Qt::ElideMiddle);
  }
}

// Checks the chosen folder before putting it on the label. The setting is written later by
// acceptMemoryCacheLocation(), which reads that label.
void HMPreferencesDialog::onChooseMemoryCacheLocation() {
  // The full path is read from the tool tip, since the visible text may be shortened in the
  // middle.
  QString current = mUi->mMemCacheLocLabel->toolTip();
  if (current.isEmpty())
    current = storedMemoryCacheFolder();
  const QFileInfo currentInfo(current);
  // A folder that no longer exists can't be opened, so the chooser starts at its parent: a missing
  // /data/scratch starts at /data.
  const QString start = currentInfo.isDir() ? current : currentInfo.dir().path();
  QString chosen = HMChooser::getExistingDirectory(this, tr("Memory Cache Location"), start);
  if (chosen.isEmpty())
    return;
  chosen = QDir::toNativeSeparators(chosen);
  if (!HMUtils::isPathWriteable(chosen)) {
    warn(tr("The selected location is not writable.  The default location is used."));
    return;
  }
  uint64_t available = 0;
  // A failed query refuses the folder just as too little room does. The limit itself passes:
  // 2147483648 bytes free is accepted, 2147483647 is not.
  if (freeBytes(chosen, available) != 0 || available < kPreferencesScratchMinimumFree) {
    warn(tr("The selected location must have at least 2GB of free space.  The default location is used."));
    return;
  }
  mUi->mMemCacheLocHelpTextLabel->setText(QStringLiteral("\t") + tr(" * The change will take effect after relaunch"));
  mUi->mMemCacheLocLabel->setElidedText(chosen, Qt::ElideMiddle);
}

// Changes only the label; the store follows in acceptMemoryCacheLocation().
void HMPreferencesDialog::onResetMemoryCacheLocation() {
  mUi->mMemCacheLocLabel->setElidedText(getDefaultMemoryCacheLocation(), Qt::ElideMiddle);
}

// Turns the label's path into a stored bookmark, writing only when the folder really changed.
void HMPreferencesDialog::acceptMemoryCacheLocation() {
  HMSettings* settings = HMSettings::sharedInstance();
  QString folder = mUi->mMemCacheLocLabel->toolTip();
  if (folder.isEmpty())
    return;
  // The default has a displayed form and a stored form; the displayed one is swapped here so the
  // comparisons below work on the stored form.
  if (folder == getDefaultMemoryCacheLocation())
    folder = HMSettings::DefaultMemoryCachePath();
  // Nothing changes when the stored bookmark already names the folder, or when none is stored
  // and the default stays (OK with no change leaves the store as it was).
  QVBookmarkHolder stored(settings->memoryCachePath());
  // The folder goes through QVQtPath first, so both sides are compared as that class's paths and
  // not as raw label text.
  if (stored.get() && stored.get()->path() == QVQtPath(folder, true).path())
    return;
  if (!stored.get() && folder == HMSettings::DefaultMemoryCachePath())
    return;
  QVBookmark* bookmark = QVBookmark::create(QDir::fromNativeSeparators(folder), true);
  // If no bookmark can be made for the folder, the stored one is left in place.
  if (!bookmark)
    return;
  settings->setMemoryCachePath(bookmark);
  // Gives up the reference that create() returned, so it must come after the settings have been
  // handed the bookmark.
  bookmark->release();
}

// Starts at the folder already chosen, or at the Photoshop plug-ins folder when there is none.
// Cancelling or picking the same folder again ends without the relaunch message.
void HMPreferencesDialog::chooseThirdPartySecondaryPluginFolderPath() {
  const QString start = mSecondaryPluginFolderPath.isEmpty()
                            ? PCPhotoshopPluginMgr::sharedInstance()->photoshopPluginsFolder()
                            : mSecondaryPluginFolderPath.path();
  const QString chosen =
      HMChooser::getExistingDirectory(ZarvoMainWindow::activeWindow(), tr("Choose a secondary folder"), start);
  // A choice is taken when it differs from the folder already chosen in the dialog.
  if (chosen.isEmpty() || QVQtPath(chosen, true) == mSecondaryPluginFolderPath)
    return;
  ZarvoMessageBox::warning(
      this, tr("Set Third-party search path"),
      tr("You will need to quit and relaunch for the new plugins in the directory to be recognized."),
      ZarvoMessageBox::Ok, ZarvoMessageBox::NoButton);
  // Kept in the member as well as on the label, because the next call compares against it and
  // starts from it.
  mSecondaryPluginFolderPath = QVQtPath(chosen, true);
  mUi->mLabelSecondaryPluginFolderPath->setElidedText(QDir::toNativeSeparators(mSecondaryPluginFolderPath.path()),
                                                      Qt::ElideMiddle);
  // Picking a folder also turns the option on, so the user needn't tick the box separately.
  mUi->mCheckboxSecondaryPluginFolder->setChecked(true);
}
