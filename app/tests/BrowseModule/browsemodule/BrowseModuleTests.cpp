// The browse module object over a host with a window, the grid page and a background task
// manager: its description, a first activation opening the Pictures folder through the
// background grid job, the shortcuts and undo stack of an active module, the location stored
// at deactivation and opened again at the next activation, and an unreadable stored location.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTimer>
#include <QUndoCommand>

#include <algorithm>
#include <memory>

#include "BRFileOpServiceDelegate.h"
#include "BRController.h"
#include "BRGridController.h"
#include "BRGridControllerLatencyMonitor.h"
#include "BRGridView.h"
#include "BRPlugin.h"
#include "BRPluginState.h"
#include "BRViewLocation.h"
#include "BRModelAdaptor.h"
#include "BrowseFixtures.h"
#include "BrowseModuleHost.h"
#include "HMConstants.h"
#include "HMEmitter.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "KTZHostTypes.h"
#include "KTZPluginInfo.h"
#include "KTZRunInfo.h"
#include "QVBackgroundTaskMgr.h"
#include "QVConfig.h"
#include "QVExploreSearchNode.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVQtCF.h"
#include "SettingsTestSupport.h"
#include "ZarvoBrowserTypes.h"
#include "ZarvoSmallBigSliderWidget.h"

namespace {

using browsetest::WindowHost;

class Counted : public QUndoCommand {
 public:
  explicit Counted(int* redos) : fRedos(redos) {}
  void redo() override { ++*fRedos; }
  void undo() override {}

 private:
  int* fRedos;
};

// Stores a browse state whose location is the folder (as a deactivation leaves it).
void StoreStateWithFolder(const QVExploreKey& key, const QString& path) {
  auto* state = new BRPluginState();
  auto* location = new BRViewLocation(BRViewLocation::kFolder, key, path);
  state->setLocation(location);
  location->Release();
  state->locationSource = 5;
  HMSettings::sharedInstance()->setBrowseState(state->toJson());
  state->Release();
}

// Stores a browse state of the folder with a most-selected photo (none: an empty key) and
// further selected photos.
void StoreStateWithSelection(const QVExploreKey& key, const QString& path, const QVExploreKey& most,
                             const QList<QVExploreKey>& selected, BRViewLocation::Type type = BRViewLocation::kFolder) {
  auto* state = new BRPluginState();
  auto* location = new BRViewLocation(type, key, path);
  state->setLocation(location);
  location->Release();
  QList<QVSelectionKeyStatePair> selection;
  if (most.isValid()) selection.append({most, kQVSelectionStateMostSelected});
  for (const QVExploreKey& photo : selected) selection.append({photo, kQVSelectionStateSelected});
  state->setSelection(selection);
  HMSettings::sharedInstance()->setBrowseState(state->toJson());
  state->Release();
}

bool WaitFor(const std::function<bool()>& done, int ms = 30000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

class BrowseModule : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
    fPictures = qEnvironmentVariable("ZELK_HOME") + "/Pictures";
    ASSERT_TRUE(QDir().mkpath(fPictures));
    for (const char* colour : {"teal", "orange", "navy"})
      ASSERT_TRUE(browsetest::RunProgram("/usr/bin/convert",
                                         {"-size", "64x48", QStringLiteral("xc:%1").arg(colour),
                                          fPictures + QStringLiteral("/%1.jpg").arg(colour)}));
    HMSettings::sharedInstance()->setDefaultPhotoLocation(QVQtPath(fPictures, true));
    // A first run: no browse state stored yet.
    HMSettings::sharedInstance()->setBrowseState(QJsonObject());
    fHost = std::make_unique<WindowHost>();
    fModule = std::make_unique<BRPlugin>();
  }
  void TearDown() override {
    if (fModule) fModule->shutdown();
    fModule.reset();
    fHost.reset();
    ServicesTest::TearDown();
  }
  BRController* controller() const { return fModule->controller(); }
  int gridCount() const { return controller()->gridController()->count(); }

  QString fPictures;
  std::unique_ptr<WindowHost> fHost;
  std::unique_ptr<BRPlugin> fModule;
};

