// The browse view strategies over the real catalogue: the factory's map and the classification
// order, the capability table, the strategy that fits a location and a search, the folder's
// open failures and watched folders, the album's full search before a filter, the date albums'
// sort switch, the delayed refreshes of catalogue changes and the file-operation rule.
#include <gtest/gtest.h>

#include <QSet>

#include "BRAlbumViewStrategy.h"
#include "BRBreadcrumbMgr.h"
#include "BRController.h"
#include "BRFolderViewStrategy.h"
#include "BRGridController.h"
#include "BRSearchViewStrategy.h"
#include "BRSmartAlbumViewStrategy.h"
#include "BRViewLocation.h"
#include "BRViewStrategyFactory.h"
#include "BrowseFixtures.h"
#include "QVExploreAlbum.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"
#include "QVExploreSortParams.h"
#include "SettingsTestSupport.h"

namespace {

using browsetest::BrowseWithTasks;
using browsetest::ServicesTest;
using browsetest::WaitFor;

QVExploreService* Catalogue() { return QVExploreService::sharedInstance(); }

class BrowseStrategies : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
  }
  QVExploreKey folderKey(const QString& path) const {
    QVExploreKey key;
    EXPECT_EQ(Catalogue()->keyFromPath(QVQtPath(path, true), &key), 0);
    return key;
  }
  static void setSort(BRController& controller, int type) {
    auto* sort = new QVExploreSortParams();
    sort->setSortType(type);
    controller.setSortParams(*sort, false);
    sort->Release();
  }
};

// The map holds the twelve strategies under their types; the controller classifies a key by
// the first strategy, by ascending search order, that claims it.
TEST_F(BrowseStrategies, TheFactoryMapAndTheClassificationOrder) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  const std::map<int, int> orders = {{1, 40}, {2, 100}, {3, 10}, {4, 30}, {5, 20}, {6, 25},
                                     {7, 21}, {8, 85},  {9, 90}, {10, 40}, {11, 35}, {12, 25}};
  ASSERT_EQ(controller.viewStrategies().size(), 12u);
  for (const auto& [type, order] : orders) {
    IBRViewStrategy* strategy = controller.getViewStrategy(BRViewStrategyType(type));
    ASSERT_NE(strategy, nullptr) << type;
    EXPECT_EQ(int(strategy->type()), type);
    EXPECT_EQ(strategy->searchOrder(), order) << type;
  }
  EXPECT_EQ(controller.getViewStrategy(kBRViewStrategyNone), nullptr);
  EXPECT_EQ(controller.getViewStrategy(kBRViewStrategyImportVolume), nullptr) << "the import grid's own";
  const QVExploreKey album = makeAlbum(QStringLiteral("Trip"), {1, 2});
  const QVExploreKey smart = makeSmartAlbum(QStringLiteral("Best"), QVExploreSmartAlbum2::kSavedSearch, 4);
  struct Row {
    const char* what;
    QVExploreKey key;
    int type;
  } rows[] = {{"a folder", fRootKey, 2},
              {"an album", album, 1},
              {"a smart album", smart, 4},
              {"a photo (no strategy claims it)", keyOf(jpeg(1)), 0},
              {"a key the catalogue does not hold", QVExploreKey(QVExploreKey::kOriginCatalogue, 987654), 0}};
  for (const Row& row : rows) EXPECT_EQ(int(controller.viewStrategyTypeFromKey(row.key)), row.type) << row.what;
  EXPECT_EQ(controller.openKey(keyOf(jpeg(1))), 1001);
}

