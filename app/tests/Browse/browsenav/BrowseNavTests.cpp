// The browse controller's ways into albums, smart albums and the overviews over the real
// catalogue: an album with its most-selected photo and its stored location, a smart album under
// a custom order and the notice while nothing is catalogued, the overviews' refusals, and the
// search dialog's criteria kept by the first open since start-up and reset by later ones.
#include <gtest/gtest.h>

#include <QList>

#include "BRController.h"
#include "BRGridController.h"
#include "BRSearchDlg.h"
#include "BRTopAlbumsViewStrategy.h"
#include "BRTopCatalogsViewStrategy.h"
#include "BRViewLocation.h"
#include "BrowseFixtures.h"
#include "HMSettings.h"
#include "QVConfig.h"
#include "QVExploreFolder.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"
#include "QVExploreSortParams.h"
#include "SettingsTestSupport.h"
#include "ZarvoMessageBox.h"
#include "ZarvoSortComboBox.h"
#include "ZelkTestSupport.h"

namespace {

using browsetest::BrowseWithTasks;
using browsetest::FooterBrowse;
using browsetest::ServicesTest;

QVExploreService* Catalogue() { return QVExploreService::sharedInstance(); }

// Records every box shown (answering its default) while it lives.
class BoxJournal {
 public:
  BoxJournal() {
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes.append(record);
      return QString();
    });
  }
  ~BoxJournal() { ZarvoMessageBox::setResponder({}); }
  QList<ZarvoMessageBoxRecord> boxes;
};

// Criteria a search dialog may hold: photos rated 4 or more.
QVExploreSearchNode* RatedAtLeastFour() {
  auto* node = new QVExploreSearchNode();
  node->leftParams().setRating({4}, kSearchOpGreaterThanOrEqual);
  return node;
}

class BrowseNav : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
    dialog()->setCriteria(nullptr);
    dialog()->setLockedForTesting(false);
    // A test that went to a sync overview left the lock hidden (a folder shows it again).
    dialog()->setLockVisible(true);
  }
  void TearDown() override {
    dialog()->setCriteria(nullptr);
    dialog()->setLockedForTesting(false);
    ServicesTest::TearDown();
  }
  static BRSearchDlg* dialog() { return BRSearchDlg::sharedInstance(); }
  // Every catalogued folder of the fixture stops being one (the folders stay known).
  static void forgetCataloguedFolders() {
    QList<QVExploreKey> roots;
    ASSERT_EQ(Catalogue()->getRootCatalogedFolders(&roots), 0);
    for (const QVExploreKey& key : roots) {
      QVExploreBaseItem* item = nullptr;
      ASSERT_EQ(Catalogue()->readFolderCopy(key, &item), 0);
      auto* folder = dynamic_cast<QVExploreFolder*>(item);
      ASSERT_NE(folder, nullptr);
      folder->setCatalogRoot(false);
      EXPECT_EQ(Catalogue()->update(folder, 0, QStringLiteral("test")), 0);
      item->Release();
    }
    ASSERT_EQ(Catalogue()->getRootCatalogedFolders(&roots), 0);
    ASSERT_TRUE(roots.isEmpty());
  }
  static void setSort(BRController& controller, int type) {
    QVExploreSortParams* sort = new QVExploreSortParams();
    sort->setSortType(type);
    controller.setSortParams(*sort, false);
    sort->Release();
  }
  static BRViewLocation* stored() { return HMSettings::sharedInstance()->browseLastBrowsedPath(); }
};

// An album opens with its most-selected photo selected and stored as the last location; the
// album shown opens again only when forced.
TEST_F(BrowseNav, AnAlbumOpensWithItsMostSelectedPhotoAndIsStored) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  const QVExploreKey album = makeAlbum(QStringLiteral("Trip"), {2, 3, 7});
  const QVExploreKey most = keyOf(jpeg(7));
  ASSERT_EQ(controller.selectAlbum(album, false, false, most), 0);
  EXPECT_EQ(controller.currentViewStrategyType(), kBRViewStrategyAlbum);
  EXPECT_EQ(controller.location()->type(), BRViewLocation::kAlbum);
  EXPECT_EQ(controller.location()->key(), album);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_EQ(controller.gridController()->count(), 3);
  EXPECT_EQ(controller.gridController()->mostSelectedKey(), most);
  BRViewLocation* last = stored();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->type(), BRViewLocation::kAlbum);
  EXPECT_EQ(last->key(), album);
  last->Release();
  const quint64 generation = controller.gridGeneration();
  EXPECT_EQ(controller.selectAlbum(album, false, true, QVExploreKey()), 0);
  EXPECT_EQ(controller.gridGeneration(), generation) << "the album shown is not listed again";
  ASSERT_EQ(controller.selectAlbum(album, true, true, QVExploreKey()), 0);
  EXPECT_GT(controller.gridGeneration(), generation);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_EQ(controller.gridController()->mostSelectedKey(), controller.gridController()->keyAt(0))
      << "select first without a most-selected photo";
  EXPECT_EQ(controller.selectAlbum(QVExploreKey(), true, true, QVExploreKey()), 1005);
}