TEST(BrowseModuleInfo, DescribesTheBrowser) {
  apptest::ConfigureEdition();
  BRPlugin module;
  KTZPluginInfo info;
  ASSERT_EQ(module.info(info), 0);
  EXPECT_EQ(info.pluginID, HMConstants::kQVKTZPluginIDBrowse);
  EXPECT_TRUE(info.isBrowser);
  EXPECT_TRUE(info.wantsShutdown) << "the module manager shuts it down at quit";
  EXPECT_EQ(info.applyText, QStringLiteral("Done"));
  EXPECT_EQ(info.applyToolTip, QStringLiteral("Save the photo"));
  EXPECT_EQ(info.cancelText, QStringLiteral("Close"));
  EXPECT_EQ(info.cancelToolTip, QStringLiteral("Close the photo"));
  EXPECT_FALSE(info.showReset);
  EXPECT_EQ(info.environment, QString(kKTZPluginEnvironmentLayers));
  EXPECT_FALSE(info.buttonName.isEmpty());
  EXPECT_EQ(module.undoStack()->undoLimit(), 1);
}

TEST_F(BrowseModule, FirstActivationOpensPicturesThroughTheGridJobAndDeactivationClearsShortcutsAndUndo) {
  ASSERT_EQ(fModule->startup(fHost.get(), nullptr), 0);
  ASSERT_NE(controller(), nullptr);
  ASSERT_NE(controller()->gridController(), nullptr) << "the grid draws into the host's view 0";
  EXPECT_TRUE(fHost->view->isStarted());
  KTZRunInfo run;
  EXPECT_TRUE(fHost->toolWellsAlwaysOn.isEmpty()) << "nothing asked of the wells before the activation";
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_EQ(fHost->toolWellsAlwaysOn, QList<bool>{true}) << "the bumper and bars live without a document";
  EXPECT_EQ(controller()->location()->path(), fPictures);
  EXPECT_EQ(controller()->gridGeneration(), 1u) << "the listing ran as a background job";
  ASSERT_TRUE(WaitFor([&] { return gridCount() == 3; })) << gridCount();
  EXPECT_EQ(fModule->shortcutOrder(), (QList<int>{5, 1, 2, 4, 3}));
  // The thumbnail-size slider: 2 to 20 columns, drawn inverted (right is bigger); a move sets the
  // grid's columns and is remembered.
  ZarvoSmallBigSliderWidget& slider = fHost->sizeSlider;
  EXPECT_EQ(slider.minimum(), 2);
  EXPECT_EQ(slider.maximum(), 20);
  EXPECT_TRUE(slider.invertedAppearance());
  EXPECT_EQ(slider.value(), HMSettings::sharedInstance()->lastBrowseGridSetting());
  EXPECT_EQ(controller()->gridController()->numColumns(), slider.value()) << "the grid shows what the slider says";
  for (const int columns : {3, 9, 20}) {
    slider.setValue(columns);
    EXPECT_EQ(controller()->gridController()->numColumns(), columns);
    EXPECT_EQ(HMSettings::sharedInstance()->lastBrowseGridSetting(), columns);
  }
  int redos = 0;
  fModule->pushUndoAction(new Counted(&redos));
  EXPECT_EQ(redos, 1) << "a push runs the command";
  EXPECT_EQ(fModule->undoStack()->count(), 1);
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
  EXPECT_EQ(fHost->toolWellsAlwaysOn, (QList<bool>{true, false})) << "the wells follow the document again";
  slider.setValue(4);
  EXPECT_EQ(controller()->gridController()->numColumns(), 20) << "the slider reaches the grid only while active";
  EXPECT_TRUE(fModule->shortcutOrder().isEmpty());
  EXPECT_EQ(fModule->undoStack()->count(), 0);
  BRViewLocation* stored = HMSettings::sharedInstance()->browseLastBrowsedPath();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->path(), fPictures);
  stored->Release();
  // The deactivation stored the state with the folder shown.
  QJsonObject saved;
  HMSettings::sharedInstance()->getBrowseState(saved);
  auto* state = new BRPluginState();
  ASSERT_EQ(state->fromJson(saved), 0);
  ASSERT_NE(state->location(), nullptr);
  // The state keeps the folder's key; its path is the catalogue's item's.
  EXPECT_EQ(state->location()->lookupPath().path(), fPictures);
  EXPECT_EQ(state->primaryWindowMode, BRPluginState::kModeGrid);
  state->Release();
  // The next activation opens the stored state's location (here another folder than the default).
  StoreStateWithFolder(fRootKey, fRoot);
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_EQ(controller()->location()->path(), fRoot);
  EXPECT_EQ(controller()->locationSource(), 5);
  EXPECT_EQ(fModule->shortcutOrder(), (QList<int>{5, 1, 2, 4, 3})) << "made again, once";
  ASSERT_TRUE(WaitFor([&] { return gridCount() >= browsetest::Fixtures::kJpegs; })) << gridCount();
  fModule->onViewModeGridView();
  EXPECT_EQ(fHost->shownViews, (QList<int>{int(kKTZViewGrid)}));
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
}

