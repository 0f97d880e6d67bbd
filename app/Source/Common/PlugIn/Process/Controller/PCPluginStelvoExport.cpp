// The noise-reduction edition's export on leaving the module with a save: the filmstrip's
// primary photo and its selection through the export dialog.
#include <vector>

#include "HMExportMgr.h"
#include "KTZHost.h"
#include "PCPlugin.h"
#include "QVExploreService.h"
#include "QVPhotoLocation.h"

int PCPlugin::doStelvoExport() {
  KTZHost* host = this->host();
  KTZFilmstrip* strip = host ? host->filmstrip() : nullptr;
  QVExploreKey primary;
  QList<QVExploreKey> selected;
  if (strip) strip->selectionKeys(primary, selected);
  // The primary photo first, then the rest of the selection, each once.
  QList<QVExploreKey> keys;
  if (primary.isValid()) keys << primary;
  for (const QVExploreKey& key : selected)
    if (key.isValid() && !keys.contains(key)) keys << key;
  std::vector<QVPhotoLocation*> locations;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  for (const QVExploreKey& key : keys) {
    QVQtPath path;
    if (!catalogue || catalogue->pathFromKey(key, &path) != 0) continue;
    locations.push_back(new QVPhotoLocation(key, path, false));
  }
  const int err = HMExportMgr::sharedInstance()->exportPhotosWithSelection(primary, locations,
                                                                           host ? host->hostWindow() : nullptr, true);
  for (QVPhotoLocation* location : locations) location->Release();
  return err;
}
