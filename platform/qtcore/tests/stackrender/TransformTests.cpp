// The transform bundle in the geometry pass: each transform puts the chart's marker where the
// forward map of its definition sends it, a whole-pixel move is an exact copy with black where
// the picture left the frame, a view's kept geometry follows it, the vertical perspective at its
// end makes the converging verticals of a tilted grid parallel; the keystone makes its corners'
// quadrilateral the rectangle around them, refuses corners that are no such shape, and its
// corners on a tilted grid straighten it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include "QVCoreImage.h"
#include "QVCoreStackKeystone.h"
#include "QVStackPlan.h"
#include "QVStackRenderer.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {
constexpr double kPi = 3.14159265358979323846;

// The forward map of the transform over a w x h picture, written from its definition: about the
// centre, the tilt q / (1 + 0.5 h nx + 0.5 v ny) (n: the point over half the sides), the turn
// counter-clockwise on the screen, the aspect's stretch, the zoom, then the move right and up.
std::array<double, 2> Forward(const QVStackRecipe::Transform& t, double w, double h, double x, double y) {
  double qx = x - w / 2, qy = y - h / 2;
  const double den = 1 + 0.5 * t.horizontal * qx / (w / 2) + 0.5 * t.vertical * qy / (h / 2);
  qx /= den, qy /= den;
  const double a = t.rotation * kPi / 180;
  const double rx = std::cos(a) * qx + std::sin(a) * qy, ry = -std::sin(a) * qx + std::cos(a) * qy;
  const double zoom = t.scale >= 0 ? 1 + t.scale : 1 / (1 - t.scale);
  const double sx = zoom * (t.aspect < 0 ? 1 - t.aspect : 1), sy = zoom * (t.aspect > 0 ? 1 + t.aspect : 1);
  return {w / 2 + sx * rx + t.shift * w, h / 2 + sy * ry - t.rise * h};
}

// Where a rectangle's centre of mass lands: the rectangle cut into quarter pixels, each mapped
// forward, weighted by the area its image covers.
std::array<double, 2> MappedCentre(const QVStackRecipe::Transform& t, double w, double h, const Patch& r) {
  double sx = 0, sy = 0, area = 0;
  constexpr double kStep = 0.25;
  for (double y = r.y; y < r.y + r.h; y += kStep)
    for (double x = r.x; x < r.x + r.w; x += kStep) {
      const auto p0 = Forward(t, w, h, x, y), p1 = Forward(t, w, h, x + kStep, y);
      const auto p2 = Forward(t, w, h, x + kStep, y + kStep), p3 = Forward(t, w, h, x, y + kStep);
      const double a = 0.5 * std::fabs((p0[0] * p1[1] - p1[0] * p0[1]) + (p1[0] * p2[1] - p2[0] * p1[1]) +
                                       (p2[0] * p3[1] - p3[0] * p2[1]) + (p3[0] * p0[1] - p0[0] * p3[1]));
      const auto c = Forward(t, w, h, x + kStep / 2, y + kStep / 2);
      sx += a * c[0], sy += a * c[1], area += a;
    }
  return {sx / area, sy / area};
}

// The bounds of a rectangle's image, a margin of 10 pixels around.
Patch Mapped(const QVStackRecipe::Transform& t, double w, double h, const Patch& r) {
  double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
  for (const auto& c : {Forward(t, w, h, r.x, r.y), Forward(t, w, h, r.x + r.w, r.y), Forward(t, w, h, r.x, r.y + r.h),
                        Forward(t, w, h, r.x + r.w, r.y + r.h)}) {
    x0 = std::min(x0, c[0]), x1 = std::max(x1, c[0]), y0 = std::min(y0, c[1]), y1 = std::max(y1, c[1]);
  }
  return {int(x0) - 10, int(y0) - 10, int(x1 - x0) + 20, int(y1 - y0) + 20, {}};
}

