// The browse controller's sort, filter and search parameters over the real catalogue, preview
// service and grid: the sort types' table and where a sort is stored, the direction-only types,
// the grid in the catalogue's order, subfolder contents against custom order, the filter bar
// mirrored and narrowing the grid (a text with SQL's wildcards and quote matching literally), the
// questions metadata edits ask, and the sort without a catalogue.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "BRController.h"
#include "BRGridController.h"
#include "BRGridView.h"
#include "BRModelAdaptor.h"
#include "BRViewLocation.h"
#include "BrowseFixtures.h"
#include "BrowserItem.h"
#include "HMSettings.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSortParams.h"
#include "SettingsTestSupport.h"
#include "ZarvoBrowseFilter.h"
#include "ZarvoSortComboBox.h"

namespace {

using browsetest::FooterHost;
using browsetest::ServicesTest;

using Browse = browsetest::FooterBrowse;

class BrowseSort : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
    HMSettings* settings = HMSettings::sharedInstance();
    settings->setBrowseSortType(4);
    settings->setBrowseSortAscending(true);
    settings->setBrowseSortSubfolderAtTheTop(false);
    // The photos' ratings are read now, as a metadata order or filter would; their labels are
    // given through the catalogue (label i % 6: none, red, yellow, green, blue, purple).
    QVExploreService* catalogue = QVExploreService::sharedInstance();
    ASSERT_EQ(catalogue->catalogFolderSync({fRootKey}, 12, 2, {}), 0);
    for (int i = 1; i <= browsetest::Fixtures::kJpegs; ++i) {
      QVExploreBaseItem* item = nullptr;
      ASSERT_EQ(catalogue->readCopy(keyOf(jpeg(i)), 0, &item), 0);
      auto* media = dynamic_cast<QVExploreMediaItem*>(item);
      ASSERT_NE(media, nullptr);
      {
        QVExploreItemLocker lock(media);
        media->setLabel(i % 6);
      }
      ASSERT_EQ(catalogue->update(media, QVExploreService::kUpdateMarksOnly, QStringLiteral("test")), 0);
      media->Release();
    }
  }
  // The folder's stored order as the catalogue holds it.
  int32_t storedCode(const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(QVExploreService::sharedInstance()->readCopy(key, 0, &item), 0);
    const int32_t code = item ? item->sortType() : -99;
    if (item) item->Release();
    return code;
  }
  // The photo names of the grid, in its order.
  QStringList gridNames(BRController& controller) {
    QStringList names;
    for (const QVExploreKey& key : controller.gridController()->keys()) {
      const QString path = controller.browseModel()->getObjectPathByID(key).path();
      if (QFileInfo(path).isFile()) names << QFileInfo(path).fileName();
    }
    return names;
  }
  // The catalogue's own order of the folder's items for a sort type and direction.
  QStringList catalogueNames(int32_t type, bool ascending) {
    QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
    node->setParent(fRootKey);
    QVRef<QVExploreSortParams> sort(new QVExploreSortParams());
    sort->setSortType(type);
    sort->setAscending(ascending);
    sort->setFoldersAfter(true);
    QVExploreResultView* view = nullptr;
    EXPECT_EQ(QVExploreService::sharedInstance()->searchAdvancedSync(node.get(), sort.get(), &view, {}), 0);
    QStringList names;
    for (const QVExploreKey& key : view->keys()) {
      QVQtPath path;
      QVExploreService::sharedInstance()->pathFromKey(key, &path);
      if (QFileInfo(path.path()).isFile()) names << QFileInfo(path.path()).fileName();
    }
    view->Release();
    return names;
  }
};

