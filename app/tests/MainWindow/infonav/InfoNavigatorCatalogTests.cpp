// The info tab of a catalogued photo, version and video, from the stored record alone: the
// exposure texts, the sync origin, the user's marks by the edition, and a stopped catalogue.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "CatalogueSuite.h"
#include "HMHostConfig.h"
#include "HMInfoNavigator.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVExploreVersion.h"
#include "QVExploreVideo.h"
#include "ZarvoColorButton.h"
#include "ZarvoInfoNavigator.h"
#include "ZarvoRatingWidget.h"

namespace {

// Loads the info tab by catalogue key and checks the text lines it leaves in a ZarvoInfoNavigator.
// Add writes an empty file into the suite's folder, stores the item with its metadata and returns
// the key that loadInfoNavigator then takes. As the files hold no bytes, the expected sizes,
// camera texts and dimensions can only come from the record. The tests need the suite's catalogue
// running, so SetUp stops a test at once when it did not start.
class InfoNavCatalog : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    // The C locale fixes the decimal point, so texts such as "2.5 MB" and "f/1.8" match on every
    // machine.
    QLocale::setDefault(QLocale::c());
  }

  // A file catalogued as the item with the metadata; its key.
  static QVExploreKey Add(QVExploreMediaItem* item, const QString& name, const QJsonObject& metadata) {
    const QString path = sDir->path() + "/" + name;
    // Opening for writing creates the file with no content, and the temporary QFile closes it at
    // the end of the statement.
    QFile(path).open(QIODevice::WriteOnly);
    item->setPath(QVQtPath(path));
    item->setName(name);
    item->setFileSize(2500000);
    if (!metadata.isEmpty()) item->setMetadata(metadata);
    // EXPECT is used since ASSERT cannot return from a function that has a result; a failed update
    // is reported and the key still returned.
    EXPECT_EQ(QVExploreService::sharedInstance()->update(item, 0, QStringLiteral("test")), 0) << name.toStdString();
    return item->key();
  }

};

// The rating 3 and label "Red" differ on purpose from the marks PhotoFromItsRecord sets, so the
// check tells which source was shown.
const QJsonObject kInfoNavMetadata{{"make", "SONY"},       {"model", "ILCE-7M3"}, {"lens", "FE 50mm F1.8"},
                                   {"iso", 400},           {"aperture", 1.8},     {"shutter", 0.004},
                                   {"focalLength", 50.0},  {"exposureBias", -0.7}, {"width", 6000},
                                   {"height", 4000},       {"rating", 3},         {"label", "Red"},
                                   {"userFlag", 2}};

TEST_F(InfoNavCatalog, PhotoFromItsRecord) {
  QVRef<QVExplorePhoto> photo(new QVExplorePhoto());
  // The marks shown are the catalogue's own, set since the file's record was read.
  photo->setRating(4);
  // Set before Add calls setMetadata, so the later checks for 4 and "Yellow" also require that the
  // metadata does not overwrite the marks.
  photo->setLabel(2);
  const QVExploreKey key = Add(photo.get(), QStringLiteral("DSC00001.ARW"), kInfoNavMetadata);
  ZarvoInfoNavigator widget;
  // Showing the marks is no edit of them.
  QSignalSpy edits(widget.ratingWidget(), &ZarvoRatingWidget::ratingChanged);
  HMInfoNavigator::loadInfoNavigator(key, &widget, false);
  EXPECT_EQ(edits.count(), 0);
  EXPECT_EQ(widget.line("FileName"), "DSC00001.ARW");
  EXPECT_EQ(widget.line("FileType"), "RAW");
  EXPECT_EQ(widget.line("CameraMakeModel"), "Sony ILCE-7M3");
  EXPECT_EQ(widget.line("FocalLengthAndLens"), "50 mm (FE 50mm F1.8)");
  EXPECT_EQ(widget.line("ISO"), "400");
  EXPECT_EQ(widget.line("Aperture"), "f/1.8");
  // The stored 0.004 seconds are shown as a fraction: 1 / 0.004 = 250.
  EXPECT_EQ(widget.line("ShutterSpeed"), "1/250 s");
  EXPECT_EQ(widget.line("Exposure"), "-0.7 EV");
  EXPECT_EQ(widget.line("Dimensions"), "6000 x 4000");
  EXPECT_EQ(widget.line("FileSize"), "2.5 MB");
  EXPECT_EQ(widget.line("CloudStatus"), "Original Photo");
  // Whether the marks appear depends on the edition, so their values are checked only where it
  // shows them.
  const bool marks = HMHostConfig::sharedInstance()->supportsChangingMetadataFromInfoPane();
  EXPECT_EQ(widget.userMetadataWidgetsShown(), marks);
  if (marks) {
    EXPECT_EQ(widget.ratingWidget()->rating(), 4);
    EXPECT_EQ(widget.colorButton()->colorLabel(), "Yellow");
  }
  EXPECT_NE(widget.photoSettingsModel(), nullptr);
}