// The red marker's centre of mass inside a window of a render.
std::array<double, 2> RedCentre(const Picture& p, const Patch& window) {
  double sx = 0, sy = 0, n = 0;
  for (int y = std::max(0, window.y); y < std::min(p.height, window.y + window.h); ++y)
    for (int x = std::max(0, window.x); x < std::min(p.width, window.x + window.w); ++x) {
      const double* v = p.at(x, y);
      if (v[0] > 3 * v[1] && v[0] > 0.05) sx += x + 0.5, sy += y + 0.5, n += 1;
    }
  return {n ? sx / n : -1, n ? sy / n : -1};
}

// The centres of the dark lines a row crosses (runs darker than the middle of ground and line, at
// most 8 pixels wide: wider ones are the black outside the picture).
std::vector<double> LineCentres(const Picture& p, int y, double ground) {
  std::vector<double> centres;
  const double mid = ground / 2;
  for (int x = 0; x < p.width;) {
    if (p.at(x, y)[1] >= mid) {
      ++x;
      continue;
    }
    double s = 0, n = 0;
    const int start = x;
    for (; x < p.width && p.at(x, y)[1] < mid; ++x) {
      const double weight = ground - p.at(x, y)[1];
      s += weight * (x + 0.5), n += weight;
    }
    if (x - start <= 8 && start > 0 && x < p.width) centres.push_back(s / n);
  }
  return centres;
}

double MedianSpacing(const std::vector<double>& c) {
  std::vector<double> d;
  for (size_t i = 1; i < c.size(); ++i) d.push_back(c[i] - c[i - 1]);
  if (d.empty()) return 0;
  std::nth_element(d.begin(), d.begin() + d.size() / 2, d.end());
  return d[d.size() / 2];
}
}  // namespace

TEST(Transform, EachTransformPutsTheMarkerWhereItsForwardMapSendsIt) {
  const Fixture& chart = Chart();
  const Patch marker = chart.patches["marker"];
  const struct {
    const char* what;
    QVStackRecipe::Transform t;
  } rows[] = {
      {"vertical perspective", {-0.6f, 0, 0, 0, 0, 0, 0}},
      {"vertical perspective further", {-0.8f, 0, 0, 0, 0, 0, 0}},
      {"vertical perspective the other way", {0.2f, 0, 0, 0, 0, 0.1f, -0.1f}},
      {"horizontal perspective", {0, -0.5f, 0, 0, 0, 0, 0}},
      {"rotation", {0, 0, 7.5f, 0, 0, 0.05f, 0}},
      {"scale", {0, 0, 0, 0.4f, 0, 0.3f, -0.25f}},
      {"scale below zero", {0, 0, 0, -0.5f, 0, 0, 0}},
      {"taller", {0, 0, 0, 0, 0.5f, 0, -0.3f}},
      {"wider", {0, 0, 0, 0, -0.3f, 0.25f, 0}},
      {"shift and rise", {0, 0, 0, 0, 0, 0.1f, -0.05f}},
      {"everything", {-0.3f, -0.2f, -4.0f, 0.2f, 0.1f, 0.05f, -0.1f}},
  };
  for (const auto& r : rows) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.transform = r.t;
    const Picture p = Render(recipe);
    ASSERT_EQ(p.width, 600) << r.what << ": the frame keeps its size";
    ASSERT_EQ(p.height, 400) << r.what;
    const auto want = MappedCentre(r.t, 600, 400, marker);
    const auto got = RedCentre(p, Mapped(r.t, 600, 400, marker));
    EXPECT_NEAR(got[0], want[0], 0.5) << r.what;
    EXPECT_NEAR(got[1], want[1], 0.5) << r.what;
  }
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.transform = {0.4f, -0.2f, 3.0f, 0.1f, 0, 0, 0};
  recipe.crop = {true, 2.0f, {40, 30, 500, 340}};
  recipe.distortion = 0.3f;
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