// A smart album shown under a custom order is listed in name order (stored for the next start)
// and the sort box no longer offers the custom order; while nothing is catalogued the notice
// says so and the album still opens, empty.
TEST_F(BrowseNav, ASmartAlbumLeavesTheCustomOrderAndSaysWhenNothingIsCatalogued) {
  FooterBrowse browse;
  BRController& controller = *browse.controller;
  const QVExploreKey smart = makeSmartAlbum(QStringLiteral("Best"), QVExploreSmartAlbum2::kSavedSearch, 4);
  setSort(controller, QVExploreSortParams::kSortCustom);
  HMSettings::sharedInstance()->setBrowseSortType(8);
  ASSERT_TRUE(browse.host.fSortBox.customSortEnabled());
  {
    BoxJournal journal;
    ASSERT_EQ(controller.openSmartAlbum(smart, true, false, {}, QVExploreKey()), 0);
    EXPECT_TRUE(journal.boxes.isEmpty()) << "the fixture's folders are catalogued";
  }
  EXPECT_EQ(controller.location()->type(), BRViewLocation::kSmartAlbum);
  EXPECT_EQ(controller.currentViewStrategyType(), kBRViewStrategySmartAlbum);
  EXPECT_EQ(controller.sortType(), QVExploreSortParams::kSortName);
  EXPECT_EQ(HMSettings::sharedInstance()->browseSortType(), 4);
  EXPECT_FALSE(browse.host.fSortBox.customSortEnabled());
  EXPECT_EQ(controller.gridController()->count(), 4) << "the photos rated 4 or 5";
  BRViewLocation* last = stored();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->type(), BRViewLocation::kSmartAlbum);
  EXPECT_EQ(last->key(), smart);
  last->Release();
  EXPECT_EQ(controller.openSmartAlbum(smart, true, false, {}, QVExploreKey()), 0) << "shown: nothing to do";

  forgetCataloguedFolders();
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BoxJournal journal;
  ASSERT_EQ(controller.openSmartAlbum(smart, true, false, {}, QVExploreKey()), 0);
  ASSERT_EQ(journal.boxes.size(), 1);
  EXPECT_EQ(journal.boxes[0].title, QStringLiteral("No Results"));
  EXPECT_EQ(journal.boxes[0].text, QStringLiteral("This feature uses your Cataloged Folders. You haven't added any "
                                                  "Cataloged Folders yet. Add a Cataloged Folder and try again."));
  EXPECT_EQ(controller.location()->key(), smart) << "the smart album opens all the same";

  struct Row {
    const char* what;
    QVExploreKey key;
    int expected;
  } rows[] = {{"an unset key", QVExploreKey(), 1005},
              {"a key the catalogue does not hold", QVExploreKey(QVExploreKey::kOriginCatalogue, 987654), -2}};
  for (const Row& row : rows) {
    const int rc = controller.openSmartAlbum(row.key, true, false, {}, QVExploreKey());
    if (row.expected == -2)
      EXPECT_NE(rc, 0) << row.what;
    else
      EXPECT_EQ(rc, row.expected) << row.what;
    EXPECT_EQ(controller.location()->key(), smart) << row.what;
  }
}

