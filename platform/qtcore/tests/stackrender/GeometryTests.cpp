// The geometry stage: a crop is an exact copy of the uncropped render, quarter turns swap the
// sides without resampling, the file's orientation turns or mirrors the output, a straightened crop keeps its
// size inside the source, a reduced render matches the full one reduced (a reduction filtered, an
// enlargement warped), small requests are served by the half-size decode alone, and the lens
// corrections (the Distortion slider, the fall-off, a lens profile) move pixels where the lens
// recorded them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "QVBlitter.h"
#include "QVImageFormat.h"
#include "QVLumora.h"
#include "QVQtCF.h"
#include "QVStackBicubicRow.h"
#include "QVStackGeometrySampler.h"
#include "QVStackLensProfile.h"
#include "QVStackPlan.h"
#include "QVStackVignetteBlend.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

TEST(Geometry, ACropIsTheUncroppedRenderAtItsOffset) {
  const Fixture& chart = Chart();
  const Picture full = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.crop = {true, 0.0f, {50, 40, 400, 300}};
  const Picture crop = Render(recipe);
  ASSERT_EQ(crop.width, 400);
  ASSERT_EQ(crop.height, 300);
  int different = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      for (int c = 0; c < 3; ++c) different += crop.at(x, y)[c] != full.at(x + 50, y + 40)[c];
  EXPECT_EQ(different, 0);
}

TEST(Geometry, AQuarterTurnSwapsTheSidesWithoutResampling) {
  const Fixture& chart = Chart();
  const Picture full = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.crop = {true, 90.0f, {50, 40, 400, 300}};
  const Picture turned = Render(recipe);
  ASSERT_EQ(turned.width, 300);
  ASSERT_EQ(turned.height, 400);
  int different = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 300; ++x)
      for (int c = 0; c < 3; ++c) different += turned.at(x, y)[c] != full.at(449 - y, 40 + x)[c];
  EXPECT_EQ(different, 0);
}

TEST(Geometry, TheFilesOrientationTurnsTheOutput) {
  // The same mosaic tagged with orientation 6: the sensor's frame turned a quarter clockwise.
  const Fixture& upright = Chart();
  const Fixture& turned = Chart({QStringLiteral("--orientation"), QStringLiteral("6")});
  const QVRef<QVStackSource> source = Open(turned.path);
  EXPECT_EQ(source->orientation(), 6);
  const Picture sensor = Render(RecipeFor(Shared(upright)));
  const Picture p = Render(RecipeFor(source));
  ASSERT_EQ(p.width, 400);
  ASSERT_EQ(p.height, 600);
  int different = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 400; ++x)
      for (int c = 0; c < 3; ++c) different += p.at(x, y)[c] != sensor.at(y, 399 - x)[c];
  EXPECT_EQ(different, 0);
  // The marker of the sensor's top-left corner shows at the top right.
  const Patch& marker = turned.patches["marker"];
  const double* m = p.at(399 - (marker.y + marker.h / 2), marker.x + marker.w / 2);
  EXPECT_GT(m[0], 3 * m[1]);
}

TEST(Geometry, EachOfTheFilesEightOrientationsTurnsOrMirrorsTheOutputAsTagged) {
  // The same mosaic under every EXIF orientation: the mirrored ones (2, 4, 5, 7) as much as the
  // turns. Each case: where the sensor's pixel of an output pixel (x, y) lies.
  const Fixture& upright = Chart();
  const Picture sensor = Render(RecipeFor(Shared(upright)));
  const int w = sensor.width, h = sensor.height;
  struct Case {
    int orientation;
    std::function<std::pair<int, int>(int, int)> sensorOf;
  } cases[] = {
      {1, [](int x, int y) { return std::pair(x, y); }},
      {2, [w](int x, int y) { return std::pair(w - 1 - x, y); }},
      {3, [w, h](int x, int y) { return std::pair(w - 1 - x, h - 1 - y); }},
      {4, [h](int x, int y) { return std::pair(x, h - 1 - y); }},
      {5, [](int x, int y) { return std::pair(y, x); }},
      {6, [h](int x, int y) { return std::pair(y, h - 1 - x); }},
      {7, [w, h](int x, int y) { return std::pair(w - 1 - y, h - 1 - x); }},
      {8, [w](int x, int y) { return std::pair(w - 1 - y, x); }},
  };
  for (const Case& c : cases) {
    const Fixture& tagged = Chart({QStringLiteral("--orientation"), QString::number(c.orientation)});
    const QVRef<QVStackSource> source = Open(tagged.path);
    ASSERT_TRUE(source) << c.orientation;
    EXPECT_EQ(source->orientation(), c.orientation);
    const Picture p = Render(RecipeFor(source));
    const bool swapped = c.orientation >= 5;
    ASSERT_EQ(p.width, swapped ? h : w) << c.orientation;
    ASSERT_EQ(p.height, swapped ? w : h) << c.orientation;
    int different = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const auto [sx, sy] = c.sensorOf(x, y);
        for (int k = 0; k < 3; ++k) different += p.at(x, y)[k] != sensor.at(sx, sy)[k];
      }
    EXPECT_EQ(different, 0) << "orientation " << c.orientation;
  }
}

TEST(Geometry, AStraightenedCropKeepsItsSizeInsideTheSource) {
  const Fixture& chart = Chart();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.crop = {true, 3.0f, {50, 40, 400, 300}};
  QVStackPlan plan;
  ASSERT_EQ(QVStackPlan::make(recipe, plan), 0);
  const QVStackGeometry& g = plan.geometry;
  EXPECT_EQ(g.outWidth, 400);
  EXPECT_EQ(g.outHeight, 300);
  EXPECT_FALSE(g.axisAligned);
  for (double x : {0.0, 400.0})
    for (double y : {0.0, 300.0}) {
      const double sx = g.a * x + g.b * y + g.tx, sy = g.c * x + g.d * y + g.ty;
      EXPECT_GE(sx, 0);
      EXPECT_LE(sx, 600);
      EXPECT_GE(sy, 0);
      EXPECT_LE(sy, 400);
    }
  const Picture p = Render(recipe);
  EXPECT_EQ(p.width, 400);
  EXPECT_EQ(p.height, 300);
}

TEST(Geometry, CropsOutsideTheImageAreClippedAndEmptyOnesRefused) {
  const Fixture& chart = Chart();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.crop = {true, 0.0f, {500, 300, 400, 300}};
  Picture p;
  ASSERT_EQ(RenderPicture(recipe, p), 0);
  EXPECT_EQ(p.width, 100);
  EXPECT_EQ(p.height, 100);
  recipe.crop = {true, 0.0f, {700, 500, 50, 50}};
  EXPECT_EQ(RenderPicture(recipe, p), 1005);
  recipe.crop = {true, 0.0f, {10, 10, -5, 20}};
  EXPECT_EQ(RenderPicture(recipe, p), 1005);
}

