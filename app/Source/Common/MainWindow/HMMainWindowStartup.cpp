// The main window's ordered start-up: the launch (appDidFinishLaunching), initialize with its
// steps, the services in their fixed order (initializeServices) and the memory budgets.
#include <QAbstractButton>
#include <QTimer>
#include <cmath>

#include "BRCatalogMaintenance.h"
#include "BRDetailViewCache.h"
#include "BREmbedMetadata.h"
#include "BRImportMgr.h"
#include "BRMetaDataPresets.h"
#include "GDStackCtrlr.h"
#include "HMApplication.h"
#include "HMBackgroundMgrProgressWidget.h"
#include "HMBadFileTracker.h"
#include "HMBatchMgr.h"
#include "HMBrowseServices.h"
#include "HMConstants.h"
#include "HMCopyPasteBuffer.h"
#include "HMExportDlg2.h"
#include "HMExportMgr.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMMainWindowVolumeChangeListener.h"
#include "HMPerCameraDefaultSettings.h"
#include "HMPerCameraDefaultsListener.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "HMPreviewCaches.h"
#include "HMRawEngineFiles.h"
#include "HMSettings.h"
#include "HMToolbox.h"
#include "HMUtils.h"
#include "PCStackCtrlr.h"
#include "HMFileOpService.h"
#include "HMFileOpServiceDelegateShared.h"
#include "HMRestore.h"
#include "HMServicesBridgeFileOpServiceDelegate.h"
#include "BRController.h"
#include "BRPlugin.h"
#include "HMLrMigrationCacheMgr.h"
#include "HMMigrationStackFactory.h"
#include "BRPublishController.h"
#include "PCStackTester.h"
#include "HMExploreSvcListener.h"
#include "HMNDSvcListener.h"
#include "HMSidecarUpdateDialog.h"
#include "HMDevivIzuvaraControlCenter.h"
#include "QVAnalytics.h"
#include "QVBackgroundTaskMgr.h"
#include "QVConfig.h"
#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStatics.h"
#include "QVDevivIzuvara.h"
#include "QVExploreService.h"
#include "QVExportCacheMgr.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "QVPreviewSvc.h"
#include "QVProcess.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "QVHttp.h"
#include "QVServiceStandIns.h"
#include "QVShortcutManager.h"
#include "QVStandInResults.h"
#include "QVStylesMgr.h"
#include "ui_HMMainWindow.h"

namespace {

// The catalogued root folders the remap after a restore found nowhere on this computer (the
// launch's thread): listed in the missing-folders dialog once the window is up.
QStringList gStartupRemapMissing;

void StartupBreadcrumb(const QString& step) { HMUtils::extraLoggingForStartupCrash("HMMainWindow " + step + ">"); }

// The debug configuration's image-format log level, applied now and on every change.
void StartupApplyImageFormatLogLevel(QVConfig* config) {
  QVImageFormatSetLogLevel(
      config ? config->valueInt(QStringLiteral("qv_image_format"), QStringLiteral("file_io_logging"), 0) : 0);
}

void StartupTrackFeature(KTZHost* host, const char* feature) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(feature)));
  host->trackFeature(name.get());
}

bool StartupIsStoreBuild() { return HMHostConfig::sharedInstance()->mode() == 1; }

// The styles manager the shortcut manager is given (it lists no category until one is set up);
// one for the process, as the window is.
QVStylesMgr* StartupStylesMgr() {
  static QVStylesMgr styles;
  return &styles;
}

// The first module shown: the browse module, when the edition has one and none is current yet.
void StartupOpenBrowseModule() {
  HMPluginMgr* modules = HMPluginMgr::sharedInstance();
  if (!modules->pluginForID(HMConstants::kQVKTZPluginIDBrowse) || !modules->curPluginID().isEmpty()) return;
  StartupBreadcrumb(QStringLiteral("switchToPluginID browse"));
  HMPluginSwitchInfo info(HMConstants::kQVKTZPluginIDBrowse);
  info.activationReason = 1;  // the launch's own activation
  modules->switchToPluginID(info);
}

}  // namespace

