// Dragging photos into a custom order over the real catalogue, grid and browse undo stack: the
// first drop rebuilds the order from what the grid shows, a drop in another order switches the
// grid, the sort box and "BrowseSortType" to the custom order, undo and redo, two photos moved
// together, a descending custom order, a drop on one of the moved photos, keys that are not this
// catalogue's refused, and grouped RAW+JPEG pairs kept together.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QScopeGuard>

#include "BRController.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "BrowseFixtures.h"
#include "HMSettings.h"
#include "KTZUndoStack.h"
#include "QVExploreCustomOrder.h"
#include "QVExploreService.h"
#include "QVExploreSortParams.h"
#include "SettingsTestSupport.h"
#include "ZarvoKeyMimeType.h"
#include "ZarvoSortComboBox.h"

namespace {

using browsetest::ServicesTest;
using Browse = browsetest::FooterBrowse;

class CustomOrder : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
    HMSettings* settings = HMSettings::sharedInstance();
    settings->setBrowseSortType(4);
    settings->setBrowseSortAscending(true);
    settings->setBrowseSortSubfolderAtTheTop(false);
    BRPlugin::sharedInstance()->undoStack()->clear();
  }
  void TearDown() override {
    BRPlugin::sharedInstance()->undoStack()->clear();
    ServicesTest::TearDown();
  }
  // The photo names of the grid, in its order.
  static QStringList gridNames(BRController& controller) {
    QStringList names;
    for (const QVExploreKey& key : controller.gridController()->keys()) {
      const QString path = controller.browseModel()->getObjectPathByID(key).path();
      if (QFileInfo(path).isFile()) names << QFileInfo(path).fileName().chopped(4);
    }
    return names;
  }
  // The folder's stored custom order, as names.
  QStringList storedNames(BRController& controller) {
    QVExploreCustomOrder order;
    EXPECT_EQ(QVExploreReadCustomOrder(fRootKey, &order), 0);
    QStringList names;
    for (const auto& [key, position] : order) {
      const QString path = controller.browseModel()->getObjectPathByID(key).path();
      if (QFileInfo(path).isFile()) names << QFileInfo(path).fileName().chopped(4);
    }
    return names;
  }
  QVExploreKey photo(int i) const { return keyOf(jpeg(i)); }
  static QStringList names(std::initializer_list<int> photos) {
    QStringList out;
    for (int i : photos) out << QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
  }
  static KTZUndoStack* undo() { return BRPlugin::sharedInstance()->undoStack(); }
};

