// A filmstrip's large cell pictures scaled on the reducer's resize threads (also run under
// ThreadSanitizer): which pictures go there, what a cell draws meanwhile, only the newest request
// of a photo waiting, the bound on the copies kept, and a reducer destroyed while it scales.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>

#include <memory>

#include "ZarvoFilmstripReducer.h"

namespace {

QVExploreKey ReducerKey(int i) { return QVExploreKey(QVExploreKey::kOriginCatalogue, i + 1); }

QImage Filled(const QSize& size, const QColor& colour, QImage::Format format = QImage::Format_RGB32) {
  QImage picture(size, format);
  picture.fill(colour);
  return picture;
}

// The next picture the reducer reports for key, within ten seconds.
bool WaitReduced(ZarvoFilmstripReducer& reducer, const QVExploreKey& key) {
  QSignalSpy spy(&reducer, &ZarvoFilmstripReducer::pictureReduced);
  for (int i = 0; i < 100; ++i) {
    for (const QList<QVariant>& args : spy)
      if (args.at(0).value<QVExploreKey>() == key) return true;
    spy.wait(100);
  }
  return false;
}

bool Near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

TEST(FilmstripReducer, PicturesOverTwiceTheCellsPixelsAreScaledOffTheInterfaceThread) {
  const QSize box(160, 120);
  const struct Row {
    const char* what;
    QSize picture;
    QImage::Format format;
    bool reduced;
    QSize copy;
  } rows[] = {
      {"a picture the size of the cell", {160, 107}, QImage::Format_RGB32, false, {}},
      {"one at twice the cell's pixels", {240, 160}, QImage::Format_RGB32, false, {}},
      {"one just over", {242, 162}, QImage::Format_RGB32, true, {160, 107}},
      {"the single-photo view's fitted preview", {3000, 2000}, QImage::Format_RGB888, true, {160, 107}},
      {"a portrait one", {2000, 3000}, QImage::Format_RGB888, true, {80, 120}},
  };
  ZarvoFilmstripReducer reducer;
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const QVExploreKey key = ReducerKey(n++);
    const QColor colour(40 + 30 * n, 200, 90);
    const QImage picture = Filled(row.picture, colour, row.format);
    const QImage first = reducer.pictureFor(key, picture, box, 2);
    if (!row.reduced) {
      EXPECT_EQ(first.cacheKey(), picture.cacheKey()) << "drawn as given, scaled by the cell's paint";
      EXPECT_EQ(reducer.waitingForTesting(), 0);
      continue;
    }
    // No copy yet as a rule (the cell shows its placeholder, the scaling is queued); a worker quick
    // enough may have made it before the call looked again, and then it is the copy itself.
    EXPECT_TRUE(first.isNull() || first.size() == row.copy) << "a placeholder, or the finished copy";
    ASSERT_TRUE(WaitReduced(reducer, key));
    const QImage copy = reducer.pictureFor(key, picture, box, 2);
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(copy.size(), row.copy);
    EXPECT_EQ(copy.devicePixelRatio(), 2);
    EXPECT_TRUE(Near(copy.pixelColor(copy.width() / 2, copy.height() / 2), colour));
    EXPECT_EQ(reducer.waitingForTesting(), 0) << "a copy made is not asked for again";
  }
}