TEST(Transform, AWholePixelMoveCopiesThePictureAndLeavesBlackWhereItLeft) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.transform.shift = 0.25f;  // 150 pixels right
  recipe.transform.rise = 0.1f;    // 40 pixels up
  const Picture moved = Render(recipe);
  int compared = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 600; ++x) {
      const double* v = moved.at(x, y);
      const int fx = x - 150, fy = y + 40;
      if (fx < 0 || fy >= 400) {
        ASSERT_EQ(v[0] + v[1] + v[2], 0.0) << x << "," << y << ": outside the moved picture";
        continue;
      }
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(v[c], plain.at(fx, fy)[c], 1e-5) << x << "," << y;
      ++compared;
    }
  EXPECT_EQ(compared, 450 * 360);

  // Stored values past the registry's bounds are its ends.
  recipe.transform = {3.0f, 0, 90.0f, 0, 0, 0, 0};
  Picture past, end;
  ASSERT_EQ(RenderPicture(recipe, past), 0);
  recipe.transform = {1.0f, 0, 45.0f, 0, 0, 0, 0};
  ASSERT_EQ(RenderPicture(recipe, end), 0);
  EXPECT_EQ(past.values, end.values);
}

TEST(Transform, TheVerticalPerspectiveAtItsEndMakesConvergingVerticalsParallel) {
  const Fixture& grid = MakeDng({QStringLiteral("--size"), QStringLiteral("600x400"), QStringLiteral("--fill"),
                                 QStringLiteral("grid"), QStringLiteral("--keystone"), QStringLiteral("0.5")});
  const Picture tilted = Render(RecipeFor(Shared(grid)));
  QVStackRecipe recipe = RecipeFor(Shared(grid));
  recipe.transform.vertical = 1.0f;
  const Picture straight = Render(recipe);
  double ground = 0;  // the light ground's green
  for (int x = 0; x < 600; ++x) ground = std::max(ground, tilted.at(x, 60)[1]);
  // Rows halfway between the corrected grid's horizontal lines (every 33.3 pixels from the centre).
  const int top = int(200 - 3.5 * 400.0 / 12), bottom = int(200 + 3.5 * 400.0 / 12);
  const std::vector<double> a = LineCentres(straight, top, ground), b = LineCentres(straight, bottom, ground);
  ASSERT_GE(a.size(), 7u);
  ASSERT_GE(b.size(), 5u);
  int matched = 0;
  for (double x : b) {
    const auto near = std::min_element(a.begin(), a.end(), [&](double l, double r) { return std::fabs(l - x) < std::fabs(r - x); });
    const double degrees = std::atan2(*near - x, double(bottom - top)) * 180 / kPi;
    EXPECT_LT(std::fabs(degrees), 0.5) << "the line at " << x;
    ++matched;
  }
  EXPECT_GE(matched, 5);
  EXPECT_NEAR(MedianSpacing(a), MedianSpacing(b), 0.01 * MedianSpacing(b));
  // Uncorrected, the lines really converge: closer together at the top.
  const double tiltedTop = MedianSpacing(LineCentres(tilted, 60, ground));
  const double tiltedBottom = MedianSpacing(LineCentres(tilted, 350, ground));
  EXPECT_LT(tiltedTop, 0.8 * tiltedBottom);
}

TEST(Transform, AViewsKeptGeometryFollowsTheTransform) {
  const Fixture& chart = Chart();
  QVRef<QVStackRenderer> renderer(new QVStackRenderer());
  std::mutex lock;
  std::condition_variable arrived;
  Picture got;
  uint64_t done = 0;
  auto viewRender = [&](const QVStackRecipe& recipe) {
    renderer->request(recipe, {}, [&](int result, QVCoreImage* image, uint64_t generation, const QVStackRenderReport&) {
      std::lock_guard<std::mutex> guard(lock);
      if (result == 0 && image) got = Pixels(image->image());
      done = generation;
      arrived.notify_all();
    });
    std::unique_lock<std::mutex> guard(lock);
    EXPECT_TRUE(arrived.wait_for(guard, std::chrono::seconds(60), [&] { return done == recipe.generation; }));
    return got;
  };
  // The view's second request differs only in the transform: its rows are not the first's.
  const float verticals[] = {0.0f, -0.5f, 0.25f};
  for (size_t i = 0; i < std::size(verticals); ++i) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.transform.vertical = verticals[i];
    recipe.generation = i + 1;
    const Picture view = viewRender(recipe);
    EXPECT_EQ(view.values, Render(recipe).values) << verticals[i];
  }
}

