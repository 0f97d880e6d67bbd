// The preferences dialog's browse cache: its folder moved or reset at once (final even when
// the dialog is cancelled), its size slider, and the two cache-clearing buttons.
#include <QDir>
#include <QFileInfo>

#include <cstdint>

#include "BRPlugin.h"
#include "HMBrowseCacheMove.h"
#include "HMChooser.h"
#include "HMPreferencesDialog.h"
#include "ZarvoLabel.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoMessageBox.h"
#include "ui_HMPreferencesDialog.h"

namespace {

const char* const kPreferencesBrowseCacheName = "DovraBrowseCache";

// The path cleaned and made absolute, for whole-component comparisons.
QString browseCacheCleanPath(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Whether candidate is the folder or lies inside it, compared component by component.
bool browseCacheIsInside(const QString& candidate, const QString& folder) {
  const QString clean = browseCacheCleanPath(candidate);
  const QString root = browseCacheCleanPath(folder);
  return clean == root || clean.startsWith(root.endsWith('/') ? root : root + '/');
}

}  // namespace

void HMPreferencesDialog::initializeBrowseCacheControls(HMSettings* settings) {
  Ui_HMPreferencesDialog& ui = *mUi;
  ui.mBrowseFastCacheLocLabel->setElidedText(QDir::toNativeSeparators(settings->browseDiskCacheLocation().path()),
                                             Qt::ElideMiddle);
  ZarvoHSliderEditWidgetBase* size = ui.mBrowseDiskCacheHSliderEditWidget;
  size->setRange(100, 10000);
  size->lineEdit()->setMinimumWidth(48);
  size->label()->setStyleSheet(QString());
  size->label()->setFont(ui.mSliderMemory->lineEdit()->font());
  size->setValue(settings->diskCacheSize());
  connect(ui.mChooseBrowseFastCacheLocButton, &QPushButton::clicked, this, &HMPreferencesDialog::onChooseBrowseCacheLocation);
  connect(ui.mResetBrowseFastCacheLocButton, &QPushButton::clicked, this, &HMPreferencesDialog::onResetBrowseCacheLocation);
  connect(ui.mEmptyBrowseFastCacheLocButton, &QPushButton::clicked, this, &HMPreferencesDialog::onClearBrowseCache);
  connect(ui.mEmptyLrCacheButton, &QPushButton::clicked, this, &HMPreferencesDialog::onClearMigrationCache);
}

void HMPreferencesDialog::onChooseBrowseCacheLocation() {
  HMSettings* settings = HMSettings::sharedInstance();
  const QString current = QDir::fromNativeSeparators(mUi->mBrowseFastCacheLocLabel->toolTip());
  const QString chosen = HMChooser::getExistingDirectory(this, tr("Browse Cache Location"), current);
  // The cache itself and anything inside it are never taken; a sibling with a longer name is.
  if (chosen.isEmpty() || (!current.isEmpty() && browseCacheIsInside(chosen, current)))
    return;
  QVQtPath target(chosen, true);
  if (target == settings->browseDiskCacheLocation())
    return;
  if (!HMUtils::isPathWriteable(chosen)) {
    warn(tr("The selected location is not writable. The location is not changed."));
    return;
  }
  // The browse module's two preview caches count 0 until it is built; the query must answer.
  uint64_t available = 0;
  if (freeBytes(chosen, available) != 0) {
    warn(tr("The selected location must have enough free space to move the cache. "));
    return;
  }
  if (target.filename() != QLatin1String(kPreferencesBrowseCacheName))
    target.append(QString::fromLatin1(kPreferencesBrowseCacheName), true);
  if (QFileInfo::exists(target.path()) || QFileInfo(target.path()).isSymLink()) {
    warn(tr("The selected location already exists."));
    return;
  }
  const int result = HMBrowseCacheMove(settings->browseDiskCacheLocation().path(), target.path());
  // A cache folder that was never made has nothing to move: the new place is taken as it is.
  if (result != 0 && !(result == 1 && !QFileInfo::exists(settings->browseDiskCacheLocation().path()))) {
    warn(tr("An error occured moving the disk cache. (%1)").arg(result));
    return;
  }
  settings->setBrowseDiskCacheLocation(target);
  settings->saveToDisk();
  mUi->mBrowseFastCacheLocLabel->setElidedText(QDir::toNativeSeparators(target.path()), Qt::ElideMiddle);
}

void HMPreferencesDialog::onResetBrowseCacheLocation() {
  HMSettings* settings = HMSettings::sharedInstance();
  const QVQtPath defaultPath = HMSettings::DefaultBrowseCachePath();
  const QVQtPath current = settings->browseDiskCacheLocation();
  bool moved = true;
  if (!(defaultPath == current) && QFileInfo(current.path()).isDir()) {
    // Only a real folder at exactly the default path is deleted (no link is followed); anything
    // else there stays and the move below is refused.
    const QFileInfo existing(defaultPath.path());
    if (existing.isSymLink() || (existing.exists() && !existing.isDir())) {
      QVLogWithParams(1, CFSTR("HMPreferencesDialog"), 0, CFSTR("onResetBrowseCacheLocation() - %@ is no folder, left"),
                      QVQtCF::Ref<CFStringRef>(QVQtCF::createString(defaultPath.path())).get());
    } else if (existing.isDir()) {
      QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(defaultPath));
      const int deleted = QVFileMgrDeleteFolder(url.get());
      if (deleted != 0 && deleted != 1007)
        QVLogWithParams(1, CFSTR("HMPreferencesDialog"), deleted, CFSTR("onResetBrowseCacheLocation() - delete failed"));
    }
    const int result = HMBrowseCacheMove(current.path(), defaultPath.path());
    if (result != 0) {
      warn(tr("An error occured moving the disk cache. (%1)").arg(result));
      moved = false;
    }
  }
  if (moved && !(defaultPath == current)) {
    settings->setBrowseDiskCacheLocation(defaultPath);
    settings->saveToDisk();
  }
  if (moved)
    mUi->mBrowseFastCacheLocLabel->setElidedText(QDir::toNativeSeparators(defaultPath.path()), Qt::ElideMiddle);
  // The cache size goes back to its default once the browse module's cache exists.
  if (BRPlugin::sharedInstance() && BRPlugin::sharedInstance()->browseController()) {
    settings->setDiskCacheSize(HMSettings::defaultDiskCacheSize());
    mUi->mBrowseDiskCacheHSliderEditWidget->setValue(HMSettings::defaultDiskCacheSize());
  }
}

// The browse module's preview caches and the host migration cache are not built yet: nothing
// to empty (the buttons stay harmless).
void HMPreferencesDialog::onClearBrowseCache() {}
void HMPreferencesDialog::onClearMigrationCache() {}
