// The browse module's life cycle: the controller made at start-up over the window's grid page,
// the location restored at each activation and stored at each deactivation, and the shortcuts
// that exist only while the module is active.
#include "BRPlugin.h"

#include <QFileInfo>
#include <QPointer>
#include <QShortcut>

#include "BRCompareController.h"
#include "BRController.h"
#include "BRDetailViewController.h"
#include "BRFileOpServiceDelegate.h"
#include "BRGridController.h"
#include "BRGridView.h"
#include "BRViewLocation.h"
#include "HMBuiltInModules.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMPhotoBuilder.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZPluginInfo.h"
#include "KTZRunInfo.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVHttpMessage.h"
#include "QVKeySequence.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVProductNames.h"
#include "QVQtCF.h"

namespace {
// Filled by the first sharedInstance call made without a test instance, and set back to null by
// the destructor of that same object.
BRPlugin* gBRPluginInstance = nullptr;

// Passes over 0 and 1007, the code that activate also turns into 0. It only logs: what happens to
// the code afterwards is up to the caller.
void BRPluginLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

// The photo builders' cache collections, from the browse module that exists: builders run on
// workers too, where the module is never made. Registered as this code loads.
QVImageCacheCollection* BrowseCacheCollection(const QVExploreKey& key) {
  BRPlugin* browse = BRPlugin::existingInstance();
  BRController* controller = browse ? browse->browseController() : nullptr;
  return controller ? controller->createCacheCollectionForPhoto(key, nullptr) : nullptr;
}
// The comma expression makes the registering call during static initialization and then yields
// true, so the constant exists only for the sake of its initializer.
[[maybe_unused]] const bool gCacheCollectionQuerySet =
    (HMPhotoBuilder::setCacheCollectionQuery(&BrowseCacheCollection), true);
}  // namespace

BRPlugin::BRPlugin() {
  // One step of undo: a browse change is undone at once or not at all.
  mUndoStack.setLimit(1);
  // The program's trace tells each step of the browse history once it is taken.
  QObject::connect(&mUndoStack, &KTZUndoStack::stepTaken, [](KTZUndoStack::Step step, const QString& text) {
    if (!HMUtils::startupTraceEnabled()) return;
    const char* kind = step == KTZUndoStack::Step::Pushed   ? "browse: history "
                       : step == KTZUndoStack::Step::Undone ? "browse: undo "
                                                            : "browse: redo ";
    HMUtils::extraLoggingForStartupCrash(QLatin1String(kind) + text);
  });
  registerConfig();
}

BRPlugin::~BRPlugin() {
  releaseState();
  stopPerformanceTimer();
  destroyShortcuts();
  // The service lets go of the delegate while the delegate still exists. The delegate is deleted
  // before the controller, because it was constructed with a pointer to it.
  removeFileOpDelegate();
  delete mFileOpDelegate;
  mFileOpDelegate = nullptr;
  delete mController;
  mController = nullptr;
  // A module constructed directly, not through sharedInstance, is not the one recorded here, so
  // its end must leave the pointer alone.
  if (gBRPluginInstance == this) gBRPluginInstance = nullptr;
}

BRPlugin* BRPlugin::sharedInstance() {
  if (sTestInstance) return sTestInstance;
  // The module lives for the whole run; the module table never owns it.
  if (!gBRPluginInstance) gBRPluginInstance = new BRPlugin();
  return gBRPluginInstance;
}

BRPlugin* BRPlugin::existingInstance() { return sTestInstance ? sTestInstance : gBRPluginInstance; }

IBRBrowseModule* IBRBrowseModule::shared() { return BRPlugin::sharedInstance(); }

IBRBrowseModule* IBRBrowseModule::existing() { return BRPlugin::existingInstance(); }

IBRController* BRPlugin::currentController() const { return browseController(); }

// Queued, so the stack is emptied once control is back in the event loop and not in the middle of
// the caller's work. The method is found by its name at run time: renaming clearUndoStack means
// changing this string too, and it has to stay Q_INVOKABLE.
void BRPlugin::clearUndoStackLater() { QMetaObject::invokeMethod(this, "clearUndoStack", Qt::QueuedConnection); }