TEST(Geometry, AFilledCropReachesPastTheImageAndFillsWhatItUncoversFromItsEdges) {
  constexpr int kEdgeReach = 4;
  const Fixture& chart = Chart();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.crop = {true, 0.0f, {-50, -40, 700, 480}};
  const Picture clipped = Render(recipe);
  ASSERT_EQ(clipped.width, 600);
  recipe.cropFilled = true;
  const Picture filled = Render(recipe);
  ASSERT_EQ(filled.width, 700);
  ASSERT_EQ(filled.height, 480);
  // The photo's part is the photo's (the edge's few pixels see the fill through the detail
  // stage's reach).
  double largest = 0;
  for (int y = kEdgeReach; y < 400 - kEdgeReach; ++y)
    for (int x = kEdgeReach; x < 600 - kEdgeReach; ++x)
      for (int c = 0; c < 3; ++c)
        largest = std::max(largest, std::fabs(filled.at(x + 50, y + 40)[c] - clipped.at(x, y)[c]));
  EXPECT_LT(largest, 1e-5);
  // The margins carry the colours of the edge next to them (the chart's edges are patches of
  // one colour), never black.
  const struct {
    int x, y;    // in the margin
    int ex, ey;  // the photo's edge pixel beside it
  } margins[] = {{10, 240, 50, 240}, {690, 240, 649, 240}, {350, 5, 350, 40}, {350, 475, 350, 439}};
  for (const auto& m : margins) {
    double sum = 0;
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(filled.at(m.x, m.y)[c], filled.at(m.ex, m.ey)[c], 0.08) << m.x << "," << m.y;
      sum += filled.at(m.x, m.y)[c];
    }
    EXPECT_GT(sum, 0.02) << m.x << "," << m.y;
  }
}

TEST(Geometry, APartOfAFilledCropShowsTheWholeOutputsFill) {
  const Fixture& chart = Chart();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  // Turned: the corners lie past the photo (black unfilled).
  recipe.crop = {true, 0.0f, {0, 0, 600, 400}};
  recipe.transform.rotation = 6.0f;
  recipe.cropFilled = true;
  const Picture whole = Render(recipe);
  ASSERT_EQ(whole.width, 600);
  const struct {
    const char* what;
    _QVRect region;
    bool allFill;  // no pixel of the photo (the chart has black patches)
  } parts[] = {
      {"wholly in the top left corner's fill", {0, 0, 12, 12}, true},
      {"wholly in the bottom right corner's fill", {588, 388, 12, 12}, true},
      {"across the photo's edge", {0, 0, 80, 60}, false},
  };
  for (const auto& part : parts) {
    QVStackRecipe zoomed = recipe;
    zoomed.viewRegion = part.region;
    const Picture p = Render(zoomed);
    ASSERT_EQ(p.width, part.region.width) << part.what;
    ASSERT_EQ(p.height, part.region.height) << part.what;
    double largest = 0, least = 3;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        double sum = 0;
        for (int c = 0; c < 3; ++c) {
          largest = std::max(largest, std::fabs(p.at(x, y)[c] - whole.at(part.region.x + x, part.region.y + y)[c]));
          sum += p.at(x, y)[c];
        }
        least = std::min(least, sum);
      }
    EXPECT_LT(largest, 0.02) << part.what;
    if (part.allFill) EXPECT_GT(least, 0.02) << part.what << ": never black";
  }
}

TEST(Geometry, AFilledCropFillsTheCornersATurnedPhotoLeavesBlack) {
  const Fixture& chart = Chart();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.crop = {true, 0.0f, {0, 0, 600, 400}};
  recipe.transform.rotation = 6.0f;
  // corner, a neighbour a little way in
  const std::array<int, 4> corners[] = {{1, 1, 30, 30}, {598, 398, 569, 369}};
  for (const bool filled : {false, true}) {
    recipe.cropFilled = filled;
    const Picture p = Render(recipe);
    ASSERT_EQ(p.width, 600);
    for (const auto& [x, y, nx, ny] : corners) {
      double sum = 0, far = 0;
      for (int c = 0; c < 3; ++c) {
        sum += p.at(x, y)[c];
        far = std::max(far, std::fabs(p.at(x, y)[c] - p.at(nx, ny)[c]));
      }
      if (!filled) {
        EXPECT_EQ(sum, 0.0) << "unfilled " << x << "," << y;
        continue;
      }
      EXPECT_GT(sum, 0.02) << x << "," << y;
      EXPECT_LT(far, 0.15) << x << "," << y;
    }
  }
}

TEST(Geometry, AReducedRenderIsTheFullRenderReduced) {
  // Smooth colour ramps, none clipped: the half-size decode takes each 2 x 2 block of sites as one
  // pixel, so hard edges differ from the demosaiced frame reduced (neighbouring sites' colours
  // mix there).
  const Fixture& ramps = MakeDng(
      {QStringLiteral("--size"), QStringLiteral("600x400"), QStringLiteral("--neutral"), QStringLiteral("1,1,1")});
  const QVRef<QVStackSource> fresh = Open(ramps.path);  // its own decodes: the reduced one is half size
  QVStackRecipe small = RecipeFor(fresh);
  small.scale = 0.25f;
  small.depth = 16;
  QVStackRenderReport report;
  Picture reduced;
  ASSERT_EQ(RenderPicture(small, reduced, {}, &report), 0);
  EXPECT_TRUE(report.halfDecode);
  ASSERT_EQ(reduced.width, 150);
  ASSERT_EQ(reduced.height, 100);
  // The full render (linear, 16 bits) reduced by the same blitter.
  QVStackRecipe whole = RecipeFor(fresh);
  whole.depth = 16;
  const Picture full = Render(whole);
  std::vector<uint16_t> in(full.values.size()), out(size_t(150) * 100 * 3);
  for (size_t i = 0; i < in.size(); ++i) in[i] = uint16_t(std::lround(full.values[i] * 65535));
  QVBlitterRef blitter = nullptr;
  ASSERT_EQ(QVBlitterCreate({0, 0, 600, 400}, {0, 0, 150, 100}, 3, 16, kQVAccelerateBlitModeLanczos3, &blitter), 0);
  _QVRect core{}, filter{};
  ASSERT_EQ(QVBlitterGetSourceROI(blitter, {0, 0, 150, 100}, &core, &filter), 0);
  ASSERT_EQ(QVBlitterBlit(blitter, in.data() + (size_t(filter.y) * 600 + size_t(filter.x)) * 3, 600 * 6, core, filter,
                          out.data(), 150 * 6, {0, 0, 150, 100}),
            0);
  QVBlitterRelease(blitter);
  std::vector<double> differences;
  for (size_t i = 0; i < out.size(); i += 3) {
    const std::array<double, 3> a{reduced.values[i], reduced.values[i + 1], reduced.values[i + 2]};
    const std::array<double, 3> b{out[i] / 65535.0, out[i + 1] / 65535.0, out[i + 2] / 65535.0};
    differences.push_back(DeltaE2000(Lab(a), Lab(b)));
  }
  std::sort(differences.begin(), differences.end());
  EXPECT_LE(differences[size_t(double(differences.size() - 1) * 0.999)], 1.0);
}

