// The panes, views, menus and services beside the grid over the browse controller's life cycle:
// made at start-up in their order and stopped at shut-down, the browse menus made once and added
// and removed with the module (their failures returned), the panes' saved states carried between
// the settings and the panes, a pane's choice recorded with its location source, and an open
// clearing the folder sidecar answers of the browse services, and a photo processed again leaving
// the view that shows it.
#include <gtest/gtest.h>

#include <mutex>

#include <QJsonObject>

#include "BRAlbumsPane.h"
#include "BRCompareController.h"
#include "BRComputeQueue.h"
#include "BRController.h"
#include "BRDateAlbumsPane.h"
#include "BRDetailViewCache.h"
#include "BRDetailViewController.h"
#include "PCDocItem.h"
#include "QVImage.h"
#include "BRGridController.h"
#include "BRGridView.h"
#include "BRMapView.h"
#include "BRMapViewController.h"
#include "BRMenuController.h"
#include <QMenu>
#include "BRPreviewGeneratorBridge.h"
#include "BRPreviewWatcher.h"
#include "BRSmartAlbumsPane.h"
#include "BRSourcesPaneCtrlr.h"
#include "BRViewLocation.h"
#include "BrowseFixtures.h"
#include "HMBrowseServices.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "QVExploreService.h"
#include "QVStandInJournal.h"
#include "QVStandInResults.h"
#include "BRSourcesPaneCtrlr.h"
#include "BRSourcesSharedModel.h"
#include <QJsonArray>
#include "SettingsTestSupport.h"

namespace {

// The companions still standing in that the controller makes, in the order of its start-up (the
// shared sources model and the sources panes are real and checked below).
const QStringList kStartOrder = {"BRTetheredShootingPane"};

// The entries of a journal that name one of the given companions, in order.
QStringList Only(const QStringList& journal, const QStringList& names) {
  QStringList kept;
  for (const QString& entry : journal)
    if (names.contains(entry)) kept << entry;
  return kept;
}

// A host whose view 3 is a map page and whose browse services are the real ones.
class CompanionsHost : public KTZHostTestBase {
 public:
  CompanionsHost() : services(new HMBrowseServices()) {}
  ~CompanionsHost() override { services->release(); }
  QWidget* getViewByIndex(KTZViewIndex index) override { return index == kKTZViewMap ? &map : nullptr; }
  KTZBrowseServices* getBrowseServices() override { return services; }
  BRMapView map;
  HMBrowseServices* services;
};

// Start-up makes every pane, view and service in the order of its steps, the map page gets its
// controller and the catalogue preview generator is registered; shut-down stops the sources panes,
// the detail and map controllers and the watcher, in that order (the dates pane goes with its scan);
// destruction ends the menus.
TEST(BrowseCompanions, StartupMakesThemInOrderAndShutdownStopsThem) {
  apptest::ConfigureEdition();
  QVStandInJournal::clear();
  CompanionsHost host;
  BRGridView view;
  auto* controller = new BRController(&host);
  ASSERT_EQ(controller->startup(&view), 0);
  EXPECT_EQ(Only(QVStandInJournal::starts(), kStartOrder), kStartOrder);
  EXPECT_NE(controller->compareController(), nullptr) << "the compare view's own controller";
  ASSERT_NE(BRSourcesSharedModel::singleton(), nullptr);
  EXPECT_TRUE(BRSourcesSharedModel::singleton()->isRunning());
  for (BRSourcesPaneCtrlr* pane : {controller->foldersPane(), controller->favoritesPane(), controller->catalogPane(),
                                   controller->cloudSyncPane()})
    EXPECT_NE(pane->widget(), nullptr) << pane->paneName().toStdString();
  EXPECT_EQ(host.map.controller(), controller->mapViewController());
  ASSERT_NE(controller->previewWatcher(), nullptr);
  EXPECT_EQ(controller->previewWatcher()->delay(), 2000);
  EXPECT_TRUE(controller->previewWatcher()->isPaused()) << "folders are watched only while the module is active";
  EXPECT_EQ(controller->menuController(), nullptr) << "the menus wait for the first activation";
  // The catalogue preview generator: the watched cache and the strategy (indexing level 1).
  ASSERT_NE(controller->previewBridge(), nullptr);
  EXPECT_NE(controller->previewBridge()->diskCacheParams(), nullptr);
  EXPECT_NE(controller->previewBridge()->strategy(), nullptr);
  ASSERT_EQ(controller->activate(), 0);
  EXPECT_FALSE(controller->previewWatcher()->isPaused());
  ASSERT_EQ(controller->shutdown(), 0);
  EXPECT_TRUE(BRSourcesSharedModel::singleton()->wait(20000)) << "the shared model is hinted to stop";
  EXPECT_EQ(controller->mapViewController()->view(), nullptr) << "the map controller lets its page go at shut-down";
  EXPECT_EQ(controller->dateAlbumsPane(), nullptr) << "the dates pane goes with its scan stopped";
  EXPECT_EQ(controller->foldersPane(), nullptr) << "the sources panes are deleted at shut-down";
  delete controller;
}

// The browse menus: made once at the first activation, handed to the window at every activation
// and taken back at every deactivation, the same menu objects each time, in the bar's order.
TEST(BrowseCompanions, TheMenusFollowTheModuleAndAreBuiltOnce) {
  apptest::ConfigureEdition();
  struct MenuHost : KTZHostTestBase {
    void addMenu(QMenu* menu) override { shown.append(menu); }
    void removeMenu(QMenu* menu) override { shown.removeAll(menu); }
    QList<QMenu*> shown;
  };
  MenuHost host;
  browsetest::StartedBrowse browse(&host);
  BRController& controller = *browse.controller;
  BRMenuController* menus = controller.menuController();
  ASSERT_NE(menus, nullptr);
  EXPECT_TRUE(menus->menusAdded());
  const QList<QMenu*> first = host.shown;
  QStringList titles;
  for (QMenu* menu : first) titles << menu->title();
  EXPECT_EQ(titles, (QStringList{"File", "Edit", "Album", "Photo", "Settings", "View", "Window", "Help"})) << "the bar's order";
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(controller.deactivate(), 0);
    EXPECT_FALSE(menus->menusAdded());
    EXPECT_TRUE(host.shown.isEmpty());
    ASSERT_EQ(controller.activate(), 0);
    EXPECT_EQ(controller.menuController(), menus) << "one menu controller for the run";
    EXPECT_EQ(host.shown, first) << "the same menus, not built again";
  }
}