TEST_F(InfoNavCatalog, VersionAndVideo) {
  QVRef<QVExplorePhoto> original(new QVExplorePhoto());
  Add(original.get(), QStringLiteral("IMG_0002.jpg"), kInfoNavMetadata);
  QString guid;
  // The version refers to its original by guid, which is asked for once the original is
  // catalogued.
  ASSERT_EQ(QVExploreService::sharedInstance()->guidForKey(original->key(), &guid), 0);
  QVRef<QVExploreVersion> version(new QVExploreVersion());
  version->setOriginal(guid);
  const QVExploreKey versionKey = Add(version.get(), QStringLiteral("IMG_0002 v1.jpg"), kInfoNavMetadata);
  ZarvoInfoNavigator widget;
  HMInfoNavigator::loadInfoNavigator(versionKey, &widget, false);
  EXPECT_EQ(widget.line("CloudStatus"), "Version");
  EXPECT_EQ(widget.line("FileType"), "JPG");

  QVRef<QVExploreVideo> video(new QVExploreVideo());
  video->setDurationMs(125000);
  const QVExploreKey videoKey = Add(video.get(), QStringLiteral("clip.mp4"), QJsonObject{{"width", 1920}, {"height", 1080}});
  // The same widget still holds the version's texts, so these lines must be replaced by the
  // video's.
  HMInfoNavigator::loadInfoNavigator(videoKey, &widget, false);
  EXPECT_EQ(widget.line("FileType"), "MOV");
  EXPECT_EQ(widget.line("Dimensions"), "1920 x 1080");
  // For a video this line carries the duration: 125000 ms are 125 s, or 2 minutes and 5 seconds.
  EXPECT_EQ(widget.line("Exposure"), "2:05");
}

// A stopped catalogue, or one about to stop, leaves the tab cleared.
TEST_F(InfoNavCatalog, StoppedCatalogue) {
  QVRef<QVExplorePhoto> photo(new QVExplorePhoto());
  const QVExploreKey key = Add(photo.get(), QStringLiteral("IMG_0003.jpg"), kInfoNavMetadata);
  ZarvoInfoNavigator widget;
  // The flag is static and outlives the test, so it has to be lowered again or later loads would
  // come back cleared.
  QVExploreService::sAboutToShutdown = true;
  widget.setFileName(QStringLiteral("old"));
  HMInfoNavigator::loadInfoNavigator(key, &widget, false);
  EXPECT_EQ(widget.line("FileName"), "");
  QVExploreService::sAboutToShutdown = false;
  // The same key loads once the flag is down, which shows that the record was untouched and only
  // the flag held it back.
  HMInfoNavigator::loadInfoNavigator(key, &widget, false);
  EXPECT_EQ(widget.line("FileName"), "IMG_0003.jpg");
}

}  // namespace