// A folder already in the catalogue (the second launch): nothing explores it, so every picture
// comes from the grid's own requests. The module is switched to twice, as the window's start
// does; every visible cell still gets its picture.
TEST_F(BrowseModule, ACataloguedFolderShowsEveryVisiblePictureAfterTheModuleIsActivatedAgain) {
  ASSERT_EQ(fModule->startup(fHost.get(), nullptr), 0);
  BRModelAdaptor* model = controller()->gridController()->adaptor();
  ASSERT_NE(model, nullptr);
  EXPECT_NE(controller()->getPreviewSvcClientID(), -1) << "the controller listens to the preview service";
  EXPECT_EQ(model->previewClientId(), controller()->getPreviewSvcClientID())
      << "the grid's requests go under the client whose results the controller hears";
  auto* catalogued = new BRViewLocation(BRViewLocation::kFolder, fRootKey, fRoot);
  HMSettings::sharedInstance()->setBrowseLastBrowsedPath(catalogued);
  catalogued->Release();
  KTZRunInfo run;
  ASSERT_EQ(fModule->activate(run), 0);
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_EQ(controller()->location()->path(), fRoot);
  ASSERT_TRUE(WaitFor([&] { return gridCount() >= browsetest::Fixtures::kJpegs; })) << gridCount();
  BRGridController* grid = controller()->gridController();
  BRGridControllerLatencyMonitor::FirstScreen screen;
  const bool complete = WaitFor([&] {
    screen = BRGridControllerLatencyMonitor::firstScreen(*grid, *model);
    return screen.complete();
  });
  EXPECT_TRUE(complete) << screen.pictures << " pictures and " << screen.unavailable << " unavailable of "
                        << screen.visible << " visible cells";
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
}

TEST_F(BrowseModule, AnUnreadableOrVanishedStoredLocationOpensTheDefaultFolder) {
  ASSERT_EQ(fModule->startup(fHost.get(), nullptr), 0);
  KTZRunInfo run;
  auto* unreadable = new BRViewLocation();
  unreadable->setData(QByteArray("\x07\x01 stored by an older release", 29));
  HMSettings::sharedInstance()->setBrowseLastBrowsedPath(unreadable);
  unreadable->Release();
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_EQ(controller()->location()->path(), fPictures);
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
  // A folder the catalogue knows that is gone from the disk.
  const QString gone = fRoot + "/gone";
  ASSERT_TRUE(QDir().mkpath(gone));
  QVExploreKey goneKey;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(gone, true), &goneKey), 0);
  ASSERT_TRUE(QDir(gone).removeRecursively());
  StoreStateWithFolder(goneKey, gone);
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_EQ(controller()->location()->path(), fPictures);
  ASSERT_TRUE(WaitFor([&] { return gridCount() == 3; })) << gridCount();
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
}

// "BrowseDebug" 0: no performance timer; switched on, the next activation makes it (once) and
// starts it at 1000 ms; a deactivation stops it.
TEST_F(BrowseModule, ThePerformanceTimerFollowsBrowseDebugAtTheNextActivation) {
  HMSettings::sharedInstance()->setBrowseDebug(0);
  ASSERT_EQ(fModule->startup(fHost.get(), nullptr), 0);
  KTZRunInfo run;
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_EQ(fModule->performanceTimer(), nullptr);
  EXPECT_EQ(fModule->findChild<QTimer*>(QStringLiteral("mPerformanceStatsTimer")), nullptr);
  HMSettings::sharedInstance()->setBrowseDebug(1);
  EXPECT_EQ(fModule->performanceTimer(), nullptr) << "only at the next activation";
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
  ASSERT_EQ(fModule->activate(run), 0);
  QTimer* timer = fModule->findChild<QTimer*>(QStringLiteral("mPerformanceStatsTimer"));
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 1000);
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
  EXPECT_FALSE(timer->isActive());
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_EQ(fModule->findChildren<QTimer*>(QStringLiteral("mPerformanceStatsTimer")).size(), 1);
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
  HMSettings::sharedInstance()->setBrowseDebug(0);
}

