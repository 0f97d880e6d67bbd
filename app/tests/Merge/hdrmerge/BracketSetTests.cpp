// The brackets of an HDR merge over a real catalogue: photos catalogued with their exposure facts
// load with their exposure values, sort from dark to bright with the key frame and base exposure
// in the middle, leave out photos of another camera, size or kind, and name the result beside them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>

#include "BRHDRItem.h"
#include "BRHDRItems.h"
#include "PhotoServicesSupport.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"

namespace {

// The facts of one catalogued bracket.
struct Facts {
  const char* name;
  double shutter;  // seconds
  const char* model = "Model A";
  int width = 64;
  int height = 48;
  int orientation = 1;
  bool exposure = true;  // with ISO and aperture
};

class BracketSet : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fHome.isValid());
    photos = fHome.path() + "/photos";
    ASSERT_TRUE(QDir().mkpath(photos));
    apptest::StartCatalogue(fHome.path());
  }
  void TearDown() override { QVExploreService::shutdown(); }

  QVExploreKey Catalogue(const Facts& facts) {
    const QString path = photos + "/" + facts.name;
    QImage image(facts.width, facts.height, QImage::Format_RGB32);
    image.fill(qRgb(90, 90, 90));
    EXPECT_TRUE(image.save(path));
    QJsonObject record{{"make", "Maker"},        {"model", facts.model},          {"focalLength", 35.0},
                       {"width", facts.width},   {"height", facts.height},        {"orientation", facts.orientation},
                       {"shutter", facts.shutter}};
    if (facts.exposure) {
      record.insert("aperture", 8.0);
      record.insert("iso", 100);
    }
    QVExploreBaseItem* item = nullptr;
    bool added = false;
    EXPECT_EQ(QVExploreService::sharedInstance()->discoverPhoto(QVQtPath(path), record, &item, &added), 0) << facts.name;
    if (!item) return QVExploreKey();
    const QVExploreKey key = item->key();
    item->Release();
    return key;
  }

  QList<QVExploreKey> CatalogueAll(const std::vector<Facts>& all) {
    QList<QVExploreKey> keys;
    for (const Facts& facts : all) keys.append(Catalogue(facts));
    return keys;
  }

  // The loaded set's brackets as their file names, darkest first.
  static QStringList Names(const BRHDRItems& set) {
    QStringList names;
    for (int i = 0; i < set.count(); ++i) names << set.itemAt(i)->path().filename();
    return names;
  }

  QTemporaryDir fHome;
  QString photos;
};

TEST_F(BracketSet, SortsDarkToBrightWithTheMiddleAsKeyFrameAndBase) {
  const struct {
    std::vector<Facts> photos;
    QStringList order;
    QString keyFrame;
  } rows[] = {
      // EV 0, -2, +2 as loaded.
      {{{"a0.png", 1.0 / 250}, {"am2.png", 1.0 / 1000}, {"ap2.png", 1.0 / 60}},
       {"am2.png", "a0.png", "ap2.png"}, "a0.png"},
      // Two: the darker; four: the second darkest; five: the third.
      {{{"b1.png", 1.0 / 250}, {"b0.png", 1.0 / 1000}}, {"b0.png", "b1.png"}, "b0.png"},
      {{{"c3.png", 1.0 / 15}, {"c1.png", 1.0 / 250}, {"c0.png", 1.0 / 1000}, {"c2.png", 1.0 / 60}},
       {"c0.png", "c1.png", "c2.png", "c3.png"}, "c1.png"},
      {{{"d4.png", 0.25}, {"d3.png", 1.0 / 15}, {"d1.png", 1.0 / 250}, {"d0.png", 1.0 / 1000}, {"d2.png", 1.0 / 60}},
       {"d0.png", "d1.png", "d2.png", "d3.png", "d4.png"}, "d2.png"},
      // Equal exposure values: the one loaded later comes first.
      {{{"e-first.png", 1.0 / 250}, {"e-second.png", 1.0 / 250}}, {"e-second.png", "e-first.png"}, "e-second.png"},
      // Unreadable exposure facts keep exposure value 0 (above -7) and the photo takes part.
      {{{"f-plain.png", 1.0 / 250}, {"f-nofacts.png", 1.0 / 250, "Model A", 64, 48, 1, false}},
       {"f-plain.png", "f-nofacts.png"}, "f-plain.png"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.keyFrame.toStdString());
    QVRef<BRHDRItems> set(new BRHDRItems);
    ASSERT_EQ(set->loadFromKeys(CatalogueAll(row.photos), QVExploreService::sharedInstance()), 0);
    EXPECT_EQ(Names(*set.get()), row.order);
    ASSERT_NE(set->keyFrameItem(), nullptr);
    EXPECT_EQ(set->keyFrameItem()->path().filename(), row.keyFrame);
    ASSERT_NE(set->baseExposureItem(), nullptr);
    EXPECT_EQ(set->baseExposureItem()->path().filename(), row.keyFrame);
    int all = 0, enabled = 0;
    set->evRange(all, enabled);
    EXPECT_EQ(all, int(row.photos.size()));
    EXPECT_EQ(enabled, all);
  }
}

