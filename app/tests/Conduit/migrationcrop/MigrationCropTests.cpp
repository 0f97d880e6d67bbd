// The host's crop as the stack's crop record: the corners over all eight orientations, the
// straightening angle, and crops that are not there or whose size is unusable.
#include <gtest/gtest.h>

#include <QTransform>

#include <cmath>

#include "HMMigrationStackFactory.h"
#include "LRDataPayload.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackCropInfo.h"

namespace {

// The size is that of the photo as displayed, so callers swap the sides for orientations 5 to 8.
QVRef<PCStackDocCtrlr> DocOfSize(float width, float height) {
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, width, height});
  doc->initializeWithEmptyLayer();
  return doc;
}

// Values are strings, numbers and flag included, and the orientation goes into xmp, not crs. The
// four fractions are fixed; tests that need others overwrite single keys afterwards.
LRDataPayload Crop(const char* width, const char* height, int orientation, const char* angle = "0") {
  LRDataPayload payload;
  payload.crs = {{"isCropped", "true"}, {"pixelWidth", width},  {"pixelHeight", height}, {"CropLeft", "0.1"},
                 {"CropTop", "0.2"},    {"CropRight", "0.9"},   {"CropBottom", "0.8"},   {"CropAngle", angle}};
  payload.xmp = {{"orientation", QString::number(orientation)}};
  return payload;
}

}  // namespace

// The margins are equal on opposite sides (0.1 and 1 - 0.9, 0.2 and 1 - 0.8), so mirroring or a
// half turn maps the rectangle onto itself and only the swap of axes in 5 to 8 shows. Orientations
// 0 and 9 are outside 1 to 8 and count as 1.
TEST(MigrationCrop, TheCornersLandInTheDisplayedPhotoInEveryOrientation) {
  // 4000 × 3000 stored, left 0.1, top 0.2, right 0.9, bottom 0.8: the stored rectangle is
  // (400, 600)-(3600, 2400); each orientation shows it where the displayed photo has it.
  const struct {
    int orientation;
    // QRectF takes x, y, width and height, so (400, 600)-(3600, 2400) is written 400, 600, 3200,
    // 1800.
    QRectF rect;
  } rows[] = {
      {1, {400, 600, 3200, 1800}},  {2, {400, 600, 3200, 1800}},  {3, {400, 600, 3200, 1800}},
      {4, {400, 600, 3200, 1800}},  {5, {600, 400, 1800, 3200}},  {6, {600, 400, 1800, 3200}},
      {7, {600, 400, 1800, 3200}},  {8, {600, 400, 1800, 3200}},  {0, {400, 600, 3200, 1800}},
      {9, {400, 600, 3200, 1800}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.orientation);
    // Only the document turns; the payload keeps the stored size of 4000 × 3000 in each row.
    const bool tall = r.orientation >= 5 && r.orientation <= 8;
    QVRef<PCStackDocCtrlr> doc = DocOfSize(tall ? 3000 : 4000, tall ? 4000 : 3000);
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    ASSERT_EQ(HMMigrationStackFactory::applyCrop(stack, Crop("4000", "3000", r.orientation)), 0);
    QVCoreStackCropInfo info;
    ASSERT_EQ(stack->cropInfo(info), 0);
    EXPECT_TRUE(info.applied);
    EXPECT_NEAR(info.rect.x, r.rect.x(), 0.01);
    EXPECT_NEAR(info.rect.y, r.rect.y(), 0.01);
    EXPECT_NEAR(info.rect.width, r.rect.width(), 0.01);
    EXPECT_NEAR(info.rect.height, r.rect.height(), 0.01);
    EXPECT_EQ(info.angle, 0.0f);
  }
}

// Off centre, the eight results all differ, so a mix-up of two orientations fails. Orientation 2
// mirrors x: 4000 - 1200 = 2800. Orientation 6 takes x from the stored y, 3000 - 1200 = 1800, and
// y from the stored x, 400.
TEST(MigrationCrop, AnOffCentreCropFollowsEachOrientationsMap) {
  // The stored rectangle (400, 600)-(1200, 1200) of 4000 × 3000: where each orientation shows it.
  const struct {
    int orientation;
    QRectF rect;
  } rows[] = {
      {1, {400, 600, 800, 600}},   {2, {2800, 600, 800, 600}},  {3, {2800, 1800, 800, 600}},
      {4, {400, 1800, 800, 600}},  {5, {600, 400, 600, 800}},   {6, {1800, 400, 600, 800}},
      {7, {1800, 2800, 600, 800}}, {8, {600, 2800, 600, 800}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.orientation);
    // The conversion is called directly, without a document or payload. The fractions are left,
    // top, right and bottom: 0.3 × 4000 and 0.4 × 3000 both give 1200.
    const QRectF rect =
        HMMigrationStackFactory::lrCropToZelkCrop(QSizeF(4000, 3000), r.orientation, 0.1f, 0.2f, 0.3f, 0.4f, 0.0f,
                                                  QPointF(0.5, 0.5));
    EXPECT_NEAR(rect.x(), r.rect.x(), 0.01);
    EXPECT_NEAR(rect.y(), r.rect.y(), 0.01);
    EXPECT_NEAR(rect.width(), r.rect.width(), 0.01);
    EXPECT_NEAR(rect.height(), r.rect.height(), 0.01);
  }
}

