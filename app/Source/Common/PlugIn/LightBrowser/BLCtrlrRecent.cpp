// The light browser controller's recent photos: recording, the pruned list and moving a recent
// photo to the trash.

#include <QFileInfo>

#include "BLCtrlr.h"
#include "HMConduitMgr.h"
#include "HMSettings.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

// The location of a key (one reference, the caller's), or null with the failure logged.
QVPhotoLocation* LocationOf(const QVExploreKey& key) {
  QVPhotoLocation* location = nullptr;
  const int result = QVPhotoLocationFactory::initialize(key, &location);
  QV_LOG_EVENT(result);
  return result == 0 ? location : nullptr;
}

}  // namespace

void BLCtrlr::addRecentFile(const QVExploreKey& key) {
  if (isHDR() && isSandboxed()) {
    QVExploreService* service = QVExploreService::sharedInstanceAddRef();
    QVQtPath path;
    const int result = service ? service->pathFromKey(key, &path) : 1036;
    if (service) service->Release();
    if (result != 0 || path.isEmpty() || path.isQVPhoto()) return;
  }
  if (isStelvo() || HMConduitMgr::sharedInstance()->hostIsLightroom()) return;
  HMSettings* settings = HMSettings::sharedInstance();
  settings->addRecentFile2(key);
  emit updateRecentFileSignal(key);
  if (QVPhotoLocation* location = LocationOf(key)) {
    settings->setLastQuickExportDir(location->path().folderPath());
    location->Release();
  }
}

bool BLCtrlr::hasRecentFiles() const { return !recentFiles().isEmpty(); }

QList<QVExploreKey> BLCtrlr::recentFiles() const {
  HMSettings* settings = HMSettings::sharedInstance();
  QList<QVExploreKey> stored;
  settings->recentFiles2(stored);
  QList<QVExploreKey> kept;
  for (const QVExploreKey& key : stored) {
    QVPhotoLocation* location = LocationOf(key);
    if (!location) continue;
    if (QFileInfo::exists(location->path().path())) kept << key;
    location->Release();
  }
  if (kept != stored) settings->setRecentFiles2(kept);
  return kept;
}

bool BLCtrlr::deleteRecentPhoto(const QVExploreKey& key) {
  QVPhotoLocation* location = LocationOf(key);
  if (!location) return false;
  const QString path = location->path().path();
  location->Release();
  // Only the photo's own file moves to the trash; its companions come with the file operations.
  if (QFileInfo::exists(path)) {
    const int result = QVQtPathUtils::recycleItem(QVQtPath(path));
    if (result != 0) {
      QV_LOG_EVENT(result);
      return false;
    }
  }
  HMSettings* settings = HMSettings::sharedInstance();
  QList<QVExploreKey> keys;
  settings->recentFiles2(keys);
  keys.removeAll(key);
  settings->setRecentFiles2(keys);
  return true;
}