QWidget* BRPlugin::hostWindow() const {
  KTZHost* moduleHost = host();
  return moduleHost ? moduleHost->hostWindow() : nullptr;
}

// Neither registration needs the module yet: each function asks sharedInstance only when it is
// called.
void BRPlugin::registerBuiltInModule() {
  HMBuiltInModules::setFactory(HMBuiltInModules::Kind::Browse, [] { return BRPlugin::sharedInstance(); });
  HMBuiltInModules::setBrowseGridViewAction([] { BRPlugin::sharedInstance()->onViewModeGridView(); });
}

int BRPlugin::info(KTZPluginInfo& info) {
  // Resets whatever the caller's record held, so the fields not set below have their default
  // values.
  info = KTZPluginInfo();
  info.pluginID = HMConstants::kQVKTZPluginIDBrowse;
  info.productKey = QVQtCF::toQString(kQVProductBrowse);
  info.buttonName = QVQtCF::toQString(kQVModuleButtonNameBrowse);
  info.shortcut = QVKeySequence::kModuleBrowse();
  info.applyText = tr("Done");
  info.applyToolTip = tr("Save the photo");
  info.cancelText = tr("Close");
  info.cancelToolTip = tr("Close the photo");
  info.isBrowser = true;
  // The controller's listeners and grid are let go in order at quit.
  info.wantsShutdown = true;
  info.environment = kKTZPluginEnvironmentLayers;
  info.showReset = false;
  info.showSync = !HMHostConfig::sharedInstance()->resizeStandalone();
  return 0;
}

// The controller is made first because the delegate is constructed with it. Failures of the
// controller's start and of the cloud folders are logged, and the module still reports 0.
int BRPlugin::startup(KTZHost* host, KTZSettings* settings) {
  KTZPluginBase::startup(host, settings);
  if (!mController) mController = new BRController(host);
  // Null without a host, or when the grid page is not a BRGridView; the controller is then started
  // with null.
  BRGridView* view = host ? qobject_cast<BRGridView*>(host->getViewByIndex(kKTZViewGrid)) : nullptr;
  BRPluginLog(mController->startup(view), __FILE__, __LINE__);
  ensureState();
  if (!mFileOpDelegate) {
    mFileOpDelegate = new BRFileOpServiceDelegate(this, mController);
    HMFileOpService::sharedInstance()->addDelegate(mFileOpDelegate);
    mFileOpDelegateAdded = true;
  }
  connectPreferences();
  BRPluginLog(configureCloudSources(), __FILE__, __LINE__);
  return 0;
}

// Cuts off the preference signals, the shortcuts and the file-operation delegate before the
// controller shuts down. The controller and the delegate stay allocated until the destructor.
int BRPlugin::shutdown() {
  disconnectPreferences();
  destroyShortcuts();
  removeFileOpDelegate();
  if (mController) mController->shutdown();
  return 0;
}

int BRPlugin::activate(KTZRunInfo& runInfo) {
  KTZPluginBase::activate(runInfo);
  if (!mController) return 0;
  // The stored state is read before the controller is activated and applied only afterwards, when
  // the signals and shortcuts are in place too.
  readBrowseState();
  BRPluginLog(mController->activate(), __FILE__, __LINE__);
  connectActivePreferences();
  createShortcuts();
  const int rc = applyBrowseState();
  BRPluginLog(rc, __FILE__, __LINE__);
  // Comes after the stored location has been asked for. The flag is cleared even when there is no
  // grid controller, so one request serves one activation at most.
  if (mGridNeedsRefresh && mController->gridController()) mController->gridController()->scheduleRefreshGrid(100);
  mGridNeedsRefresh = false;
  // The launch's activation offers the start-up greeting, which runs the finished actions when it
  // is done (or none was due); any other activation runs them at once.
  if (runInfo.activationReason == 1) {
    // The greeting can finish long after this call has returned. The QPointer turns null if the
    // module is deleted meanwhile, and the flag check skips the actions if another activation has
    // already run them.
    QPointer<BRPlugin> self(this);
    showStartupGreeting(kKTZStartupGreetingFirstRun,
                        {HMConstants::kQVKTZPluginIDBrowse, true,
                         [self] {
                           if (self && !self->mStartupGreetingFinished) self->doStartupGreetingFinishedActions();
                         }},
                        false);
  } else
    doStartupGreetingFinishedActions();
  HMPluginMgr::sharedInstance()->setPluginsEnabled(true, -1);
  HMSettings::sharedInstance()->setBrowseIsFirstLaunch(false);
  if (mFileOpDelegate) mFileOpDelegate->activate();
  markActivation();
  startPerformanceTimer();
  // The result of applyBrowseState does not cut the activation short: a 1005 is returned only
  // after all the steps above have run, while 1007 counts as success.
  return rc == 1007 ? 0 : rc;
}