// Every capability of every strategy with nothing selected (the conditions' answers for an
// empty selection: (a) grid shown, (b)-(d) true, (e) false, (f)-(h) true), then a photo selected.
TEST_F(BrowseStrategies, TheCapabilityTable) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  using Capability = bool (IBRViewStrategy::*)() const;
  struct Row {
    const char* name;
    Capability ask;
    const char* answers;  // types 1 to 12: album, folder, search, smart album, overviews, sync
  } rows[] = {
      // 1 Album, 2 Folder, 3 Search, 4 SmartAlbum, 5 TopCatalogs, 6 TopAlbums, 7 TopDrives,
      // 8 CloudSource, 9 TopDevivIzuvara, 10 sync folder, 11 sync album, 12 sync client
      {"canSetContainerPreview", &IBRViewStrategy::canSetContainerPreview, "yynnnnnnnnnn"},
      {"canCopy", &IBRViewStrategy::canCopy, "yyyyynnnnyyn"},
      {"canPaste", &IBRViewStrategy::canPaste, "yyynnnnnnnyn"},
      {"canShowSubFolders", &IBRViewStrategy::canShowSubFolders, "yyyynnnnnnnn"},
      {"canBatch", &IBRViewStrategy::canBatch, "yyyyynnnnnnn"},
      {"canExport", &IBRViewStrategy::canExport, "yyyynnnnnyyn"},
      {"canPrint", &IBRViewStrategy::canPrint, "yyyynnnnnyyn"},
      {"canReveal", &IBRViewStrategy::canReveal, "yyyyynnnnnyn"},
      {"canShowInShell", &IBRViewStrategy::canShowInShell, "yyyyynnnnnyn"},
      {"canSendTo", &IBRViewStrategy::canSendTo, "yyyynnnnnyyn"},
      {"canEditIn", &IBRViewStrategy::canEditIn, "yyyynnnnnyyn"},
      {"canAddSubfolder", &IBRViewStrategy::canAddSubfolder, "nyynnnnnnnnn"},
      {"canAddFavorite", &IBRViewStrategy::canAddFavorite, "nyynnnnnnnnn"},
      {"canAddToAlbum", &IBRViewStrategy::canAddToAlbum, "yyyyynnnnnyn"},
      {"canRemoveFromAlbum", &IBRViewStrategy::canRemoveFromAlbum, "yyyynnnnnnyn"},
      {"canSaveAs", &IBRViewStrategy::canSaveAs, "yyyynnnnnnyn"},
      {"canDelete", &IBRViewStrategy::canDelete, "yyyynnnnnnyn"},
      {"canRename", &IBRViewStrategy::canRename, "yyyynnnnnnyn"},
      {"canDiscoverFolderPreviews", &IBRViewStrategy::canDiscoverFolderPreviews, "yyyyyyyynnnn"},
      {"canPreflight", &IBRViewStrategy::canPreflight, "yyyyyyyynyyn"},
      {"canSetUserMetaData", &IBRViewStrategy::canSetUserMetaData, "yyyyynyyyyyy"},
      {"canSetColor", &IBRViewStrategy::canSetColor, "nynyyynnnnyn"},
  };
  for (const Row& row : rows) {
    for (int type = 1; type <= 12; ++type) {
      IBRViewStrategy* strategy = controller.getViewStrategy(BRViewStrategyType(type));
      EXPECT_EQ((strategy->*row.ask)(), row.answers[type - 1] == 'y') << row.name << " of type " << type;
    }
  }
  // A version-only selection lets the sync folder delete; a photo does not.
  ASSERT_EQ(controller.openKey(fRootKey), 0);
  ASSERT_TRUE(browse.waitListed());
  BRGridController* grid = controller.gridController();
  ASSERT_GT(grid->selectKeys({keyOf(jpeg(3))}, keyOf(jpeg(3))), 0);
  EXPECT_FALSE(controller.getViewStrategy(kBRViewStrategyDevivIzuvaraFolder)->canDelete()) << "(e): a photo";
  EXPECT_TRUE(controller.getViewStrategy(kBRViewStrategyAlbum)->canSetUserMetaData()) << "(b): no album selected";
  EXPECT_TRUE(controller.getViewStrategy(kBRViewStrategySmartAlbum)->canDelete()) << "(c): no date album open";
}

