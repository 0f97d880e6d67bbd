// The main window's construction and teardown: the form, style, left tabs, filmstrip, view
// controllers and the connections that give them life. No service is started here.
#include "HMDocMgr.h"
#include "HMDoc.h"
#include "HMLayer.h"
#include "HMMainWindow.h"
#include "HMNavigatorCtrlr.h"

#include <QApplication>
#include <QCollator>
#include <QSplitter>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>

#include "BRFindSimiliarMetadataPane.h"
#include "BRFullscreenPreviewController.h"
#include "HMInfoNavigator.h"
#include "ZarvoInfoNavigator.h"
#include "BRSecondaryWindowController.h"
#include "HMApplication.h"
#include "HMConstants.h"
#include "HMDocMgr.h"
#include "HMEmitter.h"
#include "HMLaunchServices.h"
#include "HMMainWindowVolumeChangeListener.h"
#include "HMSettings.h"
#include "HMShareJob.h"
#include "HMSourcesModel.h"
#include "HMSettingsWrapper.h"
#include "HMToolViewCtrlr.h"
#include "HMToolbox.h"
#include "HMPerCameraDefaultsListener.h"
#include "HMPlaceTrace.h"
#include "HMPresetCategoryTree.h"
#include "HMPresetSortOrder.h"
#include "QVPresetManager.h"
#include "HMUtils.h"
#include "KTZTypes.h"
#include "HMFileOpService.h"
#include "HMFileOpServiceDelegateShared.h"
#include "HMServicesBridgeFileOpServiceDelegate.h"
#include "HMExploreSvcListener.h"
#include "HMNDSvcListener.h"
#include "HMDevivIzuvaraControlCenter.h"
#include "HMPhotoSettingsLookup.h"
#include "QVBackgroundTaskMgr.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVQtServer.h"
#include "QVWidgets.h"
#include "QVWidgetsStyle.h"
#include "HMFilmstrip.h"
#include "TWStylePreviewCtrlr.h"
#include "ZarvoFilmstrip.h"
#include "ZarvoPresetBrowserController.h"
#include "ZarvoPresetBrowserFacade.h"
#include "ZarvoFilterBrowser.h"
#include "ZarvoPresetBrowser.h"
#include "ZarvoScrollArea.h"
#include "ZarvoWidthFloor.h"
#include "ui_HMMainWindow.h"

HMMainWindow* HMMainWindow::sInstance = nullptr;

namespace {

constexpr int kFilmstripMaximumHeight = 160;
constexpr int kBottomBarHeight = 40;
const QString kMainWindowStyleSheet = QStringLiteral(":/DovraLayers/Stylesheets/HMMainWindow.stylesheet");

// The mask overlay the preview shows for the stored mask mode.
uint32_t MainWindowMaskOverlayFor(uint32_t maskMode) {
  if (maskMode == kQVPreviewContentRedOverlay) return HMFourCC("redM");
  if (maskMode == kQVPreviewContentRedOverlayWhileBrushing) return HMFourCC("redB");
  return HMFourCC("graM");
}

}  // namespace

