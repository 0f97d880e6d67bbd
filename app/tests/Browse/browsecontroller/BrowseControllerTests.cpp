// The browse controller over the real catalogue, preview service and kit: construction and the
// life cycle without a started catalogue, navigation's failure table and the lock held by an outer
// open, a folder opened into the grid with its stored location, the coalesced refresh, the
// stored location's form, the folder-rename record, the grid job's rows, the preset service's
// settings messages, the catalogue's change kinds, and shut-down while catalogue batches and preview callbacks arrive.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <mutex>
#include <thread>

#include "BRCompareController.h"
#include "BRComputeQueue.h"
#include "BRController.h"
#include "BRDetailViewController.h"
#include "BRDevivIzuvaraListener.h"
#include "BRFilmstripLeader.h"
#include "BRGridController.h"
#include "BRGridView.h"
#include "BRInitGridJob.h"
#include "BRMetaDataPane.h"
#include "BRModelAdaptor.h"
#include "BRNavigationLock.h"
#include "BRPrepareFolderRename.h"
#include "BRSortCmd.h"
#include "BRViewLocation.h"
#include "BrowseFixtures.h"
#include "HMConstants.h"
#include "HMPluginSwitchInfo.h"
#include "HMSettings.h"
#include "IFilmstripFollower.h"
#include "KTZHostTestBase.h"
#include "PendingPresetCloudStubs.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVNDService.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcParams.h"
#include "SettingsTestSupport.h"
#include "WidgetTestSupport.h"
#include "ZarvoBrowserCache.h"
#include "ZelkTestSupport.h"

namespace {

using browsetest::ServicesTest;

using widgettest::ServeEventsFor;

using Browse = browsetest::StartedBrowse;

// The catalogue service is not started here: the controller still constructs, starts,
// activates and shuts down, and a key the catalogue does not hold opens nothing.
TEST(BrowseController, WithoutAStartedCatalogueTheLifeCycleRuns) {
  apptest::ConfigureEdition();
  Browse browse;
  BRController& controller = *browse.controller;
  EXPECT_TRUE(controller.isStarted());
  EXPECT_TRUE(controller.isActive());
  EXPECT_FALSE(controller.isShutdown());
  EXPECT_EQ(controller.getPreviewSvcClientID(), -1);
  EXPECT_EQ(controller.previewClientName(), QStringLiteral("BRController"));
  // (The panes' roots, the home and the file system, are rows of the catalogue by now: a key far
  // past them.)
  EXPECT_NE(controller.openKey(QVExploreKey(1, 999999999)), 0);
  EXPECT_EQ(controller.openKey(QVExploreKey()), 1005);
  EXPECT_FALSE(controller.location()->key().isValid());
  EXPECT_EQ(controller.gridController()->count(), 0);
  EXPECT_EQ(controller.deactivate(), 0);
  EXPECT_EQ(controller.shutdown(), 0);
  EXPECT_TRUE(controller.isShutdown());
  EXPECT_FALSE(browse.view.isStarted());
}

// A host whose left tabs are a journal: each tab shown or hidden, and the tab selection as a real
// signal (a line edit's text, of the same signature) connected and disconnected by name.
class TabsHost : public KTZHostTestBase {
 public:
  void setLeftTabWidgetVisible(const QString& name, bool visible) override {
    journal << QStringLiteral("%1 %2").arg(name).arg(visible ? 1 : 0);
  }
  bool connectToLeftTabSelectedSignal(QObject* receiver, const char* slot) override {
    const bool made =
        bool(QObject::connect(&selection, SIGNAL(textChanged(const QString&)), receiver, slot, Qt::UniqueConnection));
    journal << QStringLiteral("connect %1").arg(made ? 1 : 0);
    return made;
  }
  bool disconnectFromLeftTabSelectedSignal(QObject* receiver, const char* slot) override {
    const bool undone = QObject::disconnect(&selection, SIGNAL(textChanged(const QString&)), receiver, slot);
    journal << QStringLiteral("disconnect %1").arg(undone ? 1 : 0);
    return undone;
  }
  QLineEdit selection;
  QStringList journal;
};

// Activation shows "Browse" and, unless the legacy browse tab is chosen, "Catalog", and connects
// the tab selection once; deactivation disconnects it, and the next activation connects it again,
// once; a shut-down of an active controller disconnects it too.
TEST(BrowseController, LeftTabsFollowTheLegacyTabChoiceAndTheSelectionOnlyReachesAnActiveModule) {
  apptest::ConfigureEdition();
  for (const bool legacy : {false, true}) {
    HMSettings::sharedInstance()->setShowLegacyBrowseTab(legacy);
    TabsHost host;
    BRGridView view;
    BRController controller(&host);
    ASSERT_EQ(controller.startup(&view), 0);
    EXPECT_TRUE(host.journal.isEmpty()) << "start-up touches no tab";
    const QString catalog = QStringLiteral("%1 %2").arg(HMConstants::kCatalogTabName).arg(legacy ? 0 : 1);
    const QString browse = HMConstants::kBrowseTabName + QStringLiteral(" 1");
    ASSERT_EQ(controller.activate(), 0);
    ASSERT_EQ(controller.activate(), 0) << "already active: nothing again";
    EXPECT_EQ(host.journal, (QStringList{browse, catalog, "connect 1"})) << legacy;
    ASSERT_EQ(controller.deactivate(), 0);
    ASSERT_EQ(controller.deactivate(), 0);
    ASSERT_EQ(controller.activate(), 0);
    EXPECT_EQ(host.journal, (QStringList{browse, catalog, "connect 1", "disconnect 1", browse, catalog, "connect 1"}))
        << legacy;
    host.journal.clear();
    ASSERT_EQ(controller.shutdown(), 0);
    EXPECT_EQ(host.journal, (QStringList{"disconnect 1"})) << legacy;
  }
  HMSettings::sharedInstance()->setShowLegacyBrowseTab(false);
}

// A host whose window is a real shown widget (with its native window).
class ShownWindowHost : public KTZHostTestBase {
 public:
  ShownWindowHost() {
    window.resize(400, 300);
    window.show();
  }
  QWidget* hostWindow() override { return &window; }
  QWidget window;
};

// The window's native window reports a screen change: one "ScreenChanged" line with the window's
// class, the screen and the display profile, and the grid drops the pictures drawn for the old
// profile; after shut-down a change reaches nothing. A host window without a native window
// connects nothing.
TEST(BrowseController, AScreenChangeLogsOneLineAndRefreshesTheGridsProfile) {
  apptest::ConfigureEdition();
  ShownWindowHost host;
  QWindow* native = host.window.windowHandle();
  ASSERT_NE(native, nullptr);
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  zelktest::LogCapture log;
  {
    Browse browse(&host);
    ZarvoBrowserCache* cache = browse.controller->gridController()->cache();
    ASSERT_NE(cache, nullptr);
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(cache->storePicture(QVExploreKey(1, 7), picture, QSize(16, 12), 1, QString(), nullptr));
    ASSERT_EQ(cache->count(), 1);
    emit native->screenChanged(screen);
    EXPECT_EQ(log.Count("ScreenChanged"), 1) << log.All();
    const std::string expected = QStringLiteral("[QWidget] %1, displayProfile: ").arg(screen->name()).toStdString();
    EXPECT_TRUE(log.Contains(expected)) << log.All();
    EXPECT_TRUE(log.Contains(QStringLiteral("size: %1x%2, devicePixelRatio: %3, logical DPI: %4, physical DPI: ")
                                 .arg(screen->size().width())
                                 .arg(screen->size().height())
                                 .arg(screen->devicePixelRatio())
                                 .arg(screen->logicalDotsPerInch())
                                 .toStdString()))
        << log.All();
    EXPECT_EQ(cache->count(), 0) << "the grid's pictures were drawn for the old profile";
    ASSERT_EQ(browse.controller->shutdown(), 0);
    emit native->screenChanged(screen);
    EXPECT_EQ(log.Count("ScreenChanged"), 1) << "shut down: nothing more";
  }
  KTZHostTestBase bare;
  Browse browse(&bare);
  EXPECT_EQ(browse.controller->shutdown(), 0);
}

// From start-up, before any screen change, the grid asks for pictures under the profile the
// single-photo and compare views were given: the window's.
TEST(BrowseController, TheGridStartsOnTheWindowsDisplayProfile) {
  apptest::ConfigureEdition();
  ShownWindowHost host;
  Browse browse(&host);
  const QString profile = browse.controller->detailViewController()->displayProfile();
  EXPECT_FALSE(profile.isEmpty());
  EXPECT_EQ(browse.controller->gridController()->displayProfile(), profile);
  EXPECT_EQ(browse.controller->compareController()->displayProfile(), profile);
}

class BrowseNavigation : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
  }
  // A controller over a shown grid view, started, active and showing the test folder; the test
  // shuts it down and deletes both.
  void OpenTheFolder(BRGridView*& view, BRController*& controller) {
    view = new BRGridView();
    view->resize(1200, 800);
    view->show();
    controller = new BRController(nullptr);
    ASSERT_EQ(controller->startup(view), 0);
    ASSERT_EQ(controller->activate(), 0);
    ASSERT_EQ(controller->openPath(QVQtPath(fRoot, true)), 0);
  }
};

