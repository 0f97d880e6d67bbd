// The main window's bottom bar for the modules: "Done", "Cancel", "Reset", "Sync" and "Reset
// All", the view-mode buttons, what a new target document enables, and the print and share
// buttons of the right bumper's bottom well.
#include <QAbstractButton>
#include <QCoreApplication>

#include <algorithm>

#include "BRPlugin.h"
#include "HMApplication.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMEmitter.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMProxyMgr.h"
#include "HMNavigatorCtrlr.h"
#include "HMPlaceTrace.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMToolManager.h"
#include "HMUtils.h"
#include "KTZPluginInterface.h"
#include "QVExploreService.h"
#include "QVPhotoLocation.h"
#include "ZarvoToolButton.h"
#include "ZarvoViewModeWidget.h"
#include "ui_HMMainWindow.h"

namespace {

constexpr int kBottomBarPasteFromPrevious = 15;
constexpr int kBottomBarSync = 16;
constexpr int kBottomBarSyncAll = 17;

// Whether the active module reports the menu item enabled; false without an active module.
bool BottomBarMenuItemEnabled(int item) {
  HMPlugin* plugin = HMPluginMgr::sharedInstance()->curPlugin();
  KTZPluginInterface* module = plugin ? plugin->instance() : nullptr;
  if (!module) return false;
  KTZMenuItemStatus status;
  KTZMenuItemStateMap items;
  items.insert(item, &status);
  module->menuItemEnabledState(items);
  return status.enabled;
}

}  // namespace

void HMMainWindow::ConnectBottomBar() {
  connect(ui->mButtonSave, &QAbstractButton::clicked, this, &HMMainWindow::OnSaveButtonSlot);
  connect(ui->mButtonClose, &QAbstractButton::clicked, this, &HMMainWindow::OnCloseButtonSlot);
  connect(ui->mButtonReset, &QAbstractButton::clicked, this, &HMMainWindow::OnResetButtonSlot);
  connect(ui->mButtonSync, &QAbstractButton::clicked, this, &HMMainWindow::OnSyncButtonSlot);
  connect(ui->mButtonResetAll, &QAbstractButton::clicked, this, &HMMainWindow::OnResetAllButtonSlot);
  // Where the module's "Done" and "Cancel" are, for the start-up trace's readers.
  HMPlaceTrace::watch(ui->mButtonSave, QStringLiteral("window: button done"), [this] { return ui->mButtonSave->text(); });
  HMPlaceTrace::watch(ui->mButtonClose, QStringLiteral("window: button cancel"),
                      [this] { return ui->mButtonClose->text(); });
  connect(ui->mViewModeWidget, &ZarvoViewModeWidget::viewModeButtonClicked, this,
          &HMMainWindow::onViewModeButtonClicked);
  HMEmitter* hub = HMEmitter::getSharedInstance();
  connect(hub, &HMEmitter::browseSelectionChanged, this, &HMMainWindow::OnUpdateSyncButtonSlot);
  // Fit and 100 % beside the zoom slider: hidden until a view that drives them shows them.
  auto* fit = new ZarvoToolButton(ui->mSmoothZoomSliderPage);
  fit->setObjectName(QStringLiteral("mZoomFitButton"));
  fit->setText(tr("Fit"));
  fit->setToolTip(tr("Fit the photo in the window"));
  auto* actual = new ZarvoToolButton(ui->mSmoothZoomSliderPage);
  actual->setObjectName(QStringLiteral("mZoomActualPixelsButton"));
  actual->setText(tr("100%"));
  actual->setToolTip(tr("Show the photo at its actual pixels"));
  for (ZarvoToolButton* button : {fit, actual}) {
    button->hide();
    ui->mSmoothZoomPage->addWidget(button);
  }
  mZoomFitButton = fit;
  mZoomActualPixelsButton = actual;
  // A click on the zoom slider leaves the keys to the photo (the arrows step through the photos).
  ui->mSmoothZoomSlider->setFocusPolicy(Qt::NoFocus);
}

void HMMainWindow::OnSaveButtonSlot() {
  HMPlugin* plugin = HMPluginMgr::sharedInstance()->curPlugin();
  if (!plugin) return;
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  if (plugin->info().isBrowser) {
    if (doc) HMDocMgr::sharedInstance()->save(doc);
    return;
  }
  // The buttons are disabled while no document is current; a click that comes anyway does nothing.
  if (!doc) return;
  // A host's run takes pixels back, whatever the module keeps otherwise.
  const bool pixels = doc->homePluginID == HMConstants::kQVKTZPluginIDDovraLayers || doc->editMode == 2 ||
                      !plugin->info().nonDestructive || HMProxyMgr::isRunning();
  exitPlugin(pixels ? kKTZExitModeApply : kKTZExitModeNonDestructive);
}

