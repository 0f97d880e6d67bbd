// The application's one main window: its construction over the form, the user-interface set-up,
// the ordered start-up of the application's services, closing and quitting, and sleep and wake.
#pragma once

#include <QElapsedTimer>
#include <QMap>
#include <QMargins>
#include <QMessageBox>
#include <QMutex>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "HMDocCloseHandler.h"
#include "HMDocClosePlain.h"
#include "HMDocOpenedHandler.h"
#include "HMDocOpenedPlain.h"
#include "HMModuleHost.h"
#include "HMEditingUnavailableNotice.h"
#include "HMPreviewOffOverlay.h"
#include "HMSessionStats.h"
#include "HMSettingsBrushKeys.h"
#include "IBRFullscreenWindow.h"
#include "IHMMainWindow.h"
#include "KTZHost.h"
#include "QVCoreView.h"
#include "QVQtServerMsg.h"
#include "ZarvoDoubleArrowButton.h"
#include "ZarvoMainWindow.h"

class BRCommonMetadataController;
class QAbstractButton;
class BRSecondaryWindowController;
class HMDevivIzuvaraControlCenter;
class HMDoc;
class HMNavigatorCtrlr;
class QVPrintController;
class HMOpenInfo;
class HMShareJob;
class QAction;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QMimeData;
class QScreen;
struct KTZPluginInfo;
class HMExploreSvcListener;
class HMFilmstrip;
class HMExploreToolsForUpgrade;
class HMExploreUpgradeDatabaseCmd;
class HMFileOpServiceDelegateShared;
class HMMainWindowVolumeChangeListener;
class HMNDSvcListener;
class HMPhotoSettingsLookup;
class HMPlugin;
class KTZPluginInterface;
class HMServicesBridgeFileOpServiceDelegate;
class HMSettings;
class HMSettingsWrapper;
class HMSoftProof;
class HMToolViewCtrlr;
class HMToolbox;
class QMenuBar;
class QVBackgroundTaskMgr;
class QVCoreView;
class QVCoreViewController;
class QVCoreViewControllerNav;
class QVNDCommonPresetMgr;
class QVNDModelAdapter;
class QVNDStylesModelAdapter;
class QVNDService;
class QVNDServiceParams;
class QVQtPath;
class ZarvoFilmstrip;
class ZarvoFilterBrowser;
class ZarvoPanes;
class ZarvoPresetBrowser;
class HMPresetCategoryTree;
class ZarvoPresetBrowserController;
class ZarvoPresetBrowserFacade;
class ZarvoScrollArea;
class TWStylePreviewCtrlr;
struct __CFURL;
namespace Ui {
class HMMainWindow;
}