HMMainWindow::HMMainWindow(QWidget* parent) : ZarvoMainWindow(parent), ui(new Ui::HMMainWindow) {
  // 1. The members that hold no widget.
  mSharedPreferences = HMSettingsWrapper::sharedInstance();
  mPhotoSettingsLookup = HMPhotoSettingsLookup::sharedInstance();

  // The find-similar window's File Info pane shows what this window's info navigator gathers.
  BRFindSimiliarMetadataPane::setLoader(
      [](const QVExploreKey& key, ZarvoInfoNavigator* widget) { HMInfoNavigator::loadInfoNavigator(key, widget, false); });

  // 2. The form, the border in full screen, the queued types and Qt's messages into the log.
  ui->setupUi(this);
  QVWidgetsSetHasBorderInFullScreen(this, true);
  registerMetaTypes();
  HMLaunchServices::installMessageHandler();
  HMLaunchServices::createBadFileTracker();

  // 3. Style.
  SetUpStyle();

  // 4. Left tabs: the browse panes (twice), the preset and filters browsers.
  SetUpLeftTabs();

  // 5. The filmstrip under the preview.
  mFilmstrip = new ZarvoFilmstrip(this);
  ui->mVertSplitter->insertWidget(-1, mFilmstrip->widget());
  // The preview takes the height the filmstrip leaves; the bottom bar is one row of controls.
  mFilmstrip->widget()->setMaximumHeight(kFilmstripMaximumHeight);
  ui->mVertSplitter->setStretchFactor(0, 1);
  ui->mVertSplitter->setStretchFactor(1, 0);
  ui->mPreviewBottomArea->setFixedHeight(kBottomBarHeight);
  // The bar's middle controls (sort, filter, compare) are shown whole: the footers beside them
  // give way first, and no control of one is drawn over another's.
  ui->mMiddleFooterScrollArea->setShowsWholeWidth(true);
  // Each module's middle footer asks for its own controls' room, not the browse filter's: the edit
  // module's finishing buttons fit beside it at 1280 wide.
  ui->mMiddleFooterStackedWidget->setResizeToCurrentPage(true);
  // The tool option bars above the preview wrap onto more rows in a narrow window: the area
  // above the preview grows to show them whole.
  ui->mPreviewTopScrollArea->setShowsWholeHeight(true);
  // The footers under the side panels are at least as wide as the form says, and as wide as their
  // buttons need when that is more (the edit module's Reset All, Reset, Sync, Cancel and Done at
  // 1280 wide): the middle footer gives way, not their texts.
  for (QWidget* footer : {ui->mLeftFooterWidget, ui->mRightFooterWidget})
    new ZarvoWidthFloor(footer, footer->minimumWidth());
  mFormSizeSliderWidth = ui->mSmallBigStackedWidget->minimumWidth();
  HMPlaceTrace::watch(ui->mPreviewTopScrollArea->viewport(), QStringLiteral("window: tool options area"));
  ui->mLeftBottomWidget->setExclusive(false);
  ui->mControlPanes->fTrackScrollAreaWidth = true;

  // 6. Stored folder bookmarks are checked out before any folder is read.
  HMSourcesModel::instance()->checkoutPersistedBookmarks();

  // 7. The application's quit, sleep and wake.
  ConnectApplication(true);

  // 8. The save-as filters.
  mSaveAsFilters = {tr("Photoshop (*.psd)"), tr("Photoshop Large Document (*.psb)"), tr("Tiff (*.tif *.tiff)"),
                    tr("Jpeg (*.jpg *.jpeg)"), tr("PNG (*.png)")};

  // 9. The three modules' tool view controllers.
  mToolViewCtrlrs[0] = new HMToolViewCtrlr(ui->mToolWellBrowse, ui->mNestedToolsStackedWidgetBrowse,
                                           ui->mToolOptionsStackedWidgetBrowse, this);
  mToolViewCtrlrs[1] =
      new HMToolViewCtrlr(ui->mToolWellNDE, ui->mNestedToolsStackedWidgetNDE, ui->mToolOptionsStackedWidgetNDE, this);
  // A group's row of tools stands under the well, set in from it.
  ui->mNestedToolsStackedWidgetNDE->setContentsMargins(14, 8, 0, 0);
  mToolViewCtrlrs[2] = new HMToolViewCtrlr(ui->mToolWellResize, ui->mNestedToolsStackedWidgetResize,
                                           ui->mToolOptionsStackedWidgetResize, this);

  // 10. Files to open reach the window's own slot.
  connect(this, qOverload<const QStringList&>(&HMMainWindow::fileOpen), this, &HMMainWindow::fileOpenSlot);
  // The bottom bar's buttons, the view-mode buttons and the hub's selection signal.
  ConnectBottomBar();

  // 11. The single display; the one window.
  mDisplayMode = kQVPreviewDisplaySingle;
  sInstance = this;
  // The helpers below the window reach it through these while it exists.
  HMUtils::setMainWindowHooks({[this] { return hostWindow(); },
                               [this] { minimizeWindow(); },
                               [this]() -> KTZHost* { return this; },
                               [this] { return verifyWithUser(); }});
  HMShareJob::setActiveContentMaker([this](HMShareJob* job) { createShareJobActiveContent(job); });
  TWStylePreviewCtrlr::setMainWindowQuery([this] { return mStylePreviewCtrlr; });
  BRFullscreenPreviewController::setMainWindow(this);
  IHMMainWindow::setShared(this);
  // The window takes the document manager's open and close steps over from the plain ones; a
  // step someone else installed first (a tool, a test's recorder) stays.
  HMDocMgr* documents = HMDocMgr::sharedInstance();
  if (dynamic_cast<HMDocOpenedPlain*>(documents->openedHandler())) documents->setOpenedHandler(this);
  if (dynamic_cast<HMDocClosePlain*>(documents->closeHandler())) documents->setCloseHandler(this);
  connect(HMEmitter::getSharedInstance(), &HMEmitter::targetDocumentChanged, this,
          &HMMainWindow::updateTabAndWindowTitle);

  // 12. The layered documents' environment.
  if (QWidget* layers = ui->mPluginStack->findChild<QWidget*>(QStringLiteral("mLayersPage")))
    mEnvironments.insert(kKTZPluginEnvironmentLayers, layers);

  // 13.
  QApplication::setStartDragDistance(8);

  // 14. Presets are listed in natural order, case-sensitively.
  QVPresetManager::setPresetSortCallback(&HMPresetNaturalOrder);

  // 15. The filters browser's style preview and its toggle on the left tabs.
  HMSettings* settings = HMSettings::sharedInstance();
  const bool stylePreview = settings->filterStylePreviewWidgetEnabled();
  mFilterBrowser->setStylePreviewEnabled(stylePreview);
  ZarvoFilterBrowser* filters = mFilterBrowser;
  QToolButton* toggle = ui->mLeftTabbedWidgetBrowseAndNDE->addActionButton(
      HMConstants::kPreviewToggleTabName, tr("Show a description and preview of the selected filter."), stylePreview,
      [filters](bool on) {
        if (filters->isStylePreviewEnabled() != on) filters->toggleFilterStylePreview();
      });
  // Without an image of its own the switch says what it is in words (an empty button is invisible).
  if (toggle) toggle->setText(tr("Preview"));
  // Traced like the tabs (the program tests click it).
  if (toggle && HMUtils::startupTraceEnabled())
    HMPlaceTrace::watch(toggle, QStringLiteral("window: left tab ") + HMConstants::kPreviewToggleTabName);
  ui->mLeftTabbedWidgetBrowseAndNDE->setTabVisible(HMConstants::kPreviewToggleTabName, false);
  connect(mFilterBrowser, &ZarvoFilterBrowser::filterStylePreviewSettingChanged, settings,
          [settings](bool on) { settings->setFilterStylePreviewWidgetEnabled(on); });

  // 16-17. The preview's and the navigator's view controllers.
  SetUpViewControllers();

  // 18. The open-file timer.
  mOpenFileTimer.setSingleShot(true);
  mOpenFileTimer.setObjectName(QStringLiteral("mOpenFileTimer"));
  mOpenFileTimer.setInterval(kOpenFileTimerMs);
  connect(&mOpenFileTimer, &QTimer::timeout, this, &HMMainWindow::onFileOpenTimer);
  mWindowSaveTimer.setSingleShot(true);
  mWindowSaveTimer.setObjectName(QStringLiteral("mWindowSaveTimer"));
  mWindowSaveTimer.setInterval(kWindowSaveDelayMs);
  connect(&mWindowSaveTimer, &QTimer::timeout, this, &HMMainWindow::saveWindowStatePositionAndSize);
  // The frame is looked for every 100 ms for 3 s after the first show; a window manager that
  // frames nothing leaves nothing to fit.
  mFrameTimer.setObjectName(QStringLiteral("mFrameTimer"));
  mFrameTimer.setInterval(100);
  connect(&mFrameTimer, &QTimer::timeout, this, [this] {
    if (keepFrameOnScreen() || ++mFrameLooks >= 30) mFrameTimer.stop();
  });
  // The splitters' positions are kept as the user leaves them.
  connect(ui->mHorzSplitter, &QSplitter::splitterMoved, this, &HMMainWindow::onHorzSplitterMoved);
  connect(ui->mVertSplitter, &QSplitter::splitterMoved, this, &HMMainWindow::onVertSplitterMoved);

  // 20. The cloud control centre (registered with the cloud connection at its start-up).
  mCloudControlCenter = new HMDevivIzuvaraControlCenter();

  // The toolbox over the window's native window.
  mToolbox = std::make_unique<HMToolbox>(static_cast<unsigned long long>(winId()));
}