// Each sort type goes to the model, the three settings and the container in one row of the
// table, and comes back from the container as it went in; a number outside the table changes
// nothing.
TEST_F(BrowseSort, EachSortTypeIsStoredAndLoadedBack) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  EXPECT_EQ(storedCode(fRootKey), 0) << "a folder never sorted stores no order";
  bool found = true;
  QVRef<QVExploreSortParams> none(new QVExploreSortParams());
  EXPECT_EQ(controller.loadSortOrder(fRootKey, *none.get(), found), 0);
  EXPECT_FALSE(found);
  struct Row {
    int type;
    bool ascending;
    bool atTop;
  } rows[] = {{0, true, false}, {2, false, true},  {3, true, true}, {4, false, false}, {5, true, false},
              {6, false, true}, {7, false, false}, {8, true, true}, {11, true, false}};
  for (const Row& row : rows) {
    const BRController::SortTypeRow* entry = BRController::sortTypeRow(row.type);
    ASSERT_NE(entry, nullptr) << row.type;
    QVRef<QVExploreSortParams> params(new QVExploreSortParams());
    params->setSortType(entry->catalogueType);
    params->setAscending(row.ascending);
    params->setFoldersAfter(!row.atTop);
    params->setSet(true);
    controller.setSortParams(*params.get(), true);
    HMSettings* settings = HMSettings::sharedInstance();
    EXPECT_EQ(settings->browseSortType(), row.type);
    EXPECT_EQ(settings->browseSortAscending(), row.ascending) << row.type;
    EXPECT_EQ(settings->browseSortSubfolderAtTheTop(), row.atTop) << row.type;
    EXPECT_EQ(controller.browseModel()->sortParams().sortType, entry->catalogueType);
    EXPECT_NE(storedCode(fRootKey), 0) << row.type;
    QVRef<QVExploreSortParams> loaded(new QVExploreSortParams());
    ASSERT_EQ(controller.loadSortOrder(fRootKey, *loaded.get(), found), 0);
    ASSERT_TRUE(found) << row.type;
    EXPECT_EQ(loaded->sortType(), entry->catalogueType);
    EXPECT_EQ(loaded->ascending(), row.ascending) << row.type;
    EXPECT_EQ(loaded->foldersAfter(), !row.atTop) << row.type;
    EXPECT_TRUE(loaded->isSet());
  }
  for (int outside : {1, 12, 13, -1}) EXPECT_EQ(BRController::sortTypeRow(outside), nullptr) << outside;
  const int before = HMSettings::sharedInstance()->browseSortType();
  controller.setSortType(1);
  EXPECT_EQ(HMSettings::sharedInstance()->browseSortType(), before) << "an unknown sort type changes nothing";
  // A photo keeps no order of its own.
  QVRef<QVExploreSortParams> photo(new QVExploreSortParams());
  EXPECT_EQ(controller.loadSortOrder(keyOf(jpeg(1)), *photo.get(), found), 0);
  EXPECT_FALSE(found);
}

// 9 and 10 only flip the direction: 9 while ascending stores nothing, 10 turns to descending and
// keeps the type.
TEST_F(BrowseSort, DirectionOnlyTypes) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setBrowseSortType(5);  // a value no sort of this test gives: a write would show
  controller.setSortType(9);
  EXPECT_EQ(settings->browseSortType(), 5) << "ascending already: nothing stored";
  EXPECT_EQ(storedCode(fRootKey), 0) << "nor on the folder";
  EXPECT_TRUE(controller.browseModel()->sortParams().ascending);
  controller.setSortType(10);
  EXPECT_FALSE(controller.browseModel()->sortParams().ascending);
  EXPECT_EQ(controller.browseModel()->sortParams().sortType, int(QVExploreSortParams::kSortName));
  EXPECT_EQ(settings->browseSortType(), 4);
  EXPECT_FALSE(settings->browseSortAscending());
  EXPECT_FALSE(browse.host.fSortBox.ascending()) << "the sort box shows the direction";
  EXPECT_EQ(storedCode(fRootKey), BRController::sortTypeRow(4)->storedCode);
  EXPECT_EQ(gridNames(controller), catalogueNames(QVExploreSortParams::kSortName, false));
}