TEST_F(BrowseNavigation, FailureTable) {
  Browse browse;
  BRController& controller = *browse.controller;
  const QVExploreKey photo = keyOf(jpeg(1));
  struct Row {
    const char* what;
    QVExploreKey key;
    int expected;
  } rows[] = {{"an unset key", QVExploreKey(), 1005},
              {"a key of a kind no view claims (a photo)", photo, 1001},
              {"a folder the catalogue does not hold", QVExploreKey(QVExploreKey::kOriginCatalogue, 987654), -2}};
  for (const Row& row : rows) {
    const int rc = controller.openKey(row.key);
    if (row.expected == -2)
      EXPECT_NE(rc, 0) << row.what;
    else
      EXPECT_EQ(rc, row.expected) << row.what;
  }
  EXPECT_EQ(controller.openFolder(QVExploreKey(QVExploreKey::kOriginCatalogue, 987654)), 1016);
  EXPECT_EQ(controller.openPath(QVQtPath(fRoot + "/not-there", true)), 1016)
      << "a path that is not there is not replaced by its parent";
  EXPECT_FALSE(controller.location()->key().isValid()) << "no failure set a location";
}

// The folder open's own reading and listing: it answers for the key alone, so it runs while a
// guarded open holds the navigation lock, and it reopens the folder shown only when forced.
TEST_F(BrowseNavigation, TheFolderOpenBelowTheGuardReadsTheFolderAndListsIt) {
  Browse browse;
  BRController& controller = *browse.controller;
  QVExploreKey sub;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fRoot + "/sub", true), &sub), 0);
  const QVExploreKey missing(QVExploreKey::kOriginCatalogue, 987654);
  ASSERT_TRUE(controller.navigationLock().tryLock(fRootKey)) << "an open under way holds the lock";
  struct Row {
    const char* what;
    QVExploreKey key;
    bool force;
    int expected;
    QVExploreKey locationAfter;
    int countAfter;
  } rows[] = {{"an unset key does nothing", QVExploreKey(), false, 0, QVExploreKey(), -1},
              {"a key the catalogue holds nothing under", missing, true, 1016, QVExploreKey(), -1},
              {"a folder opens while the lock is held", sub, false, 0, sub, 2},
              {"the folder shown, not forced: nothing", sub, false, 0, sub, 2},
              {"the folder shown, forced: listed again", sub, true, 0, sub, 2},
              {"another folder", fRootKey, false, 0, fRootKey, -2}};
  for (const Row& row : rows) {
    EXPECT_EQ(controller.openFolderImpl(row.key, row.force, true, {}, QVExploreKey()), row.expected) << row.what;
    EXPECT_EQ(controller.location()->key(), row.locationAfter) << row.what;
    if (row.countAfter >= 0) EXPECT_EQ(controller.gridController()->count(), row.countAfter) << row.what;
    if (row.countAfter == -2) EXPECT_GE(controller.gridController()->count(), browsetest::Fixtures::kJpegs) << row.what;
  }
  controller.navigationLock().unlock(fRootKey);
  ASSERT_FALSE(controller.navigationLock().isLocked());
}

TEST_F(BrowseNavigation, AFolderOpensIntoTheGridAndItsLocationIsStored) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  EXPECT_EQ(controller.location()->type(), BRViewLocation::kFolder);
  EXPECT_EQ(controller.location()->key(), fRootKey);
  EXPECT_EQ(controller.location()->path(), fRoot);
  // Twelve photos, the raw folder's four raw files are below; sub-folders are cells too.
  EXPECT_GE(controller.gridController()->count(), browsetest::Fixtures::kJpegs);
  EXPECT_EQ(controller.viewPhotosCount(), browsetest::Fixtures::kJpegs);
  BRViewLocation* stored = HMSettings::sharedInstance()->browseLastBrowsedPath();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->key(), fRootKey);
  EXPECT_EQ(stored->path(), fRoot);
  stored->Release();
  // The folder shown opens again only when forced.
  const int generations = int(controller.gridGeneration());
  EXPECT_EQ(controller.openKey(fRootKey), 0);
  EXPECT_EQ(controller.openKey(fRootKey, true), 0);
  EXPECT_EQ(int(controller.gridGeneration()), generations) << "without a task manager the listing is synchronous";
  // A file opens its folder with the file selected and asks for the detail view.
  EXPECT_FALSE(controller.isDetailView());
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot + "/sub/s1.jpg")), 0);
  EXPECT_EQ(controller.location()->path(), fRoot + "/sub");
  EXPECT_EQ(controller.gridController()->count(), 2);
  EXPECT_TRUE(controller.isDetailView());
  controller.jumpToParentDir();
  EXPECT_EQ(controller.location()->key(), fRootKey);
}