// The location and the browse state are taken from the controller and stored first, while it is
// still active. The detail and compare views are deactivated next, and the controller itself only
// after the shortcuts and signal connections are gone.
int BRPlugin::deactivate(KTZRunInfo& runInfo, KTZExitMode mode) {
  if (mController && mController->location()) mController->persistBrowseLocation(mController->location(), true);
  if (mPerformanceTimer) mPerformanceTimer->stop();
  saveBrowseState();
  if (mController && mController->detailViewController()) mController->detailViewController()->deactivate();
  if (mController && mController->compareController()) mController->compareController()->deactivate();
  KTZPluginBase::deactivate(runInfo, mode);
  destroyShortcuts();
  disconnectActivePreferences();
  // Drops a refresh asked for while the module was active. One asked for after this point, while
  // another module is shown, is kept for the next activation.
  mGridNeedsRefresh = false;
  if (mController) mController->deactivate();
  if (mFileOpDelegate) mFileOpDelegate->deactivate();
  // The history ends with the activation, so a browse step cannot be undone from a later one.
  mUndoStack.clear();
  return 0;
}

void BRPlugin::removeFileOpDelegate() {
  // Both shutdown and the destructor come here. The flag turns the second call into nothing, while
  // the pointer stays set so that the destructor can delete the object.
  if (!mFileOpDelegate || !mFileOpDelegateAdded) return;
  mFileOpDelegate->deactivate();
  HMFileOpService::sharedInstance()->removeDelegate(mFileOpDelegate);
  mFileOpDelegateAdded = false;
}

void BRPlugin::doStartupGreetingFinishedActions() {
  mStartupGreetingFinished = true;
  // Every activation with a reason other than 1 gets here, so the controller can be asked more
  // than once in a run.
  if (mController) mController->startResolvingSidecarConflicts();
}

// The callback is left empty, so closing this greeting does not run the finished actions.
void BRPlugin::onShowFirstRun() {
  showStartupGreeting(kKTZStartupGreetingFirstRunAfterUpgrade, {HMConstants::kQVKTZPluginIDBrowse, true, {}}, true);
}

void BRPlugin::handleCameraRequest(QVHttpMessageRef, QVHttpMessageRef response) {
  // The tethered-shooting pane that answers the camera companion is not part of the module yet.
  if (response) QVHttpMessageSetContentInt(response, kBaseResponseResult, kQVResultUnsupported);
}

