// The bracket set's merge over a real catalogue: 16-bit PNG brackets of one scene (-2, 0, +2 EV,
// sRGB-encoded as such files are) merged at full size without a preview merge first, at half
// size with the ghost map, with the key frame left out, and cancelled.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>

#include "BRHDRItem.h"
#include "BRHDRItems.h"
#include "PhotoServicesSupport.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVProgress.h"

namespace {

constexpr int kSceneWidth = 160;
constexpr int kSceneHeight = 120;

// The wall (under white at 0 EV) and a window of four times white at 0 EV, in 16-bit linear levels.
float wallOrWindow(int x, int y) {
  if (x >= 100 && x < 150 && y >= 20 && y < 70) return 4.f * 65535.f * (0.9f + 0.1f * std::sin(x / 2.f));
  return 6000.f * (1.f + 0.5f * std::sin(x / 6.f) * std::cos(y / 5.f));
}

uint16_t encodeSRGB(float linear) {
  const double v = std::clamp(linear / 65535.0, 0.0, 1.0);
  const double encoded = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
  return uint16_t(std::lround(encoded * 65535.0));
}

class BracketMerge : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fHome.isValid());
    photos = fHome.path() + "/photos";
    ASSERT_TRUE(QDir().mkpath(photos));
    apptest::StartCatalogue(fHome.path());
  }
  void TearDown() override { QVExploreService::shutdown(); }

  // A bracket of stops from 0 EV at 1/250 s, with a subject box where given.
  QVExploreKey Bracket(const QString& name, int stops, QRect subject = QRect()) {
    QImage image(kSceneWidth, kSceneHeight, QImage::Format_RGBX64);
    for (int y = 0; y < kSceneHeight; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(image.scanLine(y));
      for (int x = 0; x < kSceneWidth; ++x) {
        const float radiance = subject.contains(x, y) ? 12000.f : wallOrWindow(x, y);
        const uint16_t v = encodeSRGB(radiance * std::exp2(float(stops)));
        row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = v;
        row[x * 4 + 3] = 65535;
      }
    }
    const QString path = photos + "/" + name;
    EXPECT_TRUE(image.save(path, "PNG"));
    const QJsonObject record{{"make", "Maker"},      {"model", "M"},          {"focalLength", 35.0},
                             {"width", kSceneWidth}, {"height", kSceneHeight}, {"orientation", 1},
                             {"aperture", 8.0},      {"iso", 100},            {"shutter", std::exp2(stops) / 250.0}};
    QVExploreBaseItem* item = nullptr;
    bool added = false;
    EXPECT_EQ(QVExploreService::sharedInstance()->discoverPhoto(QVQtPath(path), record, &item, &added), 0);
    QVRef<QVExploreBaseItem> held(item);
    return item ? item->key() : QVExploreKey();
  }

  QVRef<BRHDRItems> Load(const QList<QVExploreKey>& keys) {
    QVRef<BRHDRItems> set(new BRHDRItems);
    EXPECT_EQ(set->loadFromKeys(keys, QVExploreService::sharedInstance()), 0);
    return set;
  }

  // The merged green at (x, y) as radiance at the base exposure.
  static float Radiance(const BRHDRItems& set, int x, int y) {
    const float stored = set.mergedRawPixels()[(size_t(y) * set.mergedWidth() + x) * 3 + 1];
    return stored * std::exp2(set.keyFrameItem()->mergeExposure());
  }

  QTemporaryDir fHome;
  QString photos;
};

TEST_F(BracketMerge, FullSizeMergeRecoversTheWindowWithoutAPreviewMergeFirst) {
  QVRef<BRHDRItems> set = Load({Bracket("s0.png", 0), Bracket("sm2.png", -2), Bracket("sp2.png", 2)});
  ASSERT_EQ(set->count(), 3);
  ASSERT_EQ(set->merge(nullptr, true), 0);
  EXPECT_EQ(set->mergedWidth(), kSceneWidth);
  EXPECT_EQ(set->mergedHeight(), kSceneHeight);
  // Four times white needs two stops under white.
  EXPECT_EQ(set->keyFrameItem()->mergeExposure(), 2.f);
  for (const auto& [x, y] : {std::pair{120, 40}, std::pair{101, 21}, std::pair{20, 90}, std::pair{70, 10}}) {
    const float expected = wallOrWindow(x, y);
    EXPECT_NEAR(Radiance(*set.get(), x, y) / expected, 1.f, 0.03f) << x << "," << y;
  }
}

TEST_F(BracketMerge, PreviewMergeIsHalfSizeAndMapsTheGhostOfAMovingSubject) {
  QVRef<BRHDRItems> set = Load({Bracket("g0.png", 0, QRect(20, 80, 20, 20)), Bracket("gm2.png", -2),
                                Bracket("gp2.png", 2, QRect(60, 80, 20, 20))});
  set->setDeghostingLevel(BRHDRItems::kDeghostHigh);
  ASSERT_EQ(set->merge(nullptr, false), 0);
  EXPECT_EQ(set->mergedWidth(), kSceneWidth / 2);
  ASSERT_EQ(set->ghostMap().size(), size_t(kSceneWidth / 2) * (kSceneHeight / 2));
  const auto ghost = [&](int x, int y) { return set->ghostMap()[size_t(y / 2) * (kSceneWidth / 2) + x / 2]; };
  EXPECT_GT(ghost(70, 90), 100) << "the bright bracket's subject was dropped";
  EXPECT_GT(ghost(30, 90), 0) << "the brackets without the key frame's subject were dropped there";
  EXPECT_EQ(ghost(20, 20), 0);
  // The key frame's subject stays; the bright bracket's does not show.
  EXPECT_NEAR(Radiance(*set.get(), 15, 45) / 12000.f, 1.f, 0.05f);
  EXPECT_NEAR(Radiance(*set.get(), 35, 45) / wallOrWindow(70, 90), 1.f, 0.15f);

  // Then at full size for saving, over the same brackets.
  set->clearRawImages();
  ASSERT_EQ(set->merge(nullptr, true), 0);
  EXPECT_EQ(set->mergedWidth(), kSceneWidth);
}

TEST_F(BracketMerge, AKeyFrameLeftOutAndACancel) {
  QVRef<BRHDRItems> set = Load({Bracket("k0.png", 0), Bracket("km2.png", -2), Bracket("kp2.png", 2)});
  set->keyFrameItem()->setEnabled(false);
  ASSERT_EQ(set->merge(nullptr, true), 0) << "merged without a reference";
  // The base exposure left out with it, the radiance is counted from the darker bracket.
  EXPECT_NEAR(Radiance(*set.get(), 120, 40) / wallOrWindow(120, 40), 0.25f, 0.01f);
  const std::vector<uint16_t> before = set->mergedRawPixels();

  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCancel(progress, true);
  set->keyFrameItem()->setEnabled(true);
  EXPECT_EQ(set->merge(progress, true), 1007);
  QVProgressRelease(progress);
  EXPECT_EQ(set->mergedRawPixels(), before) << "a cancelled merge keeps the last result";

  for (int i = 0; i < set->count(); ++i) set->itemAt(i)->setEnabled(false);
  EXPECT_EQ(set->merge(nullptr, true), 1005);
}

}  // namespace