// A navigation hands its location to the settings store (not only to memory) and leaves the
// stored selection alone; the form with the selection also stores the selected photo and the
// window's mode.
TEST_F(BrowseNavigation, TheStoredLocationGoesToTheStoreAndTheSelectionOnlyWhenAsked) {
  Browse browse;
  BRController& controller = *browse.controller;
  HMSettings* settings = HMSettings::sharedInstance();
  ASSERT_NE(settings->store(), nullptr);
  settings->setBrowseLastMostSelectedKey(QVExploreKey());
  settings->store()->remove("BrowseLastBrowsedPath");
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot + "/sub/s1.jpg")), 0);
  EXPECT_FALSE(settings->store()->value("BrowseLastBrowsedPath").toByteArray().isEmpty());
  EXPECT_FALSE(settings->browseLastMostSelectedKey().isValid()) << "a navigation stores no selection";
  QVExploreKey photo;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fRoot + "/sub/s1.jpg"), &photo), 0);
  ASSERT_TRUE(controller.isDetailView());
  ASSERT_EQ(controller.gridController()->selectKeys({photo}, photo), 1);
  controller.persistBrowseLocation(controller.location(), true);
  EXPECT_EQ(settings->browseLastMostSelectedKey(), photo);
  EXPECT_TRUE(settings->browseLastSelectedKeys().contains(photo));
  const int mode = settings->browsePrimaryWindowMode();
  EXPECT_TRUE(mode == 2 || mode == 3) << "the detail view, with the filmstrip closed or open: " << mode;
}

// An open re-entered while an outer one holds the lock (as from a message box of the outer
// open) navigates nowhere and leaves the outer hold in place.
TEST_F(BrowseNavigation, AnOpenInsideAnotherLeavesTheOuterHold) {
  Browse browse;
  BRController& controller = *browse.controller;
  BRNavigationLock& lock = controller.navigationLock();
  ASSERT_TRUE(lock.tryLock(fRootKey));
  QVExploreKey sub;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fRoot + "/sub", true), &sub), 0);
  EXPECT_EQ(controller.openFolder(sub), -1);
  EXPECT_TRUE(lock.isLocked());
  EXPECT_EQ(lock.depth(), 1);
  EXPECT_EQ(lock.heldKey(), fRootKey);
  lock.unlock(fRootKey);
  EXPECT_FALSE(lock.isLocked());
  EXPECT_EQ(controller.openFolder(sub), 0);
  EXPECT_FALSE(lock.isLocked());
}

TEST_F(BrowseNavigation, ThreeRefreshRequestsWithin800msGiveOneRefresh800msAfterTheLast) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  // The catalogue's batches of the fixture's cataloguing may still ask for a refresh: let them
  // settle and count from there.
  ServeEventsFor(1500);
  controller.refreshViewTimer()->stop();
  const int before = controller.refreshViewCountForTesting();
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  for (int i = 0; i < 3; ++i) {
    emit controller.needsRefreshView();
    last = clock.elapsed();
    ServeEventsFor(200);
  }
  while (controller.refreshViewCountForTesting() == before && clock.elapsed() < 10000) ServeEventsFor(10);
  const qint64 fired = clock.elapsed();
  EXPECT_EQ(controller.refreshViewCountForTesting(), before + 1);
  EXPECT_GE(fired - last, 750) << "the timer restarted at each request";
  ServeEventsFor(1000);
  EXPECT_EQ(controller.refreshViewCountForTesting(), before + 1);
}

// A photo's settings changed through the preset service are reprocessed unless the context keeps
// its picture in step itself; a removal of its settings does not reprocess it.
TEST_F(BrowseNavigation, PresetServiceMessagesReprocessByContext) {
  BRGridView* view = nullptr;
  BRController* controller = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenTheFolder(view, controller));
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreKey photo, marker;
  QString photoGuid, markerGuid;
  ASSERT_EQ(catalogue->keyFromPath(QVQtPath(jpeg(1)), &photo), 0);
  ASSERT_EQ(catalogue->keyFromPath(QVQtPath(jpeg(2)), &marker), 0);
  ASSERT_EQ(catalogue->guidForKey(photo, &photoGuid), 0);
  ASSERT_EQ(catalogue->guidForKey(marker, &markerGuid), 0);
  ASSERT_NE(controller->computeQueue(), nullptr);
  std::mutex lock;
  QStringList processed;
  controller->computeQueue()->setBeforeEachForTests([&](const QString& guid) {
    std::lock_guard<std::mutex> hold(lock);
    processed << guid;
  });
  const struct {
    int kind;
    const char* context;
    bool reprocessed;
  } rows[] = {{203, "", true},
              {203, "BRUndoCmdApplyPreset", true},
              {203, "user_rotate", false},
              {203, "PluginSwitch", false},
              {203, "QVCoreStackDocSave", false},
              {203, "ND::updatePath", false},
              {203, "LrMigrationSettings", false},
              {203, "HDRMerge", false},
              {203, "FocusStack", false},
              // Brought down by the sync service: the photo here is on this machine.
              {203, "CloudSync", true},
              {208, "", false}};
  for (const auto& row : rows) {
    int before = 0, markers = 0;
    {
      std::lock_guard<std::mutex> hold(lock);
      before = int(processed.count(photoGuid));
      markers = int(processed.count(markerGuid));
    }
    // The marker follows in the same batch: once it is processed the row's message was handled.
    QVNDService::sharedInstance()->postMessagesForTesting(
        {QVNDServiceMsg{row.kind, photoGuid, {}, QString::fromLatin1(row.context)},
         QVNDServiceMsg{203, markerGuid, {}, QString()}});
    ASSERT_TRUE(browsetest::WaitFor(
        [&] {
          std::lock_guard<std::mutex> hold(lock);
          return processed.count(markerGuid) > markers;
        },
        20000))
        << row.context;
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ(processed.count(photoGuid) > before, row.reprocessed) << row.kind << " " << row.context;
  }
  controller->computeQueue()->setBeforeEachForTests(nullptr);
  EXPECT_EQ(controller->shutdown(), 0);
  delete controller;
  delete view;
}

// Metadata presets listed or changed through the preset service: the metadata pane reads its list
// again when it lists the preset (204) or shows it (206), and not otherwise.
TEST_F(BrowseNavigation, MetadataPresetMessagesRefreshThePanesListWhenItHoldsThePreset) {
  BRGridView* view = nullptr;
  BRController* controller = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenTheFolder(view, controller));
  BRMetaDataPane* pane = controller->metaDataPane();
  ASSERT_NE(pane, nullptr);
  pane->setPresetsForTesting({"listed", "shown"}, "shown");
  QString markerGuid;
  ASSERT_EQ(QVExploreService::sharedInstance()->guidForKey(keyOf(jpeg(2)), &markerGuid), 0);
  ASSERT_NE(controller->computeQueue(), nullptr);
  std::mutex lock;
  int markers = 0;
  controller->computeQueue()->setBeforeEachForTests([&](const QString& guid) {
    std::lock_guard<std::mutex> hold(lock);
    if (guid == markerGuid) ++markers;
  });
  const struct {
    int kind;
    const char* preset;
    bool refreshed;
  } rows[] = {{204, "listed", true}, {204, "shown", true},  {204, "other", false},
              {206, "shown", true},  {206, "listed", false}, {206, "other", false}};
  for (const auto& row : rows) {
    const int before = pane->refreshRequests();
    int seen = 0;
    {
      std::lock_guard<std::mutex> hold(lock);
      seen = markers;
    }
    // The marker follows in the same batch: once it is processed the row's message was handled.
    QVNDService::sharedInstance()->postMessagesForTesting(
        {QVNDServiceMsg{row.kind, QString(), QByteArray(row.preset), QString()},
         QVNDServiceMsg{203, markerGuid, {}, QString()}});
    ASSERT_TRUE(browsetest::WaitFor(
        [&] {
          std::lock_guard<std::mutex> hold(lock);
          return markers > seen;
        },
        20000))
        << row.kind << " " << row.preset;
    EXPECT_EQ(pane->refreshRequests() > before, row.refreshed) << row.kind << " " << row.preset;
  }
  controller->computeQueue()->setBeforeEachForTests(nullptr);
  EXPECT_EQ(controller->shutdown(), 0);
  delete controller;
  delete view;
}