// Rating, name and capture date (both directions, from the menu's numbers and from the sort box)
// put the grid in the catalogue's order of the same sort.
TEST_F(BrowseSort, TheGridTakesTheCataloguesOrder) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  struct Row {
    int type;
    bool ascending;
  } rows[] = {{7, true}, {7, false}, {3, true}, {4, false}, {3, false}, {4, true}};
  for (const Row& row : rows) {
    controller.setSortType(row.type);
    controller.setSortType(row.ascending ? 9 : 10);
    EXPECT_EQ(gridNames(controller), catalogueNames(BRController::sortTypeRow(row.type)->catalogueType, row.ascending))
        << row.type << (row.ascending ? " ascending" : " descending");
  }
  controller.setSortType(7);
  controller.setSortType(10);
  const QStringList byRating = gridNames(controller);
  ASSERT_GE(byRating.size(), 2);
  EXPECT_TRUE(byRating[0] == "p05.jpg" || byRating[0] == "p11.jpg") << byRating.join(' ').toStdString();
  // The sort box's pick: capture date.
  QSignalSpy picked(&browse.host.fSortBox, &ZarvoSortComboBox::clicked);
  const int index = browse.host.fSortBox.findData(int(QVExploreSortParams::kSortCapture));
  ASSERT_GE(index, 0);
  emit browse.host.fSortBox.activated(index);
  ASSERT_EQ(picked.count(), 1);
  EXPECT_EQ(controller.browseModel()->sortParams().sortType, int(QVExploreSortParams::kSortCapture));
  EXPECT_EQ(gridNames(controller), catalogueNames(QVExploreSortParams::kSortCapture, false));
  // The box's two direction entries reverse the order shown; the box goes on showing the order,
  // with the direction in force checked.
  ZarvoSortComboBox& box = browse.host.fSortBox;
  for (const bool ascending : {true, false, true}) {
    const int entry = box.findData(ascending ? ZarvoSortComboBox::kSortAscending : ZarvoSortComboBox::kSortDescending);
    ASSERT_GE(entry, 0);
    emit box.activated(entry);
    EXPECT_EQ(controller.browseModel()->sortParams().sortType, int(QVExploreSortParams::kSortCapture));
    EXPECT_EQ(controller.browseModel()->sortParams().ascending, ascending);
    EXPECT_EQ(gridNames(controller), catalogueNames(QVExploreSortParams::kSortCapture, ascending))
        << (ascending ? "ascending" : "descending");
    EXPECT_EQ(box.currentText(), QStringLiteral("Capture Date"));
    EXPECT_EQ(box.sortType(), int(QVExploreSortParams::kSortCapture));
    EXPECT_EQ(box.itemData(entry, Qt::CheckStateRole).toInt(), int(Qt::Checked));
  }
}

// A rating given through the catalogue while the folder is shown (another writer, as the
// catalogue tool) reaches the badge record of the photo's cell without a new listing.
TEST_F(BrowseSort, ARatingChangedInTheCatalogueReachesItsCell) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  const QVExploreKey key = keyOf(jpeg(3));
  grid->scrollToIndex(grid->indexOfKey(key));
  ASSERT_TRUE(browsetest::WaitFor(
      [&] {
        BrowserItem* cell = grid->itemForKey(key);
        return cell && cell->metadata().rating == 3;
      },
      10000))
      << "the fixture's photo 3 is rated 3";
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(catalogue->readCopy(key, 0, &item), 0);
  auto* media = dynamic_cast<QVExploreMediaItem*>(item);
  ASSERT_NE(media, nullptr);
  {
    QVExploreItemLocker lock(media);
    media->setRating(5);
  }
  ASSERT_EQ(catalogue->update(media, QVExploreService::kUpdateMarksOnly, QStringLiteral("test")), 0);
  media->Release();
  EXPECT_TRUE(browsetest::WaitFor(
      [&] {
        BrowserItem* cell = grid->itemForKey(key);
        return cell && cell->metadata().rating == 5;
      },
      10000));
}

// A re-sort while the filter bar narrows the grid keeps exactly the filtered photos, in the new
// order (the sort runs on the sort command's thread under its progress).
TEST_F(BrowseSort, ASortUnderAFilterKeepsTheFilteredPhotos) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  controller.browseFilter()->setRating(3);
  const QStringList rated{"p03.jpg", "p04.jpg", "p05.jpg", "p09.jpg", "p10.jpg", "p11.jpg"};
  QStringList shown = gridNames(controller);
  EXPECT_EQ(shown, rated);
  controller.setSortType(7);
  controller.setSortType(10);
  QStringList expected;
  for (const QString& name : catalogueNames(QVExploreSortParams::kSortRating, false))
    if (rated.contains(name)) expected << name;
  EXPECT_EQ(gridNames(controller), expected);
  EXPECT_TRUE(gridNames(controller).first() == "p05.jpg" || gridNames(controller).first() == "p11.jpg");
}

