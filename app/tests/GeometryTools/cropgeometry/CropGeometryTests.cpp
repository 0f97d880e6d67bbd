// The crop's drags as rectangles: every grip, with and without a ratio, on a straight crop and on
// turned ones, keeps the turned crop inside the photo and its ratio, and moves only as far as fits.
#include <gtest/gtest.h>

#include <QPointF>

#include <cmath>
#include <string>

#include "HMCropToolCtrlr2.h"

namespace {

using H = HMCropToolCtrlr2;

// Where a grip lies across the crop's frame (-1 ... 1 on each side; 0 the middle).
struct CropGrip {
  H::Handle handle;
  int sx, sy;
  const char* name;
};

const CropGrip kCropGrips[] = {{H::kTopLeft, -1, -1, "top left"},        {H::kTop, 0, -1, "top"},
                               {H::kTopRight, 1, -1, "top right"},       {H::kRight, 1, 0, "right"},
                               {H::kBottomRight, 1, 1, "bottom right"},  {H::kBottom, 0, 1, "bottom"},
                               {H::kBottomLeft, -1, 1, "bottom left"},   {H::kLeft, -1, 0, "left"}};

// An offset along the crop's own frame (dx, dy) as the photo's frame sees it.
QPointF CropAlong(float angle, double dx, double dy) {
  const double rad = double(angle) * 3.14159265358979323846 / 180.0;
  return {std::cos(rad) * dx - std::sin(rad) * dy, std::sin(rad) * dx + std::cos(rad) * dy};
}

double CropGap(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// The rectangle grown by a factor about a point of its turned frame that stays put.
_QVRectF CropGrownAbout(const _QVRectF& r, float angle, int sx, int sy, double factor) {
  const QPointF anchor = H::corner(r, angle, sx, sy), centre = H::corner(r, angle, 0, 0);
  const QPointF moved = anchor + factor * (centre - anchor);
  const double w = r.width * factor, h = r.height * factor;
  return {float(moved.x() - w / 2), float(moved.y() - h / 2), float(w), float(h)};
}

TEST(CropGeometry, EveryGripKeepsTheTurnedCropInsideThePhotoAndItsRatio) {
  const _QVRectF photo{0, 0, 3000, 2000};
  for (const float angle : {0.0f, 10.0f, -33.0f}) {
    for (const float ratio : {0.0f, 1.0f}) {
      // A crop in the middle of the photo, square when the ratio is held, as large as fits turned.
      const _QVRectF middle{900, 600, 1200, 800};
      const _QVRectF start = H::fitTurned(ratio > 0 ? H::fitRatio(middle, ratio) : middle, angle, photo);
      ASSERT_TRUE(H::fitsTurned(start, angle, photo));
      for (const CropGrip& grip : kCropGrips) {
        // The point across from the grip (a corner, or the middle of the side) stays put.
        const QPointF anchor = H::corner(start, angle, -grip.sx, -grip.sy);
        for (const double reach : {-150.0, 80.0, 6000.0}) {
          const QPointF offset = CropAlong(angle, grip.sx * reach, grip.sy * reach);
          const _QVRectF r = H::dragTurned(start, grip.handle, offset, angle, photo, ratio);
          const std::string row = std::string(grip.name) + " at " + std::to_string(angle) +
                                  (ratio > 0 ? " held" : " free") + " by " + std::to_string(reach);
          EXPECT_TRUE(H::fitsTurned(r, angle, photo)) << row;
          EXPECT_GE(r.width, H::kSmallestSide) << row;
          EXPECT_GE(r.height, H::kSmallestSide) << row;
          if (ratio > 0) EXPECT_NEAR(r.width / r.height, ratio, 1e-3) << row;
          EXPECT_LT(CropGap(H::corner(r, angle, -grip.sx, -grip.sy), anchor), 0.05) << row;
          const double grown = double(r.width) * r.height - double(start.width) * start.height;
          if (reach < 0) EXPECT_LT(grown, 0) << row;
          if (reach > 0) EXPECT_GT(grown, 0) << row;  // the room about the middle lets every grip out
          // Dragged far out, the grip stops at the photo's edge: a hair larger would not fit.
          if (reach > 1000)
            EXPECT_FALSE(H::fitsTurned(CropGrownAbout(r, angle, -grip.sx, -grip.sy, 1.002), angle, photo)) << row;
        }
      }
    }
  }
}

TEST(CropGeometry, ATurnedCropMovedInsideSlidesToThePhotosEdgeAndKeepsItsSize) {
  const _QVRectF photo{0, 0, 3000, 2000};
  for (const float angle : {0.0f, 10.0f, -33.0f}) {
    const _QVRectF start = H::fitTurned({1000, 700, 1000, 600}, angle, photo);
    for (const QPointF offset : {QPointF(5000, 0), QPointF(0, -5000), QPointF(-4000, 3000), QPointF(40, 30)}) {
      const _QVRectF r = H::dragTurned(start, H::kInside, offset, angle, photo, 0);
      const std::string row = std::to_string(angle) + " by " + std::to_string(offset.x()) + "," + std::to_string(offset.y());
      EXPECT_TRUE(H::fitsTurned(r, angle, photo)) << row;
      EXPECT_NEAR(r.width, start.width, 1e-3) << row;
      EXPECT_NEAR(r.height, start.height, 1e-3) << row;
      const double moved = std::hypot(r.x - start.x, r.y - start.y);
      if (std::hypot(offset.x(), offset.y()) < 100)
        EXPECT_NEAR(moved, 50.0, 1e-2) << row;  // a short drag fits whole
      else
        EXPECT_GT(moved, 100.0) << row;  // a long one goes as far as the photo lets it
    }
  }
}

TEST(CropGeometry, ADrawnLineGivesItsTiltFromTheHorizontalOrTheVertical) {
  const double t10 = 100.0 * std::tan(10.0 * 3.14159265358979323846 / 180.0);
  const double t40 = 100.0 * std::tan(40.0 * 3.14159265358979323846 / 180.0);
  struct Row {
    const char* what;
    QPointF from, to;
    float tilt;
  };
  const Row rows[] = {
      {"level", {0, 0}, {100, 0}, 0},
      {"level drawn leftwards", {100, 0}, {0, 0}, 0},
      {"falling to the right", {0, 0}, {100, t10}, 10},
      {"the same drawn back", {100, t10}, {0, 0}, 10},
      {"rising to the right", {0, 0}, {100, -t10}, -10},
      {"an upright leaning left at its foot", {0, 0}, {-t10, 100}, 10},
      {"an upright leaning right at its foot", {0, 0}, {t10, 100}, -10},
      {"an upright drawn upwards", {-t10, 100}, {0, 0}, 10},
      {"40 degrees from the horizontal, read as an upright", {0, 0}, {100, t40}, -50},
  };
  for (const Row& row : rows) EXPECT_NEAR(H::levelAngle(row.from, row.to), row.tilt, 1e-3) << row.what;
  // A click, or a line shorter than the shortest, is no line.
  for (const QPointF to : {QPointF(0, 0), QPointF(2, 2), QPointF(0, 2.9)})
    EXPECT_TRUE(std::isnan(H::levelAngle({0, 0}, to))) << to.x() << "," << to.y();
}

TEST(CropGeometry, ACropThatNoLongerFitsIsNotMovedFurtherOut) {
  const _QVRectF photo{0, 0, 3000, 2000};
  // The whole photo turned by 10 degrees reaches out of it: a drag leaves it as it is.
  EXPECT_FALSE(H::fitsTurned(photo, 10, photo));
  const _QVRectF r = H::dragTurned(photo, H::kBottomRight, {50, 50}, 10, photo, 0);
  EXPECT_EQ(r.x, photo.x);
  EXPECT_EQ(r.width, photo.width);
  EXPECT_EQ(r.height, photo.height);
}

}  // namespace
