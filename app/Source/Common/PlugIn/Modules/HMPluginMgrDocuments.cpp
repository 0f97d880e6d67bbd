// The documents of the active module: opening a photo the filmstrip or the edit controller
// hands it, and closing its document by its exit mode.
#include "CBaseCore.h"
#include "HMDocMgr.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMPluginMgrInternal.h"
#include "KTZPluginInterface.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"

int HMPluginMgr::openDoc(const QVExploreKey& key) {
  HMPluginMgrAssertMainThread();
  if (!fCurPlugin || !fCurPlugin->instance() || !fCurPlugin->info().acceptsFilmstripDocs) return 0;
  if (!key.isValid()) return openDoc2(nullptr);
  QVPhotoLocation* location = nullptr;
  const int made = QVPhotoLocationFactory::initialize(key, &location);
  if (made != 0) {
    if (made != 1007) QV_LOG_EVENT(made);
    return made;
  }
  QVRef<QVPhotoLocation> held(location);
  const int opened = openDoc2(location);
  if (opened != 0 && opened != 1007) HMPluginMgrLog(opened, QStringLiteral("HMPluginMgr::openDoc() "));
  return opened;
}

int HMPluginMgr::openDoc2(QVPhotoLocation* location) {
  HMPluginMgrAssertMainThread();
  if (!fCurPlugin || !fCurPlugin->instance()) return 0;
  if (HMDocMgr::sharedInstance()->current()) {
    const int closed = closeDoc2();
    if (closed != 0) return closed;  // logged by closeDoc2
  }
  const int opened = fCurPlugin->instance()->openDoc2(location, fCurPlugin->runInfo());
  if (opened != 0 && opened != 1007) QV_LOG_EVENT(opened);
  return opened;
}

// Whether the current module's exit mode lets its document close. A non-destructive exit closes;
// with no mode yet, a module that applies its settings on leaving closes with them and any other
// refuses and keeps the work (done), the mode being recorded; cancel and done close only in the
// resize module, and only when resizeOnOtherModes.
bool HMPluginMgr::exitModeClosesDoc(bool resizeOnOtherModes) {
  switch (fCurPlugin->exitMode()) {
    case kKTZExitModeNonDestructive:
      return true;
    case kKTZExitModeNone: {
      const bool close = fCurPlugin->info().nonDestructive;
      fCurPlugin->setExitMode(close ? kKTZExitModeNonDestructive : kKTZExitModeApply);
      return close;
    }
    default:
      return resizeOnOtherModes && fCurPlugin->isResize();
  }
}

int HMPluginMgr::closeDoc() {
  HMPluginMgrAssertMainThread();
  if (!fCurPlugin || !fCurPlugin->instance()) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  if (!HMDocMgr::sharedInstance()->current()) return 0;
  if (!exitModeClosesDoc(false)) {
    QV_LOG_EVENT(1025);
    return 1025;
  }
  const int result = fCurPlugin->instance()->closeDoc(fCurPlugin->runInfo(), kKTZExitModeNonDestructive);
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

int HMPluginMgr::closeDoc2() {
  HMPluginMgrAssertMainThread();
  if (!fCurPlugin || !fCurPlugin->instance()) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  if (!HMDocMgr::sharedInstance()->current()) return 0;
  if (!exitModeClosesDoc(true)) {
    QV_LOG_EVENT(1025);
    return 1025;
  }
  int result = fCurPlugin->instance()->closeDoc2(fCurPlugin->runInfo(), fCurPlugin->exitMode());
  // The source file being gone (1059) still leaves the module without its document.
  if (result == 1059) result = 0;
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}
