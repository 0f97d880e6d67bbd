// The browse module's cache move: where the preferences' Move and Reset of the browse cache
// folder end up.
#include <QFileInfo>

#include "BRController.h"
#include "BRPlugin.h"
#include "HMBrowseCacheMove.h"
#include "HMImageCacheMoveCmd.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVAnalytics.h"
#include "QVQtCF.h"
#include "ZarvoProgressMgr.h"

int BRPlugin::moveBrowseCache(const QVQtPath& target) {
  BRController* controller = browseController();
  int rc = 0;
  if (controller && (controller->browseCacheParams() || controller->watchedCacheParams())) {
    HMImageCacheMoveCmd command(ZarvoProgressMgr::sharedInstance(), target);
    rc = command.move(false, host() ? host()->hostWindow() : nullptr);
  } else {
    // No cache of this run is open: the folder goes as a whole; one never made is nothing to move.
    const QString current = HMSettings::sharedInstance()->browseDiskCacheLocation().path();
    const QFileInfo info(current);
    if (info.exists() || info.isSymLink()) rc = HMBrowseCacheMove(current, target.path());
  }
  KTZHost* window = HMUtils::mainHost();
  if (rc == 0 && window) {
    QVQtCF::Ref<CFStringRef> feature(QVQtCF::createString(QString::fromLatin1(kQVAnalyticsBrowseMoveCache)));
    window->trackFeatureOncePerRun(feature.get());
  }
  return rc;
}