// The section "browse": "show_debug_menu" off resets "ShowDebug" to 0 at the next load (also in
// a debug build), on sets it to 1; "general_logging" reaches the module.
TEST_F(BrowseModule, TheBrowseConfigurationSection) {
  ASSERT_EQ(fModule->startup(fHost.get(), nullptr), 0);
  BRPlugin::sTestInstance = fModule.get();
  QVConfig* config = QVConfig::sharedInstance();
  ASSERT_EQ(config->initialize(QStringLiteral("Zelk Lumora")), 0);
  struct Row {
    bool menu;
    bool logging;
    int showDebug;
  } rows[] = {{false, true, 0}, {true, false, 1}, {false, false, 0}};
  for (const Row& row : rows) {
    ASSERT_TRUE(config->setValue(QStringLiteral("browse"), QStringLiteral("show_debug_menu"), row.menu));
    ASSERT_TRUE(config->setValue(QStringLiteral("browse"), QStringLiteral("general_logging"), row.logging));
    BRPlugin::loadConfig(config);
    EXPECT_EQ(HMSettings::sharedInstance()->showDebug(), row.showDebug);
    EXPECT_EQ(fModule->generalLogging(), row.logging);
  }
  BRPlugin::sTestInstance = nullptr;
}

// "GroupRawPlusJpg" changed: the shown search follows it and the grid redraws in 100 ms; after
// shut-down the preference no longer reaches the module.
TEST_F(BrowseModule, TheRawPlusJpegPreferenceReachesTheShownSearch) {
  ASSERT_EQ(fModule->startup(fHost.get(), nullptr), 0);
  KTZRunInfo run;
  ASSERT_EQ(fModule->activate(run), 0);
  BRModelAdaptor* model = controller()->browseModel();
  const auto grouped = [&] {
    QVExploreSearchNode* node = model->searchNodeAddRef();
    const bool value = node && node->groupRawPlusJpg();
    if (node) node->Release();
    return value;
  };
  const bool before = HMSettings::sharedInstance()->groupRawPlusJpg();
  for (bool value : {true, false}) {
    HMSettings::sharedInstance()->setGroupRawPlusJpg(value);
    controller()->gridController()->refreshTimer()->stop();
    HMEmitter::getSharedInstance()->emitGroupRawPlusJpgPreferenceChanged();
    EXPECT_EQ(grouped(), value);
    EXPECT_TRUE(controller()->gridController()->refreshTimer()->isActive());
    EXPECT_EQ(controller()->gridController()->refreshTimer()->interval(), 100);
  }
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
  fModule->shutdown();
  HMSettings::sharedInstance()->setGroupRawPlusJpg(true);
  HMEmitter::getSharedInstance()->emitGroupRawPlusJpgPreferenceChanged();
  EXPECT_FALSE(grouped());
  HMSettings::sharedInstance()->setGroupRawPlusJpg(before);
}

// The cloud-drive folders found in the home folder become folder items of the catalogue at
// start-up, once each (a second start finds the item and stores it again); none found: 0.
TEST_F(BrowseModule, CloudDriveFoldersBecomeCatalogueFolders) {
  EXPECT_EQ(fModule->configureCloudSources(), 0) << "no cloud drive here";
  const QString dropbox = qEnvironmentVariable("ZELK_HOME") + QStringLiteral("/Dropbox");
  ASSERT_TRUE(QDir().mkpath(dropbox));
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  const auto folderItem = [&](QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    if (catalogue->keyFromPath(QVQtPath(dropbox, true), &key) != 0 || !key.isValid() ||
        catalogue->readFolderCopy(key, &item) != 0 || !item)
      return false;
    const bool folder = item->path().path() == dropbox || item->path().path() == dropbox + QLatin1Char('/');
    item->Release();
    return folder;
  };
  QVExploreKey key;
  EXPECT_FALSE(folderItem(key));
  ASSERT_EQ(fModule->startup(fHost.get(), nullptr), 0);
  ASSERT_TRUE(folderItem(key));
  EXPECT_TRUE(catalogue->isFolder(key));
  EXPECT_EQ(fModule->configureCloudSources(), 0);
  QVExploreKey again;
  ASSERT_TRUE(folderItem(again));
  EXPECT_EQ(again, key) << "the item found is stored again, not made twice";
  QDir(dropbox).removeRecursively();
}

