// The local-drives overview: each online volume of the sources model as a catalogue folder,
// named as the volume when the folder has no name of its own.
#include "BRTopDrivesViewStrategy.h"

#include <QCoreApplication>

#include <vector>

#include "BRViewLocation.h"
#include "HMSourcesModel.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {
constexpr char kDrivesContext[] = "BRTopDrivesViewStrategy";

void BRDrivesLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

// The volume's folder made a listed catalogue folder: its key, or the code that stopped it.
int BRDrivesFolderOf(QVExploreService* service, const HMSourcesModel::VolumeSource& volume, QVExploreKey* outKey) {
  const QVQtPath path(volume.path.path(), true);
  QVExploreKey key;
  int rc = service->keyFromPath(path, &key);
  if (rc != 0) return rc;
  QVExploreBaseItem* folder = nullptr;
  rc = service->readFolderCopy(key, &folder);
  if (rc != 0 || !folder) return rc != 0 ? rc : 1026;
  {
    QVExploreItemLocker lock(folder);
    const QString name = volume.displayName.isEmpty() ? volume.name : volume.displayName;
    if (folder->name().isEmpty() || folder->name() == path.filename()) folder->setName(name);
  }
  // Stored again: a folder known by its path alone is listed from now on.
  rc = service->update(folder, 0, QLatin1String(kDrivesContext));
  folder->Release();
  if (rc == 0) *outKey = key;
  return rc;
}
}  // namespace

BRTopDrivesViewStrategy::BRTopDrivesViewStrategy(IBRController* controller)
    : BROverviewViewStrategy(controller, QCoreApplication::translate("BRTopDrivesViewStrategy", "Drives"),
                             QLatin1String(kDrivesContext)) {}

int BRTopDrivesViewStrategy::open(BRViewLocation* where) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  const QVExploreKey key = viewKey();
  std::vector<HMSourcesModel::VolumeSource*> volumes;
  HMSourcesModel::instance()->getVolumes(volumes);
  QList<QVExploreKey> entries;
  int result = 0;
  for (HMSourcesModel::VolumeSource* volume : volumes) {
    if (service->isVolumeOnline(volume->path)) {
      QVExploreKey folder;
      const int rc = BRDrivesFolderOf(service, *volume, &folder);
      BRDrivesLog(rc, __FILE__, __LINE__);
      result = rc;
      if (rc == 0) entries.append(folder);
    }
    volume->Release();
  }
  mContainer.setEntries(entries);
  if (where) where->setKey(key, BRViewLocation::kDrives);
  return result;
}

bool BRTopDrivesViewStrategy::buildBreadcrumbs(BRBreadcrumbMgr* mgr) {
  return singleBreadcrumb(mgr, QVExploreKey(), QCoreApplication::translate("BRTopDrivesViewStrategy", "Drives"));
}

void BRTopDrivesViewStrategy::exploreMessage(const _QVExploreServiceChange& change) {
  if (change.kind == kChangeVolumeOnline) {
    bool added = false;
    for (const QVExploreKey& key : change.keys) added = mContainer.addEntry(key) || added;
    if (added) relistEntries(500);
  } else if (change.kind == kChangeVolumeOffline) {
    // The grid takes the same message itself.
    for (const QVExploreKey& key : change.keys) mContainer.removeEntry(key);
  }
}
