// The grid's layout from indices, its pool of cells over 100,000 keys, the visible keys in
// display order and the look-ahead about them, and painting as the only time the model is asked
// for a picture.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "BrowserItem.h"
#include "BrowserKitTestSupport.h"
#include "ZarvoBrowserLayout.h"

using browserkittest::Grid;
using browserkittest::KeyOf;

namespace {

struct LayoutCase {
  int viewportWidth, viewportHeight;
  QSize cell;
  int dpr;
  int count;
  int scrollY;
  int columns, rows;
  int first, last;
  int probe;
  QRect probeRect;
  QSize pixelCell;
};

TEST(BrowserKitLayout, TableOfGeometries) {
  const LayoutCase cases[] = {
      // 1920 wide at 160: 12 columns; 1080 high shows rows 0-6 (the 7th partly).
      {1920, 1080, {160, 160}, 1, 1000, 0, 12, 84, 0, 83, 13, {160, 160, 160, 160}, {160, 160}},
      // The same cells at ratio 2: the geometry is logical, the pictures twice as large.
      {1920, 1080, {160, 160}, 2, 1000, 0, 12, 84, 0, 83, 13, {160, 160, 160, 160}, {320, 320}},
      // 2560 wide at 200 x 150: 12 columns; scrolled by 1000 shows rows 6-16.
      {2560, 1440, {200, 150}, 2, 500, 1000, 12, 42, 72, 203, 499, {1400, 6150, 200, 150}, {400, 300}},
      // Narrower than one cell: one column.
      {100, 500, {160, 160}, 1, 10, 0, 1, 10, 0, 3, 9, {0, 1440, 160, 160}, {160, 160}},
      // Scrolled to the end of 100,000 keys: the last row is partly filled.
      {1920, 1080, {160, 160}, 1, 100000, 1333200, 12, 8334, 99984, 99999, 99999, {480, 1333280, 160, 160}, {160, 160}},
      // No keys: nothing visible.
      {1920, 1080, {160, 160}, 1, 0, 0, 12, 0, -1, -1, 0, {}, {160, 160}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.viewportWidth << "x" << c.viewportHeight << " count " << c.count);
    ZarvoBrowserLayout layout;
    layout.setCellSize(c.cell);
    layout.setViewportSize({c.viewportWidth, c.viewportHeight});
    layout.setCount(c.count);
    EXPECT_EQ(layout.columns(), c.columns);
    EXPECT_EQ(layout.rows(), c.rows);
    const ZarvoBrowserLayout::Range range = layout.visibleRange({0, c.scrollY});
    EXPECT_EQ(range.first, c.first);
    EXPECT_EQ(range.last, c.last);
    EXPECT_EQ(layout.cellRect(c.probe), c.probeRect);
    if (!c.probeRect.isNull()) { EXPECT_EQ(layout.indexAt(c.probeRect.center()), c.probe); }
    ZarvoBrowserRenderContext context;
    context.cellSize = c.cell;
    context.devicePixelRatio = c.dpr;
    EXPECT_EQ(context.pixelSize(), c.pixelCell);
    // The pool covers the visible lines and one screen before and after, never more.
    const ZarvoBrowserLayout::Range pool = layout.poolRange({0, c.scrollY});
    EXPECT_LE(pool.count(), layout.poolCapacity());
    if (!range.isEmpty()) { EXPECT_TRUE(pool.contains(range.first) && pool.contains(range.last)); }
  }
}

TEST(BrowserKitLayout, TenItemsInFiveColumns) {
  Grid grid({1000, 600}, {100, 100});
  grid.controller->setNumColumns(5);
  grid.setKeys(10);
  EXPECT_EQ(grid.controller->numColumns(), 5);
  EXPECT_EQ(grid.controller->numRows(), 2);
  EXPECT_EQ(grid.controller->layout().cellRect(9), QRect(400, 100, 100, 100));
  EXPECT_EQ(grid.controller->cellRect(7), QRect(200, 100, 100, 100));
  // setNumColumns(0) gives one column.
  grid.controller->setNumColumns(0);
  EXPECT_EQ(grid.controller->numColumns(), 1);
  EXPECT_EQ(grid.controller->numRows(), 10);
}

TEST(BrowserKitLayout, HundredThousandKeysMakeOnlyAScreenfulOfCells) {
  Grid grid({1920, 1080}, {160, 160});
  grid.model->reset();
  grid.setKeys(100000);
  const int capacity = grid.controller->layout().poolCapacity();
  EXPECT_GT(grid.controller->itemsCreated(), 0);
  EXPECT_LE(grid.controller->itemsCreated(), capacity);
  EXPECT_LT(capacity, 1000);
  // Setting the scene asked the model nothing per key: only the bound cells' labels.
  EXPECT_LE(static_cast<int>(grid.model->calls().size()), 2 * capacity);

  grid.controller->scrollToIndex(99999);
  grid.settle();
  EXPECT_EQ(grid.controller->visibleRange().last, 99999);
  EXPECT_LE(grid.controller->itemsCreated(), capacity);
  // Scrolling in steps through the middle re-binds, never creates per key.
  QScrollBar* bar = grid.view->verticalScrollBar();
  for (int value = bar->maximum() / 2; value < bar->maximum() / 2 + 20000; value += 800) {
    bar->setValue(value);
    grid.settle();
  }
  EXPECT_LE(grid.controller->itemsCreated(), capacity);
  EXPECT_LE(grid.controller->boundItemCount(), capacity);
  const ZarvoBrowserLayout::Range range = grid.controller->visibleRange();
  for (int i = range.first; i <= range.last; ++i) {
    BrowserItem* item = grid.controller->itemForIndex(i);
    ASSERT_NE(item, nullptr) << i;
    EXPECT_EQ(item->key(), KeyOf(i));
  }
}

TEST(BrowserKitLayout, VisibleKeysInDisplayOrderAfterScrollAndResize) {
  Grid grid({800, 600}, {100, 100});
  grid.setKeys(1000);
  auto expectOrder = [&] {
    const ZarvoBrowserLayout::Range range = grid.controller->visibleRange();
    const QList<QVExploreKey> keys = grid.controller->visibleKeys();
    ASSERT_EQ(keys.size(), range.count());
    for (int i = 0; i < keys.size(); ++i) EXPECT_EQ(keys.at(i), KeyOf(range.first + i));
  };
  expectOrder();
  grid.view->verticalScrollBar()->setValue(1050);
  grid.settle();
  const int columns = grid.controller->numColumns();
  EXPECT_EQ(grid.controller->visibleRange().first, 10 * columns);
  expectOrder();
  grid.view->resize(500, 900);
  grid.settle();
  EXPECT_NE(grid.controller->numColumns(), columns);
  expectOrder();
}

// The look-ahead is the visible cells and a screen of lines either side (cut at the grid's
// ends), in display order, at the top, in the middle and at the end.
TEST(BrowserKitLayout, LookAheadKeysAreTheVisibleCellsAndAScreenEitherSide) {
  Grid grid({800, 600}, {100, 100});
  grid.setKeys(1000);
  const int columns = grid.controller->numColumns();
  ASSERT_GT(columns, 0);
  for (const int scrollTo : {0, 500, 999}) {
    grid.controller->scrollToIndex(scrollTo);
    grid.settle();
    const ZarvoBrowserLayout::Range shown = grid.controller->visibleRange();
    // A screen of lines: the viewport's height in cell lines, rounded up.
    const int line = grid.controller->cellRect(0).height();
    ASSERT_GT(line, 0);
    const int screenLines = (grid.view->viewport()->height() + line - 1) / line;
    const int first = std::max(0, (shown.first / columns - screenLines) * columns);
    const int last = std::min(999, (shown.last / columns + screenLines + 1) * columns - 1);
    const QList<QVExploreKey> ahead = grid.controller->lookAheadKeys();
    ASSERT_EQ(ahead.size(), last - first + 1) << "scrolled to " << scrollTo;
    for (int i = 0; i < ahead.size(); ++i) EXPECT_EQ(ahead.at(i), KeyOf(first + i)) << scrollTo;
    EXPECT_TRUE(grid.controller->isLookAheadKey(KeyOf(first)));
    EXPECT_TRUE(grid.controller->isLookAheadKey(KeyOf(last)));
    if (first > 0) EXPECT_FALSE(grid.controller->isLookAheadKey(KeyOf(first - 1)));
    if (last < 999) EXPECT_FALSE(grid.controller->isLookAheadKey(KeyOf(last + 1)));
  }
}

TEST(BrowserKitLayout, PicturesAreAskedOnlyWhilePainting) {
  Grid grid({800, 600}, {160, 160});
  grid.setKeys(500);
  grid.model->reset();
  // Scrolling and re-binding never ask for pictures.
  grid.controller->scrollToIndex(300);
  grid.controller->updatePositions(false);
  EXPECT_EQ(grid.model->count(QStringLiteral("imageForItem")), 0);
  // A paint asks for each cell it draws, on the main thread, inside the paint.
  const QImage shot = grid.view->viewport()->grab().toImage();
  EXPECT_FALSE(shot.isNull());
  const int asked = grid.model->count(QStringLiteral("imageForItem"));
  EXPECT_GE(asked, grid.controller->visibleRange().count());
  for (const browserkittest::ModelCall& call : grid.model->calls()) {
    if (call.name != QLatin1String("imageForItem")) continue;
    EXPECT_TRUE(call.painting);
    EXPECT_EQ(call.thread, QApplication::instance()->thread());
  }
  // A model without pictures gets the placeholder: the paint finishes all the same.
  grid.model->answerPictures = false;
  EXPECT_FALSE(grid.view->viewport()->grab().toImage().isNull());
}

TEST(BrowserKitLayout, InvalidKeyGivesAnEmptyCell) {
  Grid grid({400, 400}, {100, 100});
  auto* scene = new ZarvoBrowserControllerScene();
  auto* item = new ZarvoBrowserModelItemFile();  // no key
  scene->push_back(item);
  item->Release();
  grid.controller->setScene(scene);
  scene->Release();
  grid.settle();
  grid.model->reset();
  (void)grid.view->viewport()->grab();
  EXPECT_EQ(grid.model->count(QStringLiteral("imageForItem")), 0);
  ASSERT_NE(grid.controller->itemForIndex(0), nullptr);
  EXPECT_TRUE(grid.controller->itemForIndex(0)->labelText(kZarvoLabelPlaceBottom).isEmpty());
}

}  // namespace