// Activation gives each pane its expanded state and saved state from the settings and activates the
// album panes; deactivation stores the states the panes hold and deactivates them.
TEST(BrowseCompanions, PaneStatesGoFromTheSettingsToThePanesAndBack) {
  apptest::ConfigureEdition();
  HMSettings* settings = HMSettings::sharedInstance();
  // A sources pane's state is its expanded rows (none of these GUIDs is known, so none is kept).
  const QJsonObject unknownRows{{"expanded", QJsonArray{QJsonObject{{"root", "r"}, {"guid", "g"}}}}};
  settings->setFoldersPaneState(unknownRows);
  settings->setDateAlbumPaneState(unknownRows);
  settings->setBrowseAlbumsPaneExpanded(true);
  settings->setBrowseFoldersPaneExpanded(false);
  browsetest::StartedBrowse browse;
  BRController& controller = *browse.controller;
  QJsonObject given;
  controller.foldersPane()->saveState(given);
  EXPECT_EQ(given, (QJsonObject{{"expanded", QJsonArray()}}));
  // The dates pane's rows open: its root at least, never a GUID it does not know.
  QJsonObject dates;
  controller.dateAlbumsPane()->saveState(dates);
  ASSERT_TRUE(dates.contains("expanded"));
  for (const QJsonValue& row : dates.value("expanded").toArray()) EXPECT_NE(row.toObject().value("guid"), "g");
  EXPECT_TRUE(controller.albumsPane()->isExpanded());
  EXPECT_FALSE(controller.foldersPane()->isExpanded());
  EXPECT_TRUE(controller.foldersPane()->isVisible());
  for (BRAlbumsPane* pane :
       std::initializer_list<BRAlbumsPane*>{controller.smartAlbumsPane(), controller.dateAlbumsPane()})
    EXPECT_TRUE(pane->isPaneActive()) << pane->kind().title.toStdString();
  EXPECT_TRUE(controller.albumsPane()->isPaneActive());

  ASSERT_EQ(controller.deactivate(), 0);
  QJsonObject stored;
  settings->getFoldersPaneState(stored);
  EXPECT_EQ(stored, (QJsonObject{{"expanded", QJsonArray()}}));
  for (BRAlbumsPane* pane :
       std::initializer_list<BRAlbumsPane*>{controller.smartAlbumsPane(), controller.dateAlbumsPane()})
    EXPECT_FALSE(pane->isPaneActive()) << pane->kind().title.toStdString();
  EXPECT_FALSE(controller.albumsPane()->isPaneActive());
  settings->setFoldersPaneState(QJsonObject());
  settings->setDateAlbumPaneState(QJsonObject());
  settings->setBrowseAlbumsPaneExpanded(false);
  settings->setBrowseFoldersPaneExpanded(true);
}