HMMainWindow::MemoryBudgets HMMainWindow::memoryBudgets(uint64_t physicalMemory, uint64_t machineMemory,
                                                        double imagePercent, int writePercent) {
  MemoryBudgets budgets;
  const uint64_t base = HMPreviewCaches::imageMemoryBase(physicalMemory, imagePercent);
  // Single precision after the percentage, as the cache's own arithmetic; a share below zero
  // (a percentage under 10) leaves no budget rather than a wrapped one.
  const float share = float(writePercent - 10) / 100.0f;
  const float kib = float(base) * share / 1024.0f;
  budgets.imageCacheWriteBudgetKiB = kib > 0 ? uint64_t(kib) : 0;
  const double detail = double(machineMemory) * imagePercent * 0.25 / 100.0;
  const uint64_t floor = uint64_t(2147483648ull);
  budgets.detailViewCacheLimit = detail > double(floor) ? uint64_t(detail) : floor;
  return budgets;
}

int HMMainWindow::LogFailure(int code, int line, const char* where) {
  if (code == 0) return 0;
  if (code != kQVResultCancelled) {
    QVLogEvent(code, __FILE__, line);
    CFStringRef text = QVQtCF::createString(QString::fromLatin1(where));
    QVLogWithParams(1, CFSTR("Vintrel"), code, CFSTR("%@"), text);
    if (text) CFRelease(text);
  }
  return code;
}

int HMMainWindow::appDidFinishLaunching(bool singlePlugin) {
  (void)singlePlugin;
  StartupBreadcrumb(QStringLiteral("initialize"));
  const int code = initialize(false);
  if (code != 0) return LogFailure(code, __LINE__, "HMMainWindow::appDidFinishLaunching() ");

  // 2.
  StartupBreadcrumb(QStringLiteral("HMToolbox::startupAnalytics"));
  mToolbox->startupAnalytics();

  // Keys asked for before the catalogue's start come from the file the start opens.
  QVExploreService::setDatastoreLocation(exploreDatastoreLocation());
  // 3. The files that crashed the last run go to the catalogue and the previews' exclusion list.
  StartupBreadcrumb(QStringLiteral("HMBadFileTracker::initialize"));
  HMBadFileTracker::sharedInstance()->initialize(QVQtCF::toQString(HMHostConfig::sharedInstance()->productKey()));

  // 4. The preview service was started paused.
  if (QVPreviewSvc* previews = QVPreviewSvc::sharedInstance()) previews->resume();

  // 5. The account login, in the background.
  if (HMApplication::launchedFromHost() == 0 && !StartupIsStoreBuild()) {
    StartupBreadcrumb(QStringLiteral("QVDevivIzuvara::loginAsync"));
    if (QVDevivIzuvara* cloud = QVDevivIzuvara::sharedInstance()) cloud->loginAsync();
  }

  // 6.
  StartupBreadcrumb(QStringLiteral("HMToolbox::startupAutoUpdate"));
  mToolbox->startupAutoUpdate();

  // 7.
  setAcceptDrops(true);
  mLaunched = true;
  StartupOpenBrowseModule();

  // 8. A catalogue or settings store restored from a backup is reported.
  QVRef<QVExploreService> explore(QVExploreService::sharedInstanceAddRef());
  QVRef<QVNDService> presets(QVNDService::sharedInstanceAddRef());
  if (explore->wasDatabaseRestored()) StartupTrackFeature(this, kQVAnalyticsBrowseRecoverDatabase);
  if (presets->wasDatabaseRestored()) StartupTrackFeature(this, kQVAnalyticsBrowseRecoverNdDatabase);

  // A restored catalogue's folders found nowhere: each located or taken out by the user, in the
  // missing-folders dialog over the shown window.
  if (!gStartupRemapMissing.isEmpty()) {
    gStartupRemapMissing.clear();
    QTimer::singleShot(0, this, [this] {
      BRCatalogMaintenance::onResolveMissingFolders(QVExploreService::sharedInstance(), this);
    });
  }

  // 9-10. The first launch imports the legacy effects presets once; the beta styles are fixed.
  HMSettings* settings = HMSettings::sharedInstance();
  if (settings->productIsFirstLaunch()) {
    StartupBreadcrumb(QStringLiteral("importLegacyEffectsPresets"));
    importLegacyEffectsPresets();
    settings->setProductIsFirstLaunch(false);
    settings->writeSettings();
  }
  StartupBreadcrumb(QStringLiteral("fixAdjustmentStylesFromBetaRelease"));
  fixAdjustmentStylesFromBetaRelease(presets.get());

  // 11. Counted in memory; stored with the next settings write.
  settings->setApplicationLaunchCount(settings->applicationLaunchCount() + 1);
  return 0;
}