// Each overview refuses without its strategy or with one of another class, leaving the location;
// with its own it makes its resets and opens its container (the location moves to its key).
TEST_F(BrowseNav, TheOverviewsRefusals) {
  using Open = int (BRController::*)(bool);
  struct Row {
    const char* what;
    Open open;
    BRViewStrategyType type;
    int missing;
    int wrongClass;
  } rows[] = {{"catalogued folders", &BRController::openCatalogs, kBRViewStrategyTopCatalogs, 1016, 1026},
              {"albums", &BRController::openAlbumsOverview, kBRViewStrategyTopAlbums, 1016, 1026},
              {"sync devices", &BRController::openDevivIzuvaraOverview, kBRViewStrategyTopDevivIzuvara, 1016, 1026},
              {"local drives", &BRController::openDrivesOverview, kBRViewStrategyTopDrives, -1, -1},
              {"cloud sources", &BRController::openCloudSourcesOverview, kBRViewStrategyCloudSource, -1, -1}};
  for (const Row& row : rows) {
    BrowseWithTasks browse;
    BRController& controller = *browse.controller;
    ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
    const QVExploreKey container = controller.getViewStrategy(row.type)->viewKey();
    ASSERT_TRUE(container.isValid()) << row.what;
    EXPECT_EQ((controller.*row.open)(false), 0) << row.what;
    EXPECT_EQ(controller.location()->key(), container) << row.what;
    ASSERT_TRUE(browse.waitListed());
    // A strategy of another class under the type (the catalogued folders' for the albums').
    IBRViewStrategy* other = row.type == kBRViewStrategyTopCatalogs
                                 ? static_cast<IBRViewStrategy*>(new BRTopAlbumsViewStrategy(&controller))
                                 : new BRTopCatalogsViewStrategy(&controller);
    controller.replaceViewStrategyForTesting(row.type, other);
    EXPECT_EQ((controller.*row.open)(false), row.wrongClass) << row.what;
    controller.replaceViewStrategyForTesting(row.type, nullptr);
    EXPECT_EQ((controller.*row.open)(false), row.missing) << row.what;
    EXPECT_EQ(controller.location()->key(), container) << row.what << ": a refusal leaves the location";
    ASSERT_TRUE(browse.waitListed());
  }
}

// The overviews' resets of the search dialog: the catalogued folders' unless locked, the sync
// devices' whatever the lock, which it also hides.
TEST_F(BrowseNav, TheOverviewsResetTheSearchDialog) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  QVExploreSearchNode* criteria = RatedAtLeastFour();
  dialog()->setCriteria(criteria);
  dialog()->setLockedForTesting(true);
  controller.openCatalogs(true);
  EXPECT_TRUE(dialog()->hasAdvancedCriteria()) << "locked";
  dialog()->setLockedForTesting(false);
  controller.openCatalogs(false);
  EXPECT_TRUE(dialog()->hasAdvancedCriteria()) << "not asked to reset";
  controller.openCatalogs(true);
  EXPECT_FALSE(dialog()->hasAdvancedCriteria());
  dialog()->setCriteria(criteria);
  dialog()->setLockedForTesting(true);
  dialog()->setLockVisible(true);
  controller.openDevivIzuvaraOverview(true);
  EXPECT_FALSE(dialog()->hasAdvancedCriteria()) << "the lock is not consulted";
  EXPECT_FALSE(dialog()->lockVisible());
  criteria->Release();
}

// The first open since start-up keeps the search dialog's criteria (a restored search keeps
// its criteria); every later one resets them unless the lock is ticked.
TEST_F(BrowseNav, TheFirstOpenKeepsTheSearchCriteriaAndLaterOnesResetThem) {
  QVExploreKey sub;
  ASSERT_EQ(Catalogue()->keyFromPath(QVQtPath(fRoot + "/sub", true), &sub), 0);
  QVExploreSearchNode* criteria = RatedAtLeastFour();
  {
    BrowseWithTasks browse;
    BRController& controller = *browse.controller;
    dialog()->setCriteria(criteria);
    const int resets = dialog()->resetCount();
    ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
    EXPECT_EQ(controller.navigationCount(), 1);
    EXPECT_EQ(dialog()->resetCount(), resets);
    EXPECT_TRUE(dialog()->hasAdvancedCriteria());
    ASSERT_EQ(controller.openFolder(sub), 0);
    EXPECT_EQ(dialog()->resetCount(), resets + 1);
    EXPECT_FALSE(dialog()->hasAdvancedCriteria());
    dialog()->setCriteria(criteria);
    dialog()->setLockedForTesting(true);
    ASSERT_EQ(controller.openFolder(fRootKey), 0);
    EXPECT_EQ(dialog()->resetCount(), resets + 1) << "locked";
    EXPECT_TRUE(dialog()->hasAdvancedCriteria());
    dialog()->setLockedForTesting(false);
    ASSERT_TRUE(browse.waitListed());
  }
  criteria->Release();
}

