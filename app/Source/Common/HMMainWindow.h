// The application's one main window: its construction over the form, the user-interface set-up,
// the ordered start-up of the application's services, closing and quitting, and sleep and wake.
#pragma once

#include <QElapsedTimer>
#include <QMap>
#include <QMessageBox>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>

#include "HMSessionStats.h"
#include "ZarvoMainWindow.h"

class BRCommonMetadataController;
class HMDevivIzuvaraControlCenter;
class HMExploreSvcListener;
class HMExploreToolsForUpgrade;
class HMFileOpServiceDelegateShared;
class HMMainWindowVolumeChangeListener;
class HMNDSvcListener;
class HMPhotoSettingsLookup;
class HMServicesBridgeFileOpServiceDelegate;
class HMSettings;
class HMSettingsWrapper;
class HMToolViewCtrlr;
class QMenuBar;
class QVBackgroundTaskMgr;
class QVCoreView;
class QVCoreViewController;
class QVCoreViewControllerNav;
class QVNDService;
class QVNDServiceParams;
class QVQtPath;
class ZarvoFilmstrip;
class ZarvoFilterBrowser;
class ZarvoPanes;
class ZarvoPresetBrowser;
class ZarvoScrollArea;
struct __CFURL;
namespace Ui {
class HMMainWindow;
}

class HMMainWindow : public ZarvoMainWindow {
  Q_OBJECT

 public:
  // The window's fixed size at construction and its smallest size.
  static constexpr int kInitialWidth = 1568;
  static constexpr int kInitialHeight = 952;
  static constexpr int kMinimumWidth = 1280;
  static constexpr int kMinimumHeight = 800;
  // The open-file timer's interval.
  static constexpr int kOpenFileTimerMs = 50;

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
  // Shows or hides the right bumper; nothing while the application runs as a single module.
  void setModuleFrameVisible(bool visible);
  // The form's preview view.
  QVCoreView* preview2() const;
  // The centre of the window's stored rectangle, or of the primary screen when none is stored.
  static QPoint lastMainWindowCenterPoint();
  // The same from a stored position and size ((-1, -1): none) and the primary screen.
  static QPoint centerPointOf(const QPoint& position, const QSize& size, const QRect& primaryScreen);
  // Prints the active module's content; nothing to print yet.
  void printActiveContent() {}

  // --- The launch ---
  // initialize, then the steps after it; 0 or the first failing code (logged here).
  int appDidFinishLaunching(bool singlePlugin);
  // The ordered start-up; 0 or the first failing code.
  int initialize(bool unused);
  // The services, in their fixed order (the D steps); 0 or the first fatal code.
  int initializeServices();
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
  int createToolsForUpgrade(HMExploreToolsForUpgrade*& tools);
  int createNDParams(HMSettings* settings, QVNDServiceParams*& params);
  int initializeNDService(HMSettings* settings);
  int ingestPresetsNDService();
  void fixAdjustmentStylesFromBetaRelease(QVNDService* service);
  static void importLegacyEffectsPresets();
  int loadDefaultPresets();
  int initializePreviewService(HMSettings* settings);
  void makeDiskCacheLocation(QVQtPath& path);
  void showMemoryCacheLocWarningDialog(const QString& path);
  int cleanupTileStore(const __CFURL* folder);
  int initializeDevivIzuvara(const QString& productKey);
  int initializePlugins();
  int initializeServer();
  QString pluginEnvironment();
  void setPluginEnvironment(const QString& name);
  int registerEnvironment(const QString& name, QWidget* widget);
  int initializeCMS();
  static int migrateUserData();

  // --- Closing and quitting ---
  // Settles the current document's unsaved work and closes it: true to go on.
  bool verifyWithUser2(bool noAsk, bool forceAsk);
  QMessageBox::StandardButton verifyWithUserDialog();
  void DoClose();
  // Asks "Quit Confirmation" while background jobs run; true to quit.
  bool taskMgrCanQuit();
  // Set while a close is under way and after it succeeded: requests are not routed then.
  bool isClosing() const { return mClosing; }
  HMSessionStats& sessionStats() { return mSessionStats; }

  // --- Views ---
  QVCoreViewController* coreViewController() const { return mPreviewCtrlr; }
  QVCoreViewControllerNav* coreViewControllerNav() const { return mNavCtrlr; }
  QVCoreView* compareCoreView() const;
  QVBackgroundTaskMgr* taskMgr() const { return mTaskMgr; }
  // The form, for the window's own parts and tests.
  Ui::HMMainWindow* form() const { return ui; }
  // The environments registered so far, by name.
  const QMap<QString, QWidget*>& environments() const { return mEnvironments; }
  // The display state.
  uint32_t displayModeCode() const { return mDisplayMode; }
  bool isShowPreviewEnabled() const { return mShowPreview; }
  ZarvoPanes* browsePanes() const { return mBrowsePanes; }
  ZarvoFilmstrip* filmstripWidget() const { return mFilmstrip; }
  ZarvoFilterBrowser* filtersBrowserWidget() const { return mFilterBrowser; }
  ZarvoPresetBrowser* presetBrowserWidget() const { return mPresetBrowser; }
  const QStringList& saveAsFilters() const { return mSaveAsFilters; }
  HMMainWindowVolumeChangeListener* volumeChangeListener() const { return mVolumeListener; }
  QTimer& openFileTimer() { return mOpenFileTimer; }

 public slots:
  // Files to open, as the application object announces them (one trace line per path until the
  // file-open queue exists).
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
  void ConnectApplication(bool connectThem);
  void SetUpStyle();
  void SetUpLeftTabs();
  void SetUpViewControllers();
  int LogFailure(int code, int line, const char* where);

  Ui::HMMainWindow* ui = nullptr;
  QTimer mOpenFileTimer;
  HMSettingsWrapper* mSharedPreferences = nullptr;
  HMPhotoSettingsLookup* mPhotoSettingsLookup = nullptr;
  QMap<QString, QWidget*> mEnvironments;
  ZarvoPanes* mBrowsePanes = nullptr;
  ZarvoScrollArea* mBrowsePanesScrollArea = nullptr;
  ZarvoPresetBrowser* mPresetBrowser = nullptr;
  ZarvoFilterBrowser* mFilterBrowser = nullptr;
  ZarvoFilmstrip* mFilmstrip = nullptr;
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
  QVBackgroundTaskMgr* mTaskMgr = nullptr;
  HMExploreSvcListener* mExploreListener = nullptr;
  HMNDSvcListener* mNDListener = nullptr;
  HMServicesBridgeFileOpServiceDelegate* mFileOpDelegate = nullptr;
  HMFileOpServiceDelegateShared* mFileOpDelegateShared = nullptr;
  HMMainWindowVolumeChangeListener* mVolumeListener = nullptr;
  BRCommonMetadataController* mCommonMetadataController = nullptr;
  QElapsedTimer mTimeSinceLaunch;
  HMSessionStats mSessionStats;
};
