// The preview service's metadata tools over the real catalogue and preset service: whether a photo
// has edit settings, its size, orientation and camera, and what reading its file stores back (a
// first read takes the file's fields, a later one only fills what the record lacks).
#include <gtest/gtest.h>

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
  QString make, model;
  QVImageFormatLensDataRef lens = nullptr;
  HMSettings::sharedInstance()->setApplyLensCorrectionToRaw(false);
  EXPECT_EQ(tools.getMetadata(photo(4), orientation, make, model, lens, size), 0);
  EXPECT_EQ(orientation, 6);
  EXPECT_EQ(make, "Fujifilm");
  EXPECT_EQ(model, "X-T5");
  EXPECT_EQ(size, QSize(480, 640));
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
  ASSERT_EQ(tools.saveMetadata(photo(2), &file, QStringLiteral("LEHV6nWB2yk8"), changed, orientation), 0);
  const QJsonObject now = stored(photo(2));
  EXPECT_EQ(now.value("title"), "Mine");
  EXPECT_EQ(now.value("headline"), "Harbour");
  EXPECT_EQ(now.value("blurHash"), "LEHV6nWB2yk8");
  // The file says 1, the catalogue 6: the catalogue's comes back.
  EXPECT_TRUE(changed);
  EXPECT_EQ(orientation, 6);
  // The same orientation: nothing to tell.
  orientation = 6;
  ASSERT_EQ(tools.saveMetadata(photo(2), &file, QString(), changed, orientation), 0);
  EXPECT_FALSE(changed);
}

}  // namespace