// Level pixels per output pixel above 1 (every reduction to a size between two levels) are
// filtered by Lanczos-3: one-pixel stripes come out an even grey, where four bicubic taps at
// those steps alias into bands; an enlargement takes the bicubic warp and keeps the stripes.
TEST(Geometry, AnAxisAlignedReductionIsFilteredAndAnEnlargementWarped) {
  constexpr int32_t kSide = 240;
  std::vector<uint16_t> pixels(size_t(kSide) * kSide * 3);
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x)
      for (int c = 0; c < 3; ++c) pixels[(size_t(y) * kSide + size_t(x)) * 3 + size_t(c)] = x % 2 ? 65535 : 0;
  QVImageRef level = nullptr;
  ASSERT_EQ(QVImageCreateMemory({0, 0, kSide, kSide}, 16, 3, kQVColorSpaceRGB, 0, pixels.data(), &level), 0);
  struct Case {
    double step;  // level pixels per output pixel
    QVStackGeometrySampler::Method method;
  };
  for (const Case& c :
       {Case{1.25, QVStackGeometrySampler::Method::kLanczos}, Case{1.7, QVStackGeometrySampler::Method::kLanczos},
        Case{2.5, QVStackGeometrySampler::Method::kLanczos}, Case{0.5, QVStackGeometrySampler::Method::kBicubic}}) {
    QVStackGeometry g;
    g.outWidth = g.outHeight = int32_t(std::lround(kSide / c.step));
    g.region = {0, 0, g.outWidth, g.outHeight};
    g.frameWidth = g.frameHeight = kSide;
    g.scale = 1.0 / c.step;
    g.a = g.d = c.step;
    QVStackGeometrySampler sampler;
    ASSERT_EQ(sampler.prepare(g, level, 1.0, 1.0), 0);
    EXPECT_EQ(sampler.method(), c.method) << c.step;
    std::vector<float> rows(size_t(g.outWidth) * size_t(g.outHeight) * 3);
    ASSERT_EQ(sampler.sampleRows(0, g.outHeight, rows.data(), int64_t(g.outWidth) * 3), 0);
    // The spread of one row's green away from its edges.
    const int32_t y = g.outHeight / 2;
    double low = 1, high = 0;
    for (int32_t x = 8; x < g.outWidth - 8; ++x) {
      const double v = rows[(size_t(y) * size_t(g.outWidth) + size_t(x)) * 3 + 1];
      low = std::min(low, v), high = std::max(high, v);
    }
    if (c.step > 1)
      EXPECT_LT(high - low, 0.3) << "reduced by " << c.step;
    else
      EXPECT_GT(high - low, 0.5) << "enlarged by " << 1 / c.step;
  }
  QVImageRelease(level);
}

TEST(Geometry, RequestsUpToHalfTheSensorRunTheHalfDecodeOnly) {
  const Fixture& chart = Chart();
  const QVRef<QVStackSource> fresh = Open(chart.path);
  QVStackRecipe preview = RecipeFor(fresh);
  preview.box = {256, 256};
  Picture p;
  QVStackRenderReport report;
  ASSERT_EQ(RenderPicture(preview, p, {}, &report), 0);
  EXPECT_EQ(p.width, 256);
  EXPECT_TRUE(report.halfDecode);
  EXPECT_EQ(fresh->decodeCount(QVStackSource::Decode::kHalf), 1);
  EXPECT_EQ(fresh->decodeCount(QVStackSource::Decode::kFull), 0);
  preview.box = {300, 200};  // exactly half: still the half decode
  ASSERT_EQ(RenderPicture(preview, p), 0);
  EXPECT_EQ(fresh->decodeCount(QVStackSource::Decode::kFull), 0);
  ASSERT_EQ(RenderPicture(RecipeFor(fresh), p, {}, &report), 0);
  EXPECT_FALSE(report.halfDecode);
  EXPECT_EQ(fresh->decodeCount(QVStackSource::Decode::kFull), 1);
  EXPECT_EQ(fresh->decodeCount(QVStackSource::Decode::kHalf), 1);
}

}  // namespace

namespace {
// The red marker's centre of mass in a render: pixels near it whose red is over three times their
// green.
std::array<double, 2> MarkerCentre(const Picture& p, const Patch& marker) {
  constexpr int kNear = 40;
  double sx = 0, sy = 0, n = 0;
  for (int y = std::max(0, marker.y - kNear); y < std::min(p.height, marker.y + marker.h + kNear); ++y)
    for (int x = std::max(0, marker.x - kNear); x < std::min(p.width, marker.x + marker.w + kNear); ++x) {
      const double* v = p.at(x, y);
      if (v[0] > 3 * v[1] && v[0] > 0.05) sx += x + 0.5, sy += y + 0.5, n += 1;
    }
  return {n ? sx / n : -1, n ? sy / n : -1};
}
}  // namespace

