// Follower grids (the grids of secondary windows) over the real catalogue, preview service and
// kit: each with its own cells and render context, showing the main grid's scene in its order
// after a listing and after a re-sort, starting with the main grid's cell style, counted in the
// visible keys, and visited from the preview service's threads while the main thread adds and
// removes them.
#include <gtest/gtest.h>

#include <QTest>

#include <atomic>
#include <thread>

#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BrowseGridSupport.h"
#include "QVExploreSortParams.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserTheme.h"
#include "ZarvoGraphicsView.h"

namespace {

class GridFollowers : public browsetest::GridTest<> {
 protected:
  // A follower grid over a view and model adaptor of its own.
  struct Follower {
    explicit Follower(browsetest::GridBrowseController* controller)
        : grid(controller, 0, &view, &adaptor) {
      view.resize(400, 300);
      view.show();
      grid.gridControllerSetup(false);
      grid.setCellSize(QSize(120, 90));
      adaptor.activate();
      grid.activate();
    }
    ~Follower() {
      grid.deactivate();
      grid.shutdown();
      adaptor.shutdown();
    }
    ZarvoGraphicsView view;
    BRModelAdaptor adaptor;
    browsetest::TestGrid grid;
  };
};

// Two followers show the main grid's scene, each in its own cells and render context; a re-sort
// reaches them in the new order; a follower added later starts with the main grid's theme and
// scene; a removed one is left alone.
TEST_F(GridFollowers, FollowersShowTheMainGridsSceneAndSort) {
  Follower first(&fController), second(&fController);
  fGrid->addFollower(&first.grid);
  ASSERT_EQ(fGrid->openContainer(Request(fRootKey)), 0);
  fGrid->addFollower(&second.grid);
  const QList<QVExploreKey> shown = fGrid->keys();
  ASSERT_GE(shown.size(), 10);
  for (Follower* follower : {&first, &second}) {
    EXPECT_EQ(follower->grid.keys(), shown) << "the main grid's keys in its order";
    EXPECT_NE(follower->grid.renderContext(), fGrid->renderContext()) << "a render context of its own";
    EXPECT_EQ(follower->grid.cellRect(0).size(), QSize(120, 90)) << "cells of its own";
  }
  EXPECT_EQ(fGrid->followers().size(), 2);

  QVRef<QVExploreSortParams> byNameDescending(new QVExploreSortParams());
  byNameDescending->setSortType(QVExploreSortParams::kSortName);
  byNameDescending->setAscending(false);
  fGrid->changeSort(*byNameDescending.get(), true);
  const QList<QVExploreKey> sorted = fGrid->keys();
  ASSERT_NE(sorted, shown);
  EXPECT_EQ(first.grid.keys(), sorted);
  EXPECT_EQ(second.grid.keys(), sorted);

  // A visible key of a follower only counts as visible.
  fView->resize(150, 100);
  QTest::qWait(50);
  fGrid->updateVisibleKeyCache();
  first.grid.updateVisibleKeyCache();
  const QVExploreKey last = sorted.last();
  first.grid.scrollToIndex(first.grid.indexOfKey(last));
  QTest::qWait(50);
  first.grid.updateVisibleKeyCache();
  if (first.grid.isKeyVisible(last)) EXPECT_TRUE(fGrid->isKeyVisible(last));

  // The theme reaches the followers, and one added later.
  ZarvoBrowserTheme theme = fGrid->theme();
  theme.cell = QColor(10, 20, 30);
  fGrid->setCellStyle(theme);
  EXPECT_EQ(first.grid.theme().cell, QColor(10, 20, 30));
  Follower third(&fController);
  fGrid->addFollower(&third.grid);
  EXPECT_EQ(third.grid.theme().cell, QColor(10, 20, 30));
  EXPECT_EQ(third.grid.keys(), sorted) << "a follower added later shows the scene at once";

  fGrid->removeFollower(&second.grid);
  QVRef<QVExploreSortParams> byName(new QVExploreSortParams());
  fGrid->changeSort(*byName.get(), true);
  EXPECT_EQ(first.grid.keys(), fGrid->keys());
  EXPECT_EQ(second.grid.keys(), sorted) << "a removed follower keeps what it had";
  fGrid->removeFollower(&first.grid);
  fGrid->removeFollower(&third.grid);
}

// The preview service's threads ask whether keys are visible (visiting the followers) while the
// main thread adds and removes them and re-sorts.
TEST_F(GridFollowers, VisitedFromOtherThreadsWhileAddedAndRemoved) {
  ASSERT_EQ(fGrid->openContainer(Request(fRootKey)), 0);
  fGrid->updateVisibleKeyCache();
  const QList<QVExploreKey> keys = fGrid->keys();
  Follower follower(&fController);
  std::atomic<bool> stop{false};
  std::atomic<int> asked{0};
  std::thread reader([&] {
    while (!stop.load()) {
      for (const QVExploreKey& key : keys) fGrid->isKeyVisible(key);
      ++asked;
    }
  });
  for (int i = 0; i < 50; ++i) {
    fGrid->addFollower(&follower.grid);
    fGrid->updateFollowers(false);
    fGrid->removeFollower(&follower.grid);
    QCoreApplication::processEvents();
  }
  stop = true;
  reader.join();
  EXPECT_GT(asked.load(), 0);
  EXPECT_TRUE(fGrid->followers().isEmpty());
}

}  // namespace
