// A double click in the grid: a folder, album or smart album opens (source: the grid view); a
// photo's double click in a view returns to the grid, in the grid it shows the photo in the
// detail view ("DoubleClickZoom") or goes to the develop module with its location (nothing when
// its location cannot be made).
#include "BRController.h"
#include "BRGridController.h"
#include "HMConstants.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "HMSettings.h"
#include "QVExploreService.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"

void BRController::connectGridActivation() {
  if (!mGridController) return;
  connect(mGridController, &ZarvoBrowserController::itemDoubleClicked, this, &BRController::onGridItemActivated);
}

void BRController::onGridItemActivated(const QVExploreKey& key) {
  if (mShutdown || !key.isValid() || !mExploreService) return;
  if (mExploreService->isFolder(key) || mExploreService->isAlbum(key) || viewStrategyTypeFromKey(key) == kBRViewStrategySmartAlbum) {
    openKey(key, false, kLocSourceGridView);
    return;
  }
  activateItem(key);
}

void BRController::activateItem(const QVExploreKey& key) {
  // A double click on the photo a view shows goes back to the grid.
  if (mDetailViewActive || mCompareViewActive || mMapViewActive) {
    openGridView();
    return;
  }
  if (HMSettings::sharedInstance()->doubleClickToZoom()) {
    openDetailView();
    return;
  }
  QVPhotoLocation* location = nullptr;
  if (QVPhotoLocationFactory::initialize(key, &location) != 0 || !location) return;
  HMPluginSwitchInfo info(HMConstants::kQVKTZPluginIDDevelop);
  info.addDoc(location, false, false);
  location->Release();
  if (mModuleSwitchHandler)
    mModuleSwitchHandler(info);
  else
    HMPluginMgr::sharedInstance()->switchToPluginID(info);
}