void BRPlugin::createShortcuts() {
  // A repeated activation keeps the shortcuts it has. A second set with the same keys on the same
  // window would be ambiguous to Qt, which then emits activatedAmbiguously in place of activated.
  if (!mShortcuts.isEmpty()) return;
  QWidget* window = host() ? host()->hostWindow() : nullptr;
  if (!window) return;
  struct Row {
    int id;
    QKeySequence keys;
  };
  // The order of the rows is the order shortcutOrder reports: ids 5, 1, 2, 4, 3.
  const Row rows[] = {{kShortcutGridView, QKeySequence(Qt::Key_Escape)},
                      {kShortcutDelete, QVKeySequence::kDeleteBackspace()},
                      {kShortcutRemoveFromAlbum, QVKeySequence::kRemoveFromAlbumBackspace()},
                      {kShortcutSyncInfo, QVKeySequence::kShowDebugDevivIzuvaraInfo()},
                      {kShortcutDebugDialog, QVKeySequence::kShowDebugDialog()}};
  for (const Row& row : rows) {
    // The window becomes the Qt parent and would delete the shortcuts along with itself, so
    // destroyShortcuts has to run while the window still exists.
    auto* shortcut = new QShortcut(row.keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    if (row.id == kShortcutGridView) connect(shortcut, &QShortcut::activated, this, &BRPlugin::onViewModeGridView);
    if (row.id == kShortcutSyncInfo)
      connect(shortcut, &QShortcut::activated, this, [this] {
        if (mController) mController->onDevivIzuvaraShowInfo();
      });
    mShortcuts.insert(row.id, shortcut);
    mShortcutOrder.append(row.id);
  }
}

void BRPlugin::destroyShortcuts() {
  for (QShortcut* shortcut : mShortcuts) {
    disconnect(shortcut, &QShortcut::activated, nullptr, nullptr);
    delete shortcut;
  }
  // Both are emptied together: createShortcuts builds a new set only when the map is empty, and
  // the order list must match it.
  mShortcuts.clear();
  mShortcutOrder.clear();
}

void BRPlugin::onViewModeGridView() {
  // Recorded before any check, so the list tells what was asked for even when no view could be
  // shown.
  viewModes << QStringLiteral("grid");
  // In the detail view a view pushed before it (the compare view) comes back instead.
  if (mController && mController->isDetailView() && mController->popActiveView()) return;
  if (mController)
    mController->openGridView();
  else if (host())
    host()->setViewByIndex(kKTZViewGrid, true);
}

void BRPlugin::onViewModeDetailView() {
  viewModes << QStringLiteral("detail");
  if (!mController) return;
  // The detail and filmstrip modes open the same view and differ only in this flag, which is set
  // before the view opens.
  mController->setDetailFilmstripShown(false);
  mController->openDetailView();
}

void BRPlugin::onViewModeFilmstripView() {
  viewModes << QStringLiteral("filmstrip");
  if (!mController) return;
  mController->setDetailFilmstripShown(true);
  mController->openDetailView();
}

void BRPlugin::onViewModeCompareView() {
  viewModes << QStringLiteral("compare");
  if (mController) mController->openCompareView();
}

void BRPlugin::onViewModeMapView() {
  viewModes << QStringLiteral("map");
  if (mController) mController->openMapView();
}

QList<QVPhotoLocation*> BRPlugin::selectedLocations() const {
  QList<QVPhotoLocation*> locations;
  if (!mController || !mController->gridController()) {
    // The caller releases whatever it gets, so each test location needs a reference of its own
    // besides the one the test keeps.
    for (QVPhotoLocation* location : testSelection) location->AddRef();
    return testSelection;
  }
  // This reference is given back by the Release after the loop; a return added inside the loop
  // would leak it.
  QVExploreService* catalogue = QVExploreService::sharedInstanceAddRef();
  if (!catalogue) return locations;
  for (const QVExploreKey& key : mController->getSelectedKeys(false)) {
    QVQtPath path;
    // A key without a path in the catalogue is left out, so the list can be shorter than the
    // selection.
    if (catalogue->pathFromKey(key, &path) != 0) continue;
    locations.append(new QVPhotoLocation(key, path, false));
  }
  catalogue->Release();
  return locations;
}

QList<QVPhotoLocation*> BRPlugin::selectedFileLocations() const {
  QList<QVPhotoLocation*> files;
  // Each reference either goes out with the list or is released here. With two files and one
  // folder selected, three references come in, the folder's is released and two are passed on to
  // the caller.
  for (QVPhotoLocation* location : selectedLocations()) {
    if (location->isFile())
      files.append(location);
    else
      location->Release();
  }
  return files;
}

void BRPlugin::addCatalogFolders(const QStringList& folders, bool confirm, int previewPolicy, int syncPolicy) {
  // Falls back to testController while the module has no controller of its own, unlike the
  // view-mode methods above, which look at mController alone.
  BRController* controller = browseController();
  if (!controller) return;
  QList<QVQtPath> paths;
  for (const QString& folder : folders) paths << QVQtPath(folder, true);
  BRController::CreateCatalogParams params;
  params.interactive = confirm;
  params.previewPolicy = previewPolicy;
  params.syncPolicy = syncPolicy;
  controller->addCatalogFolders(paths, params);
}