TEST(FilmstripReducer, ANewPictureOfAPhotoLeavesItsLastCopyDrawnUntilItsOwnIsMade) {
  ZarvoFilmstripReducer reducer;
  const QVExploreKey key = ReducerKey(0);
  const QSize box(100, 80);
  const QImage red = Filled({1200, 800}, Qt::red), blue = Filled({1200, 800}, Qt::blue);
  reducer.pictureFor(key, red, box);
  ASSERT_TRUE(WaitReduced(reducer, key));
  const QImage meanwhile = reducer.pictureFor(key, blue, box);
  ASSERT_FALSE(meanwhile.isNull()) << "the photo's earlier copy, never an empty cell";
  EXPECT_TRUE(Near(meanwhile.pixelColor(10, 10), Qt::red));
  ASSERT_TRUE(WaitReduced(reducer, key));
  EXPECT_TRUE(Near(reducer.pictureFor(key, blue, box).pixelColor(10, 10), Qt::blue));
  // A cell of another size: the copy made for the old size until the new one is ready.
  const QImage resized = reducer.pictureFor(key, blue, QSize(60, 40));
  EXPECT_EQ(resized.size(), QSize(100, 67));
  ASSERT_TRUE(WaitReduced(reducer, key));
  EXPECT_EQ(reducer.pictureFor(key, blue, QSize(60, 40)).size(), QSize(60, 40));
}

TEST(FilmstripReducer, OnlyTheNewestRequestOfAPhotoWaits) {
  // Stepping through photos hands a cell picture after picture: the ones passed over while a
  // scaling waits are never scaled.
  ZarvoFilmstripReducer reducer;
  QSignalSpy spy(&reducer, &ZarvoFilmstripReducer::pictureReduced);
  const QVExploreKey key = ReducerKey(0);
  QList<QImage> pictures;
  for (int i = 0; i < 12; ++i) pictures.append(Filled({2400, 1600}, QColor::fromHsv(i * 30, 200, 200)));
  reducer.setHeldForTesting(true);
  for (const QImage& picture : pictures) reducer.pictureFor(key, picture, {100, 80});
  EXPECT_EQ(reducer.waitingForTesting(), 1) << "the newest request alone";
  reducer.setHeldForTesting(false);
  for (int i = 0; i < 100 && reducer.waitingForTesting() > 0; ++i) spy.wait(100);
  EXPECT_EQ(reducer.waitingForTesting(), 0);
  EXPECT_EQ(spy.count(), 1);
  const QImage last = reducer.pictureFor(key, pictures.last(), {100, 80});
  EXPECT_TRUE(Near(last.pixelColor(5, 5), pictures.last().pixelColor(5, 5)));
}

TEST(FilmstripReducer, TheLeastRecentlyDrawnCopyGoesPastTheBound) {
  ZarvoFilmstripReducer reducer;
  const QSize box(40, 30);
  const QImage picture = Filled({400, 300}, Qt::darkGreen);
  for (int i = 0; i <= ZarvoFilmstripReducer::kKeptCopies; ++i) {
    reducer.pictureFor(ReducerKey(i), picture, box);
    ASSERT_TRUE(WaitReduced(reducer, ReducerKey(i)));
    // The first photo's cell is drawn again now and then: it stays.
    if (i % 10 == 0) EXPECT_FALSE(reducer.pictureFor(ReducerKey(0), picture, box).isNull());
  }
  // A photo without a copy is queued again as it is asked for; held, the worker cannot make that
  // copy between the queueing and the lookup that follows it.
  reducer.setHeldForTesting(true);
  EXPECT_FALSE(reducer.pictureFor(ReducerKey(0), picture, box).isNull());
  EXPECT_TRUE(reducer.pictureFor(ReducerKey(1), picture, box).isNull()) << "the least recently drawn went";
  reducer.setHeldForTesting(false);
}

TEST(FilmstripReducer, AReducerDestroyedWhileItScalesReportsNothing) {
  int reports = 0;
  QObject watcher;
  for (int round = 0; round < 4; ++round) {
    auto reducer = std::make_unique<ZarvoFilmstripReducer>();
    QObject::connect(reducer.get(), &ZarvoFilmstripReducer::pictureReduced, &watcher, [&] { ++reports; });
    for (int i = 0; i < 3; ++i) reducer->pictureFor(ReducerKey(i), Filled({3000, 2000}, Qt::gray), {160, 120});
    reducer.reset();
    QApplication::processEvents();
  }
  EXPECT_EQ(reports, 0);
}

}  // namespace
