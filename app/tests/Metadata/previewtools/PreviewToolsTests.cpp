// The preview service's metadata tools over the real catalogue and preset service: whether a photo
// has edit settings, its size, orientation, camera and colour profile, and what reading its file
// stores back (a first read or a newer file gives the file's fields, an older one or a decoding
// reader only fills what the record lacks, the catalogue's own marks stay).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonObject>

#include <memory>

#include "BrowseFixtures.h"
#include "HMConstants.h"
#include "HMPreviewSvcMetadataTools.h"
#include "HMSettings.h"
#include "PresetServiceSupport.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "SettingsTestSupport.h"

namespace {

class PreviewTools : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ASSERT_EQ(presettest::StartPresetService(), 0);
    browsetest::ServicesTest::SetUp();
    ASSERT_EQ(QVExploreService::sharedInstance()->catalogFolderSync({fRootKey}, 12, 2, {}), 0);
  }
  void TearDown() override {
    browsetest::ServicesTest::TearDown();
    presettest::StopPresetService();
  }
  QVExploreKey photo(int i) { return keyOf(jpeg(i)); }
  static QJsonObject stored(const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadMetadata, &item);
    QJsonObject json;
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
      QVExploreItemLocker lock(media);
      json = media->metadata();
    }
    if (item) item->Release();
    return json;
  }
  static void store(const QVExploreKey& key, const QJsonObject& json) {
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadMetadata, &item), 0);
    auto* media = dynamic_cast<QVExploreMediaItem*>(item);
    ASSERT_NE(media, nullptr);
    {
      QVExploreItemLocker lock(media);
      media->setMetadata(json);
    }
    ASSERT_EQ(QVExploreService::sharedInstance()->update(item, 0, QStringLiteral("test")), 0);
    item->Release();
  }
  HMPreviewSvcMetadataTools tools;
};

TEST_F(PreviewTools, ThePhotosSettingsSizeOrientationAndCameraAreAnswered) {
  const QString key = HMConstants::currentNDESettingsKey().isEmpty() ? QStringLiteral("nde") : QString();
  if (!key.isEmpty()) HMConstants::setCurrentNDESettingsKey(key);
  QVRef<QVNDPresetWrapper> settings(new QVNDPresetWrapper(QByteArray("<plist/>"), QString()));
  ASSERT_EQ(QVNDService::sharedInstance()->setSettingForPhoto("photo-1", HMConstants::currentNDESettingsKey(),
                                                              settings.get(), false, false, QString()),
            0);
  EXPECT_TRUE(tools.hasSettings("photo-1"));
  EXPECT_FALSE(tools.hasSettings("photo-2"));

  QJsonObject record = stored(photo(4));
  record.insert("make", "Fujifilm");
  record.insert("model", "X-T5");
  record.insert("orientation", 6);
  store(photo(4), record);
  QSize size;
  EXPECT_EQ(tools.getDocBounds(photo(4), size), 0);
  EXPECT_EQ(size, QSize(480, 640));
  int orientation = 0;
  QString make, model, profile;
  QVImageFormatLensDataRef lens = nullptr;
  HMSettings::sharedInstance()->setApplyLensCorrectionToRaw(false);
  record.insert("colorSpace", "Adobe RGB (1998)");
  record.insert("lens", "XF16-55mmF2.8");
  record.insert("aperture", 2.8);
  record.insert("focalLength", 23.0);
  store(photo(4), record);
  EXPECT_EQ(tools.getMetadata(photo(4), orientation, make, model, lens, size, profile), 0);
  EXPECT_EQ(orientation, 6);
  EXPECT_EQ(make, "Fujifilm");
  EXPECT_EQ(model, "X-T5");
  EXPECT_EQ(size, QSize(480, 640));
  EXPECT_EQ(profile, "Adobe RGB (1998)");
  // With the preference off no lens data, though the record holds a lens, aperture and focal length.
  EXPECT_EQ(lens, nullptr);
  // A key that names nothing: no answer, no failure.
  EXPECT_EQ(tools.getDocBounds(QVExploreKey(), size), 0);
  EXPECT_EQ(size, QSize());
}

TEST_F(PreviewTools, AFileReadAgainOnlyFillsWhatThePhotosRecordLacks) {
  QJsonObject record = stored(photo(2));
  record.insert("title", "Mine");
  record.insert("orientation", 6);
  store(photo(2), record);
  QVExploreMetadataProperties file;
  file.fromJson({{"title", "From the file"}, {"headline", "Harbour"}, {"orientation", 1}});
  bool changed = false;
  int orientation = 0;
  ASSERT_EQ(tools.saveMetadata(photo(2), 0, &file, QStringLiteral("LEHV6nWB2yk8"), changed, orientation), 0);
  const QJsonObject now = stored(photo(2));
  EXPECT_EQ(now.value("title"), "Mine");
  EXPECT_EQ(now.value("headline"), "Harbour");
  EXPECT_EQ(now.value("blurHash"), "LEHV6nWB2yk8");
  // The file says 1, the catalogue 6: the catalogue's comes back.
  EXPECT_TRUE(changed);
  EXPECT_EQ(orientation, 6);
  // The same orientation: nothing to tell.
  orientation = 6;
  ASSERT_EQ(tools.saveMetadata(photo(2), 0, &file, QString(), changed, orientation), 0);
  EXPECT_FALSE(changed);
}

