// The publish request: its defaults (metadata and location on, no size chosen) and the pixel
// sizes the size codes send: fitted on the long side, never enlarged, full size untouched.
#include <gtest/gtest.h>

#include "BRPublishParams.h"

namespace {

TEST(PublishParams, Defaults) {
  QVRef<BRPublishParams> params(new BRPublishParams());
  EXPECT_TRUE(params->mAutoPopulateMetadata);
  EXPECT_TRUE(params->mIncludeLocation);
  EXPECT_EQ(params->mPhotoSize, BRPublishParams::kNotChosen);
  EXPECT_FALSE(params->hasAlbum());
  EXPECT_FALSE(params->auth().hasToken());
  QVRemoteAlbum trip;
  trip.name = QStringLiteral("Trip");
  trip.nodeID = QStringLiteral("Xk3");
  params->setAlbum(trip);
  EXPECT_TRUE(params->hasAlbum());
}

TEST(PublishParams, FittedSizes) {
  const struct {
    QSize original;
    int code;
    QSize sent;
  } cases[] = {
      {{6000, 4000}, BRPublishParams::kLarge, {4000, 2666}},
      {{6000, 4000}, BRPublishParams::kMedium, {2000, 1333}},
      {{6000, 4000}, BRPublishParams::kFullSize, {6000, 4000}},
      {{4000, 6000}, BRPublishParams::kMedium, {1333, 2000}},
      {{8660, 5773}, BRPublishParams::kLarge, {4000, 2666}},  // 50 MP
      {{1800, 1200}, BRPublishParams::kMedium, {1800, 1200}},  // never enlarged
      {{2000, 2000}, BRPublishParams::kMedium, {2000, 2000}},
      {{30000, 10}, BRPublishParams::kMedium, {2000, 1}},
      {{0, 4000}, BRPublishParams::kLarge, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BRPublishParams::fittedSize(c.original, c.code), c.sent)
        << c.original.width() << "x" << c.original.height() << " code " << c.code;
  EXPECT_EQ(BRPublishParams::longSide(BRPublishParams::kFullSize), 0);
}

}  // namespace