void HMMainWindow::SetUpStyle() {
  const QString sheet = QVWidgetsGetThemedStyleSheet(kMainWindowStyleSheet);
  // One sheet for the whole form, its areas drawn over the application's style and the rest of the
  // splitter over the plain "windows" style. The areas take their own copy of the sheet first, so
  // that the splitter's style does not reach them, then the splitter its style, then the form's
  // root and the splitter the sheet: each call re-polishes every widget under it that the form has
  // shown already, so only those last two pass over the whole form (the root first, the splitter's
  // style after it made one pass more).
  for (QWidget* widget : {ui->mMiddlePanel, ui->mLeftPanelHeader, ui->mLeftBumperTopSpacer, ui->mLeftFooterWidget,
                          ui->mRightPanelHeader, ui->mRightFooterWidget, ui->mPreviewBottomArea})
    widget->setStyleSheet(sheet);
  if (QStyle* windows = QStyleFactory::create(QStringLiteral("windows"))) {
    windows->setParent(ui->mVertSplitter);
    ui->mVertSplitter->setStyle(windows);
  }
  ui->centralWidget->setStyleSheet(sheet);
  ui->mVertSplitter->setStyleSheet(sheet);
  ui->mLeftTabbedWidgetBrowseAndNDE->setTabAlignment(1);
  // The dual-mode button's picture (scripts/make-module-icons.py), drawn dim while it cannot be used.
  ui->mDualModeToolButton->setIcon(QVWidgetsLoadIcon(QStringLiteral(":/QVWidgets/ViewModes/DualMode.png"), QColor(),
                                                     QColor(), QVWidgetsDisabledColor()));
  ui->mDualModeToolButton->setIconSize(QSize(16, 16));
  // The button shows and hides the second display's window (which checks it as it shows).
  ui->mDualModeToolButton->setCheckable(true);
  connect(ui->mDualModeToolButton, &QAbstractButton::clicked, this,
          [this](bool checked) { setSecondaryDisplayVisible(checked); });
}