TEST(Geometry, TheDistortionSliderMovesPointsAlongTheirRadiusAsItsFormulaSays) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  const Patch marker = chart.patches["marker"];
  const std::array<double, 2> before = MarkerCentre(plain, marker);
  ASSERT_GT(before[0], 0) << "the chart's marker";
  const double cx = 300, cy = 200, corner2 = cx * cx + cy * cy;
  const struct {
    const char* what;
    float d;
    bool outward;
  } rows[] = {
      {"barrel corrected", 0.2f, true}, {"pincushion corrected", -1.0f, false}, {"a little pincushion", -0.3f, false}};
  for (const auto& r : rows) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.distortion = r.d;
    const Picture bent = Render(recipe);
    ASSERT_EQ(bent.width, 600) << r.what;
    const std::array<double, 2> after = MarkerCentre(bent, marker);
    // Where the formula puts the marker: the output point p whose source p (1 - 0.1 d r^2) is it.
    double px = before[0], py = before[1];
    for (int i = 0; i < 50; ++i) {
      const double f = 1.0 - 0.1 * r.d * ((px - cx) * (px - cx) + (py - cy) * (py - cy)) / corner2;
      px = cx + (before[0] - cx) / f;
      py = cy + (before[1] - cy) / f;
    }
    EXPECT_NEAR(after[0], px, 0.75) << r.what;
    EXPECT_NEAR(after[1], py, 0.75) << r.what;
    const double r0 = std::hypot(before[0] - cx, before[1] - cy), r1 = std::hypot(after[0] - cx, after[1] - cy);
    EXPECT_EQ(r1 > r0, r.outward) << r.what << ": " << r0 << " -> " << r1;
    // The centre does not move.
    const Patch centre{295, 195, 10, 10, {}};
    const Stats a = PatchStats(plain, centre, 1.0, 0), b = PatchStats(bent, centre, 1.0, 0);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(b.mean[c], a.mean[c], 0.02 * a.mean[c] + 1e-4) << r.what;
  }
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.distortion = 0.5f;
  recipe.crop = {true, 2.0f, {40, 30, 500, 340}};
  ExpectSameBytesForAnyThreadsAndBands(recipe);
  recipe.distortion = 7.0f;
  Picture clamped, end;
  ASSERT_EQ(RenderPicture(recipe, clamped), 0) << "a stored value past the slider is its end";
  recipe.distortion = 1.0f;
  ASSERT_EQ(RenderPicture(recipe, end), 0);
  EXPECT_EQ(clamped.values, end.values);
}

TEST(Geometry, TheVignetteAmountIsARadialGainInLinearLightFromItsMidpoint) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  const struct {
    const char* what;
    float amount, midpoint;
  } rows[] = {{"removed", 1.0f, 0.0f},
              {"added", -0.6f, 0.0f},
              {"from near the centre", 0.5f, 0.8f},
              {"from far out", 1.0f, -1.0f}};
  for (const auto& r : rows) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.vignette = r.amount;
    recipe.vignetteMidpoint = r.midpoint;
    const Picture p = Render(recipe);
    ASSERT_EQ(p.width, plain.width) << r.what;
    const double r0 = (1.0 - r.midpoint) / 3.0;
    int checked = 0, same = 0;
    for (int y = 5; y < 400; y += 30)
      for (int x = 5; x < 600; x += 30) {
        const double rr = std::hypot(x + 0.5 - 300, y + 0.5 - 200) / std::hypot(300.0, 200.0);
        const double t = rr > r0 ? (rr - r0) / (1 - r0) : 0;
        const double gain = std::exp2(r.amount * t * t);
        for (int c = 0; c < 3; ++c) {
          const double before = plain.at(x, y)[c], after = p.at(x, y)[c];
          if (t == 0) same += after == before;
          if (before < 0.01) continue;
          EXPECT_NEAR(after / before, gain, 2e-3) << r.what << " at " << x << "," << y;
          ++checked;
        }
      }
    EXPECT_GT(checked, 100) << r.what;
    if (r0 > 0.2) EXPECT_GT(same, 0) << r.what << ": inside the midpoint nothing changes";
  }
}

TEST(Geometry, TheEffectsVignettesAreRadialGainsOfTheOutputFrame) {
  const Fixture& chart = Chart();
  QVStackRecipe base = RecipeFor(Shared(chart));
  base.crop = {true, 0.0f, {100, 50, 400, 300}};
  const Picture plain = Render(base);
  ASSERT_EQ(plain.width, 400);
  const struct {
    const char* what;
    std::vector<QVStackRecipe::EffectsVignette> vignettes;
  } rows[] = {{"darkened", {{-1.0f, 0.0f, {}}}},
              {"lightened from near the centre", {{0.5f, 0.8f, {}}}},
              {"two, one after the other", {{-0.5f, 0.0f, {}}, {-0.5f, 0.0f, {}}}},
              {"about a centre at a quarter of the width", {{-1.0f, 0.0f, {}, 0.25f, 0.5f}}},
              {"about a centre off the frame, held to its corner", {{-1.0f, 0.0f, {}, 2.0f, -1.0f}}},
              // A short feather: full darkening a third of the way out; roundness: the frame's
              // ellipse, a rounded rectangle, half way to one.
              {"a hard edge", {{-1.0f, 0.0f, {}, 0.5f, 0.5f, 0.3f}}},
              {"the frame's ellipse", {{-1.0f, 0.0f, {}, 0.5f, 0.5f, 1.0f, 1.0f}}},
              {"a rounded rectangle", {{-1.0f, 0.4f, {}, 0.5f, 0.5f, 0.6f, -1.0f}}},
              {"half way to the rectangle", {{-1.0f, 0.0f, {}, 0.5f, 0.5f, 1.0f, -0.5f}}}};
  for (const auto& r : rows) {
    QVStackRecipe recipe = base;
    recipe.effectsVignettes = r.vignettes;
    const Picture p = Render(recipe);
    ASSERT_EQ(p.width, plain.width) << r.what;
    int checked = 0;
    for (int y = 5; y < 300; y += 30)
      for (int x = 5; x < 400; x += 30) {
        double gain = 1;
        for (const auto& v : r.vignettes) {
          // The distance from the vignette's centre on the cropped frame, not the sensor's.
          const double cx = 400 * std::clamp(double(v.centerX), 0.0, 1.0);
          const double cy = 300 * std::clamp(double(v.centerY), 0.0, 1.0);
          const double circle = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / std::hypot(200.0, 150.0);
          // The shaped distance: corners at 1, the frame's own proportions.
          const double p = v.roundness > 0 ? 2.0 : 8.0;
          const double ex = std::fabs(x + 0.5 - cx) / 200.0, ey = std::fabs(y + 0.5 - cy) / 150.0;
          const double shaped = std::pow(std::pow(ex, p) + std::pow(ey, p), 1.0 / p) / std::pow(2.0, 1.0 / p);
          const double k = std::fabs(v.roundness);
          const double rr = (1 - k) * circle + k * shaped;
          const double r0 = (1.0 - v.midpoint) / 3.0;
          // Beyond the feather's share of the way out the fall-off stays at its full amount.
          const double width = (1 - r0) * std::max(0.02, double(v.feather));
          const double t = rr > r0 ? std::min(1.0, (rr - r0) / width) : 0;
          gain *= std::exp2(v.amount * t * t);
        }
        for (int c = 0; c < 3; ++c) {
          const double before = plain.at(x, y)[c], after = p.at(x, y)[c];
          if (before < 0.01) continue;
          EXPECT_NEAR(after / before, gain, 2e-3) << r.what << " at " << x << "," << y;
          ++checked;
        }
      }
    EXPECT_GT(checked, 100) << r.what;
  }
  // The darkening follows its centre: placed at a quarter of the width, the left edge keeps more
  // of its light than the right.
  QVStackRecipe left = base;
  left.effectsVignettes = {{-1.0f, 0.0f, {}, 0.25f, 0.5f}};
  const Picture moved = Render(left);
  double leftShare = 0, rightShare = 0;
  for (int y = 100; y < 200; y += 10)
    for (int c = 0; c < 3; ++c) {
      leftShare += moved.at(5, y)[c] / std::max(double(plain.at(5, y)[c]), 1e-3);
      rightShare += moved.at(394, y)[c] / std::max(double(plain.at(394, y)[c]), 1e-3);
    }
  EXPECT_GT(leftShare, rightShare * 1.2) << "left " << leftShare << " right " << rightShare;
  // An amount of 0 renders the same bytes as none; a part of the output is that part of the whole.
  QVStackRecipe zero = base;
  zero.effectsVignettes = {{0.0f, 0.5f, {}}};
  EXPECT_EQ(Render(zero).values, plain.values);
  QVStackRecipe whole = base, part = base;
  whole.effectsVignettes = part.effectsVignettes = {{-0.8f, 0.2f, {}}};
  part.viewRegion = {300, 200, 100, 100};
  const Picture all = Render(whole), corner = Render(part);
  ASSERT_EQ(corner.width, 100);
  for (int y = 0; y < 100; y += 9)
    for (int x = 0; x < 100; x += 9)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(corner.at(x, y)[c], all.at(300 + x, 200 + y)[c], 1e-6);
  // A value that is not a number is refused.
  QVStackRecipe bad = base;
  bad.effectsVignettes = {{std::nanf(""), 0.0f, {}}};
  Picture refused;
  EXPECT_NE(RenderPicture(bad, refused), 0);
}