namespace {
// Where the plan's map sends an output point in the sensor frame (-1, -1: nowhere).
std::array<double, 2> SensorOf(const QVStackPlan& plan, double x, double y) {
  double sx = -1, sy = -1;
  if (!plan.geometry.sensorOf(x, y, sx, sy)) return {-1, -1};
  return {sx, sy};
}

QVStackRecipe::Keystone KeystoneOf(std::array<_QVPointF, 4> c) {
  QVStackRecipe::Keystone k;
  k.defined = true;
  std::copy(c.begin(), c.end(), k.corners);
  return k;
}

// The pixel positions of the corners of the grid rectangle (+-200, +-100 from the centre) that
// the fixture's --keystone 0.5 shows on a 600 x 400 frame: g / (1 - 0.5 gy / 200).
std::array<_QVPointF, 4> TiltedGridCorners() {
  auto at = [](double gx, double gy) {
    const double w = 1 - 0.5 * gy / 200;
    return _QVPointF{float(300 + gx / w), float(200 + gy / w)};
  };
  return {at(-200, -100), at(200, -100), at(200, 100), at(-200, 100)};
}
}  // namespace

TEST(Keystone, TheDraggedQuadrilateralBecomesTheRectangleAroundIt) {
  const Fixture& chart = Chart();
  const std::array<_QVPointF, 4> trapezoid = TiltedGridCorners();
  const std::array<_QVPointF, 4> leaning{{{100, 40}, {520, 80}, {560, 380}, {60, 330}}};
  const struct {
    const char* what;
    std::array<_QVPointF, 4> corners;
    float scale;
    float shift;
  } rows[] = {
      {"a trapezoid", trapezoid, 1.0f, 0},
      {"a leaning quadrilateral", leaning, 1.0f, 0},
      {"a trapezoid at half size", trapezoid, 0.5f, 0},
      {"a trapezoid after a shift of 30 pixels to the left", trapezoid, 1.0f, -0.05f},
  };
  for (const auto& r : rows) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.keystone = KeystoneOf(r.corners);
    recipe.scale = r.scale;
    recipe.transform.shift = r.shift;
    QVStackPlan plan;
    ASSERT_EQ(QVStackPlan::make(recipe, plan), 0) << r.what;
    ASSERT_TRUE(plan.geometry.projective) << r.what;
    const _QVRectF box = QVCoreStackKeystone::rectangleOf(r.corners.data());
    const double s = r.scale, moved = r.shift * 600;
    const double boxCorners[4][2] = {{box.x, box.y},
                                     {box.x + box.width, box.y},
                                     {box.x + box.width, box.y + box.height},
                                     {box.x, box.y + box.height}};
    for (int i = 0; i < 4; ++i) {
      const auto got = SensorOf(plan, s * boxCorners[i][0], s * boxCorners[i][1]);
      EXPECT_NEAR(got[0], r.corners[i].x - moved, 1e-3) << r.what << ": corner " << i;
      EXPECT_NEAR(got[1], r.corners[i].y, 1e-3) << r.what << ": corner " << i;
    }
    // The rectangle's centre shows where the quadrilateral's diagonals cross.
    const _QVPointF* c = r.corners.data();
    const double d1x = c[2].x - c[0].x, d1y = c[2].y - c[0].y, d2x = c[3].x - c[1].x, d2y = c[3].y - c[1].y;
    const double t = ((c[1].x - c[0].x) * d2y - (c[1].y - c[0].y) * d2x) / (d1x * d2y - d1y * d2x);
    const auto centre = SensorOf(plan, s * (box.x + box.width / 2), s * (box.y + box.height / 2));
    EXPECT_NEAR(centre[0], c[0].x + t * d1x - moved, 1e-3) << r.what;
    EXPECT_NEAR(centre[1], c[0].y + t * d1y, 1e-3) << r.what;
  }

  // Corners that change nothing: the picture's own, any rectangle; corners that are refused:
  // crossed, mirrored, folded, three in a line, a side shorter than a pixel. Each renders as
  // without them, byte for byte.
  const Picture plain = Render(RecipeFor(Shared(chart)));
  const struct {
    const char* what;
    std::array<_QVPointF, 4> corners;
  } unchanged[] = {
      {"the picture's corners", {{{0, 0}, {600, 0}, {600, 400}, {0, 400}}}},
      {"a rectangle inside", {{{100, 100}, {300, 100}, {300, 250}, {100, 250}}}},
      {"crossed", {{{600, 0}, {0, 0}, {600, 400}, {0, 400}}}},
      {"mirrored", {{{0, 0}, {0, 400}, {600, 400}, {600, 0}}}},
      {"folded", {{{0, 0}, {600, 0}, {200, 100}, {0, 400}}}},
      {"three in a line", {{{0, 0}, {300, 0}, {600, 0}, {0, 400}}}},
      {"a side shorter than a pixel", {{{0, 0}, {0.5f, 0}, {600, 400}, {0, 400}}}},
      {"undefined corners", {{{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}}},
  };
  for (const auto& r : unchanged) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.keystone = KeystoneOf(r.corners);
    QVStackPlan plan;
    ASSERT_EQ(QVStackPlan::make(recipe, plan), 0) << r.what;
    EXPECT_FALSE(plan.geometry.projective) << r.what;
    EXPECT_EQ(Render(recipe).values, plain.values) << r.what;
  }
  QVStackRecipe bad = RecipeFor(Shared(chart));
  bad.keystone = KeystoneOf({{{0, 0}, {600, 0}, {600, 400}, {float(NAN), 400}}});
  QVStackPlan plan;
  EXPECT_EQ(QVStackPlan::make(bad, plan), kQVResultBadParam) << "a corner that is not a number";
}

