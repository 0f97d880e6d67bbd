// The browse services: the sidecar answers kept, the folder question forwarded to the browse
// controller, no cached pictures yet.
#include "HMBrowseServices.h"

#include "BRController.h"
#include "BRPlugin.h"
#include "QVLog.h"
#include "QVStandInJournal.h"

HMBrowseServices::HMBrowseServices() {
  QVStandInJournal::started(QStringLiteral("HMBrowseServices"), QStringLiteral("HMBrowseServices"));
}

HMBrowseServices::~HMBrowseServices() { QVStandInJournal::stopped(QStringLiteral("HMBrowseServices")); }

bool HMBrowseServices::isFolderInView(const QVExploreKey& key) const {
  BRPlugin* plugin = BRPlugin::existingInstance();
  BRController* controller = plugin ? plugin->controller() : nullptr;
  return controller && controller->isFolderInView(key);
}

int HMBrowseServices::getCachedImage(const QVExploreKey& key, int, int, QVImageRef& image) {
  image = nullptr;
  if (!key.isValid()) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  return 0;
}