void HMMainWindow::SetUpLeftTabs() {
  mBrowsePanes = new ZarvoPanes(this);
  mBrowsePanesScrollArea = new ZarvoScrollArea();
  mBrowsePanesScrollArea->setWidgetResizable(true);
  mBrowsePanesScrollArea->setWidget(mBrowsePanes);
  // One panes container serves both tabs: the catalogue tab shows it until the browse tab
  // takes it.
  addLeftTabWidget(HMConstants::kCatalogTabName, tr("My Catalogs"), mBrowsePanesScrollArea, false);
  addLeftTabWidget(HMConstants::kBrowseTabName, tr("Browse"), mBrowsePanesScrollArea, true);
  mPresetBrowser = new ZarvoPresetBrowser(nullptr, 0);
  mPresetBrowser->setStyleSheet(QStringLiteral("background-color: transparent;"));
  // The Presets tab: the category tree over the preset browser, the two parted by a splitter.
  auto* presetsSplitter = new QSplitter(Qt::Vertical);
  presetsSplitter->setObjectName(QStringLiteral("presetsSplitter"));
  presetsSplitter->setChildrenCollapsible(false);
  mPresetCategoryTree = new HMPresetCategoryTree(presetsSplitter);
  presetsSplitter->addWidget(mPresetCategoryTree);
  presetsSplitter->addWidget(mPresetBrowser);
  presetsSplitter->setStretchFactor(0, 1);
  presetsSplitter->setStretchFactor(1, 2);
  addLeftTabWidget(HMConstants::kPresetsTabName, tr("Presets"), presetsSplitter, false);
  mFilterBrowser = new ZarvoFilterBrowser(nullptr, 0, false);
  mFilterBrowser->setStyleSheet(QStringLiteral("background-color: transparent;"));
  addLeftTabWidget(HMConstants::kFiltersTabName, tr("Filters"), mFilterBrowser, false);
  setLeftTabWidgetVisible(HMConstants::kFiltersTabName, false);
}

void HMMainWindow::SetUpViewControllers() {
  HMSettings* settings = HMSettings::sharedInstance();
  HMEmitter* hub = HMEmitter::getSharedInstance();

  mPreviewCtrlr = new QVCoreViewController();
  connect(hub, &HMEmitter::previewBackgroundColorChanged, mPreviewCtrlr, &QVCoreViewController::setBackgroundColor);
  mPreviewCtrlr->setView(ui->mPreviewNew);
  mPreviewCtrlr->setMaskOverlayMode(MainWindowMaskOverlayFor(settings->showMaskMode()));
  mPreviewCtrlr->setBackgroundColor(settings->previewBackgroundColor());
  mPreviewCtrlr->setDynamicQuality(true);
  mPreviewCtrlr->setVidCardStrength(settings->getPreviewVidCardStrength());
  mPreviewCtrlr->setFastPreviewEnabled(settings->isFastPreviewEnabled());
  mPreviewCtrlr->setGesturesEnabled(true);

  mNavCtrlr = new QVCoreViewControllerNav();
  connect(hub, &HMEmitter::previewBackgroundColorChanged, mNavCtrlr, &QVCoreViewController::setBackgroundColor);
  mNavCtrlr->setObjectName(QStringLiteral("nav_ctrlr"));
  mNavCtrlr->fExtraMarks = 0;
  mNavCtrlr->setBackgroundColor(settings->previewBackgroundColor());
  mNavCtrlr->setVidCardStrength(0);
  connect(mPreviewCtrlr, &QVCoreViewController::roiChangedRI, mNavCtrlr, &QVCoreViewControllerNav::onROIChangedRI);
  connect(mNavCtrlr, &QVCoreViewControllerNav::viewCenterChangedRI, mPreviewCtrlr, &QVCoreViewController::panToRI);
}