// The payload's angle is 5 in each row. The record has -5 for the unmirrored orientations 1, 3 and
// 6, and 5 for 2 and 7, because mirroring reverses the direction of a turn.
TEST(MigrationCrop, TheStraighteningAngleTurnsTheCornersAboutTheCentre) {
  const struct {
    int orientation;
    float angle;
  } rows[] = {{1, -5.0f}, {3, -5.0f}, {6, -5.0f}, {2, 5.0f}, {7, 5.0f}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.orientation);
    const bool tall = r.orientation >= 5;
    QVRef<PCStackDocCtrlr> doc = DocOfSize(tall ? 3000 : 4000, tall ? 4000 : 3000);
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    ASSERT_EQ(HMMigrationStackFactory::applyCrop(stack, Crop("4000", "3000", r.orientation, "5")), 0);
    QVCoreStackCropInfo info;
    ASSERT_EQ(stack->cropInfo(info), 0);
    EXPECT_FLOAT_EQ(info.angle, r.angle);
    // The corners turned by -5 degrees about (2000, 1500), then oriented.
    QTransform turn;
    // QTransform applies the step added last first: a point is moved so that the centre is the
    // origin, turned, then moved back.
    turn.translate(2000, 1500);
    turn.rotate(-5);
    turn.translate(-2000, -1500);
    const QPointF a = HMMigrationStackFactory::orientedPoint(turn.map(QPointF(400, 600)), QSizeF(4000, 3000),
                                                             r.orientation);
    const QPointF b = HMMigrationStackFactory::orientedPoint(turn.map(QPointF(3600, 2400)), QSizeF(4000, 3000),
                                                             r.orientation);
    // Orienting can change which corner is left or upper, hence min and fabs. In orientation 1 the
    // corners turn to about (327.65, 742.87) and (3672.35, 2257.13), a rectangle some 3344.7 by
    // 1514.3.
    EXPECT_NEAR(info.rect.x, std::min(a.x(), b.x()), 0.05);
    EXPECT_NEAR(info.rect.y, std::min(a.y(), b.y()), 0.05);
    EXPECT_NEAR(info.rect.width, std::fabs(b.x() - a.x()), 0.05);
    EXPECT_NEAR(info.rect.height, std::fabs(b.y() - a.y()), 0.05);
  }
}

TEST(MigrationCrop, NoCropOrAnUnusableSizeLeavesTheRecordAsItWas) {
  // An unusable size is no error: applyCrop returns 0 and changes nothing. "4000x3000" is refused
  // although it starts with digits, and 2000000000 although it is a valid number that fits an int.
  const struct {
    const char* name;
    LRDataPayload payload;
  } rows[] = {
      {"not cropped", [] {
         LRDataPayload p = Crop("4000", "3000", 1);
         p.crs.remove(QStringLiteral("isCropped"));
         return p;
       }()},
      {"cropped False", [] {
         LRDataPayload p = Crop("4000", "3000", 1);
         // The flag is matched with its case: "True" does not count as cropped, while the "true"
         // from Crop does.
         p.crs.insert(QStringLiteral("isCropped"), QStringLiteral("True"));
         return p;
       }()},
      {"no size", Crop("", "", 1)},
      {"zero size", Crop("0", "0", 1)},
      {"letters", Crop("4000x3000", "abc", 1)},
      {"negative", Crop("-4000", "3000", 1)},
      {"huge", Crop("2000000000", "3000", 1)},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    QVRef<PCStackDocCtrlr> doc = DocOfSize(4000, 3000);
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    // The record of the new document is read first and compared as a whole, so the test needs no
    // knowledge of its default values.
    QVCoreStackCropInfo before;
    ASSERT_EQ(stack->cropInfo(before), 0);
    EXPECT_EQ(HMMigrationStackFactory::applyCrop(stack, r.payload), 0);
    QVCoreStackCropInfo after;
    ASSERT_EQ(stack->cropInfo(after), 0);
    EXPECT_EQ(after, before);
  }
  // Fractions beyond 0..1 are held to the photo.
  LRDataPayload wide = Crop("4000", "3000", 1);
  // Left -3 becomes 0 and right 7 becomes 1, so the crop spans the full 4000 across; top and
  // bottom keep their 0.2 and 0.8.
  wide.crs.insert(QStringLiteral("CropLeft"), QStringLiteral("-3"));
  wide.crs.insert(QStringLiteral("CropRight"), QStringLiteral("7"));
  QVRef<PCStackDocCtrlr> doc = DocOfSize(4000, 3000);
  ASSERT_EQ(HMMigrationStackFactory::applyCrop(doc->targetStackCtrlr(), wide), 0);
  QVCoreStackCropInfo info;
  ASSERT_EQ(doc->targetStackCtrlr()->cropInfo(info), 0);
  EXPECT_FLOAT_EQ(info.rect.x, 0.0f);
  EXPECT_FLOAT_EQ(info.rect.width, 4000.0f);
}
