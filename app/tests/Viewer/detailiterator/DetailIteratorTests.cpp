// The single-photo view's iterator: single mode stops at the ends and re-selects, a
// multi-selection wraps both ways, neighbour lists near the ends and from unknown keys, rekey and
// an empty reset; over a real grid, folders are skipped and steps select in the grid.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "BRController.h"
#include "BRDetailViewIterator.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BrowseFixtures.h"
#include "EventWaits.h"

namespace {

QVExploreKey Key(int i) { return QVExploreKey(QVExploreKey::kOriginCatalogue, qint64(i)); }
QList<QVExploreKey> Keys(std::initializer_list<int> ids) {
  QList<QVExploreKey> out;
  for (int i : ids) out << Key(i);
  return out;
}

TEST(DetailIterator, StepsStopAtTheEndsInSingleModeAndWrapInAMultiSelection) {
  const struct {
    const char* what;
    bool multi;
    int start;
    bool forward;
    int lands;
  } rows[] = {{"single, last, next", false, 3, true, 4},      {"single, first, previous", false, 0, false, 1},
              {"multi, last, next", true, 3, true, 1},        {"multi, first, previous", true, 0, false, 4},
              {"single, middle, next", false, 1, true, 3},    {"single, middle, previous", false, 2, false, 2}};
  for (const auto& r : rows) {
    BRDetailViewIterator it(nullptr, nullptr);
    it.setKeysForTesting(Keys({1, 2, 3, 4}), r.multi, r.start);
    QSignalSpy changed(&it, &BRDetailViewIterator::imageChanged);
    if (!r.multi && r.start == 3) EXPECT_FALSE(it.hasNext()) << r.what;
    const QVExploreKey got = r.forward ? it.next(true) : it.previous(true);
    EXPECT_EQ(got, Key(r.lands)) << r.what;
    ASSERT_EQ(changed.size(), 1) << r.what << ": the same key is announced again at an end";
    EXPECT_EQ(changed.first().first().value<QVExploreKey>(), Key(r.lands)) << r.what;
    EXPECT_EQ(it.currentDirection(), r.forward ? 1 : 0) << r.what;
  }
}

TEST(DetailIterator, NeighbourListsNearTheEndAndFromUnknownKeys) {
  BRDetailViewIterator it(nullptr, nullptr);
  it.setKeysForTesting(Keys({1, 2, 3, 4, 5}), false, 2);
  EXPECT_EQ(it.getNextNKeys(8, QVExploreKey()), Keys({4, 5})) << "fewer near the end";
  EXPECT_EQ(it.getPreviousNKeys(8, QVExploreKey()), Keys({2, 1})) << "nearest first";
  EXPECT_EQ(it.getNextNKeys(8, Key(99)), Keys({1, 2, 3, 4, 5})) << "an unknown key: the first photos";
  EXPECT_TRUE(it.getPreviousNKeys(8, Key(99)).isEmpty()) << "an unknown key: none before it";
  EXPECT_EQ(it.getNextKey(QVExploreKey()), Key(4));
  EXPECT_EQ(it.getPreviousKey(Key(1)), QVExploreKey());
  EXPECT_EQ(it.computeUserIndex(), 3);
  it.setCurrentIndex(-1);
  EXPECT_TRUE(it.getNextNKeys(8, QVExploreKey()).isEmpty()) << "no current photo: no neighbours";
}

TEST(DetailIterator, RekeyNeedsBothKeysAndAnEmptyResetSendsNothing) {
  BRDetailViewIterator it(nullptr, nullptr);
  it.setKeysForTesting(Keys({1, 2, 3}), false, 1);
  it.rekey(Key(2), QVExploreKey());
  it.rekey(QVExploreKey(), Key(9));
  EXPECT_EQ(it.current(), Key(2));
  it.rekey(Key(2), Key(9));
  EXPECT_EQ(it.current(), Key(9));
  EXPECT_EQ(it.keys(), Keys({1, 9, 3}));
  QSignalSpy changed(&it, &BRDetailViewIterator::imageChanged);
  it.reset(true);  // no grid: nothing selected
  EXPECT_FALSE(it.isValid());
  EXPECT_EQ(changed.size(), 0);
}

class DetailIteratorGrid : public browsetest::ServicesTest {};

// Over the browse grid of the fixture folder (its folders listed among the photos): steps skip
// the folders, select the photo in the grid (one selection change a step), and a multi-selection
// wraps inside itself.
TEST_F(DetailIteratorGrid, FoldersAreSkippedAndStepsSelectInTheGrid) {
  browsetest::StartedBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  ASSERT_TRUE(apptest::WaitFor([&] { return grid->count() >= browsetest::Fixtures::kJpegs; }, 20000));
  BRDetailViewIterator* it = controller.detailViewIterator();
  ASSERT_NE(it, nullptr);
  QList<QVExploreKey> photos;
  int containers = 0;
  for (const QVExploreKey& key : grid->sortedKeys())
    if (controller.browseModel()->isContainer(key))
      ++containers;
    else
      photos << key;
  ASSERT_GE(photos.size(), 3);
  grid->selectKeys({photos[0]}, photos[0]);
  it->reset(false);
  ASSERT_EQ(it->current(), photos[0]);
  EXPECT_EQ(it->showableCount(), photos.size());
  EXPECT_EQ(it->totalCount(), photos.size() + containers);
  EXPECT_EQ(it->getNextNKeys(2, QVExploreKey()), photos.mid(1, 2)) << "folders are not neighbours";
  // One change of the grid's selection a step: every listener (the panels, the strip, the
  // info pane) follows each change, and an empty selection between two photos blanked them.
  QSignalSpy selectionChanges(grid, &ZarvoBrowserController::browseItemSelectionChanged);
  EXPECT_EQ(it->next(false), photos[1]);
  EXPECT_EQ(grid->mostSelectedKey(), photos[1]) << "a single step selects in the grid";
  EXPECT_EQ(grid->selectionKeys().size(), 1);
  EXPECT_EQ(selectionChanges.count(), 1);
  EXPECT_EQ(it->previous(false), photos[0]);
  EXPECT_EQ(it->previous(false), photos[0]) << "the first photo stays first";
  // Three selected photos: the iterator walks them only and wraps.
  grid->selectKeys({photos[0], photos[1], photos[2]}, photos[2]);
  it->reset(false);
  ASSERT_TRUE(it->multiSelection());
  EXPECT_EQ(it->current(), photos[2]);
  EXPECT_EQ(it->next(false), photos[0]);
  EXPECT_EQ(grid->selectionKeys().size(), 3) << "a multi-selection keeps the grid's selection";
}

}  // namespace