// The blend types scale each pixel by its luminance's factor, Highlights keeps a darkening Priority
// vignette off bright tones, and fit to canvas lays the fall-off's shape over the canvas.
TEST(Geometry, TheEffectsVignettesBlendTypesHighlightsAndCanvas) {
  using stackvignette::BlendFactor;
  // The factors themselves: black and white stay under Soft; Subtle moves half as far in tone;
  // Priority with full Highlights leaves white at its level.
  const double soft = BlendFactor(0.25, 0.5, stackvignette::kBlendSoft, 0.0f);
  const double subtle = BlendFactor(0.25, 0.5, stackvignette::kBlendSubtle, 0.0f);
  EXPECT_DOUBLE_EQ(BlendFactor(0.0, 0.5, stackvignette::kBlendSoft, 0.0f), 1.0);
  EXPECT_NEAR(BlendFactor(1.0, 0.5, stackvignette::kBlendSoft, 0.0f), 1.0, 1e-6);
  EXPECT_LT(soft, subtle);
  EXPECT_NEAR(std::sqrt(subtle), 0.5 * (1.0 + std::sqrt(soft)), 1e-6);
  EXPECT_NEAR(BlendFactor(1.0, 0.5, stackvignette::kBlendPriority, 1.0f), 1.0, 1e-9);
  EXPECT_NEAR(BlendFactor(1.0, 0.5, stackvignette::kBlendPriority, 0.0f), std::sqrt(0.5), 1e-9);
  EXPECT_DOUBLE_EQ(BlendFactor(0.04, 0.5, stackvignette::kBlendPriority, 1.0f), 0.5);
  EXPECT_DOUBLE_EQ(BlendFactor(0.3, 0.5, 9, 1.0f), 0.5);

  const Fixture& chart = Chart();
  QVStackRecipe base = RecipeFor(Shared(chart));
  base.crop = {true, 0.0f, {100, 50, 400, 300}};
  const Picture plain = Render(base);
  ASSERT_EQ(plain.width, 400);
  const auto vignette = [](int blend, float highlights, float amount = -1.0f) {
    QVStackRecipe::EffectsVignette v{amount, 0.0f, {}};
    v.blend = blend, v.highlights = highlights;
    return v;
  };
  QVStackRecipe::EffectsVignette canvas = vignette(stackvignette::kBlendNormal, 0.0f);
  canvas.fitToCanvas = true;
  canvas.canvasX = 0, canvas.canvasY = 0, canvas.canvasWidth = 800, canvas.canvasHeight = 300;
  QVStackRecipe::EffectsVignette layerOnly = canvas;
  layerOnly.fitToCanvas = false;
  const struct {
    const char* what;
    QVStackRecipe::EffectsVignette v;
    int blend;          // the factor expected
    float highlights;
    double frameWidth;  // the frame the shape fits, from the output's corner
  } rows[] = {{"soft", vignette(stackvignette::kBlendSoft, 0.0f), stackvignette::kBlendSoft, 0.0f, 400},
              {"subtle", vignette(stackvignette::kBlendSubtle, 0.0f), stackvignette::kBlendSubtle, 0.0f, 400},
              {"priority", vignette(stackvignette::kBlendPriority, 0.0f), stackvignette::kBlendPriority, 0.0f, 400},
              {"priority, highlights kept", vignette(stackvignette::kBlendPriority, 1.0f), stackvignette::kBlendPriority,
               1.0f, 400},
              {"normal ignores highlights", vignette(stackvignette::kBlendNormal, 1.0f), stackvignette::kBlendNormal,
               0.0f, 400},
              {"a lightening priority ignores highlights", vignette(stackvignette::kBlendPriority, 1.0f, 0.8f),
               stackvignette::kBlendPriority, 0.0f, 400},
              {"fit to a canvas twice the width", canvas, stackvignette::kBlendNormal, 0.0f, 800},
              {"the canvas unused without fit", layerOnly, stackvignette::kBlendNormal, 0.0f, 400}};
  for (const auto& r : rows) {
    QVStackRecipe recipe = base;
    recipe.effectsVignettes = {r.v};
    const Picture p = Render(recipe);
    ASSERT_EQ(p.width, plain.width) << r.what;
    int checked = 0;
    for (int y = 5; y < 300; y += 30)
      for (int x = 5; x < 400; x += 30) {
        const double rr = std::hypot(x + 0.5 - r.frameWidth / 2, y + 0.5 - 150) / std::hypot(r.frameWidth / 2, 150.0);
        const double r0 = 1.0 / 3.0;
        const double t = rr > r0 ? std::min(1.0, (rr - r0) / (1 - r0)) : 0;
        const double* before = plain.at(x, y);
        const double luma = 0.2126 * before[0] + 0.7152 * before[1] + 0.0722 * before[2];
        const double gain = std::exp2(double(r.v.amount) * t * t);
        const double factor = gain == 1.0 ? 1.0 : BlendFactor(luma, gain, r.blend, r.highlights);
        for (int c = 0; c < 3; ++c) {
          if (before[c] < 0.01) continue;
          EXPECT_NEAR(p.at(x, y)[c] / before[c], factor, 2e-3) << r.what << " at " << x << "," << y;
          ++checked;
        }
      }
    EXPECT_GT(checked, 100) << r.what;
  }
}