// The strategy that fits the location and the search node: a catalogue search wins unless its
// node is a smart-album or date-album node; else the location type decides.
TEST_F(BrowseStrategies, ChangeViewTypesRows) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  const QVExploreKey album = makeAlbum(QStringLiteral("Trip"), {1});
  auto* strategy = static_cast<BRViewStrategy*>(controller.getViewStrategy(kBRViewStrategyFolder));
  struct Row {
    const char* what;
    BRViewLocation::Type location;
    QVExploreKey key;
    bool catalogSearch;
    int kind;
    int expected;
  } rows[] = {
      {"a folder", BRViewLocation::kFolder, fRootKey, false, 0, 2},
      {"an album", BRViewLocation::kAlbum, album, false, 0, 1},
      {"a smart album", BRViewLocation::kSmartAlbum, album, false, 0, 4},
      {"a catalogue search in a folder", BRViewLocation::kFolder, fRootKey, true, 0, 3},
      {"a catalogue search from a smart album's node", BRViewLocation::kFolder, fRootKey, true, 4, 2},
      {"a date album's node without a location", BRViewLocation::kNone, QVExploreKey(), false, 5, 4},
      {"the catalogued-folders overview", BRViewLocation::kCatalogs, QVExploreKey(), false, 0, 5},
      {"the albums overview", BRViewLocation::kAlbums, QVExploreKey(), false, 0, 6},
      {"the local-drives overview", BRViewLocation::kDrives, QVExploreKey(), false, 0, 7},
      {"the cloud-storage sources", BRViewLocation::kCloudSources, QVExploreKey(), false, 0, 8},
      {"the sync-devices overview", BRViewLocation::kDevivIzuvaraDevices, QVExploreKey(), false, 0, 2},
      {"a sync container that is a folder", BRViewLocation::kDevivIzuvara, fRootKey, false, 0, 10},
      {"a sync container that is an album", BRViewLocation::kDevivIzuvara, album, false, 0, 11},
      {"a sync client", BRViewLocation::kDevivIzuvaraClient, QVExploreKey(), false, 0, 12},
      {"no location", BRViewLocation::kNone, QVExploreKey(), false, 0, 2},
  };
  for (const Row& row : rows) {
    controller.location()->set(row.location, row.key, QString());
    auto* node = new QVExploreSearchNode();
    node->setCatalog(row.catalogSearch);
    node->setKind(row.kind);
    BRViewStrategyType type = kBRViewStrategyNone;
    EXPECT_TRUE(strategy->changeViewTypes(node, type)) << row.what;
    EXPECT_EQ(int(type), row.expected) << row.what;
    node->Release();
  }
  controller.location()->clear();
  EXPECT_FALSE(strategy->selectionIncludesType(kExploreItemPhoto)) << "an empty selection";
}

// A watched folder removed from the catalogue is watched no more; the others stay watched.
TEST_F(BrowseStrategies, AFolderRemovedFromTheCatalogueIsNoLongerWatched) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  controller.setShowSubFolders(true, false);
  ASSERT_EQ(controller.openKey(fRootKey), 0);
  ASSERT_TRUE(controller.watchedPaths().contains(fRoot + "/sub"));
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreKey sub;
  ASSERT_EQ(catalogue->keyFromPath(QVQtPath(fRoot + "/sub", true), &sub), 0);
  ASSERT_EQ(catalogue->remove(sub, QStringLiteral("test")), 0);
  EXPECT_TRUE(browsetest::WaitFor([&] { return !controller.watchedPaths().contains(fRoot + "/sub"); }, 10000));
  QStringList watched = controller.watchedPaths();
  watched.sort();
  EXPECT_EQ(watched, (QStringList{fRoot, fRoot + "/empty", fRoot + "/raw"}));
  ASSERT_TRUE(browse.waitListed());
  controller.shutdown();
}