// A photo of the grid whose settings and sidecar disagree is settled by the controller's timer
// once it runs (started when the start-up greeting is done, stopped at deactivation); a photo the
// grid does not show is left to whoever shows it.
TEST_F(BrowseNavigation, SidecarConflictsOfTheGridAreSettledByTheTimer) {
  BRGridView* view = nullptr;
  BRController* controller = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenTheFolder(view, controller));
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  const QVExploreKey shown = keyOf(jpeg(1));
  ASSERT_TRUE(browsetest::WaitFor([&] { return controller->gridController()->gridKeysContains(shown); }, 20000));
  auto* outside = new QVExplorePhoto();
  outside->setPath(QVQtPath(qEnvironmentVariable("ZELK_HOME") + "/elsewhere/x.jpg"));
  ASSERT_EQ(catalogue->update(outside, 0, "test"), 0);
  const QVExploreKey away = outside->key();
  outside->Release();
  const auto corrupt = [&](const QVExploreKey& key) {
    CBaseCore* read = nullptr;
    EXPECT_EQ(catalogue->readPhotoCopy(key, &read), 0);
    QVRef<CBaseCore> owned(read);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    return photo ? photo->corruptState() : -1;
  };
  const auto markConflict = [&](const QVExploreKey& key) {
    CBaseCore* read = nullptr;
    ASSERT_EQ(catalogue->readPhotoCopy(key, &read), 0);
    QVRef<CBaseCore> owned(read);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    ASSERT_NE(photo, nullptr);
    {
      QVExploreItemLocker hold(photo);
      photo->setCorruptState(QVExplorePhoto::kCorruptSidecarConflict);
    }
    ASSERT_EQ(catalogue->update(photo, 0, "another program"), 0);
  };
  // Gathered while the timer does not run yet: nothing is settled.
  markConflict(shown);
  markConflict(away);
  ASSERT_TRUE(browsetest::WaitFor([&] { return controller->sidecarConflictsForTesting() == QList{shown}; }, 20000));
  EXPECT_EQ(corrupt(shown), QVExplorePhoto::kCorruptSidecarConflict);
  controller->startResolvingSidecarConflicts();
  ASSERT_TRUE(browsetest::WaitFor([&] { return corrupt(shown) == 0; }, 20000));
  EXPECT_TRUE(controller->sidecarConflictsForTesting().isEmpty());
  EXPECT_EQ(corrupt(away), QVExplorePhoto::kCorruptSidecarConflict) << "not shown, not settled here";
  EXPECT_TRUE(controller->sidecarConflictTimer()->isActive());
  ASSERT_EQ(controller->deactivate(), 0);
  EXPECT_FALSE(controller->sidecarConflictTimer()->isActive());
  EXPECT_EQ(controller->shutdown(), 0);
  delete controller;
  delete view;
}

// The strip following the grid, as far as the grid tells it of items' details.
class DetailsStrip : public IFilmstripFollower {
 public:
  void datasetChanged() override {}
  void newImageAvailable(const QVExploreKey&) override {}
  void itemChanged(const QVExploreKey&) override {}
  void itemMetadataChanged(const QVExploreKey& key) override { fChanged.append(key); }
  void rekey(const QVExploreKey&, const QVExploreKey&) override {}
  QList<QVExploreKey> fChanged;
};

