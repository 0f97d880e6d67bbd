// A double click in the grid: a folder, album or smart album opens (source: the grid view); a
// photo's double click in a view returns to the grid, in the grid it shows the photo in the
// detail view ("DoubleClickZoom", asked once: "Edit or Zoom in?") or goes to the develop module
// with its location (nothing when its location cannot be made).
#include <QPushButton>

#include "BRController.h"
#include "BRGridController.h"
#include "HMConstants.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZHost.h"
#include "BRGridView.h"
#include "QVExploreService.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "ZarvoMessageBox.h"

void BRController::connectGridActivation() {
  if (!mGridController) return;
  connect(mGridController, &ZarvoBrowserController::itemDoubleClicked, this, &BRController::onGridItemActivated);
  // The grid reports a right click in global coordinates; the menu takes the grid widget's.
  connect(mGridController, &ZarvoBrowserController::rightClicked, this, [this](QPoint global) {
    onGridAndDetailContextMenu(mGridView ? mGridView->mapFromGlobal(global) : global);
  });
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
  HMSettings* settings = HMSettings::sharedInstance();
  const bool resizeEdition = HMHostConfig::sharedInstance()->resizeStandalone();
  if (!settings->didShowDblClkDlg() && !resizeEdition) {
    ZarvoMessageBox box(tr("Edit or Zoom in?"), tr("Edit or Zoom in?"), mHost ? mHost->hostWindow() : nullptr);
    box.setIcon(QMessageBox::Information);
    box.setInformativeText(
        tr("Double-clicking in Browse can either Zoom-in using Detail View or it can Edit the photo.  Which would "
           "you prefer? (This can be changed later in Preferences)"));
    box.setStandardButtons(QMessageBox::NoButton);
    QAbstractButton* zoom = box.addButton(tr("Zoom-In"), QMessageBox::ActionRole);
    QAbstractButton* edit = box.addButton(tr("Edit"), QMessageBox::ActionRole);
    box.exec();
    // Closed without an answer: nothing is stored and the question comes again next time.
    if (box.clickedButton() != zoom && box.clickedButton() != edit) return;
    settings->setDoubleClickToZoom(box.clickedButton() == zoom);
    settings->setDidShowDblClkDlg(true);
    settings->writeSettings();
  }
  if (settings->doubleClickToZoom() || resizeEdition) {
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