// A choice in a pane records which control started the navigation before it opens.
TEST(BrowseCompanions, APanesChoiceRecordsItsLocationSource) {
  apptest::ConfigureEdition();
  browsetest::StartedBrowse browse;
  BRController& controller = *browse.controller;
  const QString guid = QStringLiteral("no-such-guid");
  struct Row {
    const char* what;
    std::function<void()> choose;
    BRLocationSource source;
  } rows[] = {{"local drives", [&] { emit controller.foldersPane()->locationChanged(guid); }, kLocSourceLocalDrives},
              {"favourites", [&] { emit controller.favoritesPane()->locationChanged(guid); }, kLocSourceFavorites},
              {"catalogue", [&] { emit controller.catalogPane()->locationChanged(guid); }, kLocSourceCatalogs},
              {"sync", [&] { emit controller.cloudSyncPane()->locationChanged(guid); }, kLocSourceSync},
              {"smart albums", [&] { emit controller.smartAlbumsPane()->albumSelectionChanged(guid); },
               kLocSourceSmartAlbums},
              {"date albums", [&] { emit controller.dateAlbumsPane()->albumSelectionChanged(guid); },
               kLocSourceDateAlbums}};
  for (const Row& row : rows) {
    controller.setLocationSource(kLocSourceUnknown);
    row.choose();
    EXPECT_EQ(controller.locationSource(), row.source) << row.what;
  }
  // Changed drives reach the local drives, favourites and catalogue panes, not the sync pane.
  emit controller.deviceConfigChanged();
  EXPECT_EQ(controller.foldersPane()->sourcesChanges(), 1);
  EXPECT_EQ(controller.favoritesPane()->sourcesChanges(), 1);
  EXPECT_EQ(controller.catalogPane()->sourcesChanges(), 1);
  EXPECT_EQ(controller.cloudSyncPane()->sourcesChanges(), 0);
}

class BrowseServicesOpen : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
  }
};

// Every open clears the folder sidecar answers the browse services give other modules, and the
// services tell whether a folder is the one shown.
TEST_F(BrowseServicesOpen, AnOpenClearsTheSidecarAnswers) {
  CompanionsHost host;
  browsetest::StartedBrowse browse(&host);
  host.services->setFolderSidecarSettings(true, true);
  ASSERT_EQ(browse.controller->openPath(QVQtPath(fRoot, true)), 0);
  bool useLocal = true, update = true;
  host.services->getFolderSidecarSettings(useLocal, update);
  EXPECT_FALSE(useLocal);
  EXPECT_FALSE(update);
  QVImageRef image = reinterpret_cast<QVImageRef>(&host);
  EXPECT_EQ(host.services->getCachedImage(QVExploreKey(), 64, 64, image), 1005);
  EXPECT_EQ(image, nullptr);
}