// The folder's open: an unset key is 1005 and a folder the catalogue does not hold 1026, both
// leaving no folder; with subfolder contents every folder below is watched, without only it.
TEST_F(BrowseStrategies, FolderOpenFailuresAndWatchedFolders) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  auto* folder = static_cast<BRFolderViewStrategy*>(controller.getViewStrategy(kBRViewStrategyFolder));
  EXPECT_EQ(folder->open(nullptr), 1005);
  auto* unset = new BRViewLocation();
  EXPECT_EQ(folder->open(unset), 1005);
  EXPECT_FALSE(folder->folderKey().isValid());
  auto* unknown = new BRViewLocation(BRViewLocation::kFolder, QVExploreKey(QVExploreKey::kOriginCatalogue, 987654),
                                     QString());
  EXPECT_EQ(folder->open(unknown), 1026);
  EXPECT_FALSE(folder->folderKey().isValid());
  unset->Release();
  unknown->Release();

  controller.setShowSubFolders(true, false);
  ASSERT_EQ(controller.openKey(fRootKey), 0);
  QStringList watched = controller.watchedPaths();
  watched.sort();
  EXPECT_EQ(watched, (QStringList{fRoot, fRoot + "/empty", fRoot + "/raw", fRoot + "/sub"}));
  controller.setShowSubFolders(false, false);
  ASSERT_EQ(controller.openKey(fRootKey, true), 0);
  EXPECT_EQ(controller.watchedPaths(), QStringList{fRoot});
  EXPECT_EQ(folder->folderKey(), fRootKey);
  // The listing's scope: the folder, below it only with subfolder contents.
  QVExploreSearchNode* scope = folder->createSearchParams();
  EXPECT_EQ(scope->leftParams().parents(), QList<QVExploreKey>{fRootKey});
  EXPECT_TRUE(scope->sourceOnline());
  EXPECT_FALSE(scope->leftParams().recursive());
  scope->Release();
  ASSERT_TRUE(browse.waitListed());
  controller.shutdown();
  EXPECT_TRUE(controller.watchedPaths().isEmpty()) << "shut-down stops the watchers";
}

// Right after switching to an album a filter runs the full search first (the album's results
// were not loaded by this strategy), and the grid shows exactly the album's photos that pass.
TEST_F(BrowseStrategies, AFilterInAnAlbumRightAfterSwitchingRunsAFullSearchFirst) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  const QVExploreKey album = makeAlbum(QStringLiteral("Trip"), {1, 4, 5, 11});
  ASSERT_EQ(controller.openKey(album), 0);
  EXPECT_EQ(controller.currentViewStrategyType(), kBRViewStrategyAlbum);
  EXPECT_EQ(controller.location()->type(), BRViewLocation::kAlbum);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_EQ(controller.gridController()->count(), 4);
  auto* strategy = static_cast<BRAlbumViewStrategy*>(controller.getCurrentViewStrategy());
  EXPECT_FALSE(strategy->resultsLoaded()) << "switching cleared it";
  // Ratings are i % 6: p01 1, p04 4, p05 5, p11 5.
  auto* filter = new QVExploreSearchNode();
  filter->leftParams().setRating({4}, kSearchOpGreaterThanOrEqual);
  strategy->searchAdvanced(filter, kBRSearchModeFilter);
  EXPECT_TRUE(strategy->resultsLoaded());
  const QList<QVExploreKey> keys = controller.gridController()->keys();
  const QSet<QVExploreKey> shown(keys.begin(), keys.end());
  EXPECT_EQ(shown, (QSet<QVExploreKey>{keyOf(jpeg(4)), keyOf(jpeg(5)), keyOf(jpeg(11))}));
  // A second filter narrows what is loaded; the reset shows the album again.
  filter->leftParams().setRating({5}, kSearchOpGreaterThanOrEqual);
  strategy->searchAdvanced(filter, kBRSearchModeFilter);
  EXPECT_EQ(controller.gridController()->count(), 2);
  strategy->searchAdvanced(filter, kBRSearchModeReset);
  EXPECT_EQ(controller.gridController()->count(), 3) << "the loaded result without the filter";
  EXPECT_FALSE(strategy->resultsLoaded());
  filter->Release();
}

