// The grid's jobs around a listing: the re-sort of a large result while the window scrolls the
// grid (the order is read into a copy, so the window never waits for the sort), and the scope
// that keeps what the user looked at in view across a rebuild of the grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "BRController.h"
#include "BREnsureVisible.h"
#include "BRGridController.h"
#include "BRGridView.h"
#include "BRInitGridJob.h"
#include "BRSortCmd.h"
#include "BrowseFixtures.h"
#include "QVExploreResultView.h"
#include "QVExploreService.h"
#include "QVExploreSortParams.h"
#include "SettingsTestSupport.h"

namespace {

// The large sort's photos: 100,000 sort by name in some 0.3-0.45 s in the release tree; under
// a sanitizer everything takes 5 to 10 times as long (29 December 2026, 100,000 in the check
// tree 4.0 s, in the tsan tree 6.3 s; 20,000 1.0 and 1.5 s; 10,000 0.5-0.7 and 0.6-0.8 s), so
// those trees sort 10,000: a sort about as long as the release tree's, whose window's reads
// (13 to 20 ms at the longest there) stay far below half of it. BROWSEJOBS_PHOTOS overrides it.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BROWSEJOBS_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BROWSEJOBS_SANITIZED 1
#endif
#ifdef BROWSEJOBS_SANITIZED
constexpr int kLargeSortPhotos = 10000;
#else
constexpr int kLargeSortPhotos = 100000;
#endif

using browsetest::BrowseWithTasks;
using browsetest::ServicesTest;

class BrowseJobs : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
  }
  // n generated photos catalogued in folders of 100 below one folder (the catalogue's writer
  // looks at a photo's siblings), their names not in their insertion order; their keys.
  QList<QVExploreKey> GeneratedPhotos(int n) {
    const QString root = fRoot + QStringLiteral("/many");
    QList<QVExploreService::GeneratedPhoto> photos;
    photos.reserve(n);
    for (int i = 0; i < n; ++i) {
      QVExploreService::GeneratedPhoto photo;
      photo.path = root + QStringLiteral("/f%1/g%2.jpg")
                              .arg(i / 100, 4, 10, QLatin1Char('0'))
                              .arg((int64_t(i) * 7919) % n, 6, 10, QLatin1Char('0'));
      photo.size = 1000 + i;
      photo.mtime = 1700000000 + i;
      photo.capture = 1700000000 - i;
      photo.width = 640;
      photo.height = 480;
      photos.append(photo);
    }
    // Loaded as the command line's gen loads (the same catalogue in the end, in half the time).
    EXPECT_EQ(QVExploreService::sharedInstance()->setBulkLoad(true), 0);
    EXPECT_EQ(QVExploreService::sharedInstance()->addGenerated(photos, nullptr), 0);
    EXPECT_EQ(QVExploreService::sharedInstance()->setBulkLoad(false), 0);
    QList<QVExploreKey> keys;
    for (int f = 0; f * 100 < n; ++f) {
      QList<QVExploreKey> children;
      QVExploreKey folder;
      const QString path = root + QStringLiteral("/f%1").arg(f, 4, 10, QLatin1Char('0'));
      EXPECT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path, true), &folder), 0);
      EXPECT_EQ(QVExploreService::sharedInstance()->getChildren(folder, &children), 0);
      keys << children;
    }
    return keys;
  }
  // The grid shows these keys as it shows a finished listing (scrolled to the top), with what a
  // listing hands over: the model's types of its items, read in batches as the listing reads them.
  static void Show(BRGridController* grid, const QList<QVExploreKey>& keys) {
    std::vector<int64_t> ids;
    for (const QVExploreKey& key : keys) ids.push_back(key.identifier());
    std::vector<QVExploreBaseItem*> items;
    for (size_t from = 0; from < ids.size(); from += 1024) {
      const std::vector<int64_t> batch(ids.begin() + ptrdiff_t(from),
                                       ids.begin() + ptrdiff_t(std::min(ids.size(), from + 1024)));
      ASSERT_EQ(QVExploreService::sharedInstance()->readCopies(batch, QVExploreService::kReadNoDisk, &items), 0);
      for (QVExploreBaseItem* item : items) {
        if (!item) continue;
        grid->adaptor()->updateInternalState(item, 1);
        item->Release();
      }
    }
    QVRef<QVExploreResultView> view(new QVExploreResultView());
    view->assign(std::move(ids), {});
    BRInitGridJob job;
    job.setResultView(view.get());
    grid->asyncSearchDone(&job);
  }
};