namespace {
// The tests' own lens database for a test's length.
struct FixtureLenses {
  FixtureLenses() {
    QVQtCF::Ref<CFURLRef> folder(CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(LENS_FIXTURE_DIR), CFIndex(strlen(LENS_FIXTURE_DIR)), true));
    EXPECT_EQ(QVImageFormatSetLensDatabaseFolder(folder.get()), 0);
  }
  ~FixtureLenses() { EXPECT_EQ(QVImageFormatSetLensDatabaseFolder(nullptr), 0); }
};

std::shared_ptr<const QVStackLensProfile> FixtureProfile(const char* model, float focal, int width, int height) {
  QVQtCF::Ref<CFStringRef> maker(QVQtCF::createString(QStringLiteral("Fixturelens")));
  QVQtCF::Ref<CFStringRef> lens(QVQtCF::createString(QString::fromUtf8(model)));
  const QVLumoraLensProfileQuery query{nullptr, nullptr, maker.get(), lens.get(), 1.5f, focal, width, height};
  std::shared_ptr<const QVStackLensProfile> profile;
  EXPECT_EQ(QVStackLensProfile::make(query, profile), 0);
  return profile;
}
}  // namespace

TEST(Geometry, ALensProfileMovesEachChannelWhereTheLensRecordedIt) {
  FixtureLenses lenses;
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  const Patch marker = chart.patches["marker"];
  const std::array<double, 2> before = MarkerCentre(plain, marker);
  const std::shared_ptr<const QVStackLensProfile> profile = FixtureProfile("Fixturelens 35mm f/2", 35, 600, 400);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->lensModel(), QStringLiteral("Fixturelens 35mm f/2"));

  // The grid's lookup against the engine's own map, point by point.
  {
    QVQtCF::Ref<CFStringRef> maker(QVQtCF::createString(QStringLiteral("Fixturelens")));
    QVQtCF::Ref<CFStringRef> lens(QVQtCF::createString(QStringLiteral("Fixturelens 35mm f/2")));
    const QVLumoraLensProfileQuery query{nullptr, nullptr, maker.get(), lens.get(), 1.5f, 35, 600, 400};
    QVLumoraLensProfileRef engine = nullptr;
    ASSERT_EQ(QVImageFormatCreateLensProfile(&query, &engine), 0);
    ASSERT_TRUE(engine);
    double worst = 0;
    for (double y : {0.5, 13.5, 200.5, 399.5})
      for (double x : {0.5, 7.25, 301.5, 599.5}) {
        float direct[6];
        double ours[6];
        ASSERT_EQ(QVImageFormatLensProfileMapRow(engine, float(x), float(y), 1, direct), 0);
        profile->map(x, y, ours);
        for (int k = 0; k < 6; ++k) worst = std::max(worst, std::fabs(ours[k] - direct[k]));
      }
    QVImageFormatLensProfileRelease(engine);
    EXPECT_LT(worst, 0.01) << "the grid lookup against the engine's map, pixels";
  }

  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.lensProfile = profile;
  const Picture corrected = Render(recipe);
  const std::array<double, 2> after = MarkerCentre(corrected, marker);
  // The output point whose recorded (green) position is the marker's.
  double p[2] = {before[0], before[1]}, at[6];
  for (int i = 0; i < 50; ++i) {
    profile->map(p[0], p[1], at);
    p[0] += before[0] - at[2];
    p[1] += before[1] - at[3];
  }
  EXPECT_NEAR(after[0], p[0], 0.75);
  EXPECT_NEAR(after[1], p[1], 0.75);
  EXPECT_GT(std::hypot(after[0] - 300, after[1] - 200), std::hypot(before[0] - 300, before[1] - 200))
      << "barrel corrected: points move out";
  ExpectSameBytesForAnyThreadsAndBands(recipe);

  // A fringe profile moves red out and blue in where the lens recorded them, green stays: the
  // sampler's own floats (stage 1, before the develop mixes the channels), of a level with one dot.
  {
    const std::shared_ptr<const QVStackLensProfile> fringe = FixtureProfile("Fixturelens 50mm f/1.4", 50, 600, 400);
    ASSERT_TRUE(fringe);
    std::vector<uint16_t> pixels(600 * 400 * 3, 0);
    for (int y = 48; y < 53; ++y)
      for (int x = 48; x < 53; ++x)
        for (int c = 0; c < 3; ++c) pixels[(size_t(y) * 600 + x) * 3 + c] = 65535;
    QVImageRef level = nullptr;
    ASSERT_EQ(QVImageCreateMemory({0, 0, 600, 400}, 16, 3, kQVColorSpaceRGB, 0, pixels.data(), &level), 0);
    QVStackGeometry g;
    g.outWidth = 600, g.outHeight = 400, g.region = {0, 0, 600, 400};
    g.frameWidth = 600, g.frameHeight = 400;
    g.axisAligned = true;
    g.lens = fringe;
    QVStackGeometrySampler sampler;
    ASSERT_EQ(sampler.prepare(g, level, 1.0, 1.0), 0);
    EXPECT_EQ(sampler.method(), QVStackGeometrySampler::Method::kBent);
    std::vector<float> rows(size_t(600) * 400 * 3);
    ASSERT_EQ(sampler.sampleRows(0, 400, rows.data(), 600 * 3), 0);
    QVImageRelease(level);
    for (int c = 0; c < 3; ++c) {
      double sx = 0, sy = 0, n = 0;
      for (int y = 30; y < 70; ++y)
        for (int x = 30; x < 70; ++x) {
          const double v = std::max(0.0f, rows[(size_t(y) * 600 + x) * 3 + c]);
          sx += v * (x + 0.5), sy += v * (y + 0.5), n += v;
        }
      // Where the dot's centre (50.5, 50.5) shows in this channel: the point the lens recorded there.
      double p[2] = {50.5, 50.5}, at[6];
      for (int i = 0; i < 50; ++i) {
        fringe->map(p[0], p[1], at);
        p[0] += 50.5 - at[2 * c];
        p[1] += 50.5 - at[2 * c + 1];
      }
      EXPECT_NEAR(sx / n, p[0], 0.05) << "channel " << c;
      EXPECT_NEAR(sy / n, p[1], 0.05) << "channel " << c;
      if (c == 1) EXPECT_NEAR(sx / n, 50.5, 1e-3) << "green stays";
    }
  }

  // A profile made for another frame does not apply.
  recipe.lensProfile = FixtureProfile("Fixturelens 35mm f/2", 35, 640, 400);
  ASSERT_TRUE(recipe.lensProfile);
  QVStackPlan plan;
  ASSERT_EQ(QVStackPlan::make(recipe, plan), 0);
  EXPECT_FALSE(plan.geometry.bent());
}