void HMMainWindow::OnCloseButtonSlot() {
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  HMPlugin* plugin = manager->curPlugin();
  if (plugin && plugin->info().isBrowser) {
    verifyWithUser2(false, false);
    return;
  }
  manager->exitPlugin(kKTZExitModeCancel);
}

void HMMainWindow::OnResetButtonSlot() {
  if (KTZPluginInterface* module = activeModule()) module->resetPhotoSettings();
}

void HMMainWindow::OnResetAllButtonSlot() {
  if (KTZPluginInterface* module = activeModule()) module->resetAll();
}

bool HMMainWindow::canSyncPhotoSettings() { return BottomBarMenuItemEnabled(kBottomBarSync); }

bool HMMainWindow::canSyncAllPhotoSettings() { return BottomBarMenuItemEnabled(kBottomBarSyncAll); }

bool HMMainWindow::canPastePreviousPhotoSettings() { return BottomBarMenuItemEnabled(kBottomBarPasteFromPrevious); }

void HMMainWindow::OnSyncButtonSlot() {
  KTZPluginInterface* module = activeModule();
  if (!module) return;
  if (canSyncPhotoSettings())
    module->syncPhotoSettings();
  else if (canSyncAllPhotoSettings())
    module->syncAllPhotoSettings();
  else if (canPastePreviousPhotoSettings())
    module->pastePhotoSettingsFromPrevious();
}

void HMMainWindow::OnUpdateSyncButtonSlot() {
  const bool active = activeModule() != nullptr;
  if (active && (canSyncPhotoSettings() || canSyncAllPhotoSettings())) {
    ui->mButtonSync->setEnabled(true);
    ui->mButtonSync->setText(tr("Sync"));
    ui->mButtonSync->setToolTip(tr("Sync Settings"));
  } else if (active && canPastePreviousPhotoSettings()) {
    ui->mButtonSync->setEnabled(true);
    ui->mButtonSync->setText(tr("Previous"));
    ui->mButtonSync->setToolTip(tr("Paste Settings from Previous Edit"));
  } else {
    ui->mButtonSync->setEnabled(false);
    ui->mButtonSync->setText(tr("Sync"));
    ui->mButtonSync->setToolTip(tr("Sync Settings"));
  }
}

void HMMainWindow::updateSyncButtonStatus() { OnUpdateSyncButtonSlot(); }

void HMMainWindow::onViewModeButtonClicked(int mode) {
  if (HMPluginMgr::sharedInstance()->curPluginID() != HMConstants::kQVKTZPluginIDBrowse) {
    setFilmstripExpanded(mode == ZarvoViewModeWidget::FilmstripMode);
    return;
  }
  BRPlugin* browse = BRPlugin::sharedInstance();
  if (!browse) return;
  switch (mode) {
    case ZarvoViewModeWidget::GridMode:
      browse->onViewModeGridView();
      break;
    case ZarvoViewModeWidget::DetailMode:
      browse->onViewModeDetailView();
      break;
    case ZarvoViewModeWidget::FilmstripMode:
      browse->onViewModeFilmstripView();
      break;
    case ZarvoViewModeWidget::CompareMode:
      browse->onViewModeCompareView();
      break;
    case ZarvoViewModeWidget::MapMode:
      browse->onViewModeMapView();
      break;
    default:
      break;
  }
}

void HMMainWindow::OnTargetDocChanged(HMDoc* doc) {
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  // 1.
  validateToolWell();
  // 2.
  HMPlugin* plugin = manager->curPlugin();
  if (plugin && !plugin->isBrowse()) setApplyButtonsEnabled(doc != nullptr);
  // 3. Only once the modules run with this window as their host: before that (the set-up runs
  // this step first) the manager has no buttons here, and may still hold an earlier window's.
  if (IsModulesHost()) manager->setPluginsEnabled(true, -1);
  // 4-5. The navigator, and the document's preview context, tools and navigator tab.
  if (mNavigatorCtrlr) mNavigatorCtrlr->setNavigatorEnabled(doc != nullptr);
  if (doc) {
    doc->setCurrent();
    if (HMToolManager* tools = doc->toolManager()) tools->ResetAllTools();
    if (mNavigatorCtrlr) mNavigatorCtrlr->selectNavigatorView(0);
  }
  // 6.
  ui->mDualModeToolButton->setEnabled(HMApplication::launchedFromHost() == 0 && !manager->editSingleImage());
  ui->mDualModeToolButton->setVisible(HMHostConfig::sharedInstance()->supportsSecondaryWindow());
  // 7.
  onUpdateRightBottomUtilityToolWellButtons();
}

void HMMainWindow::OnDocWillBeRemoved() {}

bool HMMainWindow::IsModulesHost() const {
  return HMPluginMgr::sharedInstance()->host() == static_cast<const KTZHost*>(this);
}