// Each catalogue change kind, posted through the catalogue's bus, gets its reaction: the signals
// the panes and the sync panes hear, the cells and the strip told of details, the grid refreshed
// (once, 500 ms later) or not, the default location opened when the shown one went offline.
TEST_F(BrowseNavigation, CatalogueChangeKindsTable) {
  using Change = _QVExploreServiceChange;
  auto* view = new BRGridView();
  view->resize(1200, 800);
  view->show();
  auto* controller = new BRController(nullptr);
  ASSERT_EQ(controller->startup(view), 0);
  ASSERT_EQ(controller->activate(), 0);
  ASSERT_EQ(controller->openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller->gridController();
  const QVExploreKey photo = keyOf(jpeg(1));
  const QVExploreKey selected = keyOf(jpeg(2));
  const QVExploreKey gone(QVExploreKey::kOriginCatalogue, 987654);
  QVExploreKey sub;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fRoot + "/sub", true), &sub), 0);
  ASSERT_TRUE(
      browsetest::WaitFor([&] { return grid->gridKeysContains(photo) && grid->gridKeysContains(selected); }, 20000));
  ASSERT_EQ(grid->selectKeys({selected}, selected), 1);
  DetailsStrip strip;
  grid->filmstripLeader()->setFollower(&strip);
  // Heard here only: the default location and the reset's clearing would change the grid the
  // next rows read.
  QObject::disconnect(controller, &BRController::selectDefaultPathSignal, nullptr, nullptr);
  QObject::disconnect(controller, &BRController::zelksyncReset, nullptr, nullptr);
  QSignalSpy keywords(controller, &BRController::newKeyword);
  QSignalSpy resets(controller, &BRController::zelksyncReset);
  QSignalSpy online(controller, &BRController::syncOnline);
  QSignalSpy searchTypes(controller, &BRController::onUpdateFilterSearchTypeSignal);
  QSignalSpy defaultPath(controller, &BRController::selectDefaultPathSignal);
  QSignalSpy metadata(controller, &BRController::scheduleMetadataUpdate);
  QSignalSpy refreshes(grid->refreshTimer(), &QTimer::timeout);
  const auto change = [](int kind, int type, const QVExploreKey& key, uint32_t hints) {
    Change c;
    c.kind = kind;
    c.itemType = type;
    c.keys = {key};
    c.hints = hints;
    return c;
  };
  Change keyword = change(Change::kKeyword, 0, QVExploreKey(), Change::kHintNewKeyword);
  keyword.name = QStringLiteral("Places|Harbour");
  Change keywordOnly = keyword;
  keywordOnly.hints = 0;
  const struct Row {
    const char* what;
    Change change;
    bool groupPairs;
    QList<QVExploreKey> stripTold;  // cells refreshed and the strip told
    int keywords, searchTypes, online, defaultPath, metadata, resets;
    bool gridRefresh;
  } rows[] = {
      {"details changed",
       change(Change::kDetailsChanged, kExploreItemPhoto, photo, Change::kHintDetails),
       false,
       {photo},
       0,
       0,
       0,
       0,
       0,
       0,
       false},
      {"details kind without its hint",
       change(Change::kDetailsChanged, kExploreItemPhoto, photo, 0),
       false,
       {},
       0,
       0,
       0,
       0,
       0,
       0,
       false},
      {"details of a photo the grid does not hold",
       change(Change::kDetailsChanged, kExploreItemPhoto, gone, Change::kHintDetails),
       false,
       {},
       0,
       0,
       0,
       0,
       0,
       0,
       false},
      {"the sync service's details, exactly its hint",
       change(Change::kSyncDetailsChanged, kExploreItemPhoto, photo, Change::kHintMetadata),
       false,
       {photo},
       0,
       0,
       0,
       0,
       0,
       0,
       false},
      {"the sync service's details with another bit",
       change(Change::kSyncDetailsChanged, kExploreItemPhoto, photo, Change::kHintMetadata | Change::kHintDetails),
       false,
       {},
       0,
       0,
       0,
       0,
       0,
       0,
       false},
      {"a keyword made", keyword, false, {}, 1, 0, 0, 0, 0, 0, false},
      {"a keyword change that made none", keywordOnly, false, {}, 0, 0, 0, 0, 0, 0, false},
      {"the last selected photo's metadata",
       change(Change::kChanged, kExploreItemPhoto, selected, Change::kHintMetadata),
       false,
       {},
       0,
       0,
       0,
       0,
       1,
       0,
       false},
      {"another photo's metadata",
       change(Change::kChanged, kExploreItemPhoto, photo, Change::kHintMetadata),
       false,
       {},
       0,
       0,
       0,
       0,
       0,
       0,
       false},
      {"a photo renamed, pairs not grouped",
       change(Change::kChanged, kExploreItemPhoto, photo, Change::kHintPath),
       false,
       {},
       0,
       0,
       0,
       0,
       0,
       0,
       false},
      {"a photo renamed, pairs grouped",
       change(Change::kChanged, kExploreItemPhoto, photo, Change::kHintPath),
       true,
       {},
       0,
       0,
       0,
       0,
       0,
       0,
       true},
      {"renamed with another hint, pairs grouped",
       change(Change::kChanged, kExploreItemPhoto, photo, Change::kHintPath | Change::kHintUserMetadata),
       true,
       {},
       0,
       0,
       0,
       0,
       0,
       0,
       false},
      {"search types", change(Change::kSyncSearchTypes, 0, QVExploreKey(), 0), false, {}, 0, 1, 0, 0, 0, 0, false},
      {"the sync service online",
       change(Change::kSyncOnline, 0, QVExploreKey(), 0),
       false,
       {},
       0,
       1,
       1,
       0,
       0,
       0,
       false},
      {"a volume online, a folder shown",
       change(Change::kVolumeOnline, kExploreItemFolder, fRootKey, 0),
       false,
       {},
       0,
       0,
       0,
       0,
       0,
       0,
       false},
      {"a volume offline the catalogue does not know",
       change(Change::kVolumeOffline, kExploreItemFolder, gone, 0),
       false,
       {},
       0,
       0,
       0,
       0,
       0,
       0,
       false},
      {"the volume of a folder below the shown one offline",
       change(Change::kVolumeOffline, kExploreItemFolder, sub, 0),
       false,
       {},
       0,
       0,
       0,
       0,
       0,
       0,
       true},
      {"the shown folder's volume offline",
       change(Change::kVolumeOffline, kExploreItemFolder, fRootKey, 0),
       false,
       {},
       0,
       0,
       0,
       1,
       0,
       0,
       true},
      {"the sync service reset", change(Change::kSyncReset, 0, QVExploreKey(), 0), false, {}, 0, 0, 0, 0, 0, 1, false},
  };
  int marker = 0;
  for (const Row& row : rows) {
    HMSettings::sharedInstance()->setGroupRawPlusJpg(row.groupPairs);
    grid->refreshTimer()->stop();
    strip.fChanged.clear();
    const int keywordsBefore = int(keywords.count()), searchBefore = int(searchTypes.count());
    const int onlineBefore = int(online.count()), defaultBefore = int(defaultPath.count());
    const int metadataBefore = int(metadata.count()), resetsBefore = int(resets.count());
    const int refreshesBefore = int(refreshes.count());
    // The marker, a keyword made, follows in the same batch: once it is heard the row was handled.
    Change done = keyword;
    done.name = QStringLiteral("marker %1").arg(++marker);
    QVExploreService::sharedInstance()->postChangesForTesting({row.change, done});
    ASSERT_TRUE(browsetest::WaitFor(
        [&] { return !keywords.isEmpty() && keywords.last().at(0).toString() == done.name; }, 20000))
        << row.what;
    EXPECT_EQ(strip.fChanged, row.stripTold) << row.what;
    EXPECT_EQ(keywords.count() - keywordsBefore - 1, row.keywords) << row.what;
    if (row.keywords) EXPECT_EQ(keywords.at(keywords.count() - 2).at(0).toString(), keyword.name) << row.what;
    EXPECT_EQ(searchTypes.count() - searchBefore, row.searchTypes) << row.what;
    EXPECT_EQ(online.count() - onlineBefore, row.online) << row.what;
    EXPECT_EQ(defaultPath.count() - defaultBefore, row.defaultPath) << row.what;
    EXPECT_EQ(metadata.count() - metadataBefore, row.metadata) << row.what;
    if (row.metadata) EXPECT_EQ(metadata.last().at(0).value<QList<QVExploreKey>>(), QList{selected}) << row.what;
    EXPECT_EQ(resets.count() - resetsBefore, row.resets) << row.what;
    // Asked: pending, or already run on a loaded machine.
    EXPECT_EQ(grid->refreshTimer()->isActive() || refreshes.count() > refreshesBefore, row.gridRefresh) << row.what;
    if (grid->refreshTimer()->isActive()) EXPECT_EQ(grid->refreshTimer()->interval(), 500) << row.what;
  }
  HMSettings::sharedInstance()->setGroupRawPlusJpg(false);
  grid->filmstripLeader()->setFollower(nullptr);
  EXPECT_EQ(controller->shutdown(), 0);
  delete controller;
  delete view;
}

