// The cloud-storage sources overview: each found service folder that exists and is not hidden.
#include "BRCloudSourceViewStrategy.h"

#include <QCoreApplication>

#include <vector>

#include "BRViewLocation.h"
#include "HMSettings.h"
#include "HMSourcesModel.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"

// Lists the local folders of the cloud services the sources model finds as the overview's entries.
// open turns each path into a catalogue key and reads the folder before it counts, and replaces
// the container's entries and the location's key once the whole loop has ended with 0. An early
// return therefore leaves the previous entries in place.
BRCloudSourceViewStrategy::BRCloudSourceViewStrategy(IBRController* controller)
    : BROverviewViewStrategy(controller,
                             QCoreApplication::translate("BRCloudSourceViewStrategy", "Cloud Services"),
                             QStringLiteral("BRCloudSourceViewStrategy")) {}

int BRCloudSourceViewStrategy::open(BRViewLocation* where) {
  const QStringList hidden = HMSettings::sharedInstance()->getSourcesToHide();
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  const QVExploreKey key = viewKey();
  std::vector<HMSourcesModel::CloudSource*> services;
  HMSourcesModel::instance()->getCloudServices(services);
  QList<QVExploreKey> entries;
  int rc = 0;
  for (HMSourcesModel::CloudSource* cloud : services) {
    // After a failure the loop runs on just to release the remaining services. With three services
    // and a failed second one, the third is not read but is still released, and the first one's
    // key is discarded with the local list.
    if (rc == 0 && !cloud->path.isEmpty() && !hidden.contains(cloud->name)) {
      QVExploreKey folderKey;
      rc = service->keyFromPath(QVQtPath(cloud->path.path(), true), &folderKey);
      QVExploreBaseItem* folder = nullptr;
      if (rc == 0) rc = service->readFolderCopy(folderKey, &folder);
      // A read that returns 0 without a folder leaves that service out and does not stop the
      // others.
      if (folder) {
        entries.append(folderKey);
        folder->Release();
      }
    }
    cloud->Release();
  }
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  // A service whose folder cannot be read stops the open: the location stays as it was.
  if (rc != 0) return rc;
  mContainer.setEntries(entries);
  if (where) where->setKey(key, BRViewLocation::kCloudSources);
  return 0;
}

bool BRCloudSourceViewStrategy::buildBreadcrumbs(BRBreadcrumbMgr* mgr) {
  return singleBreadcrumb(mgr, QVExploreKey(), QCoreApplication::translate("BRCloudSourceViewStrategy", "Cloud Services"));
}