// A first screen binds only its visible cells; the rest of the pool follows in later turns of
// the event loop. A grid taller than its view counts its columns for the width its scroll bar
// leaves from the first layout on, so no cell is laid out twice.
TEST(BrowserKitLayout, AFirstScreenBindsItsVisibleCellsFirstAndCountsTheScrollBar) {
  Grid grid({800, 600}, {100, 100});
  // A viewport of exactly 1000 before any scroll bar: 10 columns without the bar, 9 with it.
  grid.view->resize(1000 + 2 * grid.view->frameWidth(), 600 + 2 * grid.view->frameWidth());
  Grid::settle();
  ASSERT_EQ(grid.view->viewport()->width(), 1000);
  ASSERT_FALSE(grid.view->verticalScrollBar()->isVisible());
  ZarvoBrowserControllerScene* scene = browserkittest::MakeScene(10000);
  grid.controller->setScene(scene, true);
  scene->Release();
  grid.controller->scrollToIndex(0);

  EXPECT_EQ(grid.controller->numColumns(), 9);
  const ZarvoBrowserLayout::Range visible = grid.controller->visibleRange();
  ASSERT_FALSE(visible.isEmpty());
  EXPECT_EQ(grid.controller->boundItemCount(), visible.count());
  for (int i = visible.first; i <= visible.last; ++i) {
    BrowserItem* item = grid.controller->itemForIndex(i);
    ASSERT_NE(item, nullptr) << i;
    EXPECT_EQ(item->key(), KeyOf(i));
    EXPECT_EQ(item->pos(), QPointF(grid.controller->layout().cellRect(i).topLeft())) << i;
  }

  // The whole pool comes without any further scroll or resize.
  const int pool = grid.controller->layout().poolRange({0, 0}).count();
  EXPECT_GT(pool, visible.count());
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid.controller->boundItemCount() == pool; }, 5000))
      << grid.controller->boundItemCount();
  EXPECT_TRUE(grid.view->verticalScrollBar()->isVisible());
  EXPECT_LT(grid.view->viewport()->width(), 1000);
  EXPECT_EQ(grid.controller->numColumns(), grid.view->viewport()->width() / 100);
  EXPECT_EQ(grid.controller->numColumns(), 9);
  EXPECT_EQ(grid.controller->itemsCreated(), pool);
  for (int i = 0; i < pool; ++i) {
    BrowserItem* item = grid.controller->itemForIndex(i);
    ASSERT_NE(item, nullptr) << i;
    EXPECT_EQ(item->key(), KeyOf(i));
    EXPECT_EQ(item->pos(), QPointF((i % 9) * 100, (i / 9) * 100)) << i;
  }
}