// The launch's activation (reason 1) offers the first-run greeting for the browse module and
// leaves the greeting's end to it: the greeting's callback runs the greeting-finished actions;
// any other activation runs them at once. Asked for again, the greeting is shown whatever the
// first-run flags say.
TEST_F(BrowseModule, TheStartupGreetingOnlyAtTheLaunchsActivation) {
  ASSERT_EQ(fModule->startup(fHost.get(), nullptr), 0);
  const QString browse = HMConstants::kQVKTZPluginIDBrowse;
  KTZRunInfo run;
  run.activationReason = 1;
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_EQ(fHost->greetings, QStringList{QStringLiteral("1 %1 1 0").arg(browse)});
  EXPECT_FALSE(fModule->startupGreetingFinished());
  ASSERT_EQ(fHost->greetingCallbacks.size(), 1);
  ASSERT_TRUE(fHost->greetingCallbacks[0]) << "the greeting's end is asked to run the finished actions";
  fHost->greetingCallbacks[0]();
  EXPECT_TRUE(fModule->startupGreetingFinished());
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
  run.activationReason = 0;
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_EQ(fHost->greetings.size(), 1) << "a switch back into the module greets nobody";
  EXPECT_TRUE(fModule->startupGreetingFinished());
  fModule->onShowFirstRun();
  EXPECT_EQ(fHost->greetings.value(1), QStringLiteral("5 %1 1 1").arg(browse));
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
}

// The module's file-operation delegate: handed to the file-operation service at start-up (once),
// active only while the module is, and taken back at shut-down.
TEST_F(BrowseModule, TheFileOperationDelegateLivesFromStartupToShutdown) {
  HMFileOpService* service = HMFileOpService::sharedInstance();
  const int before = service->delegateCount();
  ASSERT_EQ(fModule->startup(fHost.get(), nullptr), 0);
  BRFileOpServiceDelegate* delegate = fModule->fileOpServiceDelegate();
  ASSERT_NE(delegate, nullptr);
  EXPECT_EQ(service->delegateCount(), before + 1);
  EXPECT_FALSE(delegate->isActive());
  KTZRunInfo run;
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_TRUE(delegate->isActive());
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
  EXPECT_FALSE(delegate->isActive());
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_TRUE(delegate->isActive());
  ASSERT_EQ(fModule->shutdown(), 0);
  EXPECT_FALSE(delegate->isActive());
  EXPECT_EQ(service->delegateCount(), before);
  EXPECT_EQ(fModule->fileOpServiceDelegate(), delegate) << "it lives until the module is destroyed";
}

// A restored folder selects its stored photos once listed (a new start), and again when it is
// already shown (a later activation); a most-selected photo whose file is gone is left out.
TEST_F(BrowseModule, AStoredSelectionIsSelectedAgainAfterTheRestoredListing) {
  const QVExploreKey p03 = keyOf(jpeg(3)), p05 = keyOf(jpeg(5)), p07 = keyOf(jpeg(7));
  StoreStateWithSelection(fRootKey, fRoot, p07, {p03, p05});
  ASSERT_EQ(fModule->startup(fHost.get(), nullptr), 0);
  KTZRunInfo run;
  ASSERT_EQ(fModule->activate(run), 0);
  BRGridController* grid = controller()->gridController();
  ASSERT_TRUE(WaitFor([&] { return controller()->filledGeneration() == controller()->gridGeneration(); }));
  ASSERT_GE(gridCount(), browsetest::Fixtures::kJpegs);
  EXPECT_EQ(grid->mostSelectedKey(), p07);
  QList<QVExploreKey> selected = grid->selectionKeys();
  std::sort(selected.begin(), selected.end());
  QList<QVExploreKey> expected{p03, p05, p07};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(selected, expected);
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);

  // The deactivation stored the grid's selection; the most-selected photo's file goes.
  ASSERT_TRUE(QFile::remove(jpeg(7)));
  grid->clearSelection();
  ASSERT_EQ(fModule->activate(run), 0);
  ASSERT_TRUE(WaitFor([&] { return controller()->filledGeneration() == controller()->gridGeneration(); }));
  ASSERT_TRUE(grid->indexOfKey(p07) >= 0) << "still listed: the catalogue has not seen it go";
  selected = grid->selectionKeys();
  std::sort(selected.begin(), selected.end());
  expected = {p03, p05};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(selected, expected);
  EXPECT_TRUE(grid->mostSelectedKey() == p03 || grid->mostSelectedKey() == p05);
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
}