namespace {
// The row (continuous) where the dark line nearest `near` crosses column x: the darkness-weighted
// mean of the rows within 12 of it.
double LineRowAt(const Picture& p, int x, int near) {
  double ground = 0;
  for (int y = 0; y < p.height; ++y) ground = std::max(ground, p.at(x, y)[1]);
  double s = 0, n = 0;
  for (int y = std::max(0, near - 12); y < std::min(p.height, near + 12); ++y) {
    const double w = std::max(0.0, ground * 0.75 - p.at(x, y)[1]);
    s += w * (y + 0.5), n += w;
  }
  return n > 0 ? s / n : -1;
}
}  // namespace

TEST(Geometry, TheDistortionSliderStraightensTheFixturesBarrelAtTenTimesItsCoefficient) {
  // The grid's pixels at radius r show the grid at r (1 + K r^2): the slider's d = 10 K undoes it
  // to the first order, so a line near the top edge runs straight again.
  const Fixture& grid = MakeDng({QStringLiteral("--size"), QStringLiteral("600x400"), QStringLiteral("--fill"),
                                 QStringLiteral("grid"), QStringLiteral("--barrel"), QStringLiteral("0.04")});
  const struct {
    float d;
    double most;  // how far the line may bow between the middle and the sides
    double least;
  } rows[] = {{0.0f, 99, 2.0}, {0.4f, 0.6, 0}, {0.8f, 99, 2.0}};
  for (const auto& r : rows) {
    QVStackRecipe recipe = RecipeFor(Shared(grid));
    recipe.distortion = r.d;
    const Picture p = Render(recipe);
    // The grid's line four cells above the centre (a cell is 400 / 12 pixels).
    const int near = int(200 - 4 * 400.0 / 12);
    const double middle = LineRowAt(p, 316, near), side = LineRowAt(p, 50, near);  // mid-cell columns
    ASSERT_GT(middle, 0) << r.d;
    ASSERT_GT(side, 0) << r.d;
    EXPECT_LE(std::fabs(middle - side), r.most) << "d " << r.d << ": " << middle << " vs " << side;
    EXPECT_GE(std::fabs(middle - side), r.least) << "d " << r.d << ": " << middle << " vs " << side;
  }
}

TEST(Geometry, ABentMapsSamplesLieWithinA200thOfAPixelOfItsExactPlaces) {
  // The sampler interpolates the map between nodes: over ramps (a level whose channels are 100
  // times a pixel's column or row, which the bicubic taps reproduce exactly) each output value
  // reads back where that pixel's channel was sampled, against the map evaluated pixel by pixel;
  // a level of tiles gives the same floats as one in memory, whatever the bands.
  FixtureLenses lenses;
  constexpr int32_t kW = 600, kH = 400;
  std::vector<uint16_t> across(size_t(kW) * kH * 3), down(across.size());
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x)
      for (int c = 0; c < 3; ++c) {
        // across: red and blue follow the column, green the row; down the other way round.
        across[(size_t(y) * kW + size_t(x)) * 3 + size_t(c)] = uint16_t(100 * (c == 1 ? y : x));
        down[(size_t(y) * kW + size_t(x)) * 3 + size_t(c)] = uint16_t(100 * (c == 1 ? x : y));
      }
  struct Case {
    const char* name;
    float distortion;
    QVStackRecipe::Transform transform;
    const char* lens;  // a fixture lens, or none
    _QVRect view;      // a part of the output (empty: all of it)
    bool uncovers;     // leaves some of the output black
  };
  const QVStackRecipe::Transform tilted = Tilted(), turned = Turned(), zoomed = Zoomed();
  const Case cases[] = {
      {"the Distortion slider's end and a turn", -1.0f, turned, nullptr, {0, 0, 0, 0}, false},
      {"full perspective and a turn", 0.0f, tilted, nullptr, {0, 0, 0, 0}, true},
      {"a fringe profile and the slider's other end", 1.0f, {}, "Fixturelens 50mm f/1.4", {0, 0, 0, 0}, false},
      {"everything, a view's part", 0.5f, tilted, "Fixturelens 50mm f/1.4", {37, 13, 301, 203}, false},
      {"a zoom past the frame's edges", 0.2f, zoomed, nullptr, {0, 0, 0, 0}, false},
  };
  for (const Case& k : cases) {
    QVStackRecipe recipe = BentChart(k.distortion, k.transform, k.view);
    if (k.lens) recipe.lensProfile = FixtureProfile(k.lens, 50, kW, kH);
    QVStackPlan plan;
    ASSERT_EQ(QVStackPlan::make(recipe, plan), 0) << k.name;
    const QVStackGeometry& g = plan.geometry;
    ASSERT_TRUE(g.bent()) << k.name;
    ASSERT_EQ(g.frameWidth, kW) << k.name;
    const int32_t w = g.region.width, h = g.region.height;
    std::vector<float> rows[2];
    for (int r = 0; r < 2; ++r) {
      QVImageRef level = nullptr;
      ASSERT_EQ(QVImageCreateMemory({0, 0, kW, kH}, 16, 3, kQVColorSpaceRGB, 0, (r ? down : across).data(), &level), 0);
      QVStackGeometrySampler sampler;
      ASSERT_EQ(sampler.prepare(g, level, 1.0, 1.0), 0);
      rows[r].resize(size_t(w) * size_t(h) * 3);
      // Bands of an odd height, so band edges fall between the nodes.
      for (int32_t y = 0; y < h; y += 37)
        ASSERT_EQ(sampler.sampleRows(g.region.y + y, g.region.y + std::min(h, y + 37),
                                     rows[r].data() + size_t(y) * size_t(w) * 3, int64_t(w) * 3),
                  0);
      QVImageRelease(level);
    }
    // A level of tiles (no buffer of its own to read from): the window the bands need read
    // instead, the same floats.
    {
      QVImageRef tiled = nullptr;
      ASSERT_EQ(QVImageCreateWithParams2({0, 0, kW, kH}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceTiled, &tiled),
                0);
      ASSERT_EQ(QVImageWrite(tiled, {0, 0, kW, kH}, 0, -1, across.data(), int64_t(kW) * 6), 0);
      ASSERT_FALSE(QVImageIsContiguous(tiled));
      QVStackGeometrySampler sampler;
      ASSERT_EQ(sampler.prepare(g, tiled, 1.0, 1.0), 0);
      std::vector<float> fromTiles(rows[0].size());
      for (int32_t y = 0; y < h; y += 53)
        ASSERT_EQ(sampler.sampleRows(g.region.y + y, g.region.y + std::min(h, y + 53),
                                     fromTiles.data() + size_t(y) * size_t(w) * 3, int64_t(w) * 3),
                  0);
      QVImageRelease(tiled);
      EXPECT_EQ(std::memcmp(fromTiles.data(), rows[0].data(), fromTiles.size() * sizeof(float)), 0) << k.name;
    }
    double worst = 0;
    int64_t checked = 0, black = 0;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const size_t at = (size_t(y) * size_t(w) + size_t(x)) * 3;
        double sx = 0, sy = 0, exact[6];
        if (!g.sensorOf(g.region.x + x + 0.5, g.region.y + y + 0.5, sx, sy)) {
          for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(rows[r][at + size_t(c)], 0.0f) << k.name << " uncovered " << x;
          ++black;
          continue;
        }
        g.recorded(sx, sy, exact);
        // Only where every tap lies inside the level (its edges replicated are no ramp).
        bool inner = true;
        for (int c = 0; c < 3; ++c)
          inner =
              inner && exact[2 * c] > 3 && exact[2 * c] < kW - 3 && exact[2 * c + 1] > 3 && exact[2 * c + 1] < kH - 3;
        if (!inner) continue;
        for (int c = 0; c < 3; ++c) {
          // across holds the x of red and blue and the y of green; down the others.
          const double readX = rows[c == 1 ? 1 : 0][at + size_t(c)] * 655.35 + 0.5;
          const double readY = rows[c == 1 ? 0 : 1][at + size_t(c)] * 655.35 + 0.5;
          worst = std::max({worst, std::fabs(readX - exact[2 * c]), std::fabs(readY - exact[2 * c + 1])});
        }
        ++checked;
      }
    EXPECT_GT(checked, int64_t(w) * h / 3) << k.name;
    EXPECT_LT(worst, 0.005) << k.name << ": pixels";
    if (k.uncovers) EXPECT_GT(black, int64_t(w) * h / 20) << k.name << ": the transform uncovers some of the output";
  }
}