// Subfolder contents and custom order exclude each other: on, a custom order becomes the name
// order and the sort box refuses custom order; off, it offers it again.
TEST_F(BrowseSort, SubfolderContentsEndCustomOrder) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  controller.setSortType(8);
  ASSERT_EQ(controller.browseModel()->sortParams().sortType, int(QVExploreSortParams::kSortCustom));
  controller.setShowSubFolders(true, false);
  EXPECT_EQ(controller.browseModel()->sortParams().sortType, int(QVExploreSortParams::kSortName));
  EXPECT_EQ(HMSettings::sharedInstance()->browseSortType(), 4);
  EXPECT_EQ(browse.host.fSortBox.sortType(), int(QVExploreSortParams::kSortName));
  EXPECT_FALSE(browse.host.fSortBox.customSortEnabled());
  EXPECT_FALSE(controller.gridController()->reorderEnabled());
  controller.setShowSubFolders(false, false);
  EXPECT_TRUE(browse.host.fSortBox.customSortEnabled());
  EXPECT_TRUE(controller.gridController()->reorderEnabled());
}

// "Show Sub-Folder Contents" applies to folders in a catalogued folder only; a folder the
// catalogue knows outside every catalogued folder never offers it.
TEST_F(BrowseSort, SubfolderChoiceOnlyInCataloguedFolders) {
  Browse browse;
  BRController& controller = *browse.controller;
  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  QVExploreKey outsideKey;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(outside.path(), true), &outsideKey), 0);
  struct Row {
    const char* what;
    QVExploreKey key;
    bool applicable;
    const char* label;
  };
  QVExploreKey subKey;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fRoot + "/sub", true), &subKey), 0);
  const Row rows[] = {{"the catalogued folder", fRootKey, true, "Show Sub-Folder Contents"},
                      {"a folder in it", subKey, true, "Show Sub-Folder Contents"},
                      {"a folder outside", outsideKey, false, ""},
                      {"a photo", keyOf(jpeg(2)), false, ""}};
  for (const Row& row : rows) {
    bool applicable = !row.applicable, active = true;
    QString label = "stale";
    controller.shouldSubFolderViewBeActive(row.key, true, applicable, active, label);
    EXPECT_EQ(applicable, row.applicable) << row.what;
    EXPECT_EQ(label, QString::fromUtf8(row.label)) << row.what;
    EXPECT_FALSE(active) << row.what << ": no view can show subfolders yet";
  }
}

// A filter node with a rating, two labels and a text shows in the bar: quietly without notify
// (the caller refreshes), with one report per criterion with it.
TEST_F(BrowseSort, AFilterNodeShowsInTheBar) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  ZarvoBrowseFilter* bar = controller.browseFilter();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->parentWidget(), &browse.host.fFilterPlace);
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  node->leftParams().setRating(QVExploreSearchParams::_Value(3), kSearchOpLessThanOrEqual);
  node->leftParams().setLabels({"Red", "Blue"}, kSearchOpIs);
  node->leftParams().setEverything("sunset", kSearchOpContains);
  node->leftParams().setUserFlags({ZarvoBrowseFilter::kFlagLike}, kSearchOpIs);
  for (bool notify : {false, true}) {
    QSignalSpy reports(bar, &ZarvoBrowseFilter::criteriaChanged);
    controller.setFilter(node.get(), notify);
    EXPECT_EQ(bar->rating(), 3);
    EXPECT_EQ(bar->ratingOperator(), kSearchOpLessThanOrEqual);
    EXPECT_EQ(bar->labels(), QStringList({"Red", "Blue"}));
    EXPECT_EQ(bar->filterText(), QStringLiteral("sunset"));
    EXPECT_EQ(bar->flags(), QList<int>{ZarvoBrowseFilter::kFlagLike});
    if (notify)
      EXPECT_GT(reports.count(), 0);
    else
      EXPECT_EQ(reports.count(), 0) << "no report, so no second refresh";
    QVRef<QVExploreSearchNode> held(controller.filterNodeAddRef());
    EXPECT_EQ(held.get(), node.get()) << "the model holds the node";
  }
  EXPECT_TRUE(controller.searchOrFilterActive());
  EXPECT_FALSE(browse.host.fSortBox.customSortEnabled()) << "no custom order under a rating filter";
  controller.setFilter(nullptr, false);
  EXPECT_EQ(bar->rating(), 0);
  EXPECT_TRUE(bar->labels().isEmpty());
  EXPECT_FALSE(controller.searchOrFilterActive());
  EXPECT_TRUE(browse.host.fSortBox.customSortEnabled());
  // The stand-in search dialog sets no criterion: every control of the bar stays enabled.
  EXPECT_TRUE(bar->ratingEnabled() && bar->labelsEnabled() && bar->likesEnabled() && bar->textEnabled());
}

