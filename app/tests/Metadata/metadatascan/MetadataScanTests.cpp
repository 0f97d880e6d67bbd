// The keyword scan: generated pictures get the tonal and colour keywords their histograms call
// for; a photo with a position gets its place's names; faces and objects are never found; a
// result the user hid stays hidden when scanned again; the settings leave steps out.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QStringList>

#include "BREditMetaDataMsg.h"
#include "QVPlaceIndex.h"
#include "BRScanForMetadataTask.h"
#include "BRUndoCmdEditMetaData.h"
#include "BRUndoCmdHideAIKeyword.h"
#include "BrowseFixtures.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreService.h"

namespace {

// Sorted, so the order in which results are found does not matter; expected lists must therefore
// be written in sorted order too.
QStringList Values(const QJsonArray& results) {
  QStringList values;
  for (const QJsonValue& result : results) values << result.toObject().value("value").toString();
  values.sort();
  return values;
}

QImage Filled(const QColor& colour) {
  QImage picture(120, 80, QImage::Format_RGB32);
  picture.fill(colour);
  return picture;
}

QImage Halves(const QColor& left, const QColor& right) {
  QImage picture = Filled(left);
  // The painter is a temporary that ends with this statement, so painting is finished before the
  // picture is returned. The right half starts at 60 of 120 pixels.
  QPainter(&picture).fillRect(60, 0, 60, 80, right);
  return picture;
}

// One column for each hue from 0 to 359, the whole range fromHsv takes, at full saturation and
// value, so no single hue prevails.
QImage Rainbow() {
  QImage picture(360, 60, QImage::Format_RGB32);
  for (int x = 0; x < 360; ++x)
    for (int y = 0; y < 60; ++y) picture.setPixelColor(x, y, QColor::fromHsv(x, 255, 255));
  return picture;
}

// Each of the 256 grey levels fills one column of 40 pixels, which gives a flat histogram from
// black to white.
QImage GreyRamp() {
  QImage picture(256, 40, QImage::Format_RGB32);
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 40; ++y) picture.setPixelColor(x, y, QColor(x, x, x));
  return picture;
}

// Mid grey and the black and white halves have nearly the same mean, 128 and 127.5, yet must get
// opposite contrast keywords, so contrast has to come from the spread. A null picture gives no
// keywords.
TEST(MetadataScan, HistogramKeywordsOfGeneratedPictures) {
  const struct {
    const char* name;
    QImage picture;
    QStringList values;
  } cases[] = {
      {"black", Filled(Qt::black), {"Black and White", "Dark"}},
      {"white", Filled(Qt::white), {"Black and White", "Bright"}},
      {"mid grey", Filled(QColor(128, 128, 128)), {"Black and White", "Low Contrast"}},
      {"black and white halves", Halves(Qt::black, Qt::white), {"Black and White", "High Contrast"}},
      {"grey ramp", GreyRamp(), {"Black and White", "High Contrast"}},
      {"red", Filled(QColor(240, 60, 50)), {"Colorful", "Low Contrast", "Red"}},
      {"blue sky", Filled(QColor(70, 130, 230)), {"Blue", "Low Contrast"}},
      {"dark red", Filled(QColor(150, 10, 10)), {"Dark", "Red"}},
      {"rainbow", Rainbow(), {"Colorful"}},
      {"null picture", QImage(), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Values(BRScanForMetadataTask::histogramResults(c.picture)), c.values) << c.name;
  for (const QJsonValue& result : BRScanForMetadataTask::histogramResults(Filled(Qt::black))) {
    // A missing score reads as -1 and fails the lower bound instead of passing as 0.
    const double score = result.toObject().value("score").toDouble(-1);
    EXPECT_GE(score, 0.0);
    EXPECT_LE(score, 1.0);
    EXPECT_TRUE(result.toObject().value("visible").toBool());
  }
}

TEST(MetadataScan, PlaceKeywordsComeFromThePosition) {
  const QVPlaceIndex* places = QVPlaceIndex::shared();
  ASSERT_NE(places, nullptr) << "libgeonames0 is not installed (scripts/packages.txt)";
  // The names are in code unit order, which puts "Î" after "P".
  EXPECT_EQ(Values(BRScanForMetadataTask::placeResults(places, 48.8566, 2.3522)),
            (QStringList{"France", "Paris", QString::fromUtf8("Île-de-France Region")}));
  EXPECT_TRUE(BRScanForMetadataTask::placeResults(places, 0.0, -30.0).isEmpty()) << "the open sea";
  // A latitude beyond 90 gives no place, not the nearest one; a missing index also gives an empty
  // list.
  EXPECT_TRUE(BRScanForMetadataTask::placeResults(places, 95.0, 0.0).isEmpty());
  EXPECT_TRUE(BRScanForMetadataTask::placeResults(nullptr, 48.8566, 2.3522).isEmpty());
}

class MetadataScanPhotos : public browsetest::ServicesTest {
 protected:
  // Reads the stored results from a copy of the photo; an empty object when the key gives no media
  // item.
  static QJsonObject Results(const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadMetadata, &item);
    QJsonObject results;
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
      // The lock ends with this block, before the item it holds is released below.
      QVExploreItemLocker lock(media);
      results = media->metadata().value(BRUndoCmdHideAIKeyword::kAIKeywordsKey).toObject();
    }
    if (item) item->Release();
    return results;
  }
};

