// The bent map's places and the window of a level in tiles they are sampled through: the nodes'
// estimate of a band's places holds every one of them, and a row whose taps pass the window's
// sides (other than the level's own edges) is found short rather than sampled from replicated
// edges; a render reports its geometry's processor time.
#include <algorithm>
#include <cmath>
#include <vector>

#include "QVStackBentPlaces.h"
#include "QVStackBicubicRow.h"
#include "QVStackPlan.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

TEST(BentPlaces, TheNodesEstimateOfABandsPlacesHoldsEveryPlaceOfTheBand) {
  // Were the estimate short, every band of a level in tiles would work out its places twice.
  const QVStackRecipe::Transform tilted = Tilted(), turned = Turned(), zoomed = Zoomed();
  struct Case {
    const char* name;
    float distortion;
    QVStackRecipe::Transform transform;
    int32_t bandRows;
  };
  const Case cases[] = {
      {"the Distortion slider's end and a turn", -1.0f, turned, 64},
      {"full perspective and a turn (the photo's edges cross the bands)", 0.0f, tilted, 37},
      {"a zoom past the frame's edges", 0.2f, zoomed, 5},
      {"the slider's other end, one row a band", 1.0f, {}, 1},
  };
  for (const Case& k : cases) {
    const QVStackRecipe recipe = BentChart(k.distortion, k.transform);
    QVStackPlan plan;
    ASSERT_EQ(QVStackPlan::make(recipe, plan), 0) << k.name;
    const QVStackGeometry& g = plan.geometry;
    ASSERT_TRUE(g.bent()) << k.name;
    const int32_t w = g.region.width;
    std::vector<double> where(size_t(w) * 6);
    std::vector<uint8_t> empty(static_cast<size_t>(w));
    int estimated = 0, bands = 0;
    for (int32_t y0 = g.region.y; y0 < g.region.y + g.region.height; y0 += k.bandRows, ++bands) {
      const int32_t y1 = std::min(g.region.y + g.region.height, y0 + k.bandRows);
      QVStackBentPlaces places(g, 1.0, 1.0);
      double extent[4];
      const bool some = places.extent(y0, y1, extent);
      estimated += some;
      for (int32_t y = y0; y < y1; ++y) {
        places.row(y, where.data(), empty.data());
        for (int32_t x = 0; x < w; ++x) {
          if (empty[size_t(x)]) continue;
          ASSERT_TRUE(some) << k.name << ": a covered pixel in a band without a covered node, row " << y;
          for (int c = 0; c < 3; ++c) {
            const double px = where[size_t(x) * 6 + size_t(2 * c)], py = where[size_t(x) * 6 + size_t(2 * c) + 1];
            ASSERT_TRUE(px >= extent[0] && px <= extent[2] && py >= extent[1] && py <= extent[3])
                << k.name << ": pixel " << x << "," << y << " at " << px << "," << py << " outside " << extent[0]
                << ".." << extent[2] << " x " << extent[1] << ".." << extent[3];
          }
        }
      }
    }
    EXPECT_GT(estimated, bands / 2) << k.name;
  }
}

TEST(BentPlaces, TapsPastAWindowsSideAreShortAndPastTheLevelsEdgeReplicated) {
  // A window of columns 10..29 and rows 10..29 of a level 0..99 x 0..49: a place whose taps stay
  // inside, reach past a side the level goes on beyond, or lie past the level's own edge (the
  // window reaching it there), for one place and for three.
  std::vector<uint16_t> pixels(size_t(20) * 20 * 3, 1000);
  stackbicubic::Source inside;
  inside.pixels = pixels.data();
  inside.stride = 20 * 3;
  inside.x0 = 10, inside.y0 = 10, inside.x1 = 29, inside.y1 = 29;
  inside.edgeX0 = 0, inside.edgeY0 = 0, inside.edgeX1 = 99, inside.edgeY1 = 49;
  stackbicubic::Source atEdge = inside;  // the same buffer as the level's top-left corner
  atEdge.edgeX0 = 10, atEdge.edgeY0 = 10;
  struct Case {
    const char* name;
    double x, y;          // the place (all three channels), or
    double fringeX = -1;  // red's x when the channels differ
    const stackbicubic::Source* source;
    stackbicubic::RowResult result;
  };
  const Case cases[] = {
      {"inside", 20.0, 20.0, -1, &inside, stackbicubic::RowResult::kDone},
      {"past the left side", 11.2, 20.0, -1, &inside, stackbicubic::RowResult::kShort},
      {"past the bottom", 20.0, 29.6, -1, &inside, stackbicubic::RowResult::kShort},
      {"a channel past the right side", 20.0, 20.0, 29.5, &inside, stackbicubic::RowResult::kShort},
      {"past the level's left edge", 10.2, 20.0, -1, &atEdge, stackbicubic::RowResult::kDone},
      {"a channel past the level's top edge", 20.0, 10.1, 20.6, &atEdge, stackbicubic::RowResult::kDone},
  };
  for (const Case& k : cases) {
    const double rx = k.fringeX >= 0 ? k.fringeX : k.x;
    const double where[6] = {rx, k.y, k.x, k.y, k.x, k.y};
    const uint8_t empty = 0;
    for (const bool wide : {false, true}) {
      float row[3] = {-1, -1, -1};
      EXPECT_EQ(stackbicubic::SampleRow(*k.source, where, &empty, 1, row, wide), k.result) << k.name;
      if (k.result == stackbicubic::RowResult::kDone)
        for (float v : row) EXPECT_NEAR(v, 1000.0 / 65535.0, 1e-6) << k.name << ": an even level samples even";
    }
  }
}

TEST(BentPlaces, ABentRenderReportsItsGeometrysProcessorTimeBesideItsBandsWallTime) {
  // The processor time of the geometry's bands, summed over the threads: some, and no more than
  // the bands' wall time summed (a band's waits for a processor count only in the latter).
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.distortion = 0.4f;
  recipe.transform.vertical = 0.3f;
  for (const int threads : {1, 3}) {
    QVStackRenderOptions options;
    options.threads = threads;
    QVStackRenderReport report;
    Picture p;
    ASSERT_EQ(RenderPicture(recipe, p, options, &report), 0);
    EXPECT_GT(report.geometryCpuMs, 0.0) << threads << " threads";
    // Each band's two clocks are read a few instructions apart and kept in microseconds.
    EXPECT_LE(report.geometryCpuMs, report.geometryMs + 1.0) << threads << " threads";
  }
}