// The bar's rating, label and text criteria narrow the grid to exactly the matching cells; the
// text "50%_'x" is matched as it is written, not as a pattern.
TEST_F(BrowseSort, TheFilterBarNarrowsTheGrid) {
  const QString literal = fRoot + QStringLiteral("/t 50%_'x.jpg");
  const QString lookalike = fRoot + QStringLiteral("/t 50ab'x.jpg");
  ASSERT_TRUE(QFile::copy(jpeg(6), literal));
  ASSERT_TRUE(QFile::copy(jpeg(12), lookalike));
  QVExploreService::ExploreParams explore;
  explore.catalogTree = true;
  QVExploreKey root;
  ASSERT_EQ(
      QVExploreService::sharedInstance()->explore(QVQtPath(fRoot, true), QVQtPathFilter(), explore, nullptr, &root), 0);
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFolderSync({fRootKey}, 12, 2, {}), 0);
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  ZarvoBrowseFilter* bar = controller.browseFilter();
  ASSERT_NE(bar, nullptr);
  auto names = [&] {
    QStringList all = gridNames(controller);
    all.sort();
    return all;
  };
  struct Row {
    const char* what;
    std::function<void()> set;
    QStringList expected;
  } rows[] = {
      {"rating at least 4", [&] { bar->setRating(4); }, {"p04.jpg", "p05.jpg", "p10.jpg", "p11.jpg"}},
      {"rating exactly 4",
       [&] {
         bar->setRating(4);
         bar->setRatingOperator(kSearchOpIs);
       },
       {"p04.jpg", "p10.jpg"}},
      {"the red label", [&] { bar->addLabel("Red"); }, {"p01.jpg", "p07.jpg"}},
      {"red or green",
       [&] {
         bar->addLabel("Red");
         bar->addLabel("Green");
       },
       {"p01.jpg", "p03.jpg", "p07.jpg", "p09.jpg"}},
      {"red with at least 1 star",
       [&] {
         bar->addLabel("Red");
         bar->setRating(1);
       },
       {"p01.jpg", "p07.jpg"}},
      {"a text with wildcards and a quote", [&] { bar->setFilterText("50%_'x"); }, {"t 50%_'x.jpg"}},
      {"a text that is only a quote", [&] { bar->setFilterText("'x"); }, {"t 50%_'x.jpg", "t 50ab'x.jpg"}},
  };
  const QStringList unfiltered = names();
  for (const Row& row : rows) {
    bar->reset(true);
    ASSERT_EQ(names(), unfiltered) << row.what << ": reset shows all again";
    row.set();
    EXPECT_EQ(names(), row.expected) << row.what;
    EXPECT_TRUE(controller.searchOrFilterActive()) << row.what;
  }
  bar->reset(true);
  bar->setRating(5);
  bool matches = false;
  EXPECT_EQ(controller.keyMatchesFilter(keyOf(jpeg(5)), matches), 0);
  EXPECT_TRUE(matches);
  EXPECT_EQ(controller.keyMatchesFilter(keyOf(jpeg(4)), matches), 0);
  EXPECT_FALSE(matches);
  bar->reset(true);
  EXPECT_FALSE(controller.searchOrFilterActive());
  EXPECT_EQ(names(), unfiltered);
}

