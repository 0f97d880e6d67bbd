// The preferences dialog's browse cache: its folder moved or reset at once (final even when
// the dialog is cancelled), its size slider, and the two cache-clearing buttons.
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>

#include "BRController.h"
#include "BRPlugin.h"
#include "HMChooser.h"
#include "HMClearMigrationCacheCmd.h"
#include "HMImageCachePurgeCmd.h"
#include "HMPreferencesDialog.h"
#include "ZarvoLabel.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVImageCache.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"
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

// A free name beside path for a folder set aside ("….1", "….2", …); empty when none is free.
QString browseCacheAsideName(const QString& path) {
  for (int n = 1; n < 1000; ++n) {
    const QString name = path + QStringLiteral(".%1").arg(n);
    if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
      return name;
  }
  return QString();
}

BRController* browseCacheController() {
  BRPlugin* module = BRPlugin::sharedInstance();
  return module ? module->browseController() : nullptr;
}

// The bytes the browse controller's two caches hold now; a cache not open counts 0.
uint64_t browseCacheBytesInUse() {
  BRController* controller = browseCacheController();
  if (!controller)
    return 0;
  uint64_t bytes = 0;
  for (QVImageCache* cache : {controller->browseCache(), controller->watchedCache()})
    if (cache)
      bytes += uint64_t(std::max<int64_t>(0, cache->info().bytes));
  return bytes;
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
  // Room for what the browse controller's two caches hold now (a cache not open counts 0).
  uint64_t available = 0;
  if (freeBytes(chosen, available) != 0 || available < browseCacheBytesInUse()) {
    warn(tr("The selected location must have enough free space to move the cache. "));
    return;
  }
  if (target.filename() != QLatin1String(kPreferencesBrowseCacheName))
    target.append(QString::fromLatin1(kPreferencesBrowseCacheName), true);
  if (QFileInfo::exists(target.path()) || QFileInfo(target.path()).isSymLink()) {
    warn(tr("The selected location already exists."));
    return;
  }
  const int result = BRPlugin::sharedInstance()->moveBrowseCache(target);
  if (result != 0) {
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
    // Whatever is at the default place makes room without anything in it being deleted: an
    // empty folder goes, a folder with contents is set aside beside it, and a link or a file
    // stays (the move below is then refused).
    const QFileInfo existing(defaultPath.path());
    if (existing.isSymLink() || (existing.exists() && !existing.isDir())) {
      QVLogWithParams(1, CFSTR("HMPreferencesDialog"), 0, CFSTR("onResetBrowseCacheLocation() - %@ is no folder, left"),
                      QVQtCF::Ref<CFStringRef>(QVQtCF::createString(defaultPath.path())).get());
    } else if (existing.isDir() && !QDir().rmdir(defaultPath.path())) {
      const QString aside = browseCacheAsideName(defaultPath.path());
      if (aside.isEmpty() || !QDir().rename(defaultPath.path(), aside))
        QVLogWithParams(1, CFSTR("HMPreferencesDialog"), 0, CFSTR("onResetBrowseCacheLocation() - %@ kept in place"),
                        QVQtCF::Ref<CFStringRef>(QVQtCF::createString(defaultPath.path())).get());
      else
        QVLogWithParams(1, CFSTR("HMPreferencesDialog"), 0, CFSTR("onResetBrowseCacheLocation() - old folder set aside as %@"),
                        QVQtCF::Ref<CFStringRef>(QVQtCF::createString(aside)).get());
    }
    const int result = QFileInfo(defaultPath.path()).isSymLink() || QFileInfo::exists(defaultPath.path())
                           ? 2
                           : BRPlugin::sharedInstance()->moveBrowseCache(defaultPath);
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
  // The size goes back to its default whenever the browse controller has its cache.
  if (browseCacheController() && browseCacheController()->browseCache()) {
    settings->setDiskCacheSize(HMSettings::defaultDiskCacheSize());
    mUi->mBrowseDiskCacheHSliderEditWidget->setValue(HMSettings::defaultDiskCacheSize());
  }
}

void HMPreferencesDialog::onClearBrowseCache() {
  BRController* controller = browseCacheController();
  if (!controller || !controller->browseCache())
    return;
  HMImageCachePurgeCmd command(tr("Clearing the Browse Cache..."));
  command.setCache(controller->browseCache());
  command.setProgress(ZarvoProgressMgr::sharedInstance());
  const int result = command.purge(false, this);
  if (result != 0)
    QVLogWithParams(1, CFSTR("HMPreferencesDialog"), result, CFSTR("onClearBrowseCache() - purge failed"));
}

void HMPreferencesDialog::onClearMigrationCache() {
  HMClearMigrationCacheCmd command(tr("Clearing the Lightroom Migration Cache..."));
  command.setProgress(ZarvoProgressMgr::sharedInstance());
  command.clear(true, this);
}