TEST_F(BracketSet, ExposureValuesStepByTheStopsBetweenBrackets) {
  QVRef<BRHDRItems> set(new BRHDRItems);
  ASSERT_EQ(set->loadFromKeys(CatalogueAll({{"x0.png", 1.0 / 250}, {"xm2.png", 1.0 / 1000}, {"xp2.png", 1.0 / 60}}),
                              QVExploreService::sharedInstance()),
            0);
  ASSERT_EQ(set->count(), 3);
  EXPECT_NEAR(set->itemAt(1)->exposureValue(), -7.3548f, 1e-3);
  // Two stops apart, within the rounding the stop tables' rows carry (1/1024 is kept as 0.00098).
  EXPECT_NEAR(set->itemAt(1)->exposureValue() - set->itemAt(0)->exposureValue(), 2.f, 5e-3);
  EXPECT_NEAR(set->itemAt(2)->exposureValue() - set->itemAt(1)->exposureValue(), 2.f, 5e-3);
  EXPECT_EQ(set->itemAt(1)->shutterText(), "1/250 s");
  EXPECT_FLOAT_EQ(set->itemAt(1)->shutterSeconds(), 0.004f);
  EXPECT_EQ(set->itemAt(1)->isoText(), "100");
  EXPECT_EQ(set->itemAt(1)->cameraModel(), "Model A");
  EXPECT_FALSE(set->itemAt(1)->isRaw());
}

TEST_F(BracketSet, PhotosThatDoNotMatchTheFirstAreLeftOut) {
  const QList<QVExploreKey> keys = CatalogueAll({
      {"m0.png", 1.0 / 250},
      {"m-case.png", 1.0 / 1000, "MODEL a"},        // the model in other case: kept
      {"m-model.png", 1.0 / 60, "Model B"},         // another camera
      {"m-size.png", 1.0 / 60, "Model A", 80, 48},  // another size
      {"m-turned.png", 1.0 / 60, "Model A", 64, 48, 6},
  });
  // Another kind of file of the same camera and size.
  const QString jpeg = photos + "/m-kind.jpg";
  QImage(64, 48, QImage::Format_RGB32).save(jpeg);
  QVExploreBaseItem* item = nullptr;
  bool added = false;
  ASSERT_EQ(QVExploreService::sharedInstance()->discoverPhoto(
                QVQtPath(jpeg),
                QJsonObject{{"make", "Maker"}, {"model", "Model A"}, {"focalLength", 35.0}, {"width", 64},
                            {"height", 48}, {"orientation", 1}, {"shutter", 1.0 / 60}},
                &item, &added),
            0);
  QVRef<QVExploreBaseItem> held(item);
  QVRef<BRHDRItems> set(new BRHDRItems);
  ASSERT_EQ(set->loadFromKeys(keys + QList<QVExploreKey>{item->key()}, QVExploreService::sharedInstance()), 0);
  EXPECT_EQ(Names(*set.get()), (QStringList{"m-case.png", "m0.png"}));

  QVRef<BRHDRItems> empty(new BRHDRItems);
  EXPECT_EQ(empty->loadFromKeys({}, QVExploreService::sharedInstance()), 0);
  EXPECT_EQ(empty->count(), 0);
  EXPECT_FALSE(empty->keyFrameKey().isValid());
  EXPECT_EQ(empty->keyFrameItem(), nullptr);
}

TEST_F(BracketSet, OrientationZeroReadsAsUpright) {
  QVRef<BRHDRItem> item(new BRHDRItem);
  ASSERT_EQ(item->load(QVExploreService::sharedInstance(), Catalogue({"o.png", 1.0 / 250, "Model A", 64, 48, 0})), 0);
  EXPECT_EQ(item->orientation(), 1);
  EXPECT_TRUE(item->valid());
  EXPECT_EQ(item->suffix(), "png");
}

TEST_F(BracketSet, BaseExposureAndKeyFrameChoices) {
  QVRef<BRHDRItems> set(new BRHDRItems);
  ASSERT_EQ(set->loadFromKeys(CatalogueAll({{"k0.png", 1.0 / 250}, {"km2.png", 1.0 / 1000}, {"kp2.png", 1.0 / 60}}),
                              QVExploreService::sharedInstance()),
            0);
  BRHDRItem* bright = set->itemAt(2);
  bright->setEnabled(false);
  EXPECT_EQ(set->countEnabled(), 2);
  QVExploreKey key = bright->key();
  set->selectBaseExposure(key, true);
  EXPECT_EQ(set->baseExposureItem(), bright);
  EXPECT_TRUE(bright->enabled()) << "the base exposure takes part";
  EXPECT_FALSE(set->itemAt(1)->baseExposure());
  // A new key frame is marked base too; the earlier mark stays until the next choice of base.
  set->setKeyFrameKey(set->itemAt(0)->key());
  EXPECT_EQ(set->keyFrameItem(), set->itemAt(0));
  EXPECT_EQ(set->baseExposureItem(), set->itemAt(0));
  EXPECT_TRUE(bright->baseExposure());
}

TEST_F(BracketSet, TheResultIsNamedBesideTheKeyFrameUnderAFreeName) {
  const QVExploreKey key = Catalogue({"IMG_1.png", 1.0 / 250});
  QVRef<BRHDRItem> first(new BRHDRItem);
  ASSERT_EQ(first->load(QVExploreService::sharedInstance(), key), 0);
  EXPECT_EQ(first->savePath(true).path(), photos + "/IMG_1_HDR.qvphoto");
  // Once made, the path stays whatever is asked.
  EXPECT_EQ(first->savePath(false).path(), photos + "/IMG_1_HDR.qvphoto");

  QFile taken(photos + "/IMG_1_HDR.qvphoto");
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.close();
  QVRef<BRHDRItem> second(new BRHDRItem);
  ASSERT_EQ(second->load(QVExploreService::sharedInstance(), key), 0);
  const QVQtPath other = second->savePath(true);
  EXPECT_NE(other.path(), taken.fileName());
  EXPECT_EQ(other.pathOnly().path(), first->savePath(true).pathOnly().path());
  EXPECT_TRUE(other.filename().startsWith("IMG_1_HDR")) << other.filename().toStdString();
  EXPECT_TRUE(other.filename().endsWith(".qvphoto")) << other.filename().toStdString();
  EXPECT_FALSE(QFile::exists(other.path()));
}

}  // namespace