// An item given a new key keeps its cell under the new key; without a grid the sync service's
// coming online is still heard, and nothing else is.
TEST_F(BrowseNavigation, ARekeyedItemKeepsItsCellAndOnlySyncOnlineIsHeardWithoutAGrid) {
  using Change = _QVExploreServiceChange;
  {
    auto* controller = new BRController(nullptr);
    ASSERT_EQ(controller->gridController(), nullptr);
    QSignalSpy online(controller, &BRController::syncOnline);
    QSignalSpy searchTypes(controller, &BRController::onUpdateFilterSearchTypeSignal);
    QSignalSpy keywords(controller, &BRController::newKeyword);
    Change keyword;
    keyword.kind = Change::kKeyword;
    keyword.hints = Change::kHintNewKeyword;
    keyword.name = QStringLiteral("Unheard");
    Change types;
    types.kind = Change::kSyncSearchTypes;
    Change up;
    up.kind = Change::kSyncOnline;
    QVExploreService::sharedInstance()->postChangesForTesting({keyword, types, up});
    ASSERT_TRUE(browsetest::WaitFor([&] { return online.count() == 1; }, 20000));
    EXPECT_EQ(searchTypes.count(), 1) << "the coming online's, not the search types change's";
    EXPECT_TRUE(keywords.isEmpty());
    EXPECT_EQ(controller->shutdown(), 0);
    delete controller;
  }
  auto* view = new BRGridView();
  view->resize(1200, 800);
  view->show();
  auto* controller = new BRController(nullptr);
  ASSERT_EQ(controller->startup(view), 0);
  ASSERT_EQ(controller->activate(), 0);
  ASSERT_EQ(controller->openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller->gridController();
  const QVExploreKey photo = keyOf(jpeg(3));
  ASSERT_TRUE(browsetest::WaitFor([&] { return grid->gridKeysContains(photo); }, 20000));
  const int index = grid->getGridItemPosition(photo);
  const QVExploreKey renewed(QVExploreKey::kOriginCatalogue, 7654321);
  Change same;
  same.kind = Change::kChanged;
  same.itemType = kExploreItemPhoto;
  same.keys = {photo};
  same.otherKey = photo;  // the same key: nothing to follow
  Change rekeyed = same;
  rekeyed.keys = {renewed};
  QVExploreService::sharedInstance()->postChangesForTesting({same, rekeyed});
  ASSERT_TRUE(browsetest::WaitFor([&] { return grid->gridKeysContains(renewed); }, 20000));
  EXPECT_FALSE(grid->gridKeysContains(photo));
  EXPECT_EQ(grid->getGridItemPosition(renewed), index) << "the cell keeps its place";
  EXPECT_EQ(controller->shutdown(), 0);
  delete controller;
  delete view;
}

// Shut-down while the catalogue delivers change batches and the preview service calls back:
// after it returns no batch reaches the controller.
TEST_F(BrowseNavigation, ShutdownWhileBatchesAndPreviewsArrive) {
  BRGridView* view = nullptr;
  BRController* controller = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenTheFolder(view, controller));
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    // New files catalogued one by one: a batch of changes every bus interval.
    for (int i = 0; !stop.load() && i < 400; ++i) {
      const QString file = fRoot + QStringLiteral("/n%1.jpg").arg(i);
      QFile::copy(jpeg(1), file);
      QVExploreKey key;
      QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(file), &key);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  std::thread presets([&] {
    // The preset service's bus: a settings change every 10 ms.
    while (!stop.load()) {
      QVNDService::sharedInstance()->postMessagesForTesting({QVNDServiceMsg{203, QStringLiteral("guid"), {}, {}}});
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  ASSERT_TRUE(browsetest::WaitFor([&] { return controller->presetBatchesForTesting() > 0; }, 10000))
      << "the preset service's batches reach the controller";
  EXPECT_EQ(controller->shutdown(), 0);
  const int heard = controller->presetBatchesForTesting();
  ServeEventsFor(300);
  EXPECT_EQ(controller->presetBatchesForTesting(), heard) << "no batch after shut-down";
  stop.store(true);
  writer.join();
  presets.join();
  delete controller;
  delete view;
}

// The sync listener: made only when sync can be used (never while signed out); then it hears
// the catalogue's batches until shut-down lets it go.
TEST_F(BrowseNavigation, TheSyncListenerOnlyWhenSyncCanBeUsed) {
  struct Row {
    const char* what;
    bool usable;
  } rows[] = {{"signed out", false}, {"usable", true}};
  for (const Row& row : rows) {
    HMDevivIzuvaraConfig::sharedInstance()->setUsableForTesting(row.usable);
    auto* controller = new BRController(nullptr);
    ASSERT_EQ(controller->cloudListener() != nullptr, row.usable) << row.what;
    EXPECT_EQ(controller->cloudListenerRegistered(), row.usable) << row.what;
    if (BRDevivIzuvaraListener* listener = controller->cloudListener()) {
      listener->AddRef();
      const QString file = fRoot + QStringLiteral("/sync.jpg");
      ASSERT_TRUE(QFile::copy(jpeg(1), file));
      QVExploreKey key;
      ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(file), &key), 0);
      EXPECT_TRUE(browsetest::WaitFor([&] { return listener->batchesHeard() > 0; }, 10000)) << row.what;
      EXPECT_EQ(controller->shutdown(), 0);
      EXPECT_EQ(controller->cloudListener(), nullptr);
      const int heard = listener->batchesHeard();
      ASSERT_TRUE(QFile::copy(jpeg(2), fRoot + QStringLiteral("/sync2.jpg")));
      ASSERT_EQ(
          QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(fRoot + QStringLiteral("/sync2.jpg")), &key), 0);
      ServeEventsFor(400);
      EXPECT_EQ(listener->batchesHeard(), heard) << "unregistered at shut-down";
      listener->Release();
    }
    delete controller;
  }
  HMDevivIzuvaraConfig::sharedInstance()->setUsableForTesting(false);
}

// The sync service's own changes: a new preview with its kind passed on (one without a kind is
// not), a changed device of the account refreshes the panes (a GUID of no device does not), and
// nothing is passed on once the controller shut down.
TEST_F(BrowseNavigation, TheSyncListenerPassesOnPreviewsAndDevices) {
  HMDevivIzuvaraConfig::sharedInstance()->setUsableForTesting(true);
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  const QString device = QStringLiteral("1c7e3d2f-6a4b-4d9f-8e82-3b5c7d9f1a24");
  engine->signIn(QStringLiteral("0b6d2c1e-5f3a-4c8e-9d71-2a4b6c8e0f13"), {{device, {device, "Studio Laptop", "Computer"}}});
  auto* controller = new BRController(nullptr);
  BRDevivIzuvaraListener* listener = controller->cloudListener();
  ASSERT_TRUE(listener);
  listener->AddRef();
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(jpeg(1)), &key), 0);
  QString guid;
  ASSERT_EQ(QVExploreService::sharedInstance()->guidForKey(key, &guid), 0);
  const auto change = [](int kind, const QString& guid, uint32_t hints) {
    _QVExploreServiceChange c;
    c.kind = static_cast<_QVExploreServiceChange::Kind>(kind);
    c.guid = guid;
    c.hints = hints;
    return c;
  };
  const QList<_QVExploreServiceChange> batch = {
      change(_QVExploreServiceChange::kSyncPreviewReady, guid, _QVExploreServiceChange::kHintSyncPreview),
      change(_QVExploreServiceChange::kSyncPreviewReady, guid, 0x1),
      change(_QVExploreServiceChange::kSyncClientChanged, device, 0),
      change(_QVExploreServiceChange::kSyncClientChanged, QStringLiteral("2d8f4e3a-7b5c-4ea0-9f93-4c6d8e0a2b35"), 0),
  };
  const int heard = listener->batchesHeard();
  QVExploreService::sharedInstance()->postChangesForTesting(batch);
  EXPECT_TRUE(browsetest::WaitFor([&] { return listener->batchesHeard() > heard; }, 10000));
  EXPECT_TRUE(browsetest::WaitFor([&] { return listener->clientsPassedOn() == 1; }, 10000));
  EXPECT_EQ(listener->previewsPassedOn(), 1);
  ServeEventsFor(100);

  EXPECT_EQ(controller->shutdown(), 0);
  listener->message(batch);  // a batch under way as the controller stops
  EXPECT_EQ(listener->previewsPassedOn(), 1);
  EXPECT_EQ(listener->clientsPassedOn(), 1);
  listener->Release();
  delete controller;
  engine->signOut();
  HMDevivIzuvaraConfig::sharedInstance()->setUsableForTesting(false);
}