// A stored album opens with its most-selected photo; an album that cannot be opened and a kind no
// open serves (the sync devices' overview) end in the default folder, not in an empty grid; the
// catalogued folders' overview, which makes its own container, opens as that overview.
TEST_F(BrowseModule, AStoredLocationOpensByItsKind) {
  const QVExploreKey album = makeAlbum(QStringLiteral("Trip"), {2, 3, 7});
  const QVExploreKey p03 = keyOf(jpeg(3));
  ASSERT_EQ(fModule->startup(fHost.get(), nullptr), 0);
  KTZRunInfo run;
  StoreStateWithSelection(album, QStringLiteral("Trip"), p03, {}, BRViewLocation::kAlbum);
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_EQ(controller()->location()->type(), BRViewLocation::kAlbum);
  EXPECT_EQ(controller()->location()->key(), album);
  ASSERT_TRUE(WaitFor([&] { return controller()->filledGeneration() == controller()->gridGeneration(); }));
  EXPECT_EQ(gridCount(), 3);
  EXPECT_EQ(controller()->gridController()->mostSelectedKey(), p03);
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
  struct Row {
    const char* what;
    BRViewLocation::Type type;
    QVExploreKey key;
  } rows[] = {{"an album the catalogue does not hold", BRViewLocation::kAlbum,
               QVExploreKey(QVExploreKey::kOriginCatalogue, 987654)},
              {"the sync devices' overview", BRViewLocation::kDevivIzuvaraDevices, album}};
  for (const Row& row : rows) {
    StoreStateWithSelection(row.key, QString(), QVExploreKey(), {}, row.type);
    ASSERT_EQ(fModule->activate(run), 0) << row.what;
    EXPECT_EQ(controller()->location()->path(), fPictures) << row.what;
    EXPECT_EQ(controller()->location()->type(), BRViewLocation::kFolder) << row.what;
    ASSERT_TRUE(WaitFor([&] { return controller()->filledGeneration() == controller()->gridGeneration(); }));
    ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
  }
  StoreStateWithSelection(album, QString(), QVExploreKey(), {}, BRViewLocation::kCatalogs);
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_EQ(controller()->location()->type(), BRViewLocation::kCatalogs);
  ASSERT_TRUE(WaitFor([&] { return controller()->filledGeneration() == controller()->gridGeneration(); }));
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
}

// Each activation reports the module's use and marks "WarnBrowseSearchMoved"; while active the
// module follows the legacy-tab preference ("Catalog" hidden and "Browse" selected with it,
// "Catalog" shown and selected without), and no longer once deactivated.
TEST_F(BrowseModule, AnActivationReportsTheModuleAndFollowsTheBrowseTabPreferenceWhileActive) {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setWarnBrowseSearchMoved(false);
  settings->setShowLegacyBrowseTab(false);
  ASSERT_EQ(fModule->startup(fHost.get(), nullptr), 0);
  KTZRunInfo run;
  ASSERT_EQ(fModule->activate(run), 0);
  EXPECT_EQ(fHost->features.count(QStringLiteral("BrowseModule")), 1);
  EXPECT_TRUE(settings->warnBrowseSearchMoved());
  fHost->tabs.clear();
  settings->setShowLegacyBrowseTab(true);
  emit HMEmitter::getSharedInstance()->browseTabPreferenceChangedSignal();
  settings->setShowLegacyBrowseTab(false);
  emit HMEmitter::getSharedInstance()->browseTabPreferenceChangedSignal();
  EXPECT_EQ(fHost->tabs, (QStringList{QStringLiteral("Catalog hidden"), QStringLiteral("Browse selected"),
                                      QStringLiteral("Catalog shown"), QStringLiteral("Catalog selected")}));
  ASSERT_EQ(fModule->deactivate(run, kKTZExitModeNone), 0);
  fHost->tabs.clear();
  emit HMEmitter::getSharedInstance()->browseTabPreferenceChangedSignal();
  EXPECT_TRUE(fHost->tabs.isEmpty()) << fHost->tabs.join(", ").toStdString();
}

}  // namespace