// What a metadata edit asks: a re-sort when the grid sorts by what changed, a new listing when
// the filter tests it.
TEST_F(BrowseSort, WhatAnEditAsksFor) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  struct Row {
    int sort;
    BREditMetaDataType edit;
    bool resort;
  } rows[] = {{7, kBREditMetaDataRating, true},       {4, kBREditMetaDataRating, false},
              {0, kBREditMetaDataColorLabel, true},   {7, kBREditMetaDataColorLabel, false},
              {11, kBREditMetaDataUserFlag, true},    {3, kBREditMetaDataCaptureDate, true},
              {4, kBREditMetaDataCaptureDate, false}, {3, BREditMetaDataType(28), false}};
  for (const Row& row : rows) {
    controller.setSortType(row.sort);
    EXPECT_EQ(controller.requiresResort(row.edit), row.resort) << row.sort << " " << int(row.edit);
  }
  QVRef<QVExploreSortParams> byRating(new QVExploreSortParams());
  byRating->setSortType(QVExploreSortParams::kSortRating);
  BItemMetadataParams rated;
  rated.rating = 3;
  BItemMetadataParams labelled;
  labelled.label = QStringLiteral("Red");
  EXPECT_TRUE(controller.requiresResort(rated, *byRating.get()));
  EXPECT_FALSE(controller.requiresResort(labelled, *byRating.get()));
  EXPECT_FALSE(controller.requiresReinit(kBREditMetaDataRating));
  controller.browseFilter()->setRating(2);
  EXPECT_TRUE(controller.requiresReinit(kBREditMetaDataRating)) << "filtered by rating: a new listing";
  EXPECT_FALSE(controller.requiresReinit(kBREditMetaDataColorLabel));
  controller.browseFilter()->addLabel("Green");
  EXPECT_TRUE(controller.requiresReinit(kBREditMetaDataColorLabel));
  EXPECT_FALSE(controller.requiresReinit(kBREditMetaDataUserFlag));
}

// The three settings reach the model when the controller is made.
TEST_F(BrowseSort, TheSettingsSortIsTheModelsAtStart) {
  HMSettings* settings = HMSettings::sharedInstance();
  struct Row {
    int stored;
    bool ascending;
    bool atTop;
    int32_t expected;
  } rows[] = {{7, false, true, QVExploreSortParams::kSortRating},
              {0, true, false, QVExploreSortParams::kSortLabel},
              {1, true, false, QVExploreSortParams::kSortName}};
  for (const Row& row : rows) {
    settings->setBrowseSortType(row.stored);
    settings->setBrowseSortAscending(row.ascending);
    settings->setBrowseSortSubfolderAtTheTop(row.atTop);
    BRController controller(nullptr);
    const ZarvoBrowserSortParams sort = controller.browseModel()->sortParams();
    EXPECT_EQ(sort.sortType, row.expected) << row.stored;
    EXPECT_EQ(sort.ascending, row.ascending) << row.stored;
    EXPECT_EQ(sort.foldersAfter, !row.atTop) << row.stored;
    controller.shutdown();
  }
}

// Without the catalogue the sort is neither loaded nor stored (1063), and still applies.
TEST(BrowseSortWithoutCatalogue, TheSortStillApplies) {
  apptest::ConfigureEdition();
  BRController controller(nullptr);
  QVRef<QVExploreSortParams> params(new QVExploreSortParams());
  params->setSortType(QVExploreSortParams::kSortCapture);
  params->setAscending(false);
  params->setSet(true);
  bool found = true;
  EXPECT_EQ(controller.loadSortOrder(QVExploreKey(QVExploreKey::kOriginCatalogue, 5), *params.get(), found), 1063);
  EXPECT_FALSE(found);
  EXPECT_EQ(controller.saveSort(*params.get()), 1063);
  controller.setSortParams(*params.get(), true);
  EXPECT_EQ(controller.browseModel()->sortParams().sortType, int(QVExploreSortParams::kSortCapture));
  EXPECT_FALSE(controller.browseModel()->sortParams().ascending);
  EXPECT_EQ(HMSettings::sharedInstance()->browseSortType(), 3);
  EXPECT_FALSE(HMSettings::sharedInstance()->browseSortAscending());
  controller.shutdown();
}

}  // namespace