// A stored key names a photo of the catalogue it was written in: the round trip runs with a
// catalogue open, whose identity no service started or stopped on the side changes meanwhile.
using BrowseLocation = ServicesTest;

TEST_F(BrowseLocation, StoredFormRoundTripsAndUnreadableBytesLeaveTheLocationAsItWas) {
  auto* location = new BRViewLocation(BRViewLocation::kFolder, QVExploreKey(1, 42), QStringLiteral("/a/b, c"));
  const QByteArray bytes = location->getData();
  auto* read = new BRViewLocation();
  EXPECT_EQ(read->setData(bytes), 0);
  EXPECT_EQ(read->type(), BRViewLocation::kFolder);
  EXPECT_EQ(read->key(), QVExploreKey(1, 42));
  EXPECT_EQ(read->path(), QStringLiteral("/a/b, c"));
  const QByteArray bad[] = {QByteArray(), QByteArray("\x00\x01\x02garbage", 10),
                            QByteArray("{\"tag\":\"other\",\"version\":1,\"type\":1,\"key\":{},\"path\":\"/x\"}"),
                            QByteArray(bytes).replace("<dict>", "<array>"), QByteArray(70000, '{')};
  for (const QByteArray& data : bad) {
    EXPECT_EQ(read->setData(data), 1003) << data.left(40).toStdString();
    EXPECT_EQ(read->type(), BRViewLocation::kFolder) << data.left(40).toStdString();
    EXPECT_EQ(read->key(), QVExploreKey(1, 42));
    EXPECT_EQ(read->getData(), bytes);
  }
  read->Release();
  location->Release();
}

TEST(BrowseNavigationLock, NestedHoldsUnwindAndAnEmptyUnlockClearsTheHeldKey) {
  BRNavigationLock lock;
  const QVExploreKey a(1, 1), b(1, 2);
  EXPECT_TRUE(lock.tryLock(a));
  EXPECT_FALSE(lock.tryLock(b));
  EXPECT_EQ(lock.heldKey(), a);
  lock.unlock(b);
  lock.unlock(a);
  EXPECT_FALSE(lock.isLocked());
  EXPECT_EQ(lock.heldKey(), a) << "the held key stays after the last hold";
  lock.unlock(a);
  EXPECT_FALSE(lock.heldKey().isValid()) << "unlock on an empty stack clears it";
  EXPECT_EQ(lock.depth(), 0);
  EXPECT_TRUE(lock.tryLock(b));
  EXPECT_EQ(lock.heldKey(), b);
}

TEST_F(BrowseNavigation, FolderRenameRecordCallsOnlyWithAControllerALocationAndBothPaths) {
  {
    BRPrepareFolderRename record(nullptr);
    record.setPaths(QVQtPath("/old", true), QVQtPath("/new", true));
    EXPECT_TRUE(record.locationPath().isEmpty());
  }
  Browse browse;
  BRController& controller = *browse.controller;
  {
    BRPrepareFolderRename record(&controller);
    EXPECT_TRUE(record.locationPath().isEmpty()) << "no location shown yet";
    record.setPaths(QVQtPath(fRoot, true), QVQtPath(fRoot + "2", true));
  }
  EXPECT_FALSE(controller.location()->key().isValid());
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot + "/sub", true)), 0);
  ASSERT_TRUE(QDir().rename(fRoot + "/sub", fRoot + "/moved"));
  {
    BRPrepareFolderRename record(&controller);
    EXPECT_EQ(record.locationPath().path(), fRoot + "/sub");
    record.setPaths(QVQtPath(fRoot + "/sub", true), QVQtPath(fRoot + "/moved", true));
  }
  EXPECT_EQ(controller.location()->path(), fRoot + "/moved") << "the view followed the rename";
}

// The grid job's rows: without parameters, cancelled before it ran, a refresh without open
// parameters, and open parameters asking to explore a container without a path.
TEST_F(BrowseNavigation, GridJobRows) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  {
    BRInitGridJob job;
    job.run();
    EXPECT_EQ(job.status(), 1005);
    EXPECT_EQ(job.resultView(), nullptr);
  }
  struct Row {
    const char* what;
    bool withRequest;
    bool explore;
    bool cancel;
    int status;
    bool result;
  } rows[] = {{"a refresh without open parameters", false, false, false, 0, true},
              {"explore asked for a container without a path", true, true, false, 0, true},
              {"cancelled before it ran", true, false, true, 1007, false}};
  for (const Row& row : rows) {
    QVExploreSearchNode* node = controller.createSearchParams();
    ZarvoBrowserOpenParams_t request;
    request.containerKey = row.explore ? QVExploreKey(QVExploreKey::kOriginCatalogue, 987654) : fRootKey;
    request.exploreFirst = row.explore;
    auto* params =
        new BRInitGridJobParams(grid, controller.browseModel(), node, nullptr, row.withRequest ? &request : nullptr);
    node->Release();
    auto* job = new BRInitGridJob(params, 7);
    params->Release();
    if (row.cancel) job->requestCancel();
    job->run();
    EXPECT_EQ(job->status(), row.status) << row.what;
    EXPECT_EQ(job->resultView() != nullptr, row.result) << row.what;
    EXPECT_EQ(job->generation(), 7u);
    EXPECT_EQ(job->openParams().containerKey, row.withRequest ? request.containerKey : QVExploreKey()) << row.what;
    job->Release();
  }
  // A record no job is made of (the view's open failed first) frees its copy of the request with
  // it: the sanitizer trees' leak check fails this test otherwise.
  ZarvoBrowserOpenParams_t request;
  request.containerKey = fRootKey;
  auto* unused = new BRInitGridJobParams(grid, controller.browseModel(), nullptr, nullptr, &request);
  ASSERT_NE(unused->openParams, nullptr);
  EXPECT_EQ(unused->openParams->containerKey, fRootKey);
  unused->Release();
}

// A grid that records where its sort and its update ran.
class SortGrid : public BRGridController {
 public:
  using BRGridController::BRGridController;
  void changeSort(const QVExploreSortParams&, bool) override {
    calls << QStringLiteral("changeSort");
    onMain << (QThread::currentThread() == qApp->thread());
  }
  void updateGridImpl(bool resetScroll) override {
    calls << QStringLiteral("update");
    onMain << (QThread::currentThread() == qApp->thread());
    BRGridController::updateGridImpl(resetScroll);
  }
  QStringList calls;
  QList<bool> onMain;
};