// A choice in a sources pane by catalogue GUID: a folder opens (the grid comes back over the
// detail view), an album and a smart album open from their panes, an album pane without a
// choice opens the default path, and a GUID of nothing (or of another kind) opens nothing.
TEST_F(BrowseNav, TheSourcesPanesChoices) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  HMSettings::sharedInstance()->setDefaultPhotoLocation(QVQtPath(fRoot, true));
  QVExploreKey sub;
  ASSERT_EQ(Catalogue()->keyFromPath(QVQtPath(fRoot + "/sub", true), &sub), 0);
  const QVExploreKey album = makeAlbum(QStringLiteral("Trip"), {2, 3});
  const QVExploreKey smart = makeSmartAlbum(QStringLiteral("Best"), QVExploreSmartAlbum2::kSavedSearch, 4);
  auto guidOf = [](const QVExploreKey& key) {
    QString guid;
    EXPECT_EQ(Catalogue()->guidForKey(key, &guid), 0);
    return guid;
  };
  controller.onSourceFolderSelectionChanged(guidOf(fRootKey));
  EXPECT_EQ(controller.location()->key(), fRootKey);
  controller.setViewFlagsForTesting(true, false, false);
  controller.onSourceFolderSelectionChanged(guidOf(sub));
  EXPECT_EQ(controller.location()->key(), sub);
  EXPECT_FALSE(controller.isDetailView()) << "the grid comes back";
  for (const QString& nothing : {QString(), QStringLiteral("no-such-guid")}) {
    controller.onSourceFolderSelectionChanged(nothing);
    EXPECT_EQ(controller.location()->key(), sub) << nothing.toStdString();
  }
  controller.setViewFlagsForTesting(false, true, false);
  controller.onAlbumSelectionChanged(guidOf(album));
  EXPECT_EQ(controller.location()->type(), BRViewLocation::kAlbum);
  EXPECT_EQ(controller.location()->key(), album);
  EXPECT_EQ(controller.locationSource(), kLocSourceAlbums);
  EXPECT_FALSE(controller.isCompareView()) << "the grid comes back";
  controller.onSmartAlbumSelectionChanged(guidOf(smart));
  EXPECT_EQ(controller.location()->type(), BRViewLocation::kSmartAlbum);
  EXPECT_EQ(controller.location()->key(), smart);
  controller.onSmartAlbumSelectionChanged(guidOf(album));
  EXPECT_EQ(controller.location()->key(), smart) << "an album is no smart album";
  controller.onAlbumSelectionChanged(QString());
  EXPECT_EQ(controller.location()->key(), fRootKey) << "the default path";
  ASSERT_TRUE(browse.waitListed());
}

// With the configuration's general logging the controller logs each change of the location
// source by its name (nothing for the source it already has, an empty name for the tool well's
// shortcut buttons); without it nothing.
TEST_F(BrowseNav, TheLocationSourceLogLine) {
  QVConfig* config = QVConfig::sharedInstance();
  ASSERT_EQ(config->initialize(QStringLiteral("Zelk Lumora")), 0);
  for (bool logging : {true, false}) {
    ASSERT_TRUE(config->setValue(QStringLiteral("browse"), QStringLiteral("general_logging"), logging));
    BrowseWithTasks browse;
    BRController& controller = *browse.controller;
    zelktest::LogCapture log;
    controller.setLocationSource(kLocSourceLocalDrives);
    controller.setLocationSource(kLocSourceLocalDrives);
    controller.setLocationSource(kLocSourceShortcuts);
    EXPECT_EQ(controller.locationSource(), kLocSourceShortcuts);
    if (logging) {
      EXPECT_EQ(log.Count("BRController::setLocationSource() source: kLocSourceLocalDrives.\n"), 1) << log.All();
      EXPECT_EQ(log.Count("BRController::setLocationSource() source: .\n"), 1) << log.All();
    } else {
      EXPECT_EQ(log.Count("setLocationSource"), 0) << log.All();
    }
  }
  ASSERT_TRUE(config->setValue(QStringLiteral("browse"), QStringLiteral("general_logging"), false));
}

// A breadcrumb jump: over the detail view a jump to the folder shown only brings the grid back;
// another folder opens as started by the breadcrumbs, and going up selects the folder left.
TEST_F(BrowseNav, ABreadcrumbJump) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  QVExploreKey sub;
  ASSERT_EQ(Catalogue()->keyFromPath(QVQtPath(fRoot + "/sub", true), &sub), 0);
  ASSERT_EQ(controller.openFolder(sub), 0);
  ASSERT_TRUE(browse.waitListed());
  const quint64 generation = controller.gridGeneration();
  controller.setViewFlagsForTesting(true, false, false);
  controller.jumpToDirSlot(sub);
  EXPECT_FALSE(controller.isDetailView());
  EXPECT_EQ(controller.gridGeneration(), generation) << "nothing listed again";
  controller.jumpToDirSlot(fRootKey);
  EXPECT_EQ(controller.location()->key(), fRootKey);
  EXPECT_EQ(controller.locationSource(), kLocSourceBreadcrumbs);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_EQ(controller.gridController()->mostSelectedKey(), sub) << "the folder left";
  controller.jumpToDirSlot(QVExploreKey());
  EXPECT_EQ(controller.location()->key(), fRootKey);
}

}  // namespace