// The first drop in a name-sorted folder: the order shown becomes the custom order, then the
// photo moves; the grid, the sort box and the setting go to type 8; undo gives back the order
// shown as a custom order (not the name sort); redo moves the photo again.
TEST_F(CustomOrder, FirstDropRebuildsFromTheShownOrderWithUndoAndRedo) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  const QStringList byName = names({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  ASSERT_EQ(gridNames(controller), byName);
  ASSERT_TRUE(storedNames(controller).isEmpty());

  emit grid->browserItemOrderChange({photo(3)}, photo(1), true);
  const QStringList moved = names({3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  EXPECT_EQ(gridNames(controller), moved);
  EXPECT_EQ(storedNames(controller), moved);
  EXPECT_EQ(controller.browseModel()->sortParams().sortType, int(QVExploreSortParams::kSortCustom));
  EXPECT_EQ(HMSettings::sharedInstance()->browseSortType(), 8);
  EXPECT_EQ(browse.host.fSortBox.sortType(), int(QVExploreSortParams::kSortCustom));
  ASSERT_EQ(undo()->count(), 1);

  undo()->undo();
  EXPECT_EQ(gridNames(controller), byName);
  EXPECT_EQ(storedNames(controller), byName) << "the shown order is kept as the custom order";
  EXPECT_EQ(controller.browseModel()->sortParams().sortType, int(QVExploreSortParams::kSortCustom));

  undo()->redo();
  EXPECT_EQ(gridNames(controller), moved);
  EXPECT_EQ(storedNames(controller), moved);
}

// A drop in a date-sorted grid switches to the custom order from the order shown; a second drop
// keeps type 8 and leaves the setting alone.
TEST_F(CustomOrder, ADropInADateSortedGridSwitchesToCustomOrder) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  controller.setSortType(3);  // capture date
  controller.setSortType(10);  // descending
  const QStringList shown = gridNames(controller);
  ASSERT_EQ(shown.size(), browsetest::Fixtures::kJpegs);

  // The last photo shown goes first.
  QVExploreKey first, last;
  for (const QVExploreKey& key : grid->keys()) {
    if (controller.browseModel()->isContainer(key)) continue;
    if (!first.isValid()) first = key;
    last = key;
  }
  emit grid->browserItemOrderChange({last}, first, true);
  QStringList expected = shown;
  expected.move(expected.size() - 1, 0);
  EXPECT_EQ(gridNames(controller), expected);
  EXPECT_EQ(controller.browseModel()->sortParams().sortType, int(QVExploreSortParams::kSortCustom));
  EXPECT_TRUE(controller.browseModel()->sortParams().ascending) << "the rebuilt order runs as shown";
  EXPECT_EQ(HMSettings::sharedInstance()->browseSortType(), 8);
  EXPECT_EQ(browse.host.fSortBox.sortType(), int(QVExploreSortParams::kSortCustom));

  HMSettings::sharedInstance()->setBrowseSortType(4);  // a second drop must not write it again
  // The first photo shown at first goes after the last one shown now.
  QVExploreKey lastNow;
  for (const QVExploreKey& key : grid->keys())
    if (!controller.browseModel()->isContainer(key)) lastNow = key;
  ASSERT_NE(lastNow, first);
  EXPECT_EQ(grid->reorderKeys({first}, lastNow, false, false), 0);
  expected.move(expected.indexOf(shown.first()), expected.size() - 1);
  EXPECT_EQ(gridNames(controller), expected);
  EXPECT_EQ(HMSettings::sharedInstance()->browseSortType(), 4);
  // The browse history keeps one step: undoing it puts back the order of the first drop.
  ASSERT_TRUE(undo()->canUndo());
  undo()->undo();
  expected = shown;
  expected.move(expected.size() - 1, 0);
  EXPECT_EQ(gridNames(controller), expected);
}

// Drops into a custom order: two photos keep their order and stay together; in a descending
// custom order a photo dropped after another shows right after it; a drop on one of the moved
// photos changes nothing.
TEST_F(CustomOrder, MovesInACustomOrder) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  emit grid->browserItemOrderChange({photo(5), photo(2)}, photo(7), false);
  QStringList expected = names({1, 3, 4, 6, 7, 5, 2, 8, 9, 10, 11, 12});
  EXPECT_EQ(gridNames(controller), expected);

  // Onto one of the moved photos: nothing moves, nothing is stored.
  emit grid->browserItemOrderChange({photo(5), photo(2)}, photo(2), true);
  EXPECT_EQ(gridNames(controller), expected);
  EXPECT_EQ(storedNames(controller), expected);

  controller.setSortType(10);  // the custom order descending
  std::reverse(expected.begin(), expected.end());
  ASSERT_EQ(gridNames(controller), expected);
  emit grid->browserItemOrderChange({photo(12)}, photo(1), false);
  expected.removeAll(QStringLiteral("p12"));
  expected.insert(expected.indexOf(QStringLiteral("p01")) + 1, QStringLiteral("p12"));
  EXPECT_EQ(gridNames(controller), expected);
  EXPECT_FALSE(controller.browseModel()->sortParams().ascending);
  undo()->undo();
  expected = names({1, 3, 4, 6, 7, 5, 2, 8, 9, 10, 11, 12});
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(gridNames(controller), expected);
}

// Keys that are not this catalogue's: another catalogue's (read back from their payload as
// invalid keys), the sync service's, or none: refused, nothing moves and no command is pushed.
TEST_F(CustomOrder, KeysFromAnotherCatalogueAreRefused) {
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  controller.setSortType(3);
  const QStringList shown = gridNames(controller);

  const QUuid ours = QVExploreKey::catalogueGuid();
  QVExploreKey::setCatalogueGuid(QUuid::createUuid());
  const QByteArray payload = ZarvoKeyMimeType::encode({photo(4)});
  QVExploreKey::setCatalogueGuid(ours);
  QList<QVExploreKey> foreign;
  ZarvoKeyMimeType::decode(payload, foreign);
  for (const QVExploreKey& key : foreign) EXPECT_FALSE(key.isValid());

  const QList<QList<QVExploreKey>> refused = {
      foreign.isEmpty() ? QList<QVExploreKey>{QVExploreKey()} : foreign,
      {QVExploreKey(QVExploreKey::kOriginSync, QStringLiteral("remote-1"))},
      {photo(4), QVExploreKey()},
  };
  for (const QList<QVExploreKey>& keys : refused) {
    emit grid->browserItemOrderChange(keys, photo(1), true);
    EXPECT_EQ(gridNames(controller), shown);
    EXPECT_EQ(controller.browseModel()->sortParams().sortType, int(QVExploreSortParams::kSortCapture));
    EXPECT_EQ(HMSettings::sharedInstance()->browseSortType(), 3);
    EXPECT_EQ(undo()->count(), 0);
  }
  EXPECT_TRUE(storedNames(controller).isEmpty());
}

// RAW+JPEG grouping on: the order made from what the grid shows puts the grouped JPEG right after
// its raw, a photo dropped after the raw goes after the pair, and the raw moved takes its JPEG.
TEST_F(CustomOrder, GroupedJpegsStayWithTheirRaws) {
  // A raw and a JPEG of one name in the top folder.
  const QStringList raws = QDir(fRoot + "/raw").entryList({"*.cr2", "*.CR2"}, QDir::Files, QDir::Name);
  ASSERT_FALSE(raws.isEmpty());
  ASSERT_TRUE(QFile::copy(fRoot + "/raw/" + raws.first(), fRoot + "/pair.cr2"));
  ASSERT_TRUE(QFile::copy(jpeg(1), fRoot + "/pair.jpg"));
  QVExploreService::ExploreParams explore;
  explore.catalogTree = true;
  QVExploreKey root;
  ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(fRoot, true), QVQtPathFilter(), explore, nullptr, &root),
            0);
  HMSettings::sharedInstance()->setGroupRawPlusJpg(true);
  const auto groupingOff = qScopeGuard([] { HMSettings::sharedInstance()->setGroupRawPlusJpg(false); });
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  const QVExploreKey raw = keyOf(fRoot + "/pair.cr2");
  const QVExploreKey pairedJpeg = keyOf(fRoot + "/pair.jpg");
  ASSERT_TRUE(grid->groupedJpgKeyForRawKey(raw) == pairedJpeg) << "the catalogue pairs a raw and a JPEG of one name";
  // A photo dropped after the raw goes after its JPEG.
  emit grid->browserItemOrderChange({photo(3)}, raw, false);
  QStringList stored = storedNames(controller);
  const qsizetype at = stored.indexOf(QStringLiteral("pair"));
  ASSERT_GE(at, 0);
  ASSERT_LT(at + 2, stored.size());
  EXPECT_EQ(stored.mid(at, 3), (QStringList{"pair", "pair", "p03"})) << stored.join(' ').toStdString();
  // The raw moved to the front takes its JPEG along.
  emit grid->browserItemOrderChange({raw}, photo(1), true);
  stored = storedNames(controller);
  EXPECT_EQ(stored.mid(0, 3), (QStringList{"pair", "pair", "p01"})) << stored.join(' ').toStdString();
}

}  // namespace
