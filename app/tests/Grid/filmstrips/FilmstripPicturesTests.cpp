// The pictures the strip's leader gives its cells from the preview service's entry of a photo:
// the current picture whichever display profile it was made under, a high-quality thumbnail when
// it is current, nothing while every held picture is older than the photo's serial, and then a
// request that brings a current one; the photo's item kept as the grid's cells keep theirs.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <memory>

#include "BRFilmstripLeader.h"
#include "BRModelAdaptor.h"
#include "BrowseFixtures.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserRenderContext.h"

namespace {

class FilmstripPictures : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    browsetest::ServicesTest::SetUp();
    fAdaptor = std::make_unique<BRModelAdaptor>();
    fCache = new ZarvoBrowserCache();
    fAdaptor->setCache(fCache);
    fLeader = new BRFilmstripLeader(nullptr, fAdaptor.get(), nullptr);
    fContext.cellSize = QSize(160, 160);
    fContext.displayProfile = QStringLiteral("Display");
  }
  void TearDown() override {
    fLeader->Release();
    fAdaptor->shutdown();
    fAdaptor.reset();
    fCache->Release();
    browsetest::ServicesTest::TearDown();
  }
  static QImage filled(QColor colour) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
  }
  std::unique_ptr<BRModelAdaptor> fAdaptor;
  ZarvoBrowserCache* fCache = nullptr;
  BRFilmstripLeader* fLeader = nullptr;
  ZarvoBrowserRenderContext fContext;
};

// The service's preview is made without a display profile for the photo's serial; the
// single-photo view adds its high-quality thumbnail under the display's profile with its own
// request serial, which may lie below the photo's (it counts the view's requests, not the
// photo's changes). The cell shows a current picture in every row but the last.
TEST_F(FilmstripPictures, TheCellGetsTheCurrentPictureWhateverProfileItWasMadeUnder) {
  const QColor preview(120, 20, 160), thumbnail(30, 200, 90);
  struct Row {
    const char* what;
    int previewBehind;    // the preview's serial below the photo's
    int thumbnailBehind;  // the thumbnail's, or -1 for none
    QColor shown;         // invalid: no picture
  } rows[] = {
      {"the current preview alone", 0, -1, preview},
      {"an older thumbnail under the display's profile beside the current preview", 0, 3, preview},
      {"a current thumbnail under the display's profile", 0, 0, thumbnail},
      {"an older preview alone", 1, -1, QColor()},
      {"an older preview and an older thumbnail", 1, 3, QColor()},
  };
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  ASSERT_NE(service, nullptr);
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const QString file = jpeg(1 + n++);
    const QVExploreKey key = keyOf(file);
    const QString guid = fAdaptor->getObjectGuidByID(key);
    while (fAdaptor->serial(guid) < 5) fAdaptor->makeSerial(guid);
    const int photo = fAdaptor->serial(guid);
    QVRef<QVPreviewSvcEntry> entry(service->makeCacheCopy(QVQtPath(file), key));
    ASSERT_TRUE(entry);
    entry->setPreview(filled(preview), QString(), QString(), 1, photo - row.previewBehind);
    if (row.thumbnailBehind >= 0)
      entry->addThumbnailHQ(filled(thumbnail), QString(), photo - row.thumbnailBehind, fContext.displayProfile);
    bool available = false;
    int serial = -1;
    const QImage picture = fLeader->image(key, fContext.pixelSize(), &fContext, false, available, serial);
    EXPECT_TRUE(available);
    EXPECT_EQ(serial, photo);
    if (!row.shown.isValid()) {
      EXPECT_TRUE(picture.isNull());
      continue;
    }
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(10, 10), row.shown);
  }
}

// A cell whose entry holds only pictures older than the photo asks for a current one: the photo is
// rendered again and the cell gets the new picture (its file's colours, not the old one's).
TEST_F(FilmstripPictures, ACellWithOnlyAnOlderPictureAsksForACurrentOne) {
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  ASSERT_NE(service, nullptr);
  const QString file = jpeg(3);
  const QVExploreKey key = keyOf(file);
  const QString guid = fAdaptor->getObjectGuidByID(key);
  while (fAdaptor->serial(guid) < 5) fAdaptor->makeSerial(guid);
  const int photo = fAdaptor->serial(guid);
  QVRef<QVPreviewSvcEntry> entry(service->makeCacheCopy(QVQtPath(file), key));
  ASSERT_TRUE(entry);
  const QColor old(250, 0, 250);
  // A cell without a display transform: the photo's new picture keeps the file's colours.
  fContext.displayProfile = QString();
  entry->setPreview(filled(old), QString(), QString(), 1, photo - 1);
  entry->addThumbnailHQ(filled(old), QString(), photo - 2, QString());
  bool available = false;
  int serial = -1;
  EXPECT_TRUE(fLeader->image(key, fContext.pixelSize(), &fContext, false, available, serial).isNull());
  QImage picture;
  ASSERT_TRUE(browsetest::WaitFor(
      [&] {
        picture = fLeader->image(key, fContext.pixelSize(), &fContext, false, available, serial);
        return !picture.isNull();
      },
      60000))
      << "no current picture came";
  const QImage shot(file);
  ASSERT_FALSE(shot.isNull());
  const QColor want = shot.pixelColor(shot.width() / 2, shot.height() / 2);
  const QColor got = picture.pixelColor(picture.width() / 2, picture.height() / 2);
  EXPECT_NE(got, old);
  EXPECT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) + std::abs(got.blue() - want.blue()),
            30);
}

// A strip repaints every cell at each step through the photos: a cell reads its photo's item once
// and keeps it as the grid's cells do, until a change batch names the photo (then the next paint
// sees the change: here the photo moved in the catalogue to a file that is not there).
TEST_F(FilmstripPictures, ACellKeepsItsPhotosItemUntilAChangeBatchNamesIt) {
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  ASSERT_NE(service, nullptr);
  const QString file = jpeg(4);
  const QVExploreKey key = keyOf(file);
  const int photo = fAdaptor->serial(fAdaptor->getObjectGuidByID(key));
  QVRef<QVPreviewSvcEntry> entry(service->makeCacheCopy(QVQtPath(file), key));
  ASSERT_TRUE(entry);
  entry->setPreview(filled(Qt::green), QString(), QString(), 1, photo);
  bool available = false;
  int serial = -1;
  for (int paint = 0; paint < 2; ++paint) {
    EXPECT_FALSE(fLeader->image(key, fContext.pixelSize(), &fContext, false, available, serial).isNull());
    EXPECT_TRUE(available);
  }
  const int dropped = fAdaptor->paintRecordsDroppedForTesting();
  ASSERT_EQ(QVExploreService::sharedInstance()->updatePath(key, QVQtPath(fRoot + "/nowhere.jpg"), "test"), 0);
  ASSERT_TRUE(browsetest::WaitFor([&] { return fAdaptor->paintRecordsDroppedForTesting() > dropped; }, 5000))
      << "the cell kept no item for the batch to drop";
  fLeader->image(key, fContext.pixelSize(), &fContext, false, available, serial);
  EXPECT_FALSE(available);
}

}  // namespace