// A photo processed again: the view that shows it drops what it loaded (the detail view its cache
// entry, the compare view a compared photo's settings or another's entry, the grid the detail
// cache's document), and its GUID joins the reprocess queue; Refresh Preview does that for the
// selected photos in the grid's order, and a settings hint reaches a compared photo only.
TEST_F(BrowseServicesOpen, APhotoProcessedAgainLeavesTheViewThatShowsIt) {
  browsetest::StartedBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  const QVExploreKey first = keyOf(jpeg(1)), second = keyOf(jpeg(2));
  ASSERT_EQ(grid->selectKeys({second, first}, second), 2);
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QString firstGuid, secondGuid;
  ASSERT_EQ(catalogue->guidForKey(first, &firstGuid), 0);
  ASSERT_EQ(catalogue->guidForKey(second, &secondGuid), 0);
  const QVExploreKey unselected = keyOf(jpeg(3));
  QString unselectedGuid;
  ASSERT_EQ(catalogue->guidForKey(unselected, &unselectedGuid), 0);
  // What the running reprocess queue takes, in order.
  std::mutex takenLock;
  QStringList taken;
  const auto takenSoFar = [&] {
    std::lock_guard<std::mutex> hold(takenLock);
    return taken;
  };
  controller.computeQueue()->setBeforeEachForTests([&](const QString& guid) {
    std::lock_guard<std::mutex> hold(takenLock);
    taken << guid;
  });
  // Refresh Preview: the selected photos in the grid's order, each once.
  controller.onRefreshPreview();
  EXPECT_TRUE(browsetest::WaitFor([&] { return takenSoFar().size() >= 2; }, 20000));
  EXPECT_EQ(takenSoFar(), (QStringList{firstGuid, secondGuid})) << "the selection in the grid's order";
  BRCompareController* compare = controller.compareController();
  BRDetailViewCache* cache = BRDetailViewCache::sharedInstance();
  // The photo's document in the detail cache before each row: the detail view drops the entry,
  // the grid only the stack controller (the entry and its document stay).
  QImage picture(64, 48, QImage::Format_RGB888);
  picture.fill(Qt::darkCyan);
  const auto docOfPicture = [&picture]() -> QVDocRef {
    QVImageRef image = PCDocItem::createImageFromPicture(picture);
    if (!image) return nullptr;
    QVDocRef doc = QVDocCreateWithParams(_QVRect{0, 0, picture.width(), picture.height()}, kQVColorSpaceRGB, 8, 3, 1,
                                         72.0, 72.0);
    if (doc) QVDocSetCompositeImage(doc, image);
    QVImageRelease(image);
    return doc;
  };
  struct Row {
    const char* what;
    bool detailShown, compareShown;
    QString guid;
    bool entryStays;
    QList<QVExploreKey> compareReloaded, compareRemoved;
  } rows[] = {{"the grid", false, false, firstGuid, true, {}, {}},
              {"the detail view", true, false, firstGuid, false, {}, {}},
              {"the compare view, a compared photo", false, true, secondGuid, true, {second}, {}},
              {"the compare view, another photo", false, true, unselectedGuid, true, {}, {unselected}}};
  for (const Row& row : rows) {
    QVDocRef doc = docOfPicture();
    ASSERT_NE(doc, nullptr);
    cache->store(first, doc, false, BRDetailViewCache::kDownsizedComposite, 0, nullptr, false, false);
    QVDocRelease(doc);
    const auto reloadBefore = compare->reloadedPhotos().size(), removeBefore = compare->removedEntries().size();
    const qsizetype takenBefore = takenSoFar().size();
    controller.setViewFlagsForTesting(row.detailShown, row.compareShown, false);
    controller.addToReprocessList(row.guid);
    EXPECT_EQ(cache->contains(first), row.entryStays) << row.what;
    EXPECT_EQ(compare->reloadedPhotos().mid(reloadBefore), row.compareReloaded) << row.what;
    EXPECT_EQ(compare->removedEntries().mid(removeBefore), row.compareRemoved) << row.what;
    EXPECT_TRUE(browsetest::WaitFor([&] { return takenSoFar().mid(takenBefore).contains(row.guid); }, 20000))
        << row.what;
  }
  controller.setViewFlagsForTesting(false, false, false);
  EXPECT_EQ(controller.compareViewHintSettingsChanged(unselectedGuid), 0);
  controller.setViewFlagsForTesting(false, true, false);
  EXPECT_EQ(controller.compareViewHintSettingsChanged(unselectedGuid), 0);
  EXPECT_EQ(controller.compareViewHintSettingsChanged(secondGuid), 0);
  EXPECT_EQ(compare->invalidatedPhotos(), QList<QVExploreKey>{second}) << "only a compared photo's settings";
  EXPECT_NE(controller.compareViewHintSettingsChanged(QStringLiteral("no-such-guid")), 0);
  controller.setViewFlagsForTesting(false, false, false);
}

// The deferred open of the default photo folder opens nothing at once and the folder as soon as
// the main thread's loop turns.
TEST_F(BrowseServicesOpen, TheDefaultFolderOpensOnceTheLoopTurns) {
  HMSettings::sharedInstance()->setDefaultPhotoLocation(QVQtPath(fRoot, true));
  browsetest::StartedBrowse browse;
  BRController& controller = *browse.controller;
  controller.openDefaultPathAsync();
  EXPECT_FALSE(controller.location()->key().isValid()) << "nothing opens inside the caller";
  EXPECT_TRUE(browsetest::WaitFor([&] { return controller.location()->key() == fRootKey; }, 30000));
}

}  // namespace