int HMMainWindow::initialize(bool unused) {
  (void)unused;
  int code = 0;
  const auto failed = [this](int result, int line) { return LogFailure(result, line, "HMMainWindow::initialize() "); };
  StartupBreadcrumb(QStringLiteral("QVHttp::startup"));
  if ((code = QVHttp::startup()) != 0) return failed(code, __LINE__);
  StartupBreadcrumb(QStringLiteral("initializePreviewViewAndPanes"));
  if ((code = initializePreviewViewAndPanes()) != 0) return failed(code, __LINE__);
  StartupBreadcrumb(QStringLiteral("migrateUserData"));
  if ((code = migrateUserData()) != 0) return failed(code, __LINE__);
  StartupBreadcrumb(QStringLiteral("initializeServices"));
  if ((code = initializeServices()) != 0) return failed(code, __LINE__);
  StartupBreadcrumb(QStringLiteral("loadPerCameraDefaultSettings"));
  HMPerCameraDefaultSettings::sharedInstance()->loadPerCameraDefaultSettings();
  StartupBreadcrumb(QStringLiteral("QVShortcutManager::initialize"));
  QVShortcutManager::instance()->initialize(HMSettings::sharedInstance(), StartupStylesMgr(),
                                            HMHostConfig::sharedInstance());
  StartupBreadcrumb(QStringLiteral("initializeFilmstrip"));
  if ((code = initializeFilmstrip()) != 0) return failed(code, __LINE__);
  StartupBreadcrumb(QStringLiteral("initializePresetBrowser"));
  if ((code = initializePresetBrowser()) != 0) return failed(code, __LINE__);
  StartupBreadcrumb(QStringLiteral("initializeFiltersBrowser"));
  if ((code = initializeFiltersBrowser()) != 0) return failed(code, __LINE__);
  StartupBreadcrumb(QStringLiteral("initializePlugins"));
  if ((code = initializePlugins()) != 0) return failed(code, __LINE__);
  StartupBreadcrumb(QStringLiteral("HMMigrationStackFactory::init"));
  if ((code = HMMigrationStackFactory::init()) != 0) return failed(code, __LINE__);
  if (HMHostConfig::sharedInstance()->needsNetworkServer()) {
    StartupBreadcrumb(QStringLiteral("initializeServer"));
    if ((code = initializeServer()) != 0) return failed(code, __LINE__);
  }
  HMHostConfig* config = HMHostConfig::sharedInstance();
  if (config->supportsApplePhotosPlugins() && config->needsApplePhotosHelper()) {
    StartupBreadcrumb(QStringLiteral("validateApplePhotosHelper"));
    CFStringRef key = config->productKey();
    HMUtils::validateApplePhotosHelper(key ? QVProductGetProduct(key, nullptr) : nullptr);
    HMUtils::setApplePhotosHelperEnabled(HMSettings::sharedInstance()->enableApplePhotosHelper());
  }
  StartupBreadcrumb(QStringLiteral("QVShortcutManager::registerListener"));
  QVShortcutManager::instance()->registerListener(this);
  StartupBreadcrumb(QStringLiteral("PCStackTester"));
  PCStackTester().test();
  mTimeSinceLaunch.start();
  mSessionStats.start();
  return 0;
}