class HMMainWindow : public ZarvoMainWindow, public KTZHost, public HMModuleHost, public HMDocOpenedHandler,
                     public HMDocCloseHandler, public IBRFullscreenWindow, public IHMMainWindow {
  Q_OBJECT

 public:
  // The window's fixed size at construction and its smallest size.
  static constexpr int kInitialWidth = 1568;
  static constexpr int kInitialHeight = 952;
  static constexpr int kMinimumWidth = 1280;
  static constexpr int kMinimumHeight = 800;
  // Narrower than this the bottom bar's controls take all of it at their least widths.
  static constexpr int kRoomyBottomBarWidth = 1440;
  // The size slider's least width below that (the form's is 160).
  static constexpr int kNarrowSizeSliderWidth = 88;
  // The open-file timer's interval.
  static constexpr int kOpenFileTimerMs = 50;
  static constexpr int kWindowSaveDelayMs = 250;

  // Builds the window, its form, panes, browsers and view controllers; starts no service.
  explicit HMMainWindow(QWidget* parent = nullptr);
  ~HMMainWindow() override;

  // The one window while it exists; null before and after.
  static HMMainWindow* sInstance;

  // --- User-interface set-up (after construction, before the services) ---
  // 0, or the code of the graphics or colour-management step that failed (the launch is then
  // abandoned).
  int setupUI();
  // The graphics checks (0 when usable) and the AI accelerator (its result is not looked at).
  int initializeGraphicsDevices();
  int initializeAIAccelerators();
  // Registers the types that travel through queued signals.
  static void registerMetaTypes();
  // The preview renderer, the navigator controller and the display buttons; 0 or the
  // navigator controller's code.
  int initializePreviewViewAndPanes();
  void initializeMenuBar();
  // The print button of the right bumper's bottom well; 0.
  int initializePrint();
  // The centre of the window's stored rectangle, or of the primary screen when none is stored.
  static QPoint lastMainWindowCenterPoint();
  // The same from a stored position and size ((-1, -1): none) and the primary screen.
  static QPoint centerPointOf(const QPoint& position, const QSize& size, const QRect& primaryScreen);

  // --- The launch ---
  // initialize, then the steps after it; 0 or the first failing code (logged here).
  int appDidFinishLaunching(bool singlePlugin);
  // The ordered start-up; 0 or the first failing code.
  int initialize(bool unused);
  // The services, in their fixed order (the D steps); 0 or the first fatal code.
  int initializeServices();
  // The three browser set-ups of initialize, in its order; 0, or 1026 when the window has no such
  // browser, or the failing code of the strip's controller or theme.
  int initializeFilmstrip();
  int initializePresetBrowser();
  int initializeFiltersBrowser();
  // What the set-ups made (none before them).
  ZarvoPresetBrowserFacade* presetBrowserFacade() const { return mPresetBrowserFacade; }
  ZarvoPresetBrowserFacade* filterBrowserFacade() const { return mFilterBrowserFacade; }
  ZarvoPresetBrowserController* presetBrowserController() const override { return mPresetBrowserController; }
  ZarvoPresetBrowserController* filterBrowserController() const { return mFilterBrowserController; }
  QVNDModelAdapter* presetBrowserModel() const override { return mPresetBrowserModel; }
  QVNDStylesModelAdapter* stylesModel() const { return mStylesModel; }
  TWStylePreviewCtrlr* stylePreviewCtrlr() const { return mStylePreviewCtrlr; }
  HMFilmstrip* hmFilmstrip() const { return mHMFilmstrip; }
  // Test seams: the window without a browser (the set-ups then answer 1026).
  void forgetPresetBrowserForTesting() { mPresetBrowser = nullptr; }
  void forgetFilterBrowserForTesting() { mFilterBrowser = nullptr; }

  // Whether appDidFinishLaunching succeeded (geometry events and drops wait for it).
  bool launched() const { return mLaunched; }

  // The memory budgets of the start-up, from the memory figures and three settings.
  struct MemoryBudgets {
    // Bytes the image cache may queue for the disk, in units of 1024 bytes.
    uint64_t imageCacheWriteBudgetKiB = 0;
    // Bytes the detail view's cache may hold.
    uint64_t detailViewCacheLimit = 0;
  };
  // physicalMemory: total minus wired; machineMemory: what the machine has; imagePercent:
  // "QVImageCacheMemoryPercent"; writePercent: "DiskCacheWriteQueueSizePercent".
  static MemoryBudgets memoryBudgets(uint64_t physicalMemory, uint64_t machineMemory, double imagePercent,
                                     int writePercent);

  // --- Service start-ups (each in a file of its own) ---
  int initializeMapService(HMSettings* settings, const QString& productKey, int productID);
  int initializeExploreService(HMSettings* settings, const QString& productKey, int productID);
  // The catalogue's datastore folder of this edition.
  static QVQtPath exploreDatastoreLocation();
  // The settings-and-presets service's datastore (its settings database and presets) of the
  // edition's user data folder.
  static QVQtPath ndDatastoreLocation();
  int createToolsForUpgrade(HMExploreToolsForUpgrade*& tools);
  int createNDParams(HMSettings* settings, QVNDServiceParams*& params);
  int initializeNDService(HMSettings* settings);
  int ingestPresetsNDService();
  void fixAdjustmentStylesFromBetaRelease(QVNDService* service);
  static void importLegacyEffectsPresets();
  int loadDefaultPresets();
  int initializePreviewService(HMSettings* settings);
  void makeDiskCacheLocation(QVQtPath& path) override;
  void showMemoryCacheLocWarningDialog(const QString& path);
  int cleanupTileStore(const __CFURL* folder);
  int initializeDevivIzuvara(const QString& productKey);
  int initializePlugins();
  int initializeServer();
  // What the plug-in proxy server asks of the window and its documents (HMProxyMgr::Hooks).
  void installProxyHooks();
  void installConduitHooks();
  int initializeCMS();
  static int migrateUserData();

  // --- Closing and quitting ---
  // Settles the current document's unsaved work and closes it: true to go on.
  bool verifyWithUser2(bool noAsk, bool forceAsk);
  QMessageBox::StandardButton verifyWithUserDialog();
  void DoClose();
  // Asks "Quit Confirmation" while background jobs run; true to quit. At a signal's quit it asks
  // nothing: the jobs are cancelled and waited for within a bound, and the log names them.
  bool taskMgrCanQuit();
  // Whether the termination signals asked for this quit (no one is at the screen to answer); the
  // test's say (asked 0 or 1, -1 the application's own) and the bound on waiting for cancelled
  // jobs (-1 leaves it).
  static bool quitAskedBySignal();
  static void setSignalQuitForTesting(int asked, int jobWaitMs = -1);
  HMSessionStats& sessionStats() { return mSessionStats; }
  void addPhotosSeenInBrowse(int32_t count) override { mSessionStats.addPhotosSeenInBrowse(count); }

  // --- Views ---
  // The form, for the window's own parts and tests.
  Ui::HMMainWindow* form() const { return ui; }
  // The environments registered so far, by name.
  const QMap<QString, QWidget*>& environments() const { return mEnvironments; }
  // The display state.
  uint32_t displayModeCode() const { return mDisplayMode; }
  ZarvoFilmstrip* filmstripWidget() const { return mFilmstrip; }
  ZarvoFilterBrowser* filtersBrowserWidget() const { return mFilterBrowser; }
  ZarvoPresetBrowser* presetBrowserWidget() const override { return mPresetBrowser; }
  const QStringList& saveAsFilters() const { return mSaveAsFilters; }
  HMMainWindowVolumeChangeListener* volumeChangeListener() const { return mVolumeListener; }
  QTimer& openFileTimer() { return mOpenFileTimer; }

  // --- The host interface of the modules, in its table's order ---
  QWidget* hostWindow() override;
  QString productName() const override;
  void updateWindowTitle() override;
  void addMenu(QMenu* menu) override;
  void removeMenu(QMenu* menu) override;
  void setViewByIndex(KTZViewIndex index, bool filmstripAllowed) override;
  QWidget* getViewByIndex(KTZViewIndex index) override;
  QVCoreViewController* coreViewController() override;
  QVCoreViewControllerNav* coreViewControllerNav() override;
  QVCoreView* compareCoreView() override;
  ZarvoPanes* browsePanes() override;
  KTZPresetBrowser* presetBrowser() override;
  KTZPresetBrowser* filterBrowser() override;
  KTZFilmstrip* filmstrip() override;
  void setLeftPanelVisible(bool visible) override;
  void addLeftTabWidget(const QString& name, const QString& title, QWidget* widget, bool select) override;
  void removeLeftTabWidget(const QString& name) override;
  void setLeftTabWidgetVisible(const QString& name, bool visible) override;
  bool isLeftTabWidgetSelected(const QString& name) const override;
  void selectLeftTabWidget(const QString& name) override;
  void selectLeftTabWidgetUsingPolicy(const QString& name) override;
  QString getLeftTabSelection() const override;
  bool connectToLeftTabSelectedSignal(QObject* receiver, const char* slot) override;
  bool disconnectFromLeftTabSelectedSignal(QObject* receiver, const char* slot) override;
  ZarvoStackedWidget* rightPanelStackedWidget() override;
  QWidget* rightWidgetBrowse() override;
  QWidget* rightWidgetNDE() override;
  QWidget* rightWidgetResize() override;
  void setGridViewControlsVisible(bool visible) override;
  void setDetailViewControlsVisible(bool visible) override;
  ZarvoViewModeWidget* viewModeWidget() const override;
  ZarvoSmallBigSliderWidget* smallBigSliderWidget() const override;
  ZarvoSortComboBox* sortComboBox() const override;
  QWidget* ratingWidget() const override;
  QWidget* likeDislikeWidget() const override;
  QWidget* colorButton() const override;
  ZarvoCheckBox* compareViewLockPanZoomCheckBox() const override;
  ZarvoButton* compareViewSyncButton() const override;
  ZarvoBackgroundProgressWidget* backgroundProgressWidget() const override;
  void setBackgroundProgressControlsVisible(bool visible) const override;
  QVBackgroundTaskMgr* taskMgr() const override;
  ZarvoPanes* controlPanes() override;
  void setSecondaryWindowVisibilityChangedCB(std::function<void(bool)> callback) override;
  void setSecondaryDisplayVisible(bool visible) override;
  bool secondaryDisplayVisible() const override;
  void setSecondaryDisplayFullScreen(bool fullScreen) override;
  bool secondaryDisplayFullScreen() const override;
  void addPanel(ZarvoPaneControlsWidget* panel, bool expanded, bool solo, bool visible) override;
  void removePanel(ZarvoPaneControlsWidget* panel) override;
  void setPanelVisible(ZarvoPaneControlsWidget* panel, bool visible) override;
  void addPane(ZarvoPaneBase* pane) override;
  void removePane(ZarvoPaneBase* pane) override;
  void setPaneVisible(ZarvoPaneBase* pane, bool visible) override;
  void setPanesSoloEnabled(bool enabled) override;
  void saveSplitterSizes() override;
  void restoreSplitterSizes() override;
  void setLeftAndRightPanelExpanded(bool expanded) override;
  bool isLeftSidePanelExpanded() const override;
  void setLeftSidePanelExpanded(bool expanded) override;
  bool isRightSidePanelExpanded() const override;
  void setRightSidePanelExpanded(bool expanded) override;
  void toggleMinimizeScreen() override;
  void toggleZoomScreen() override;
  void toggleFullScreen() override;
  bool isFullScreen() override;
  void toggleMaskMode() override;
  int docCount() override;
  KTZDoc* docAtIndex(int index) override;
  KTZDoc* targetDoc() override;
  void addTools(KTZToolList* tools, const QString& group) override;
  void removeTools(KTZToolList* tools) override;
  void addNestedTools(KTZToolList* tools, const QString& group) override;
  void removeNestedTools(KTZToolList* tools) override;
  void setToolOptionsBar(ZarvoToolOptionsBar* bar) override;
  void setToolWellAlwaysOn(bool on) override;
  void addUtilityTool(ZarvoToolButton* button, KTZUtilityToolWell well) override;
  void addUtilityToolAt(ZarvoToolButton* button, KTZUtilityToolWell well, int position) override;
  void removeUtilityTool(ZarvoToolButton* button, KTZUtilityToolWell well) override;
  bool toolWellButtonLabelsVisible() const override;
  void setToolWellButtonLabelsVisible(bool visible) override;
  void addDisplayModeButton(ZarvoToolButton* button) override;
  void removeDisplayModeButton(ZarvoToolButton* button) override;
  void addMaskModeButton() override;
  void removeMaskModeButton() override;
  void setMaskModeButtonState(bool checked, bool enabled) override;
  void setMaskModeButtonChecked(bool checked) override;
  void setMaskModeButtonEnabled(bool enabled) override;
  void setShowMaskEnabled(bool enabled) override;
  bool isShowMaskEnabled() override;
  void addSoftProofButton() override;
  void removeSoftProofButton() override;
  void setSoftProofButtonEnabled(bool enabled) override;
  void setSoftProofEnabled(bool enabled) override;
  void toggleSoftProof() override;
  bool isSoftProofEnabled() override;
  void setSoftProofProfileName(const QString& name) override;
  QString softProofProfileName() override;
  void setSoftProofIntent(QVColorProfileRenderIntent intent) override;
  QVColorProfileRenderIntent softProofIntent() override;
  void setSoftProofSimulatePaperAndInk(bool simulate) override;
  bool softProofSimulatePaperAndInk() override;
  void setSoftProofGamutCheck(bool check) override;
  bool softProofGamutCheck() override;
  void setShowClippingEnabled(bool enabled) override;
  bool isShowClippingEnabled() override;
  void setShowFocusPeakingEnabled(bool enabled) override;
  bool isShowFocusPeakingEnabled() override;
  void addPreviewButton(const QObject* receiver, const char* slot) override;
  void removePreviewButton() override;
  void setPreviewButtonState(bool checked, bool showOverlay) override;
  void setPreviewButtonEnabled(bool enabled) override;
  void setShowPreviewEnabled(bool enabled) override;
  bool isShowPreviewEnabled() override;
  void setDisplayModeButtonEnabled(bool enabled) override;
  QVPreviewDisplayMode displayMode() override;
  void setDisplayMode(QVPreviewDisplayMode mode, bool notify) override;
  void setPreviewBackgroundColor(QColor color) override;
  QColor previewBackgroundColor() override;
  void previewBackgroundColorBlack() override;
  void previewBackgroundColorWhite() override;
  void previewBackgroundColorLightGray() override;
  void previewBackgroundColorDarkGray() override;
  bool applyLensCorrectionByDefault() override;
  bool clippingEnabled() override;
  void enableClippingMask(bool enabled) override;
  bool focusPeakingEnabled() override;
  void enableFocusPeakingMask(bool enabled) override;
  KTZCursorChanger* cursorChanger() override;
  void exitPlugin(KTZExitMode mode) override;
  void canExitPlugin(bool enabled) override;
  void setCurrentToolButton(ZarvoToolButton* button, bool checked) override;
  KTZBrowseServices* getBrowseServices() override;
  void setBrowseServices(KTZBrowseServices* services) override;
  void doAbout() override;
  void doCheckUpdate(bool quiet) override;
  void doPreferences(KTZPrefsTab tab) override;
  void doHelp() override;
  void doLearningHub() override;
  // The learning hub with its address set; the toolbox has no address for the other pages.
  bool hasHelpPage(int page) const override;
  void doVideoTutorials() override;
  void doProvideFeedback() override;
  void doShowLog() override;
  void doShowStartupGreeting(EKTZStartupGreeting greeting, KTZStartupGreetingContext context, bool force) override;
  void doEditShortcuts() override;
  bool analyticsEnabled() const override;
  void doHelpImproveZarvoProducts() override;
  KTZAssetMgr* sharedAssetMgr() override;
  KTZToolManager* toolManager() override;
  int registerEnvironment(const QString& name, QWidget* widget) override;
  int makeDoc(_QVRect bounds, QVColorSpaceType space, __QVColorProfile* profile, int depth, int channels,
              QVDensityUnits units, double horizontalDensity, double verticalDensity, KTZDoc*& outDoc) override;
  int closeDoc(KTZDoc* doc) override;
  int quickExportActiveContent(const __CFData* preset) override;
  int exportDocs(const std::vector<KTZHost::ExportEntry>& entries, bool copyStack, bool background) override;
  void printActiveContent() override;
  void trackFeature(const __CFString* feature) override;
  void trackFeatureOncePerRun(const __CFString* feature) override;
  void trackFeatureStart(const __CFString* feature) override;
  void trackFeatureStop(const __CFString* feature) override;
  void trackFeatureValue(const __CFString* feature, long value) override;
  void restoreData() override;
  void backupData() override;
  void showDovraBrushExampleDialogIfAllowed() override;
  void testCrashReport() override;
  void importPresets() override;
  int exportPresetCategory(const std::string& category, const QVQtPath& destination) override;
  const __CFString* imageSavePathCopy() override;
  bool isPathWriteable(const QString& folder) override;
  void addBrowserToLeftGroupStack(QWidget* browser) override;
  void removeBrowserFromLeftGroupStack(QWidget* browser) override;
  IQVPreferences* getSharedPreferences() override;
  int exportNativeDoc(__QVDoc* doc, bool askForFolder) override;
  void setSaveAndCloseButtonsEnable(bool enabled) override;
  bool isInTopWidget(QWidget* widget) override;
  void updateSyncButtonStatus() override;
  ZarvoVToolbar* toolwellWidgetNDE() override;
  QWidget* filterWidget() override;
  void updateResetAllText(bool layer) override;
  void setApplyButtonsEnabled(bool enabled) override;
  void setResetAllButtonEnabled(bool enabled) override;
  void setNDEModal(KTZModalState state) override;
  KTZNavigatorCtrlr* navigatorCtrlr() override;
  ZarvoSmallBigSliderWidget* smoothZoomSliderWidget() const override;
  QAbstractButton* zoomFitButton() const override { return mZoomFitButton; }
  QAbstractButton* zoomActualPixelsButton() const override { return mZoomActualPixelsButton; }
  void setLeftGroupButtons(QFlags<ZarvoGroupButtonsWidget::GroupButton> buttons) override;
  QAbstractButton* leftGroupButton(ZarvoGroupButtonsWidget::GroupButton which) override;
  void selectLeftGroupButton(ZarvoGroupButtonsWidget::GroupButton which) override;
  void selectLeftGroupStack(ZarvoGroupButtonsWidget::GroupButton which) override;

  // --- What the module manager needs beyond it ---
  bool isClosing() const override { return mClosing; }
  bool isFilmstripExpanded() const override;
  void setFilmstripExpanded(bool expanded) override;
  void onUpdateRightBottomUtilityToolWellButtons() override;
  QString pluginEnvironment() const override;
  void setPluginEnvironment(const QString& environment) override;
  QVCoreView* preview2() override;
  // Shows or hides the right bumper; nothing while the application runs as a single module.
  void setModuleFrameVisible(bool visible) override;
  void setResetAllButtonVisible(bool visible) override;
  void setSyncAndResetButtonsVisible(bool syncVisible, bool resetVisible) override;
  void setSaveAndCloseButtonsVisible(bool visible) override;
  bool shouldSwitchToPlugin(HMPluginSwitchInfo& info) override;
  void updateApplyButtonText(const QString& cancelText, const QString& applyText, const QString& cancelToolTip,
                             const QString& applyToolTip) override;
  void validateToolWell() override;
  void verifyUnregisteredAboutToTriggerShortcuts() override;
  bool launchedAsSinglePlugin() const override;

 public slots:
  // Files to open, as the application object announces them: opened at once when the window is
  // ready, else queued (from any thread).
  void fileOpenSlot(const QStringList& files);
  void onAboutToQuit();
  void onComputerSleep();
  void onComputerWake();
  void setAppIcon();

 signals:
  // Files the window is asked to open, in order.
  void fileOpen(const QStringList& files);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Cancels every background job and waits for them within the bound; logs what it cancelled.
  void cancelJobsAtSignalQuit();
  void ConnectApplication(bool connectThem);
  void SetUpStyle();
  void SetUpLeftTabs();
  void SetUpViewControllers();
  int LogFailure(int code, int line, const char* where);

  Ui::HMMainWindow* ui = nullptr;
  QTimer mOpenFileTimer;
  // A resize or move is kept a moment later, once a state change that came with it is known.
  QTimer mWindowSaveTimer;
  // Looks for the window manager's frame a few times after the first show (keepFrameOnScreen).
  QTimer mFrameTimer;
  int mFrameLooks = 0;
  HMSettingsWrapper* mSharedPreferences = nullptr;
  HMPhotoSettingsLookup* mPhotoSettingsLookup = nullptr;
  QMap<QString, QWidget*> mEnvironments;
  ZarvoPanes* mBrowsePanes = nullptr;
  ZarvoScrollArea* mBrowsePanesScrollArea = nullptr;
  ZarvoPresetBrowser* mPresetBrowser = nullptr;
  // Above the preset browser in the Presets tab.
  HMPresetCategoryTree* mPresetCategoryTree = nullptr;
  ZarvoFilterBrowser* mFilterBrowser = nullptr;
  ZarvoFilmstrip* mFilmstrip = nullptr;
  QVNDModelAdapter* mPresetBrowserModel = nullptr;
  QVNDStylesModelAdapter* mStylesModel = nullptr;
  ZarvoPresetBrowserController* mPresetBrowserController = nullptr;
  ZarvoPresetBrowserController* mFilterBrowserController = nullptr;
  ZarvoPresetBrowserFacade* mPresetBrowserFacade = nullptr;
  ZarvoPresetBrowserFacade* mFilterBrowserFacade = nullptr;
  TWStylePreviewCtrlr* mStylePreviewCtrlr = nullptr;
  HMFilmstrip* mHMFilmstrip = nullptr;
  HMToolViewCtrlr* mToolViewCtrlrs[3] = {};
  QStringList mSaveAsFilters;
  QVCoreViewController* mPreviewCtrlr = nullptr;
  QVCoreViewControllerNav* mNavCtrlr = nullptr;
  HMDevivIzuvaraControlCenter* mCloudControlCenter = nullptr;
  QMenuBar* mMenuBar = nullptr;
  QWidget* mPrintButton = nullptr;
  uint32_t mDisplayMode = 0;
  bool mShowPreview = true;
  bool mShowMask = false;
  bool mShowClipping = false;
  bool mShowFocusPeaking = false;
  bool mLaunched = false;
  bool mDiskCacheWarningPending = true;
  bool mClosing = false;
  bool mSignalCloseWaiting = false;  // a signal's close waits for the running progress
  QVBackgroundTaskMgr* mTaskMgr = nullptr;
  HMExploreSvcListener* mExploreListener = nullptr;
  HMNDSvcListener* mNDListener = nullptr;
  HMServicesBridgeFileOpServiceDelegate* mFileOpDelegate = nullptr;
  HMFileOpServiceDelegateShared* mFileOpDelegateShared = nullptr;
  HMMainWindowVolumeChangeListener* mVolumeListener = nullptr;
  BRCommonMetadataController* mCommonMetadataController = nullptr;
  QElapsedTimer mTimeSinceLaunch;
  HMSessionStats mSessionStats;
  // ---- services, local server and shutdown (the service start-ups' own files) ----
 public:
  // The local server's answers of the window: one file-open event per "arg" value ("result" 0
  // answered), and "Output:" = "Pong". 0.
  int HandleInstance(QVHttpMessageRef request, QVHttpMessageRef response);
  int HandlePing(QVHttpMessageRef request, QVHttpMessageRef response);

 public slots:
  // Every request of the local server, on this thread while its connection waits: routed by
  // uri and command, nothing once the window is closing.
  void serverRequestSlot(const QVQtServerMsg& msg);
  void serverConnectionAddedSlot(const QVQtServerMsg& msg);

 private:
  // The tile store's folder and memory budget (the first part of initializePlugins).
  int initializeTileStore();
  // The parts of the window the ordered shutdown stops.
  void provideShutdownSources();
  // Gives the restore the stop of the services and the quit it runs around its swap.
  void provideRestoreStopper();
  // ---- settings-and-presets and cloud start-ups ----
 public:
  // The manager of the presets shared between editions, running from the settings-and-presets
  // start until the shutdown; null in editions without common presets.
  QVNDCommonPresetMgr* commonPresetMgr() const { return mCommonPresetMgr.get(); }

 private:
  std::shared_ptr<QVNDCommonPresetMgr> mCommonPresetMgr;
  // The catalogue upgrade of this launch, until the cloud start-up has synced its photos again.
  std::shared_ptr<HMExploreUpgradeDatabaseCmd> mUpgradeCmd;
  // ---- end of services, local server and shutdown ----
  // ---- modules, environments, colour management and migration (HMMainWindowModules.cpp) ----
 public:
  // The soft-proof state made by initializeCMS (null before).
  HMSoftProof* softProof() const { return mSoftProof; }

 public slots:
  // The module manager switched modules: the title follows.
  void pluginSwitchedSlot(HMPlugin* plugin);

 private:
  HMSoftProof* mSoftProof = nullptr;  // a child of the window
                                      // ---- end of modules, environments, colour management and migration ----
  // ---- window chrome: views, panels, preview controls, tool wells, modal state, bottom bar ----
 public:
  // The window's own view of the splitters and the filmstrip (not part of the host table).
  void saveVertSplitterSizes();
  void restoreVertSplitterSizes();
  // The width the right side takes now: the expanded right panel and the visible right bumper.
  int getVisibleRightSideWidth() const;
  // Full screen, asked for by the full-screen preview itself.
  void toggleFullScreenPreview() override;
  // What full-screen preview borrows (IBRFullscreenWindow): the central widget, the previewer, the
  // tool options' area, the full screen, the menu bar, the core view.
  QWidget* fullscreenReplacedWidget() const override { return centralWidget(); }
  QWidget* fullscreenPreviewer() override { return preview2(); }
  QWidget* fullscreenToolbar() const override { return getNdeToolbarWidget(); }
  void restoreFullscreenToolbar() override { restoreNdeToolbarWidget(); }
  bool fullscreenShown() override { return isFullScreen(); }
  QWidget* fullscreenMenuBar() const override { return menuWidget(); }
  QVCoreViewController* fullscreenCoreView() override { return coreViewController(); }
  // The window as the modules below it reach it (IHMMainWindow).
  KTZHost* host() override { return this; }
  HMModuleHost* moduleHost() override { return this; }
  // The right panel's scroll area.
  ZarvoScrollArea* rightScrollArea() const;
  // Brings the bumpers' minimum widths up to date with the tool wells.
  void updateLeftAndRightBumperMinimumWidth();
  // The active module's tool view controller: browse, edit or resize; null for another module
  // or none.
  HMToolViewCtrlr* toolViewControllerFromPlugin() const;
  void setCurrentToolOptions(QWidget* bar);
  void setCurrentTool(uint32_t tool);
  // A utility well by its number (0-4); null for any other.
  QWidget* utilityToolWell(int well) const;
  bool toolWellAlwaysOn() const { return mToolWellAlwaysOn; }
  // The display facet of the preview's edited half: 8 in the horizontal two-part modes, 16 in
  // the vertical ones, 1 otherwise.
  int32_t afterDisplayFacet() const;
  // The current document's mask mode for a facet (0 without a document), and setting it.
  uint32_t maskMode(int32_t facet) const;
  void setMaskMode(uint32_t mode, int32_t facet);
  // Shows or hides the "Preview Off" overlay (when there is one) for the current display mode.
  void showPreviewOffOverlay(bool show);
  HMPreviewOffOverlay* previewOffOverlay() const { return mPreviewOffOverlay.data(); }
  // The middle area's notice while an open photo is shown by no module (null until first needed).
  HMEditingUnavailableNotice* editingUnavailableNotice() const { return mEditingUnavailableNotice.data(); }
  void updateEditingUnavailableNotice();
  // Hands the soft proof (or none) and the mask flags to the current document's view.
  void softProofUpdate();
  // The active module's interface; null with none.
  KTZPluginInterface* activeModule() const;
  Q_INVOKABLE KTZPreviewerToolName currentToolMode();
  // The area above the preview that holds the tool options, and putting the edit module's options
  // page back.
  QWidget* getNdeToolbarWidget() const;
  void restoreNdeToolbarWidget();
  // Minimises the window after a host application's job; pluginMinimizedWindow tells it.
  void minimizeWindow();
  bool pluginMinimizedWindow() const { return mPluginMinimizedWindow; }
  BRSecondaryWindowController* secondaryWindowController() const { return mSecondaryWindowCtrlr.get(); }
  ZarvoToolButton* shareButton() const { return mShareButton; }
  QWidget* printButton() const { return mPrintButton; }

  // Whether the active module reports syncing the selection, syncing all, or pasting the
  // previous edit's settings possible (its menu items 16, 17 and 15); false without one.
  static bool canSyncPhotoSettings();
  static bool canSyncAllPhotoSettings();
  static bool canPastePreviousPhotoSettings();
  // The document manager's question before closing: verifyWithUser2(false, false).
  bool verifyWithUser() override { return verifyWithUser2(false, false); }

  // The share button and its menu, the scratch folder and the connections; 0. Called by the
  // set-up in editions that share.
  int initializeSharing();
  // How many items a share would take now; fills a job with them (the job calls it back).
  int getShareJobActiveContent();
  void createShareJobActiveContent(HMShareJob* job);
  void createShareSelectedDocs(HMShareJob* job);
  void createSharePluginImage(HMShareJob* job);
  // Whether at least one of the files is there.
  static bool validImages(const QList<const __CFURL*>& urls);
  // The running or last share job; null when none.
  HMShareJob* shareJob() const;

 public slots:
  void onShareMenuAboutToShow();
  void onShareMenuTriggered(QAction* action);
  void onShareImagesReady();
  void onShareFinished();
  void onShareFailed(QString message);
  void onShareCleanup();
  void OnSaveButtonSlot();
  void OnCloseButtonSlot();
  void OnResetButtonSlot();
  void OnSyncButtonSlot();
  void OnResetAllButtonSlot();
  void onViewModeButtonClicked(int mode);
  void OnUpdateSyncButtonSlot();
  void OnTargetDocChanged(HMDoc* doc);
  void OnDocWillBeRemoved();
  void onDisplayModeActivated(QVPreviewDisplayMode mode);
  void togglePreviewButton();
  void toggleMaskModeButton();
  void updateMaskModeButton(bool checked);
  void toggleSoftProofButton();

 private:
  void CopyMaskFlags(QVCoreViewController* controller) const;
  // The first steps of a share's end: the button back on, the progress ended, its delay restored.
  void EndShareStages();
  // Deletes the finished share job, when it still exists.
  void CleanUpShareJob(const QPointer<QObject>& finished);
  // The bottom bar's buttons, the view-mode buttons and the hub's selection signal.
  void ConnectBottomBar();
  // The size sliders' least width for a window this wide: the form's where the bar has room beyond
  // its controls' least widths, less below that, so a running job's row fits beside them.
  void FitBottomBarToWidth(int width);
  // The size slider's least width in the form, what a roomy window keeps.
  int mFormSizeSliderWidth = 0;
  // Whether the module manager runs its modules with this window as their host.
  bool IsModulesHost() const;

  bool mToolWellAlwaysOn = false;
  QPointer<HMPreviewOffOverlay> mPreviewOffOverlay;
  // Beside the zoom slider; the single-photo view shows and drives them (HMMainWindowBottomBar.cpp).
  QAbstractButton* mZoomFitButton = nullptr;
  QAbstractButton* mZoomActualPixelsButton = nullptr;
  QPointer<HMEditingUnavailableNotice> mEditingUnavailableNotice;
  QMetaObject::Connection mDisplayModeActivatedConnection;
  QMetaObject::Connection mDisplayModeChangedConnection;
  QMetaObject::Connection mPreviewToggleConnection;
  std::unique_ptr<BRSecondaryWindowController> mSecondaryWindowCtrlr;
  KTZBrowseServices* mBrowseServices = nullptr;  // one reference held
  bool mPluginMinimizedWindow = false;
  ZarvoToolButton* mShareButton = nullptr;  // made by the share set-up; a child of the window
  QPointer<QObject> mShareJob;              // the running or last share job (an HMShareJob)
  int mSavedProgressDelay = 0;              // the progress manager's delay while a share runs
                                            // ---- end of window chrome ----
  // ---- window events and geometry: drops, the file-open queue, geometry and state ----
 public:
  // The rules of a drag over the window and of a drop on it, for the active module's
  // description (null: no module). A drag is taken when it offers a URI list or plain text.
  static bool dragEnterAccepted(const KTZPluginInfo* active, const QMimeData* data);
  static bool dropAccepted(const KTZPluginInfo* active);
  // The local paths a drop keeps, in order: empty paths and network paths ("//", two
  // backslashes) are skipped.
  static QStringList droppedPaths(const QList<QUrl>& urls);
  // True without an active module or when it does not work on an open document.
  bool canDoExternalOpen() const;
  // Opens a list now: one trace line per path ("--" switches are no paths), then the list is
  // classified into an open record, fitted to the edition and the single-edit preference and
  // carried out by fileOpen.
  void fileOpenImpl(const QStringList& list);
  // ---- module switch checks ----
  // The visibility facet a display mode tests a layer with: 8 for 'dSBH'/'dSpH', 16 for
  // 'dSBV'/'dSpV', 1 otherwise.
  static int visibilityFacetForDisplayMode(uint32_t mode);
  // "The selected tool functions on single layers only. ..." (OK).
  void warnUserOfMultipleSelections();
  // "The maximum number of Masking Bugs has been reached." (OK), modal.
  void warnUserOfMaxMaskBugs();

  // ---- saving documents ----
  // The document manager's save and close steps (the window registers itself): a save goes
  // through DoSave; closing is the plain step's.
  void doClose() override { mDocClosePlain.doClose(); }
  int doSave(HMDoc* doc, HMSaveInfo& info) override { return DoSave(doc, info); }
  // A save with the error box: 0, 1007 when the user cancelled (the document stays as it was),
  // or never another code (the box repeats until success or Cancel).
  int DoSave(HMDoc* doc, HMSaveInfo& info);
  // One attempt: 0 (also when the user cancelled the save dialog: info.cancelled), or a code.
  int DoSaveImpl(HMDoc* doc, HMSaveInfo& info);
  static QString getFileFormatStr(int type);
  // The save dialog's filters joined with ";;", without PSD for a large document.
  static QString saveFilters(bool large);
  static int saveImageFormatTypeFromFilename(const QString& fileName, const QString& selectedFilter);
  static QString addFileExtensionIfMissing(QString name, int type);
  // Larger than PSD holds: above 2 GiB with the header's allowance, or a side above 30,000.
  static bool isLargeDocument(int64_t uncompressedBytes, int width, int height);
  void SaveErrorAlert(QString& text, int code);
  // Tests answer the save dialog here (start path, filters, selected filter in and out).
  std::function<QString(const QString&, const QString&, QString&)> saveDialogForTesting;
  // The save dialog's last folder and format type (kept in the settings between runs).
  QString lastSaveFolder() const;
  int lastSaveFormat() const;
  // Tests decide whether the sandbox reaches a folder (empty: the bookmark's own answer).
  std::function<bool(const QString&)> sandboxAccessForTesting;

  // ---- window titles ----
  // The title for a document module: with doc as the current document (with its own tab) the
  // product, the module word and its name; a document not current changes nothing; otherwise
  // the product and the module word. While browsing it is the browse title.
  void updateTabAndWindowTitle(HMDoc* doc);
  void updateBrowseWindowTitle();
  // What the browse module shows (its current photo or location); empty: none.
  void setBrowseTitleSuffix(const QString& suffix) { mBrowseTitleSuffix = suffix; }
  // The second word of the active module's name, in the full edition only; empty otherwise.
  static QString titleModuleWord();
  // " HighDPI" in a debug build on a screen of twice the density or more.
  QString titleHighDpiMark() const;
  // " (<branch> <build>)" in a build with a branch name.
  static QString titleBuildMark();

  // ---- taking in an opened document ----
  // The document manager's open step (the window registers itself at construction): the edit
  // options applied to the core document (a copy, the original, or layers added), then the
  // plain step builds the document; a failure other than the user's cancel is shown once.
  int handleDocOpened(QVDocRef doc, QVPhotoLocation* location, bool show, HMDocEditOptions& options,
                      KTZPreviewer previewer, bool profileConverted) override;
  // The error dialog "Could not open photo - <name>" with the code.
  void showDocOpenedErrorDialog(const QString& name, int code);
  // A picture of the factory extras whose category has translated names takes its translated
  // name: with action 0 the core document's path (the copy folder and "<name>.<suffix>") and its
  // target layer's name, with action 2 only the layer's name, with action 1 nothing.
  static void handleExtrasFilenameTranslation(QVDocRef doc, HMDocEditOptions& options, QVQtPath& path);

  // Carries an open record out: packages installed, the photos to the light browser, the
  // single-photo edit, a module switch or the document manager; presets imported last.
  void fileOpen(HMOpenInfo& info);
  // The paths of the last accepted drop.
  const QStringList& droppedFiles() const { return mDroppedFiles; }
  // The lists waiting for the launch's end or a progress's end, in arrival order.
  QStringList pendingFiles() const;
  // Marks the launch finished (appDidFinishLaunching does, at its end).
  void setLaunched(bool launched) { mLaunched = launched; }

  // The stored geometry put back, checked against the screens of now; and saved (after launch).
  void restoreWindowStatePositionAndSize();
  void saveWindowStatePositionAndSize();
  // Once the window manager has framed the window (its frame is known only after the window is
  // shown), the minimum and the geometry leave the frame room inside the screen's available area;
  // again when that area changes. Whether the frame was known.
  bool keepFrameOnScreen();
  // The geometry restoreWindowStatePositionAndSize gives: from the stored position and size
  // ((-1, -1): none), the available area of the primary screen, the screens' areas and the
  // window's minimum size. A position or size of none is filled in. On a screen smaller than the
  // minimum the minimum is the available area, and a first window fills it.
  struct PlacedGeometry {
    QPoint position;
    QSize size;
    QSize minimum;        // the window's minimum size on this screen
    bool stored = false;  // whether the values were made here and have to be stored
  };
  static PlacedGeometry placeWindow(const QPoint& position, const QSize& size, const QRect& available,
                                    const QList<QRect>& screens, const QSize& minimum);
  // The empty hook of the window's dimensions.
  void logWindowDimensions(const QPoint& position, const QSize& size);
  // The window with the window manager's frame kept inside the available area: from the window's
  // client box, the frame's margins about it, the area and the window's wanted minimum, the
  // minimum that leaves room for the frame (never above the wanted one) and the box moved, and
  // made smaller where it has to be, so that it and its frame lie inside the area.
  struct FramedGeometry {
    QSize minimum;
    QRect box;
  };
  static FramedGeometry fitFrameInArea(const QRect& box, const QMargins& frame, const QRect& available,
                                       const QSize& minimum);

 public slots:
  void deferredDropEvent();
  void onFileOpenTimer();
  void onWindowStateChanged(Qt::WindowStates state);
  void onScreenChanged(QScreen* screen);
  void onHorzSplitterMoved(int position, int index);
  void onVertSplitterMoved(int position, int index);

 signals:
  // Each list fileOpenImpl takes, as it takes it.
  void fileListOpened(const QStringList& list);

 protected:
  bool event(QEvent* event) override;
  // A signal's close refused because a progress runs is not dropped: it is tried again every
  // 100 ms until the progress has ended.
  void closeAfterProgress();
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  // The end of a drag: the moving flag cleared, and after a screen change the geometry saved.
  void EndWindowDrag();
  // The J key's press or release: the clipping or focus-peaking mask; whether it was one.
  bool HandleMaskKey(QKeyEvent* event, bool pressed);

  QStringList mDroppedFiles;
  QStringList mPendingFiles;
  mutable QMutex mPendingFilesLock;
  bool mFirstShow = true;
  bool mMoving = false;
  bool mScreenChange = false;
  QPointer<QScreen> mCurrentScreen;
  QPointer<QScreen> mPreviousScreen;
  // ---- end of window events and geometry ----
  // ---- bumper controls: the panel arrows, sync status, preferences and learning hub ----
 public:
  // The arrows into the footer wells (the left one only with a left panel); 0.
  int initializeBumperArrows();
  // The sync status (where the edition has the sync service), preferences and learning hub
  // buttons into the left bottom well, in that order; 0.
  int initializeBumperHelpAndPrefs();
  // The sync status button is usable only with a control centre, the learning hub's only with an
  // address to open (also run when the tool wells are validated).
  void updateBumperButtonsAvailability();
  ZarvoDoubleArrowButton* leftToggleArrow() const { return mLeftToggleArrow.data(); }
  ZarvoDoubleArrowButton* rightToggleArrow() const { return mRightToggleArrow.data(); }
  ZarvoToolButton* syncStatusButton() const { return mSyncStatusButton.data(); }
  ZarvoToolButton* prefsButton() const { return mPrefsButton.data(); }
  ZarvoToolButton* learningHubButton() const { return mLearningHubButton.data(); }
  HMDevivIzuvaraControlCenter* cloudControlCenter() const { return mCloudControlCenter; }

 public slots:
  void onLeftToggleArrowTriggered();
  void onRightToggleArrowTriggered();
  void updateLeftToggleArrow(bool expanded);
  void updateRightToggleArrow(bool expanded);
  void onSyncStatusTriggered();
  void onPrefsTriggered();
  void onLearningHubTriggered();

 private:
  QPointer<ZarvoDoubleArrowButton> mLeftToggleArrow;
  QPointer<ZarvoDoubleArrowButton> mRightToggleArrow;
  QPointer<ZarvoToolButton> mSyncStatusButton;
  QPointer<ZarvoToolButton> mPrefsButton;
  QPointer<ZarvoToolButton> mLearningHubButton;
  // ---- end of bumper controls ----
  // ---- module menus ----
 public slots:
  // The debug configuration dialog, modal; reached only through the Help menu's "Debug..."
  // entry (while "ShowDebug" is on) and the browse module's shortcut.
  void showDebugDialog();
  // ---- end of module menus ----
  // ---- application commands ----
 public:
  // The preferences dialogs doPreferences shows now (0 or 1).
  static std::atomic<int32_t> prefDialogCount;
  // How often a greeting asked for during a progress is asked again.
  static constexpr int kGreetingRetryMs = 1000;
  // The window's toolbox (made by the constructor over the window's native id).
  HMToolbox* toolbox() const { return mToolbox.get(); }
  // Keeps the event loop running for two seconds (a developer's pause; nothing calls it).
  static void delay();

 public slots:
  // The developer's testers: legacy presets of the desktop's "TestPresets" folder converted under
  // a modal progress (debug builds only), the raw-photo and effects regression testers, and the
  // widget set's button dialog (modal over the window).
  void onTestPresetConverter() override;
  void onTestRawPhotos() override;
  void onTestEffects() override;
  void onTestUIButtons() override;

 private:
  std::unique_ptr<HMToolbox> mToolbox;
  // ---- end of application commands ----
  // ---- print and export of the active content ----
 public:
  // The print controller, made on the first print request (null before).
  QVPrintController* printController() const { return mPrintController; }

 private:
  QVPrintController* mPrintController = nullptr;  // a child of the window
  // ---- end of print and export of the active content ----
  // ---- navigator and info panes ----
 public:
  // The navigator pane's controller (null before the set-up made it).
  HMNavigatorCtrlr* navigatorController() const { return mNavigatorCtrlr.get(); }

 private:
  // Makes the controller over mNavigatorPanes and the preview's view controllers; its code.
  int initializeNavigator();
  std::unique_ptr<HMNavigatorCtrlr> mNavigatorCtrlr;
  // ---- end of navigator and info panes ----
  HMDocOpenedPlain mDocOpenedPlain;  // the step handleDocOpened builds on
  QString mBrowseTitleSuffix;          // the browse module's part of its title
  HMDocClosePlain mDocClosePlain;      // the close step doClose builds on
  QString runSaveDialog(const QString& start, const QString& filters, QString& selectedFilter);
};