// Sorting without progress runs on the calling thread, with it on the command's own thread;
// the update always follows on the calling thread; a container that cannot be catalogued for a
// metadata order is not re-sorted.
TEST_F(BrowseNavigation, SortRows) {
  BRController controller(nullptr);
  BRGridView view;
  struct Row {
    const char* what;
    int type;
    bool progress;
    bool catalogued;
    QStringList calls;
    QList<bool> onMain;
  } rows[] = {
      {"by name, no progress", QVExploreSortParams::kSortName, false, true, {"changeSort", "update"}, {true, true}},
      {"by name, under the progress",
       QVExploreSortParams::kSortName,
       true,
       true,
       {"changeSort", "update"},
       {false, true}},
      {"by rating in a container that cannot be catalogued",
       QVExploreSortParams::kSortRating,
       false,
       false,
       {"update"},
       {true}},
  };
  for (const Row& row : rows) {
    auto* grid = new SortGrid(&controller, 0, &view, controller.browseModel());
    auto* params = new QVExploreSortParams();
    params->setSortType(row.type);
    params->setContainerKey(row.catalogued ? fRootKey : QVExploreKey(QVExploreKey::kOriginCatalogue, 987654));
    {
      BRSortCmd command(grid);
      EXPECT_EQ(command.sort(*params, row.progress), 0) << row.what;
      EXPECT_EQ(command.sorted(), row.catalogued) << row.what;
    }
    EXPECT_EQ(grid->calls, row.calls) << row.what;
    EXPECT_EQ(grid->onMain, row.onMain) << row.what;
    params->Release();
    grid->shutdown();
    grid->Release();
  }
  controller.shutdown();
}

// A file opens its folder through the background listing, which then selects the file (made
// most selected); one never catalogued before is catalogued for it.
TEST_F(BrowseNavigation, AFileOpensItsFolderWithTheFileSelected) {
  const QString fresh = fRoot + QStringLiteral("/fresh");
  ASSERT_TRUE(QDir().mkpath(fresh));
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(QFile::copy(jpeg(i), fresh + QStringLiteral("/f%1.jpg").arg(i)));
  for (const QString& file : {fRoot + QStringLiteral("/sub/s1.jpg"), fresh + QStringLiteral("/f2.jpg")}) {
    browsetest::BrowseWithTasks browse;
    ASSERT_EQ(browse.controller->openPath(QVQtPath(file)), 0) << file.toStdString();
    ASSERT_TRUE(browse.waitListed()) << file.toStdString();
    BRGridController* grid = browse.controller->gridController();
    EXPECT_EQ(grid->mostSelectedKey(), keyOf(file)) << file.toStdString();
    EXPECT_EQ(grid->selectionKeys(), QList<QVExploreKey>{keyOf(file)}) << file.toStdString();
    EXPECT_TRUE(browse.controller->isDetailView());
  }
}

// A double click in the grid: a folder opens (source: the grid view); a photo shows in the detail
// view with "DoubleClickZoom", else goes to the develop module with its location; a photo whose
// location cannot be made does nothing.
TEST_F(BrowseNavigation, ActivatingAGridItem) {
  Browse browse;
  BRController& controller = *browse.controller;
  QStringList switches;
  controller.setModuleSwitchHandler([&](HMPluginSwitchInfo& info) {
    switches << info.pluginID + QStringLiteral(" ") + QString::number(info.photos.size());
  });
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  QVExploreKey sub;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fRoot + QStringLiteral("/sub"), true), &sub), 0);
  controller.onGridItemActivated(sub);
  EXPECT_EQ(controller.location()->path(), fRoot + QStringLiteral("/sub"));
  EXPECT_EQ(controller.locationSource(), kLocSourceGridView);
  const bool zoom = HMSettings::sharedInstance()->doubleClickToZoom();
  HMSettings::sharedInstance()->setDidShowDblClkDlg(true);  // the zoom-or-edit question was answered
  HMSettings::sharedInstance()->setDoubleClickToZoom(true);
  controller.onGridItemActivated(keyOf(fRoot + QStringLiteral("/sub/s1.jpg")));
  EXPECT_TRUE(controller.isDetailView());
  EXPECT_TRUE(switches.isEmpty());
  controller.setViewFlagsForTesting(false, false, false);
  HMSettings::sharedInstance()->setDoubleClickToZoom(false);
  controller.onGridItemActivated(keyOf(fRoot + QStringLiteral("/sub/s1.jpg")));
  EXPECT_EQ(switches, QStringList{HMConstants::kQVKTZPluginIDDevelop + QStringLiteral(" 1")});
  EXPECT_FALSE(controller.isDetailView());
  controller.activateItem(QVExploreKey(QVExploreKey::kOriginCatalogue, 987654));
  EXPECT_EQ(switches.size(), 1) << "no location: nothing";
  HMSettings::sharedInstance()->setDoubleClickToZoom(zoom);
}

// Preview quality: accurate (2) sends fast requests through the accurate machine, fast (1) the
// other way round, and another value is stored and told to the grid without changing a machine.
TEST_F(BrowseNavigation, PreviewQualityRows) {
  Browse browse;
  BRController& controller = *browse.controller;
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  struct Row {
    int mode;
    const char* fast;
    const char* accurate;
  } rows[] = {{2, "accurate", "accurate"}, {1, "fast", "fast"}, {3, "fast", "fast"}, {2, "accurate", "accurate"}};
  for (const Row& row : rows) {
    controller.setPreviewQuality(row.mode);
    EXPECT_EQ(HMSettings::sharedInstance()->browsePreviewMode(), row.mode);
    EXPECT_EQ(controller.gridController()->previewMode(), row.mode);
    EXPECT_EQ(previews->effectiveMode(QStringLiteral("fast")), QString::fromUtf8(row.fast)) << row.mode;
    EXPECT_EQ(previews->effectiveMode(QStringLiteral("accurate")), QString::fromUtf8(row.accurate)) << row.mode;
  }
}

// A photo's preview request carries its file, key and GUID and its disk caches; a folder names no
// photo (1016) and an unset key gives the catalogue's code.
TEST_F(BrowseNavigation, PreviewParametersOfAPhoto) {
  BRController controller(nullptr);
  QVPreviewSvcParams* params = nullptr;
  const QVExploreKey photo = keyOf(jpeg(1));
  ASSERT_EQ(controller.createPreviewParams(photo, params), 0);
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->fPath.path(), jpeg(1));
  EXPECT_EQ(params->fKey, photo);
  EXPECT_FALSE(params->fGuid.isEmpty());
  EXPECT_NE(params->cacheCollection(), nullptr);
  params->Release();
  EXPECT_EQ(controller.createPreviewParams(fRootKey, params), 1016);
  EXPECT_EQ(params, nullptr);
  EXPECT_NE(controller.createPreviewParams(QVExploreKey(), params), 0);
  EXPECT_EQ(params, nullptr);
  controller.shutdown();
}

// Moving the window to another screen logs one "ScreenChanged" line naming the window's class,
// the screen and its size, and empties the grid's picture cache for the new profile.
TEST_F(BrowseNavigation, AScreenChangeIsLoggedOnce) {
  class WindowHost : public KTZHostTestBase {
   public:
    QWidget* hostWindow() override { return &window; }
    QWidget window;
  } host;
  Browse browse(&host);
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  zelktest::LogCapture log;
  browse.controller->onMainWindowScreenChanged(screen);
  EXPECT_EQ(log.Count("displayProfile:"), 1) << log.All();
  const std::string expected = "[QWidget] " + screen->name().toStdString() + ", displayProfile: ";
  EXPECT_TRUE(log.Contains(expected)) << log.All();
  EXPECT_TRUE(log.Contains(
      QStringLiteral("size: %1x%2").arg(screen->size().width()).arg(screen->size().height()).toStdString()))
      << log.All();
}

}  // namespace