// A date album sorts by capture date; another smart album restores the earlier sort; a custom
// order becomes the name order in a smart album.
TEST_F(BrowseStrategies, DateAlbumsSwitchTheSortAndOtherSmartAlbumsRestoreIt) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  const QVExploreKey dates = makeSmartAlbum(QStringLiteral("2024"), QVExploreSmartAlbum2::kDateAlbum, 0);
  const QVExploreKey best = makeSmartAlbum(QStringLiteral("Best"), QVExploreSmartAlbum2::kSavedSearch, 4);
  setSort(controller, QVExploreSortParams::kSortRating);
  ASSERT_EQ(controller.openKey(dates), 0);
  EXPECT_EQ(controller.location()->type(), BRViewLocation::kSmartAlbum);
  EXPECT_EQ(controller.sortType(), QVExploreSortParams::kSortCapture);
  ASSERT_EQ(controller.openKey(best), 0);
  EXPECT_EQ(controller.sortType(), QVExploreSortParams::kSortRating);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_EQ(controller.gridController()->count(), 4) << "the photos rated 4 or 5: p04, p05, p10, p11";
  setSort(controller, QVExploreSortParams::kSortCustom);
  ASSERT_EQ(controller.openKey(best, true), 0);
  EXPECT_EQ(controller.sortType(), QVExploreSortParams::kSortName);
  ASSERT_EQ(controller.openKey(dates), 0);
  EXPECT_EQ(controller.sortType(), QVExploreSortParams::kSortCapture);
  ASSERT_EQ(controller.openKey(fRootKey), 0);
  EXPECT_EQ(controller.sortType(), QVExploreSortParams::kSortName) << "leaving the date album restores the sort";
  ASSERT_TRUE(browse.waitListed());
}

// A photo removed from the catalogue while shown refreshes the grid 1000 ms later in a smart
// album and 100 ms later in the search view; a photo added while the search view is shown waits
// for the add pass.
TEST_F(BrowseStrategies, RemovedPhotosRefreshAfterTheirDelays) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  const QVExploreKey best = makeSmartAlbum(QStringLiteral("Best"), QVExploreSmartAlbum2::kSavedSearch, 4);
  ASSERT_EQ(controller.openKey(best), 0);
  ASSERT_TRUE(browse.waitListed());
  const QVExploreKey shown = keyOf(jpeg(5));
  ASSERT_TRUE(controller.gridController()->resultContains(shown));
  _QVExploreServiceChange removed;
  removed.kind = _QVExploreServiceChange::kRemoved;
  removed.itemType = kExploreItemPhoto;
  removed.keys = {shown};
  QTimer* timer = controller.scheduledRefreshTimer();
  controller.getCurrentViewStrategy()->exploreMessage(removed);
  ASSERT_TRUE(WaitFor([&] { return timer->isActive(); }, 2000));
  EXPECT_EQ(timer->interval(), 1000) << "smart album";
  timer->stop();

  // The search view over the same results.
  controller.setCurrentViewStrategyType(kBRViewStrategySearch, false);
  auto* search = static_cast<BRSearchViewStrategy*>(controller.getCurrentViewStrategy());
  ASSERT_EQ(search->open(controller.location()), 0);
  EXPECT_EQ(search->addTimer()->objectName(), QStringLiteral("mAddTimer"));
  EXPECT_EQ(search->addTimer()->interval(), 1000);
  search->exploreMessage(removed);
  ASSERT_TRUE(WaitFor([&] { return timer->isActive(); }, 2000));
  EXPECT_EQ(timer->interval(), 100) << "search view";
  timer->stop();
  _QVExploreServiceChange changed;
  changed.kind = _QVExploreServiceChange::kChanged;
  changed.itemType = kExploreItemPhoto;
  changed.keys = {keyOf(jpeg(2))};
  search->exploreMessage(changed);
  EXPECT_EQ(search->pendingAdds(), QSet<QVExploreKey>{keyOf(jpeg(2))});
  BRBreadcrumbMgr crumbs;
  EXPECT_TRUE(search->buildBreadcrumbs(&crumbs));
  ASSERT_EQ(crumbs.items().size(), 1);
  EXPECT_EQ(crumbs.items().first().text, QStringLiteral("Search Results"));
  EXPECT_FALSE(crumbs.items().first().key.isValid());
  search->deactivate();
  search->exploreMessage(changed);
  search->processAddSet();
  EXPECT_TRUE(search->pendingAdds().isEmpty());
  search->exploreMessage(changed);
  EXPECT_TRUE(search->pendingAdds().isEmpty()) << "nothing collects while the view is not shown";
}