// What a file read gives a photo's record by the dates of both, the reader, and whether the
// photo had a record: the file's title and headline against the record's title, and the
// catalogue's rating, which a file never takes from it.
TEST_F(PreviewTools, WhichFieldsAFileGivesFollowTheDatesAndTheReader) {
  using Tools = IQVPreviewSvcMetadataTools;
  const QString future = QDateTime::currentDateTimeUtc().addYears(3).toString(Qt::ISODate).left(19);
  struct Row {
    const char* name;
    bool hadRecord;
    const char* recordDate;  // the record's last change ("" none)
    QString fileDate;        // the file's last change ("" none)
    QString fileCapture;
    int reader;
    bool fileTitle;  // whether the file's title replaces the record's
  };
  const Row rows[] = {
      {"first read", false, "", "2019-01-01T00:00:00", "", 0, true},
      {"file changed after the record", true, "2020-05-01T10:00:00", "2024-03-01T09:00:00", "", 0, true},
      {"record changed after the file", true, "2024-03-01T09:00:00", "2020-05-01T10:00:00", "", 0, false},
      {"no dates to compare", true, "", "", "", 0, false},
      {"a decoding reader only completes", true, "2020-05-01T10:00:00", "2024-03-01T09:00:00", "", Tools::kReaderDecodedPicture, false},
      {"dated in the future as its capture", true, "2020-05-01T10:00:00", future, future, 0, false},
      {"in the future but not its capture", true, "2020-05-01T10:00:00", future, "2021-01-01T00:00:00", 0, true},
  };
  int i = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QVExploreKey key = photo(i++);
    QJsonObject record;
    if (row.hadRecord) {
      record = {{"title", "Mine"}, {"rating", 4}};
      if (*row.recordDate) record.insert("editDate", row.recordDate);
    }
    store(key, record);
    QVExploreMetadataProperties file;
    QJsonObject fileJson{{"title", "From the file"}, {"headline", "Harbour"}, {"rating", 1}};
    if (!row.fileDate.isEmpty()) fileJson.insert("editDate", row.fileDate);
    if (!row.fileCapture.isEmpty()) fileJson.insert("captureDate", row.fileCapture);
    file.fromJson(fileJson);
    bool changed = false;
    int orientation = 0;
    ASSERT_EQ(tools.saveMetadata(key, row.reader, &file, QString(), changed, orientation), 0);
    const QJsonObject now = stored(key);
    EXPECT_EQ(now.value("title"), row.fileTitle || !row.hadRecord ? "From the file" : "Mine");
    EXPECT_EQ(now.value("headline"), "Harbour");
    EXPECT_EQ(now.value("rating"), row.hadRecord ? 4 : 1);
    // A record that took the file's fields took its date too: the same file read again fills only.
    if (row.fileTitle && row.hadRecord) {
      EXPECT_EQ(now.value("editDate"), row.fileDate);
      QJsonObject edited = now;
      edited.insert("title", "Mine again");
      store(key, edited);
      ASSERT_EQ(tools.saveMetadata(key, row.reader, &file, QString(), changed, orientation), 0);
      EXPECT_EQ(stored(key).value("title"), "Mine again");
    }
  }
}

TEST_F(PreviewTools, ADecodingReaderGivesTheSizeARawReaderTheLensAndAnyTheColourSpace) {
  using Tools = IQVPreviewSvcMetadataTools;
  store(photo(3), {{"width", 160}, {"height", 120}, {"lens", "Old lens"}, {"colorSpace", "sRGB IEC61966-2.1"}});
  QVExploreMetadataProperties file;
  file.fromJson({{"width", 6000}, {"height", 4000}, {"lens", "RF24-70mm F2.8"}, {"colorSpace", "Adobe RGB (1998)"}});
  bool changed = false;
  int orientation = 0;
  // Any other reader: the record's size and lens stay; the file's colour space is taken.
  ASSERT_EQ(tools.saveMetadata(photo(3), 0, &file, QString(), changed, orientation), 0);
  QJsonObject now = stored(photo(3));
  EXPECT_EQ(now.value("width"), 160);
  EXPECT_EQ(now.value("lens"), "Old lens");
  EXPECT_EQ(now.value("colorSpace"), "Adobe RGB (1998)");
  ASSERT_EQ(tools.saveMetadata(photo(3), Tools::kReaderDecodedPicture, &file, QString(), changed, orientation), 0);
  now = stored(photo(3));
  EXPECT_EQ(now.value("width"), 6000);
  EXPECT_EQ(now.value("height"), 4000);
  EXPECT_EQ(now.value("lens"), "Old lens");
  ASSERT_EQ(tools.saveMetadata(photo(3), Tools::kReaderRaw, &file, QString(), changed, orientation), 0);
  EXPECT_EQ(stored(photo(3)).value("lens"), "RF24-70mm F2.8");
  // The photo's own columns follow: its size and lens as the grid and searches read them.
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(photo(3), 0, &item), 0);
  auto* media = dynamic_cast<QVExploreMediaItem*>(item);
  ASSERT_NE(media, nullptr);
  EXPECT_EQ(media->width(), 6000);
  EXPECT_EQ(media->height(), 4000);
  EXPECT_EQ(media->lens(), "RF24-70mm F2.8");
  item->Release();
}

}  // namespace
