// The main window's modal states and shared objects for the modules: what each modal state
// switches off, leaving a module from the host, the secondary display, the browse services,
// the save path, backup and restore, and the edit module's tool bar area.
#include <QAbstractButton>
#include <QStackedWidget>

#include "BRController.h"
#include "BRPlugin.h"
#include "BRSecondaryWindowController.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMProxyMgr.h"
#include "HMRestore.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVCoreTypes.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"
#include "KTZBrowseServices.h"
#include "KTZRunInfo.h"
#include "ZarvoModuleButton.h"
#include "ZarvoToolButton.h"
#include "ui_HMMainWindow.h"

namespace {

// What a modal state leaves on: the left panel, the edit module's right page, the tool wells,
// the footers.
struct ModalRow {
  bool leftPanel, rightPageNDE, toolWells, footers;
};

ModalRow ModalRowFor(int state) {
  switch (state) {
    case 0:
      return {true, true, true, true};
    case 1:
      return {false, false, true, true};
    case 2:
      return {false, true, false, false};
    case 3:
    case 4:
      return {false, true, false, true};
    case 5:
      return {true, false, true, true};
    default:
      return {false, true, true, true};
  }
}

}  // namespace

void HMMainWindow::setNDEModal(KTZModalState state) {
  // 1. The table's row.
  const ModalRow row = ModalRowFor(int(state));
  ui->mLeftPanel->setEnabled(row.leftPanel);
  ui->mRightWidgetNDE->setEnabled(row.rightPageNDE);
  ui->mToolWellNDE->setEnabled(row.toolWells);
  ui->mToolWellResize->setEnabled(row.toolWells);
  for (QWidget* footer : {ui->mRightFooterWidget, ui->mMiddleFooterWidget, ui->mMiddleFooterWidgetNDE})
    footer->setEnabled(row.footers);

  // 2. The resize module's buttons.
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  HMPlugin* resize = IsModulesHost() ? manager->pluginForID(HMConstants::kQVKTZPluginIDResize) : nullptr;
  if (resize) {
    HMPlugin* active = manager->curPlugin();
    bool on;
    if (HMProxyMgr::isRunning() && !(active && active->isResize()))
      on = false;
    else if (active && active->isProcess())
      on = state == 0 && !active->runInfo().editSingleImage();
    else
      on = state == 0;
    for (ZarvoModuleButton* button : resize->buttons()) button->setButtonEnabled(on);
  }

  // 3. The bottom-right well.
  if (state == 0) {
    onUpdateRightBottomUtilityToolWellButtons();
    return;
  }
  if (mShareButton) mShareButton->setButtonEnabled(false);
  if (mPrintButton) mPrintButton->setEnabled(false);
}

void HMMainWindow::exitPlugin(KTZExitMode mode) {
  HMPluginMgr::sharedInstance()->exitPlugin(mode);
  if (mode != kKTZExitModeApply) return;
  if (HMDoc* doc = HMDocMgr::sharedInstance()->current()) doc->SetDirty(1);
}

void HMMainWindow::canExitPlugin(bool enabled) {
  ui->mButtonSave->setEnabled(enabled);
  ui->mButtonClose->setEnabled(enabled);
  ui->mButtonResetAll->setEnabled(enabled);
  if (IsModulesHost()) HMPluginMgr::sharedInstance()->setPluginsEnabled(true, -1);
}

void HMMainWindow::setSecondaryDisplayVisible(bool visible) {
  if (visible) {
    if (!mSecondaryWindowCtrlr) {
      BRPlugin* browse = BRPlugin::sharedInstance();
      if (BRController* controller = browse ? browse->browseController() : nullptr)
        mSecondaryWindowCtrlr = std::make_unique<BRSecondaryWindowController>(controller, ui->mDualModeToolButton);
    }
    if (mSecondaryWindowCtrlr) mSecondaryWindowCtrlr->show();
  } else if (mSecondaryWindowCtrlr) {
    mSecondaryWindowCtrlr->hide();
  }
  HMSettings::sharedInstance()->setSecondaryDisplayVisible(visible);
}

bool HMMainWindow::secondaryDisplayVisible() const {
  return mSecondaryWindowCtrlr && mSecondaryWindowCtrlr->secondaryDisplayVisible();
}

void HMMainWindow::setSecondaryDisplayFullScreen(bool fullScreen) {
  if (mSecondaryWindowCtrlr) mSecondaryWindowCtrlr->setSecondaryDisplayFullScreen(fullScreen);
}

bool HMMainWindow::secondaryDisplayFullScreen() const {
  return mSecondaryWindowCtrlr && mSecondaryWindowCtrlr->secondaryDisplayFullScreen();
}

void HMMainWindow::setSecondaryWindowVisibilityChangedCB(std::function<void(bool)> callback) {
  if (mSecondaryWindowCtrlr) mSecondaryWindowCtrlr->setSecondaryWindowVisibilityChangedCB(callback);
}

KTZBrowseServices* HMMainWindow::getBrowseServices() { return mBrowseServices; }

void HMMainWindow::setBrowseServices(KTZBrowseServices* services) {
  // The new reference first: the object may be the one already held.
  if (services) services->retain();
  if (mBrowseServices) mBrowseServices->release();
  mBrowseServices = services;
}

bool HMMainWindow::isPathWriteable(const QString& folder) { return HMUtils::isPathWriteable(folder); }

// The restore tells its own outcome, and quits after it changed the library.
void HMMainWindow::restoreData() { HMRestore::restore(this); }

// The backup tells its own failures ("Backup Error").
void HMMainWindow::backupData() { HMRestore::backupGUI(this); }

QWidget* HMMainWindow::getNdeToolbarWidget() const { return ui->mPreviewTopMiddleArea; }

void HMMainWindow::restoreNdeToolbarWidget() {
  ui->mToolOptionsStackedWidget->setCurrentWidget(ui->mToolOptionsPageNDE);
}

void HMMainWindow::minimizeWindow() {
  setWindowState(windowState() | Qt::WindowMinimized);
  mPluginMinimizedWindow = true;
}

// The edit options in the settings carry no save path of their own yet: there is none to copy.
const __CFString* HMMainWindow::imageSavePathCopy() {
  // The folder the edit options keep for saved copies; none while it is empty.
  const HMSettings* settings = HMSettings::sharedInstance();
  const QString folder = settings ? settings->docEditOptions().copyFolder.path() : QString();
  return folder.isEmpty() ? nullptr : QVQtCF::createString(folder);
}