void HMMainWindow::ConnectApplication(bool connectThem) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  auto* hmApp = qobject_cast<HMApplication*>(app);
  if (connectThem) {
    connect(app, &QCoreApplication::aboutToQuit, this, &HMMainWindow::onAboutToQuit);
    if (hmApp) {
      connect(hmApp, &HMApplication::computerWillSleep, this, &HMMainWindow::onComputerSleep);
      connect(hmApp, &HMApplication::computerDidWake, this, &HMMainWindow::onComputerWake);
    }
    return;
  }
  disconnect(app, &QCoreApplication::aboutToQuit, this, &HMMainWindow::onAboutToQuit);
  if (hmApp) {
    disconnect(hmApp, &HMApplication::computerWillSleep, this, &HMMainWindow::onComputerSleep);
    disconnect(hmApp, &HMApplication::computerDidWake, this, &HMMainWindow::onComputerWake);
  }
}

HMMainWindow::~HMMainWindow() {
  ConnectApplication(false);
  setBrowseServices(nullptr);
  if (sInstance == this) {
    sInstance = nullptr;
    HMUtils::setMainWindowHooks({});
    HMShareJob::setActiveContentMaker({});
    TWStylePreviewCtrlr::setMainWindowQuery({});
    BRFullscreenPreviewController::setMainWindow(nullptr);
    IHMMainWindow::setShared(nullptr);
  }
  if (HMDocMgr::sharedInstance()->openedHandler() == this) HMDocMgr::sharedInstance()->setOpenedHandler(nullptr);
  if (HMDocMgr::sharedInstance()->closeHandler() == this) HMDocMgr::sharedInstance()->setCloseHandler(nullptr);
  // The listeners go with the window: no event loop may run after it to delete them later.
  HMPerCameraDefaultsListener::stop();
  delete mExploreListener;
  mExploreListener = nullptr;
  delete mNDListener;
  mNDListener = nullptr;
  delete mTaskMgr;
  mTaskMgr = nullptr;
  // The browsers' facades, the modules' filmstrip and the style preview go before the view
  // controllers the browsers' controllers point to.
  delete mPresetBrowserFacade;
  mPresetBrowserFacade = nullptr;
  delete mFilterBrowserFacade;
  mFilterBrowserFacade = nullptr;
  if (mHMFilmstrip) mHMFilmstrip->Release();
  mHMFilmstrip = nullptr;
  delete mStylePreviewCtrlr;
  mStylePreviewCtrlr = nullptr;
  if (mPresetBrowserController) mPresetBrowserController->setViewControllers(nullptr, nullptr);
  if (mFilterBrowserController) mFilterBrowserController->setViewControllers(nullptr, nullptr);
  delete mPreviewCtrlr;
  mPreviewCtrlr = nullptr;
  delete mNavCtrlr;
  mNavCtrlr = nullptr;
  // A volume listener still alive (the application never announced its quit) goes with the window.
  delete mVolumeListener;
  mVolumeListener = nullptr;
  if (mFileOpDelegate) HMFileOpService::sharedInstance()->removeDelegate(mFileOpDelegate);
  if (mFileOpDelegateShared) HMFileOpService::sharedInstance()->removeDelegate(mFileOpDelegateShared);
  delete mFileOpDelegate;
  delete mFileOpDelegateShared;
  // The document manager forgets the window's toolbox, which goes with the window's members.
  if (HMDocMgr::sharedInstance()->toolbox() == mToolbox.get()) HMDocMgr::sharedInstance()->setToolbox(nullptr);
  // The local server first releases requests still waiting for this thread, then closes.
  QVQtServer::sharedInstance()->shutdown();
  delete ui;
  ui = nullptr;
  mPhotoSettingsLookup = nullptr;
  // The control centre is released at quit; a window that never quit still owns it.
  if (mCloudControlCenter) mCloudControlCenter->release();
  mCloudControlCenter = nullptr;
}