// 100,000 keys (10,000 under a sanitizer) sorted by name on the sort command's thread while the
// window scrolls the grid every 5 ms and reads its result under the grid's lock: the grid ends
// in the catalogue's order and no read of the window waited for the sort (the longest is far
// below the sort's time).
TEST_F(BrowseJobs, ALargeSortLeavesTheWindowScrolling) {
  const int kPhotos = qEnvironmentVariableIntValue("BROWSEJOBS_PHOTOS") > 0 ? qEnvironmentVariableIntValue("BROWSEJOBS_PHOTOS")
                                                                            : kLargeSortPhotos;
  QElapsedTimer phase;
  phase.start();
  const QList<QVExploreKey> keys = GeneratedPhotos(kPhotos);
  ASSERT_EQ(keys.size(), kPhotos);
  RecordProperty("catalogue_ms", int(phase.restart()));
  BrowseWithTasks browse;
  BRGridController* grid = browse.controller->gridController();
  Show(grid, keys);
  RecordProperty("listing_ms", int(phase.restart()));
  ASSERT_EQ(grid->count(), kPhotos);

  QVRef<QVExploreSortParams> params(new QVExploreSortParams());
  params->setSortType(QVExploreSortParams::kSortName);
  params->setAscending(false);
  std::vector<int64_t> expected = grid->resultView()->ids();
  ASSERT_EQ(QVExploreService::sharedInstance()->sortIds(params.get(), &expected), 0);

  const QVExploreKey probe = grid->keyAt(kPhotos / 2);
  QScrollBar* bar = browse.view.verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  qint64 longestRead = 0;
  int ticks = 0;
  QTimer scroller;
  scroller.setInterval(5);
  QObject::connect(&scroller, &QTimer::timeout, [&] {
    QElapsedTimer read;
    read.start();
    EXPECT_TRUE(grid->resultContains(probe));
    (void)grid->visibleKeys();
    longestRead = std::max(longestRead, read.elapsed());
    bar->setValue((bar->value() + bar->pageStep()) % bar->maximum());
    ++ticks;
  });
  scroller.start();
  QElapsedTimer sortClock;
  sortClock.start();
  {
    BRSortCmd command(grid);
    EXPECT_EQ(command.sort(*params.get(), true), 0);
    EXPECT_TRUE(command.sorted());
  }
  const qint64 sortMs = sortClock.elapsed();
  scroller.stop();

  const QList<QVExploreKey> shown = grid->keys();
  ASSERT_EQ(shown.size(), kPhotos);
  int mismatches = 0;
  for (int i = 0; i < kPhotos; ++i)
    if (shown[i].identifier() != expected[size_t(i)]) ++mismatches;
  EXPECT_EQ(mismatches, 0) << "the grid is in the catalogue's order";
  // On two loaded processors the window gets a tick about every 100 ms of a 300 ms sort: two
  // ticks still show its event loop turning while the sort ran.
  EXPECT_GE(ticks, 2) << "the window scrolled during the sort (" << sortMs << " ms)";
  EXPECT_LT(longestRead, std::max<qint64>(sortMs / 2, 1)) << "a read of the window waited " << longestRead
                                                           << " ms of a " << sortMs << " ms sort";
  RecordProperty("sort_ms", int(sortMs));
  RecordProperty("longest_read_ms", int(longestRead));
}

// Keeping the view across a rebuild (the new contents come scrolled to the top): nothing to do
// without visible items or a selection; of the anchors only the first still held goes back to
// its old offset; when none is held the most-selected key is brought into view here too.
TEST_F(BrowseJobs, EnsureVisibleRows) {
  const QList<QVExploreKey> keys = GeneratedPhotos(400);
  ASSERT_EQ(keys.size(), 400);
  BrowseWithTasks browse;
  BRGridController* grid = browse.controller->gridController();
  QScrollBar* bar = browse.view.verticalScrollBar();
  const auto visibleIndexes = [&] {
    QList<int> indexes;
    for (const QVExploreKey& key : grid->visibleKeys()) indexes << grid->indexOfKey(key);
    std::sort(indexes.begin(), indexes.end());
    return indexes;
  };

  {  // an empty grid without a selection: nothing remembered, nothing scrolled
    BREnsureVisible keep(grid);
    EXPECT_TRUE(keep.anchors().isEmpty());
    EXPECT_FALSE(keep.rememberedKey().isValid());
  }
  EXPECT_EQ(bar->value(), 0);

  Show(grid, keys);
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum() / 2);
  QCoreApplication::processEvents();
  QList<int> before = visibleIndexes();
  ASSERT_GE(before.size(), 2);
  {  // the first visible item dropped: the next one (the first anchor still held) keeps its offset
    const QVExploreKey dropped = grid->keyAt(before.first());
    const QVExploreKey second = grid->keyAt(before[1]);
    const int offset = int(grid->browserItemViewportPosition(second).y());
    QList<QVExploreKey> next = keys;
    next.removeAll(dropped);
    // Items added at the top move the survivor further down the grid.
    for (int i = 0; i < 17; ++i) next.move(next.size() - 1, 0);
    {
      BREnsureVisible keep(grid);
      EXPECT_EQ(keep.anchors().size(), before.size());
      EXPECT_EQ(keep.anchors().first().key, dropped) << "anchors in grid order";
      Show(grid, next);
      EXPECT_EQ(bar->value(), 0) << "the new contents came scrolled to the top";
    }
    EXPECT_EQ(int(grid->browserItemViewportPosition(second).y()), offset);
  }

  Show(grid, keys);
  bar->setValue(bar->maximum() / 2);
  QCoreApplication::processEvents();
  before = visibleIndexes();
  {  // no visible item survives: the most-selected key (far below) is shown in this grid
    const QVExploreKey selected = keys.last();
    ASSERT_GT(grid->selectKeys({selected}, selected), 0);
    QList<QVExploreKey> next;
    for (int i = 0; i < keys.size(); ++i)
      if (!before.contains(i)) next << keys[i];
    {
      BREnsureVisible keep(grid);
      EXPECT_EQ(keep.rememberedKey(), selected);
      Show(grid, next);
    }
    EXPECT_TRUE(grid->visibleKeys().contains(selected));
  }
}

}  // namespace