TEST(Keystone, CornersOnATiltedGridMakeItsConvergingLinesParallel) {
  const Fixture& grid = MakeDng({QStringLiteral("--size"), QStringLiteral("600x400"), QStringLiteral("--fill"),
                                 QStringLiteral("grid"), QStringLiteral("--keystone"), QStringLiteral("0.5")});
  const Picture tilted = Render(RecipeFor(Shared(grid)));
  QVStackRecipe recipe = RecipeFor(Shared(grid));
  recipe.keystone = KeystoneOf(TiltedGridCorners());
  const Picture straight = Render(recipe);
  double ground = 0;
  for (int x = 0; x < 600; ++x) ground = std::max(ground, tilted.at(x, 60)[1]);
  // The grid rectangle fills the corners' box (y 120 ... 333.3, its lines every 35.6 pixels down
  // and 44.4 across): rows halfway between its horizontal lines near its top and bottom.
  const int top = int(120 + 0.5 * 35.56), bottom = int(120 + 5.5 * 35.56);
  const std::vector<double> a = LineCentres(straight, top, ground), b = LineCentres(straight, bottom, ground);
  ASSERT_GE(a.size(), 11u);
  ASSERT_GE(b.size(), 11u);
  for (double x : b) {
    const auto near =
        std::min_element(a.begin(), a.end(), [&](double l, double r) { return std::fabs(l - x) < std::fabs(r - x); });
    EXPECT_LT(std::fabs(std::atan2(*near - x, double(bottom - top)) * 180 / kPi), 0.5) << "the line at " << x;
  }
  EXPECT_NEAR(MedianSpacing(a), 400.0 / 12 * (533.33 / 400), 0.5);
  EXPECT_NEAR(MedianSpacing(b), MedianSpacing(a), 0.01 * MedianSpacing(a));
  // Uncorrected, the same rows' lines converge.
  EXPECT_LT(MedianSpacing(LineCentres(tilted, top, ground)), 0.8 * MedianSpacing(LineCentres(tilted, bottom, ground)));
}
