// The browse grid's view and its cells' controls: "+" and "=" make the cells bigger, "-" and "_"
// smaller, within the size range; a star clicked on a cell rates that photo through the grid's
// edit handler into the catalogue, and the cell shows it; a file operation first drops the grid's
// preview jobs.
#include <gtest/gtest.h>

#include "BRCancelPreviewsThread.h"
#include "BRGridView.h"
#include "BrowseEditSupport.h"
#include "BrowserItem.h"
#include "BrowserItemBadges.h"
#include "ZarvoBrowserTheme.h"
#include "ZarvoProgressMgr.h"

namespace {

using browsetest::CatalogueMarks;

class GridView : public browsetest::BrowseEditsTest {};

TEST_F(GridView, PlusAndMinusChangeTheCellSize) {
  HMSettings::sharedInstance()->setLastBrowseGridSetting(6);
  controller().stepGridColumns(0);
  QApplication::processEvents();
  const int start = grid()->cellRect(0).width();
  struct Row {
    Qt::Key key;
    int columns;
    bool bigger;
  } rows[] = {
      {Qt::Key_Plus, 5, true}, {Qt::Key_Equal, 4, true}, {Qt::Key_Minus, 5, false}, {Qt::Key_Underscore, 6, false}};
  int previous = start;
  for (const Row& row : rows) {
    QTest::keyClick(&fBrowse->view, row.key);
    QApplication::processEvents();
    const int width = grid()->cellRect(0).width();
    EXPECT_EQ(HMSettings::sharedInstance()->lastBrowseGridSetting(), row.columns) << row.key;
    EXPECT_EQ(width > previous, row.bigger) << row.key << ": " << previous << " -> " << width;
    previous = width;
  }
  EXPECT_EQ(previous, start);
  // At the ends of the range a key changes nothing.
  HMSettings::sharedInstance()->setLastBrowseGridSetting(2);
  QTest::keyClick(&fBrowse->view, Qt::Key_Plus);
  EXPECT_EQ(HMSettings::sharedInstance()->lastBrowseGridSetting(), 2);
}

TEST_F(GridView, AStarClickedOnACellRatesItsPhotoThroughTheEditHandler) {
  const QVExploreKey key = photo(3);
  const int index = grid()->indexOfKey(key);
  ASSERT_GE(index, 0);
  grid()->scrollToIndex(index);
  QApplication::processEvents();
  BrowserItem* item = grid()->itemForIndex(index);
  ASSERT_NE(item, nullptr);
  ASSERT_NE(grid()->editHandler(), nullptr);
  const QRectF cell = item->boundingRect().adjusted(1, 1, -1, -1);
  const QRectF badges(cell.left(), cell.top(), cell.width(), cell.height() - grid()->theme().labelHeight);
  const int before = CatalogueMarks(key).rating;
  const int stars = before == 4 ? 2 : 4;
  ASSERT_TRUE(item->clickControl(BrowserItemBadges::starRect(badges, stars).center()));
  EXPECT_EQ(CatalogueMarks(key).rating, stars);
  ASSERT_TRUE(browsetest::WaitFor(
      [&] { return grid()->itemForKey(key) && grid()->itemForKey(key)->metadata().rating == stars; }, 5000))
      << "the cell shows the new stars";
  BRPlugin::sharedInstance()->onUndoMenuSlot();
  EXPECT_EQ(CatalogueMarks(key).rating, before);
}

// Before a file operation the grid's preview jobs are dropped and the wait ends once the queue
// is empty (the visible cells may ask again once the progress window's loop has ended); with
// none queued it returns at once.
TEST_F(GridView, AFileOperationFirstCancelsTheGridsPreviews) {
  QElapsedTimer clock;
  clock.start();
  grid()->nonShareableFileOpBegin();
  EXPECT_LT(clock.elapsed(), BRCancelPreviewsThread::kMaxWaitMs) << "the wait ends once the queue is empty";
  // Again with nothing queued: it returns at once.
  clock.restart();
  grid()->nonShareableFileOpBegin();
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_FALSE(ZarvoProgressMgr::sharedInstance()->progressRunning());
}

}  // namespace