// A change of the shown folder's contents refreshes the view, except one made by the
// file-operation service while the module is active (it updates the grid itself).
TEST_F(BrowseStrategies, AFileOperationChangeDoesNotRefreshWhileTheModuleIsActive) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openKey(fRootKey), 0);
  ASSERT_TRUE(browse.waitListed());
  // The fixture's own catalogue batches may still ask for a refresh: let them settle first.
  WaitFor([] { return false; }, 1500);
  controller.refreshViewTimer()->stop();
  ASSERT_TRUE(browse.waitListed());
  IBRViewStrategy* folder = controller.getCurrentViewStrategy();
  struct Row {
    const char* what;
    QString source;
    bool active;
    bool refreshes;
  } rows[] = {{"the file-operation service, module active", QStringLiteral("HMFileOp"), true, false},
              {"another source, module active", QStringLiteral("qvcatalog"), true, true},
              {"the file-operation service, module not active", QStringLiteral("HMFileOp"), false, true}};
  for (const Row& row : rows) {
    if (row.active)
      controller.activate();
    else
      controller.deactivate();
    const quint64 before = controller.gridGeneration();
    _QVExploreServiceChange change;
    change.kind = _QVExploreServiceChange::kChanged;
    change.itemType = kExploreItemFolder;
    change.keys = {fRootKey};
    change.hints = 0x40000;
    change.source = row.source;
    folder->exploreMessage(change);
    WaitFor([&] { return controller.gridGeneration() != before; }, 500);
    EXPECT_EQ(controller.gridGeneration() != before, row.refreshes) << row.what;
    browse.waitListed();
  }
  controller.activate();
}

// Photos added to a catalogued folder while the search view is shown join its results at the
// next add pass when they match the search; one that does not match stays out, and does not
// keep the matching one unshown.
TEST_F(BrowseStrategies, PhotosAddedWhileTheSearchViewIsShownJoinWhenTheyMatch) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openKey(fRootKey), 0);
  ASSERT_TRUE(browse.waitListed());
  controller.refreshViewTimer()->stop();
  controller.setCurrentViewStrategyType(kBRViewStrategySearch, false);
  auto* search = static_cast<BRSearchViewStrategy*>(controller.getCurrentViewStrategy());
  ASSERT_EQ(search->open(controller.location()), 0);
  auto* node = new QVExploreSearchNode();
  node->leftParams().setRating({4}, kSearchOpGreaterThanOrEqual);
  node->setCatalog(true);
  controller.setSearchNode(node);
  node->Release();
  QList<QVExploreKey> added;
  for (const QString& name : {QStringLiteral("late4.jpg"), QStringLiteral("late1.jpg")}) {
    const QString file = fRoot + "/" + name;
    ASSERT_TRUE(QFile::copy(name == QLatin1String("late4.jpg") ? jpeg(4) : jpeg(1), file));
    QVExploreKey key;
    ASSERT_EQ(Catalogue()->catalogFileSync(QVQtPath(file), &key), 0);
    added << key;
  }
  _QVExploreServiceChange change;
  change.kind = _QVExploreServiceChange::kAdded;
  change.itemType = kExploreItemPhoto;
  change.keys = added;
  search->exploreMessage(change);
  search->processAddSet();
  // The grid takes the matching photo in once the search has judged it (it may reach the grid a
  // turn of the event loop later).
  EXPECT_TRUE(apptest::WaitFor([&] { return controller.gridController()->keys().contains(added.at(0)); }, 10000))
      << "rated 4: matches";
  EXPECT_FALSE(controller.gridController()->keys().contains(added.at(1))) << "rated 1: does not";
}

}  // namespace
