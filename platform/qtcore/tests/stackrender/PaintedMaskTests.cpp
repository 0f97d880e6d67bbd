// A painted mask read along a region's rows: on every affine map (scaled, moved, turned by a
// quarter or any angle, mirrored, over each orientation of the photo) each pixel holds the mask
// where the map places it, 0 outside the photo, as one pixel read on its own gives.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "QVStackPaintedMask.h"
#include "QVStackPlan.h"

namespace {

// A mask of 40 x 30 with a ramp across and a step down, so that both directions tell.
std::shared_ptr<QVStackMaskPixels> Ramp() {
  auto made = std::make_shared<QVStackMaskPixels>();
  made->width = 40;
  made->height = 30;
  made->grey.resize(40 * 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) made->grey[size_t(y) * 40 + size_t(x)] = uint8_t(x * 6 + (y < 15 ? 0 : 15));
  return made;
}

// The mask at one output pixel as the map places it.
float OnePixel(const QVStackPaintedMask& mask, const QVStackGeometry& g, int x, int y) {
  double sx = 0, sy = 0;
  if (!g.placeOf(g.region.x + x + 0.5, g.region.y + y + 0.5, sx, sy)) return 0.0f;
  const double u = (mask.fromSensor[0] * sx + mask.fromSensor[1] * sy + mask.fromSensor[2]) / mask.orientedWidth;
  const double v = (mask.fromSensor[3] * sx + mask.fromSensor[4] * sy + mask.fromSensor[5]) / mask.orientedHeight;
  return u < 0 || u > 1 || v < 0 || v > 1 ? 0.0f : mask.pixels->at(u, v);
}

}  // namespace

TEST(PaintedMask, EachRowHoldsTheMaskWhereTheAffineMapPlacesEachPixel) {
  const double turn = 0.3;
  const struct {
    const char* what;
    int orientation;
    double a, b, c, d, tx, ty;
  } cases[] = {
      {"at fit", 1, 4.0, 0, 0, 4.0, 0, 0},
      {"zoomed and moved", 1, 0.5, 0, 0, 0.5, 300, 200},
      {"moved past the photo's edge", 1, 2.0, 0, 0, 2.0, -90, -70},
      {"mirrored", 1, -3.0, 0, 0, 3.0, 600, 0},
      {"a quarter turn", 1, 0, 3.0, -3.0, 0, 0, 450},
      {"turned a little", 1, 3.0 * std::cos(turn), -3.0 * std::sin(turn), 3.0 * std::sin(turn), 3.0 * std::cos(turn), 80, -40},
      {"over a photo shot turned", 6, 3.0, 0, 0, 3.0, 0, 0},
      {"over a photo shot upside down", 3, 2.5, 0, 0, 2.5, 20, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QVStackPaintedMask mask;
    mask.place(Ramp(), 0.0, c.orientation, 600, 450);
    ASSERT_TRUE(mask.active());
    QVStackGeometry g;
    g.outWidth = 160;
    g.outHeight = 120;
    g.region = {5, 7, 150, 110};
    g.a = c.a, g.b = c.b, g.c = c.c, g.d = c.d, g.tx = c.tx, g.ty = c.ty;
    g.axisAligned = c.b == 0 && c.c == 0;
    std::vector<float> row(size_t(g.region.width));
    int inside = 0;
    for (int y = 0; y < g.region.height; ++y) {
      ASSERT_TRUE(mask.row(g, y, row.data()));
      for (int x = 0; x < g.region.width; ++x) {
        const float want = OnePixel(mask, g, x, y);
        ASSERT_NEAR(row[size_t(x)], want, 1e-4f) << "at " << x << ", " << y;
        inside += want > 0;
      }
    }
    EXPECT_GT(inside, 0) << "the map reaches the photo";
  }
}