TEST(Geometry, ABentMapsSamplesAreTheSameFloatsWithTheProcessorsWideVectors) {
  // The AVX2 build of the bent map's sampler sums the same products in the same order as the
  // SSE2 build: over a level of noise with hard steps (bicubic overshoots clamped at 0 and 1), of
  // three and of four samples a pixel, in memory and in tiles, every float is the same.
  if (!stackbicubic::HasWideVectors()) GTEST_SKIP() << "this processor has no AVX2: only the SSE2 build runs here";
  FixtureLenses lenses;
  constexpr int32_t kW = 600, kH = 400;
  const QVStackRecipe::Transform tilted = Tilted(0.8f, -0.4f, 5.0f), zoomed = Zoomed();
  struct Case {
    const char* name;
    float distortion;
    QVStackRecipe::Transform transform;
    const char* lens;  // a fixture lens (its colour fringes: each channel its own place), or none
    _QVRect view;
  };
  const Case cases[] = {
      {"a fringe profile, perspective and a turn", 0.3f, tilted, "Fixturelens 50mm f/1.4", {0, 0, 0, 0}},
      {"one place for the three channels", -0.7f, tilted, nullptr, {0, 0, 0, 0}},
      {"a zoom past the frame's edges", 0.2f, zoomed, "Fixturelens 50mm f/1.4", {0, 0, 0, 0}},
      {"a view's part at the frame's far corner", 0.5f, {}, "Fixturelens 50mm f/1.4", {400, 250, 200, 150}},
  };
  for (const int32_t planes : {3, 4}) {
    std::vector<uint16_t> noise(size_t(kW) * kH * size_t(planes));
    uint32_t state = 12345;
    for (size_t i = 0; i < noise.size(); ++i) {
      state = state * 1664525u + 1013904223u;
      const size_t pixel = i / size_t(planes);
      // Blocks of black and white among the noise: the taps' negative lobes overshoot there.
      const bool block = (pixel % kW / 7 + pixel / kW / 5) % 3 == 0;
      noise[i] = block ? ((pixel % kW / 7) % 2 ? 65535 : 0) : uint16_t(state >> 16);
    }
    for (const Case& k : cases) {
      QVStackRecipe recipe = BentChart(k.distortion, k.transform, k.view);
      if (k.lens) recipe.lensProfile = FixtureProfile(k.lens, 50, kW, kH);
      QVStackPlan plan;
      ASSERT_EQ(QVStackPlan::make(recipe, plan), 0) << k.name;
      const QVStackGeometry& g = plan.geometry;
      ASSERT_TRUE(g.bent()) << k.name;
      const int32_t w = g.region.width, h = g.region.height;
      for (const bool tiled : {false, true}) {
        QVImageRef level = nullptr;
        if (tiled) {
          ASSERT_EQ(QVImageCreateWithParams2({0, 0, kW, kH}, 16, planes, kQVColorSpaceRGB, 0, kQVImageDataSourceTiled,
                                             &level),
                    0);
          ASSERT_EQ(QVImageWrite(level, {0, 0, kW, kH}, 0, -1, noise.data(), int64_t(kW) * planes * 2), 0);
        } else {
          ASSERT_EQ(QVImageCreateMemory({0, 0, kW, kH}, 16, planes, kQVColorSpaceRGB, 0, noise.data(), &level), 0);
        }
        std::vector<float> rows[2];
        for (int wide = 0; wide < 2; ++wide) {
          QVStackGeometrySampler sampler;
          ASSERT_EQ(sampler.prepare(g, level, 1.0, 1.0), 0);
          sampler.setWideVectors(wide == 1);
          rows[wide].resize(size_t(w) * size_t(h) * 3);
          for (int32_t y = 0; y < h; y += 41)
            ASSERT_EQ(sampler.sampleRows(g.region.y + y, g.region.y + std::min(h, y + 41),
                                         rows[wide].data() + size_t(y) * size_t(w) * 3, int64_t(w) * 3),
                      0);
        }
        QVImageRelease(level);
        size_t clamped = 0;
        for (const float v : rows[1]) clamped += v == 0.0f || v == 1.0f;
        EXPECT_GT(clamped, rows[1].size() / 50) << k.name << ": the overshoots are clamped";
        EXPECT_EQ(std::memcmp(rows[0].data(), rows[1].data(), rows[0].size() * sizeof(float)), 0)
            << k.name << ", " << planes << " samples a pixel" << (tiled ? ", tiled" : "");
      }
    }
  }
}