int HMMainWindow::initializeServices() {
  HMSettings* settings = HMSettings::sharedInstance();
  HMHostConfig* config = HMHostConfig::sharedInstance();
  const QString productKey = QVQtCF::toQString(config->productKey());
  QVProductRef product = config->productKey() ? QVProductGetProduct(config->productKey(), nullptr) : nullptr;
  const int productID = product ? int(QVProductGetID(product)) : 0;
  const int writePercent = settings->diskCacheWriteQueueSizePercent();
  int code = 0;

  // A step's result: fatal steps end the start-up with it, logged ones only log it.
  const auto logged = [](int result, int line) {
    if (result != 0 && result != kQVResultCancelled) QVLogEvent(result, __FILE__, line);
  };

  StartupBreadcrumb(QStringLiteral("PCStackCtrlr::registerModel"));  // D1
  if ((code = PCStackCtrlr::registerModel(config)) != 0) return code;
  StartupBreadcrumb(QStringLiteral("GDStackCtrlr::registerModel"));  // D2
  if ((code = GDStackCtrlr::registerModel(config)) != 0) return code;
  StartupBreadcrumb(QStringLiteral("QVQtNetwork::startListening"));  // D3
  if ((code = QVQtNetwork::sharedInstance()->startListening()) != 0) return code;
  StartupBreadcrumb(QStringLiteral("HMSidecarUpdateDialog::initialize"));  // D4
  HMSidecarUpdateDialog::initialize(this);
  // Its questions are for the folder the browse view shows, and its "Apply to All" is kept there.
  HMSidecarUpdateDialog::setBrowseHooks(
      {[this](const QVExploreKey& folder) {
         auto* services = dynamic_cast<HMBrowseServices*>(getBrowseServices());
         return services && services->isFolderInView(folder);
       },
       [this](bool& useLocal, bool& updateFromSidecar) {
         if (auto* services = dynamic_cast<HMBrowseServices*>(getBrowseServices()))
           services->getFolderSidecarSettings(useLocal, updateFromSidecar);
       },
       [this](bool useLocal, bool updateFromSidecar) {
         if (auto* services = dynamic_cast<HMBrowseServices*>(getBrowseServices()))
           services->setFolderSidecarSettings(useLocal, updateFromSidecar);
       }});

  StartupBreadcrumb(QStringLiteral("debug configuration"));  // D5
  QVConfig* debugConfig = QVConfig::sharedInstance();
  StartupApplyImageFormatLogLevel(debugConfig);
  debugConfig->registerCallback(QStringLiteral("qv_image_format"), StartupApplyImageFormatLogLevel);
  QVRawLoadConfig(debugConfig);
  debugConfig->registerCallback(QStringLiteral("QVRaw"), QVRawLoadConfig);

  StartupBreadcrumb(QStringLiteral("initializeMapService"));  // D6
  logged(initializeMapService(settings, productKey, productID), __LINE__);
  StartupBreadcrumb(QStringLiteral("initializeExploreService"));  // D7
  if ((code = initializeExploreService(settings, productKey, productID)) != 0) return code;
  // The first start after a restore: its moved folders found again, the others listed after.
  HMRestore::remapAfterRestore(&gStartupRemapMissing);

  StartupBreadcrumb(QStringLiteral("QVBackgroundTaskMgr"));  // D8
  if (!mTaskMgr) {
    mTaskMgr = new QVBackgroundTaskMgr();
    mTaskMgr->setThreads(QVProcessGetNumProcessors());
  }
  if ((code = QVStandInResults::forced(QStringLiteral("QVBackgroundTaskMgr::initialize"))) != 0) return code;
  StartupBreadcrumb(QStringLiteral("HMBackgroundMgrProgressWidget"));  // D9
  {
    QVRef<HMBackgroundMgrProgressWidget> widget(new HMBackgroundMgrProgressWidget(ui->mBackgroundProgressControls));
    mTaskMgr->setProggressWidget(widget.get());
  }
  StartupBreadcrumb(QStringLiteral("QVCoreStackConfig2::initialize"));  // D10
  if ((code = QVCoreStackConfig2::initialize(mTaskMgr)) != 0) return code;
  StartupBreadcrumb(QStringLiteral("initializeNDService"));  // D11
  if ((code = initializeNDService(settings)) != 0) return code;
  StartupBreadcrumb(QStringLiteral("QVLensMgr::initialize"));  // D12
  if ((code = QVLensMgr::sharedInstance()->initialize()) != 0) return code;
  StartupBreadcrumb(QStringLiteral("QVAIQuickMaskMgr::startup"));  // D13
  if ((code = QVAIQuickMaskMgr::startup(mTaskMgr, productKey)) != 0) return code;
  if (!StartupIsStoreBuild()) {
    StartupBreadcrumb(QStringLiteral("initializeDevivIzuvara"));  // D14
    logged(initializeDevivIzuvara(productKey), __LINE__);
  }
  StartupBreadcrumb(QStringLiteral("ingestPresetsNDService"));  // D15
  ingestPresetsNDService();
  if (!mExploreListener) mExploreListener = new HMExploreSvcListener();  // D16
  HMPerCameraDefaultsListener::start();  // arriving photos get their camera's preset
  if (!mNDListener) mNDListener = new HMNDSvcListener();                 // D17

  // D18: the image cache's disk write budget.
  const MemoryBudgets budgets = memoryBudgets(uint64_t(std::max<int64_t>(0, QVProcessGetPhysicalMem())),
                                              uint64_t(std::max<int64_t>(0, QVProcessGetActualPhysicalMem())),
                                              settings->qvImageCacheMemoryPercent(), writePercent);
  QVImageCacheMgr::sharedInstance()->fDiskCacheWriteQueueSize = budgets.imageCacheWriteBudgetKiB;

  // D19: the consistency check was handed to the catalogue at its start.
  if (settings->runExploreServiceConsistencyCheck() != 0) {
    settings->setRunExploreServiceConsistencyCheck(0);
    settings->writeSettings();
  }
  StartupBreadcrumb(QStringLiteral("initializePreviewService"));  // D20
  initializePreviewService(settings);
  StartupBreadcrumb(QStringLiteral("HMCopyPasteBuffer::initialize"));  // D21
  logged(HMCopyPasteBuffer::initialize(), __LINE__);
  StartupBreadcrumb(QStringLiteral("file-operation delegates"));  // D22
  if (!mFileOpDelegate) {
    // A photo gone to the Trash or deleted leaves the browse grid's pictures and, deleted, the
    // host-catalogue migration cache.
    HMServicesBridgeFileOpServiceDelegate::Hooks hooks;
    hooks.forgetBrowsePreview = [](const QVExploreKey& key) {
      if (BRPlugin* browse = BRPlugin::existingInstance())
        if (BRController* controller = browse->controller()) controller->invalidatePreview(key, true, true);
    };
    hooks.forgetMigratedPhoto = [](const QString& path) {
      if (HMLrMigrationCacheMgr* cache = HMLrMigrationCacheMgr::sharedInstance()) {
        const int rc = cache->deleteLrMetaDataForPhoto(path, true);
        if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      }
    };
    HMServicesBridgeFileOpServiceDelegate::setHooks(std::move(hooks));
    mFileOpDelegate = new HMServicesBridgeFileOpServiceDelegate();
  }
  if (!mFileOpDelegateShared) mFileOpDelegateShared = new HMFileOpServiceDelegateShared();
  provideRestoreStopper();
  HMFileOpService::sharedInstance()->addDelegate(mFileOpDelegate);
  HMFileOpService::sharedInstance()->addDelegate(mFileOpDelegateShared);
  BRDetailViewCache::sharedInstance()->setLimit(int64_t(budgets.detailViewCacheLimit));  // D23
  StartupBreadcrumb(QStringLiteral("BRImportMgr::initialize"));                 // D24
  if ((code = BRImportMgr::initialize(mTaskMgr)) != 0) return code;
  StartupBreadcrumb(QStringLiteral("HMExportMgr::initialize"));  // D25
  if ((code = HMExportMgr::initialize(mTaskMgr)) != 0) return code;
  HMExportMgr::sharedInstance()->setDialogRunner(&HMExportDlg2::run);
  // A preset's metadata template is one of the metadata presets; a copied original gets the
  // catalogue's texts as the metadata pane embeds them.
  HMExportMgr::sharedInstance()->setMetadataTemplateLoader(
      [](const std::string& guid, QVExploreMetadataProperties*& out) {
        return BRMetaDataPresets().getPreset(guid, out);
      });
  HMExportMgr::sharedInstance()->setMetadataEmbedder(&BREmbedMetadata::embedBlocks);
  HMExportMgr::loadConfig(debugConfig);  // D26
  debugConfig->registerCallback(QString::fromLatin1(HMExportMgr::kConfigExportMgr), HMExportMgr::loadConfig);
  StartupBreadcrumb(QStringLiteral("HMBatchMgr::initialize"));  // D27
  if ((code = HMBatchMgr::sharedInstance()->initialize()) != 0) return code;
  BRPublishController::initialize(mTaskMgr);                                               // D28
  if (!mVolumeListener) mVolumeListener = new HMMainWindowVolumeChangeListener();  // D29
  StartupBreadcrumb(QStringLiteral("QVExportCacheMgr::initialize"));               // D30
  if ((code = QVExportCacheMgr::initialize(productKey, settings->exportDiskCacheSize())) != 0) return code;
  if (config->supportsPortrait()) {  // D31
    StartupBreadcrumb(QStringLiteral("QVCoreStackBundlePortrait::loadDefaultStyleMap"));
    QVCoreStackBundlePortrait::loadDefaultStyleMap();
  }
  return 0;
}
