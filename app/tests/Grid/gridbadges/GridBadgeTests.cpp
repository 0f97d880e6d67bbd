// The grid cells' badges over the real catalogue and kit: ratings and labels read from the
// photos' files and set in the catalogue, the like flag's conversion, the label vocabulary, the
// metadata controls switched off, a photo whose record is not written yet, folders and cells
// without a key.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "BRUtils.h"
#include "BrowseGridSupport.h"
#include "BrowserItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreService.h"
#include "ZarvoBrowserModelItemFile.h"

namespace {

// Counts the badge records the kit asks for, per key.
class CountingGrid : public browsetest::TestGrid {
 public:
  using TestGrid::TestGrid;
  void setBrowserItemMetaData(BrowserItem* item, bool scheduleUpdate) override {
    if (item) ++calls[item->key()];
    TestGrid::setBrowserItemMetaData(item, scheduleUpdate);
  }
  QHash<QVExploreKey, int> calls;
};

class GridBadges : public browsetest::GridTest<CountingGrid> {
 protected:
  void Open() {
    ASSERT_EQ(fGrid->openContainer(Request(fRootKey)), 0);
    fView->resize(1600, 1200);
    QTest::qWait(100);
  }
  // Sets the marks in the catalogue as "qvcatalog set" does (label: 1 red ... 5 purple).
  void SetMarks(const QVExploreKey& key, int rating, int label, int flags) {
    QVExploreService* service = QVExploreService::sharedInstance();
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(service->readCopy(key, 0, &item), 0);
    auto* media = dynamic_cast<QVExploreMediaItem*>(item);
    ASSERT_NE(media, nullptr);
    {
      QVExploreItemLocker lock(media);
      media->setRating(rating);
      media->setLabel(label);
      media->setUserFlags(flags);
    }
    ASSERT_EQ(service->update(media, 0, QStringLiteral("test")), 0);
    media->Release();
  }
};

TEST_F(GridBadges, PhotoRatedFourWithTheRedLabelShowsBothInItsCell) {
  const QVExploreKey key = keyOf(jpeg(1));
  SetMarks(key, 4, 1, 0);
  Open();
  BItemMetadataParams params;
  ASSERT_EQ(fGrid->getMetadataParams(key, params), 0);
  EXPECT_EQ(params.rating, 4);
  EXPECT_EQ(params.label.toString(), QStringLiteral("Red"));
  EXPECT_EQ(params.userFlag, kBrowserItemUserFlagNone);
  EXPECT_FALSE(params.video);
  // The cell the kit bound to the photo holds the same record: what its badges draw.
  BrowserItem* cell = fGrid->itemForKey(key);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->metadata().rating, 4);
  EXPECT_EQ(cell->metadata().label.toString(), QStringLiteral("Red"));
  EXPECT_TRUE(cell->showMetaDataControls());
  EXPECT_FALSE(cell->showRotateControl()) << "the kit is not scrolling slowly";
}

TEST_F(GridBadges, RatingsAndLabelsWrittenIntoTheFilesReachTheRecords) {
  // The fixture's photo i carries rating i % 6 and the label of the same index.
  static const char* const kLabels[] = {"", "Red", "Yellow", "Green", "Blue", "Purple"};
  Open();
  for (int i = 1; i <= browsetest::Fixtures::kJpegs; ++i) {
    BItemMetadataParams params;
    ASSERT_EQ(fGrid->getMetadataParams(keyOf(jpeg(i)), params), 0) << i;
    EXPECT_EQ(params.rating, i % 6) << i;
    EXPECT_EQ(params.label.toString(), QString::fromLatin1(kLabels[i % 6])) << i;
    EXPECT_FALSE(params.label.isNull()) << "an empty label is a text, not null";
  }
}

TEST_F(GridBadges, LikeFlagsOfTheCatalogueBecomeCellFlags) {
  const int rows[][2] = {{4, kBrowserItemUserFlagLike}, {2, kBrowserItemUserFlagReject}, {0, 0}, {6, 0},
                         {1, 0},  {-1, 0},  {8, 0}};
  for (const auto& r : rows) EXPECT_EQ(BRUtils::convertUserFlag(r[0]), r[1]) << r[0];
  const QVExploreKey liked = keyOf(jpeg(2)), rejected = keyOf(jpeg(3));
  SetMarks(liked, 2, 0, 4);
  SetMarks(rejected, 1, 0, 2);
  Open();
  BItemMetadataParams a, b;
  ASSERT_EQ(fGrid->getMetadataParams(liked, a), 0);
  ASSERT_EQ(fGrid->getMetadataParams(rejected, b), 0);
  EXPECT_EQ(a.userFlag, kBrowserItemUserFlagLike);
  EXPECT_EQ(b.userFlag, kBrowserItemUserFlagReject);
}

