// The browse controller's requests from outside the module: a path opened, one photo edited.
#include "BRController.h"
#include "HMPluginMgr.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"

int BRController::openPath(const QVQtPath& path, bool resetSearch, bool selectFirst) {
  (void)resetSearch;
  (void)selectFirst;
  return openPath(path, kLocSourceUnknown);
}

void BRController::editSingleImage(const QVQtPath& photo) {
  QVPhotoLocation* location = nullptr;
  const int result = QVPhotoLocationFactory::initialize(photo, &location);
  if (result != 0 || !location) {
    QV_LOG_EVENT(result);
    return;
  }
  HMPluginMgr::sharedInstance()->startEditSingleImage(location, editSingleImageModuleID(), false);
  location->Release();
}