TEST_F(MetadataScanPhotos, AScanStoresPlacesAndTonesFindsNoFacesAndKeepsWhatWasHidden) {
  auto* service = QVExploreService::sharedInstance();
  const QVExploreKey p1 = keyOf(jpeg(1)), p2 = keyOf(jpeg(2));
  // Only p1 gets a position; the third key of the task names no photo.
  BRUndoCmdEditMetaData tag(nullptr, nullptr, {p1}, BREditMetaDataMsg(BREditMetaDataTypeGPS, "48.8566, 2.3522"));
  tag.redo();
  ASSERT_EQ(tag.result(), 0);
  BRScanForMetadataTask task({p1, p2, QVExploreKey(1, 987654321)});
  int steps = 0;
  // The return value counts the photos scanned, 2, while the callback runs for all three keys, the
  // unknown one included.
  EXPECT_EQ(task.run(service, {}, QVPlaceIndex::shared(), [&steps](int) { ++steps; }), 2);
  EXPECT_EQ(steps, 3);
  const QJsonObject first = Results(p1);
  EXPECT_TRUE(Values(first.value("mapbox_data").toArray()).contains("Paris"));
  EXPECT_FALSE(first.value("histogram").toArray().isEmpty()) << "the fixture's photos are of one colour each";
  // The key must be there as well as empty, since a missing key would also read as an empty array:
  // the step ran and found nothing.
  EXPECT_TRUE(first.contains("faces") && first.value("faces").toArray().isEmpty());
  EXPECT_TRUE(first.contains("objects") && first.value("objects").toArray().isEmpty());
  EXPECT_FALSE(Results(p2).contains("mapbox_data")) << "p2 has no position";

  ASSERT_EQ(BRUndoCmdHideAIKeyword::setVisibleByValue(p1, "mapbox_data", "Paris", false), 0);
  BRScanForMetadataTask::Steps noPlaces;
  noPlaces.places = false;
  // First a scan without the places step, then a full one: the hidden mark has to outlive both,
  // the skipped step and the places being found anew.
  ASSERT_EQ(BRScanForMetadataTask::scan(service, p1, noPlaces, QVPlaceIndex::shared()), 0);
  ASSERT_EQ(BRScanForMetadataTask::scan(service, p1, {}, QVPlaceIndex::shared()), 0);
  // Paris alone is hidden; the other places of the same position stay visible.
  for (const QJsonValue& result : Results(p1).value("mapbox_data").toArray())
    EXPECT_EQ(result.toObject().value("visible").toBool(), result.toObject().value("value") != "Paris");

  // Only the histogram: the stored places stay as they were; nothing runs for faces or objects.
  BRScanForMetadataTask::Steps histogram;
  histogram.places = histogram.faces = histogram.objects = false;
  ASSERT_EQ(BRScanForMetadataTask::scan(service, p2, histogram, QVPlaceIndex::shared()), 0);
  EXPECT_FALSE(Results(p2).value("histogram").toArray().isEmpty());
  // An unknown photo is reported as an error; which code it gives is left open.
  EXPECT_EQ(BRScanForMetadataTask::scan(service, QVExploreKey(1, 987654321), {}, nullptr) != 0, true);
}

}  // namespace