TEST_F(GridBadges, UnchangedFieldsOfAnEditLeaveTheCellsRecord) {
  Open();
  const QVExploreKey key = keyOf(jpeg(5));
  BrowserItem* cell = fGrid->itemForKey(key);
  ASSERT_NE(cell, nullptr);
  const BItemMetadataParams before = cell->metadata();
  ASSERT_EQ(before.rating, 5);
  BItemMetadataParams edit;  // rating and flag -1, label null: nothing of them changes
  edit.hasSettings = before.hasSettings;
  cell->setMetadata(edit);
  EXPECT_EQ(cell->metadata().rating, 5);
  EXPECT_EQ(cell->metadata().label, before.label);
  EXPECT_EQ(cell->metadata().userFlag, before.userFlag);
  BItemMetadataParams cleared = before;
  cleared.clear();
  EXPECT_EQ(cleared.rating, -1);
  EXPECT_EQ(cleared.userFlag, -1);
  EXPECT_EQ(cleared.label, before.label) << "clearing keeps the label";
}

TEST_F(GridBadges, LabelVocabularyHasColoursForEveryLabelSetButMenusOnlyForTheCatalogues) {
  const auto& colors = fGrid->labelColors();
  ASSERT_EQ(colors.size(), 5);
  EXPECT_EQ(colors.first().first, QStringLiteral("Red"));
  EXPECT_EQ(fGrid->labelShortcuts().size(), colors.size());
  EXPECT_EQ(fGrid->labelIcons().size(), colors.size());
  // Every colour has its key but Purple, which the user may give one ("0" clears the stars).
  for (const auto& pair : colors)
    EXPECT_EQ(BRUtils::colorShortcut(pair.first).isEmpty(), pair.first == QLatin1String("Purple"))
        << pair.first.toStdString();
  EXPECT_TRUE(fGrid->labelColorMap().contains(QStringLiteral("Review")));
  EXPECT_NE(fGrid->labelColorMap().value(QStringLiteral("Review")), QColor(140, 140, 140));
  EXPECT_TRUE(BRUtils::colorShortcut(QStringLiteral("Review")).isEmpty());
  bool listed = false;
  for (const auto& pair : colors) listed = listed || pair.first == QLatin1String("Review");
  EXPECT_FALSE(listed) << "no menu entry, shortcut or icon of its own";
  EXPECT_EQ(BRUtils::getMetadataColorFromLabel(QStringLiteral("no such label")), QColor(140, 140, 140));
  EXPECT_TRUE(BRUtils::makeMetadataColorLabelIcon(QStringLiteral("no such label")).isNull());
}

TEST_F(GridBadges, MetadataControlsOffLeaveRatingFlagAndLabelUnsetButFillTheOtherBadges) {
  const QVExploreKey key = keyOf(jpeg(4));
  SetMarks(key, 3, 2, 4);
  fController.settingsKeys.insert(key);
  fGrid->mShowMetadataControls = false;
  Open();
  BItemMetadataParams params;
  ASSERT_EQ(fGrid->getMetadataParams(key, params), 0);
  EXPECT_EQ(params.rating, -1);
  EXPECT_EQ(params.userFlag, -1);
  EXPECT_TRUE(params.label.isNull());
  EXPECT_EQ(params.hasSettings, 1);
  BrowserItem* cell = fGrid->itemForKey(key);
  ASSERT_NE(cell, nullptr);
  EXPECT_FALSE(cell->showMetaDataControls());
}

TEST_F(GridBadges, PhotoWithoutARecordYetIsRetriedAtAPaceAndABound) {
  // A photo the catalogue lists but could not read: its file is not a picture.
  const QString bad = fRoot + "/unread.jpg";
  {
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
  }
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(bad), &key), 0);
  // The background cataloguer the grid asks to read the file again.
  ASSERT_EQ(QVExploreService::sharedInstance()->runLoaderThread(), 0);
  Open();
  BItemMetadataParams params;
  EXPECT_EQ(fGrid->getMetadataParams(key, params), 1016);
  BrowserItem* cell = fGrid->itemForKey(key);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->metadata().rating, -1) << "no badges yet";
  // Asked again through the kit, a few times a second, not on every turn of the event loop.
  const int first = fGrid->calls.value(key);
  QTest::qWait(1100);
  const int later = fGrid->calls.value(key);
  EXPECT_GE(later - first, 2);
  EXPECT_LE(later - first, 6);
  EXPECT_GE(fGrid->metadataRetriesFor(key), 2);
}

TEST_F(GridBadges, FolderRecordsCarryOnlyTheirDisplayColourAndKeylessCellsNoControls) {
  Open();
  const QVExploreKey sub = fAdaptor->getObjectIDByPath(QVQtPath(fRoot + "/sub", true));
  BrowserItem* cell = fGrid->itemForKey(sub);
  ASSERT_NE(cell, nullptr);
  const BItemMetadataParams& record = cell->metadata();
  EXPECT_EQ(record.rating, -1);
  EXPECT_EQ(record.userFlag, -1);
  EXPECT_TRUE(record.label.isNull());
  EXPECT_FALSE(record.video);
  EXPECT_TRUE(record.duration.isEmpty());
  EXPECT_EQ(record.hasSettings, 0);
  // A model item without a valid key: neither metadata controls nor rotate control.
  BrowserItem item(fGrid.get());
  item.setShowRotateControl(true);
  QVRef<ZarvoBrowserModelItemFile> keyless(new ZarvoBrowserModelItemFile());
  fGrid->configureBrowserItem(&item, keyless.get());
  EXPECT_FALSE(item.showMetaDataControls());
  EXPECT_FALSE(item.showRotateControl());
  EXPECT_FALSE(item.itemFlag());
}

}  // namespace