void HMMainWindow::validateToolWell() {
  const bool on = HMDocMgr::sharedInstance()->current() != nullptr || mToolWellAlwaysOn;
  for (QWidget* widget : {static_cast<QWidget*>(ui->mLeftBumper), static_cast<QWidget*>(ui->mToolWellBrowse),
                          static_cast<QWidget*>(ui->mToolWellNDE), static_cast<QWidget*>(ui->mToolWellResize),
                          ui->mPreviewTopArea, ui->mPreviewBottomArea})
    widget->setEnabled(on);
  // The side panels' toggle arrows show the panels' state (the right one points the other way).
  if (mLeftToggleArrow) mLeftToggleArrow->setDoubleArrowState(isLeftSidePanelExpanded());
  if (mRightToggleArrow) mRightToggleArrow->setDoubleArrowState(!isRightSidePanelExpanded());
  updateBumperButtonsAvailability();
  updateEditingUnavailableNotice();
}

void HMMainWindow::updateEditingUnavailableNotice() {
  // Of the modules only the browsers are built. A photo open while none is current, or while the
  // light browser is (the stand-alone editions hand it on to an editing module that does not
  // exist yet), is shown by no module: the middle area says so instead of staying blank. The
  // browse module's grid is a view of its own and keeps the area.
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  HMPlugin* plugin = HMPluginMgr::sharedInstance()->curPlugin();
  const bool unshown = doc && (!plugin || plugin->isBrowseLite());
  if (!unshown && !mEditingUnavailableNotice) return;
  if (!mEditingUnavailableNotice) mEditingUnavailableNotice = new HMEditingUnavailableNotice(ui->mPreviewStackedWidget);
  mEditingUnavailableNotice->showFor(unshown ? doc->displayName() : QString());
}

void HMMainWindow::onUpdateRightBottomUtilityToolWellButtons() {
  if (!mShareButton && !mPrintButton) return;
  QVExploreService* catalogue = QVExploreService::sharedInstanceAddRef();
  if (!catalogue) return;
  bool print = false;
  bool share = false;
  HMPlugin* plugin = HMPluginMgr::sharedInstance()->curPlugin();
  const bool hasDoc = HMDocMgr::sharedInstance()->current() != nullptr;
  if (plugin && plugin->isBrowse()) {
    int photos = 0;
    int videos = 0;
    if (BRPlugin* browse = BRPlugin::sharedInstance()) {
      for (QVPhotoLocation* location : browse->selectedLocations()) {
        if (catalogue->isPhotoAnalog(location->exploreKey()))
          ++photos;
        else if (catalogue->isVideoAnalog(location->exploreKey()))
          ++videos;
        location->Release();
      }
    }
    print = photos > 0;
    share = photos > 0 || videos > 0;
  } else if (plugin) {
    print = share = hasDoc && !plugin->isBrowseLite();
  }
  // With no module current nothing shows the document (this build has no module for a document
  // of its own), so there is nothing to print or share yet.
  if (mShareButton) mShareButton->setButtonEnabled(share && !mShareJob);
  if (mPrintButton) mPrintButton->setEnabled(print);
  catalogue->Release();
  // Where the share button is, for the program tests.
  if (mShareButton && mShareButton->isVisible() && HMUtils::startupTraceEnabled()) {
    const QPoint at = mShareButton->mapToGlobal(QPoint(0, 0));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("share: button %1 %2 %3 %4 %5")
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(mShareButton->width())
                                             .arg(mShareButton->height())
                                             .arg(mShareButton->isEnabled() ? QStringLiteral("enabled")
                                                                            : QStringLiteral("disabled")));
  }
}

KTZToolManager* HMMainWindow::toolManager() {
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  return doc ? doc->toolManager() : nullptr;
}

void HMMainWindow::setResetAllButtonEnabled(bool enabled) { ui->mButtonResetAll->setEnabled(enabled); }

void HMMainWindow::setSaveAndCloseButtonsEnable(bool enabled) { ui->mCloseSaveButtonsWidget->setEnabled(enabled); }

void HMMainWindow::setApplyButtonsEnabled(bool enabled) {
  ui->mButtonSave->setEnabled(enabled);
  ui->mButtonClose->setEnabled(enabled);
  ui->mButtonResetAll->setEnabled(enabled);
}

void HMMainWindow::FitBottomBarToWidth(int width) {
  const int least = width < kRoomyBottomBarWidth ? std::min(mFormSizeSliderWidth, int(kNarrowSizeSliderWidth))
                                                 : mFormSizeSliderWidth;
  if (ui->mSmallBigStackedWidget->minimumWidth() == least) return;
  for (QWidget* slider : {static_cast<QWidget*>(ui->mSmallBigStackedWidget),
                          static_cast<QWidget*>(ui->mSmallBigSliderBrowseAndNDE),
                          static_cast<QWidget*>(ui->mSmoothZoomSlider)})
    slider->setMinimumWidth(least);
}
