// Retouch strokes in the render: a dust spot on a gradient healed into the tone around it, cloned
// from its source, filled from about it by an erase; at half scale too; a heal's four ways with its source; a source picked for a blemish away
// from the spot, from what does not look like its surroundings and from a neighbouring spot; one renderer following the
// strokes as they change; a source read scaled and turned; a stroke widening along its path.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "QVStackRetouch.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

constexpr int kRetouchW = 160, kRetouchH = 100;
constexpr float kSpotX = 50.5f, kSpotY = 50.5f;

// A horizontal gradient of display-encoded grey (0.25 to 0.75 across), 16 bits; each dust spot a
// dark disc of radius 4 on the spot's column at the given row, the block a bright square at the
// right-hand edge.
QVRef<QVStackSource> PhotoWithSpots(const std::vector<float>& spotRows, bool block) {
  std::vector<uint16_t> pixels(size_t(kRetouchW) * kRetouchH * 3);
  for (int y = 0; y < kRetouchH; ++y)
    for (int x = 0; x < kRetouchW; ++x) {
      double v = 0.25 + 0.5 * x / (kRetouchW - 1.0);
      for (const float cy : spotRows)
        if (std::hypot(x + 0.5 - kSpotX, y + 0.5 - cy) < 4.0) v = 0.05;
      if (block && x >= 62 && y >= 30 && y < 72) v = 0.98;
      for (int c = 0; c < 3; ++c)
        pixels[(size_t(y) * kRetouchW + size_t(x)) * 3 + size_t(c)] = uint16_t(std::lround(v * 65535));
    }
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateMemory({0, 0, kRetouchW, kRetouchH}, 16, 3, kQVColorSpaceRGB, 0, pixels.data(), &image), 0);
  QVStackSource* made = nullptr;
  EXPECT_EQ(QVStackSource::createFromImage(image, nullptr, made), 0);
  QVImageRelease(image);
  return QVRef<QVStackSource>(made);
}

// The gradient with the one dust spot at the spot's centre, or clean.
QVRef<QVStackSource> Photo(bool spot, bool block = false) {
  return PhotoWithSpots(spot ? std::vector<float>{kSpotY} : std::vector<float>{}, block);
}

stackretouch::Stroke Spot(stackretouch::Stroke::Kind kind, float dx, float radius = 8.0f) {
  stackretouch::Stroke s;
  s.kind = kind;
  s.path = {kSpotX, kSpotY};
  s.radius = radius;
  s.feather = 0.4f;
  s.dx = dx;
  return s;
}

stackretouch::Stroke NavierStokes(stackretouch::Stroke s) {
  s.inpaint = 0;
  return s;
}

double Grey(const Picture& p, int x, int y) { return p.at(x, y)[1]; }

// The largest difference from a reference relative to it over a box.
double WorstRelative(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  double worst = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) worst = std::max(worst, std::fabs(Grey(a, x, y) - Grey(b, x, y)) / Grey(b, x, y));
  return worst;
}

TEST(Retouch, ASpotIsHealedIntoTheToneAroundItClonedFromItsSourceAndErasedAway) {
  const QVRef<QVStackSource> dusty = Photo(true), clean = Photo(false);
  const Picture withSpot = Render(RecipeFor(dusty)), without = Render(RecipeFor(clean));
  ASSERT_LT(Grey(withSpot, 50, 50), 0.2 * Grey(without, 50, 50));
  using Kind = stackretouch::Stroke::Kind;
  struct Case {
    const char* what;
    std::vector<stackretouch::Stroke> strokes;
    double scale;
    // The largest difference from the clean photo about the spot: the heal's membrane follows
    // the gradient, an inpainting flattens it towards the edges it starts from.
    double worst = 0.03;
  };
  const Case cases[] = {
      // From 30 pixels to the right, where the gradient is brighter: the heal takes the tone here.
      {"heal", {Spot(Kind::kHeal, 30)}, 1.0},
      {"heal from the left", {Spot(Kind::kHeal, -25)}, 1.0},
      {"heal at half scale", {Spot(Kind::kHeal, 30)}, 0.5},
      {"clone", {Spot(Kind::kClone, 30)}, 1.0},
      // The eraser fills the spot from the gradient about it, by either inpainting.
      {"erased (Telea)", {Spot(Kind::kErase, 0)}, 1.0, 0.1},
      {"erased (Navier-Stokes)", {NavierStokes(Spot(Kind::kErase, 0))}, 1.0, 0.1},
      {"erased at half scale", {Spot(Kind::kErase, 0)}, 0.5, 0.1},
      {"cloned, then erased", {Spot(Kind::kClone, 30), Spot(Kind::kErase, 0, 12)}, 1.0, 0.16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVStackRecipe recipe = RecipeFor(dusty);
    recipe.retouch = c.strokes;
    recipe.scale = float(c.scale);
    QVStackRecipe plain = RecipeFor(dusty), reference = RecipeFor(clean);
    plain.scale = reference.scale = float(c.scale);
    const Picture done = Render(recipe), spotted = Render(plain), wanted = Render(reference);
    const int cx = int(kSpotX * c.scale), cy = int(kSpotY * c.scale), r = int(std::ceil(9 * c.scale));
    if (std::string(c.what) == "clone") {
      // The source's pixels themselves, brighter than the gradient here.
      EXPECT_NEAR(Grey(done, cx, cy), Grey(wanted, cx + 30, cy), 1e-6);
      EXPECT_GT(Grey(done, cx, cy), 1.2 * Grey(wanted, cx, cy));
    } else {
      EXPECT_LT(WorstRelative(done, wanted, cx - r, cy - r, cx + r, cy + r), c.worst);
      EXPECT_LT(WorstRelative(done, wanted, cx, cy, cx + 1, cy + 1), 0.03) << "the spot's centre";
    }
    // Away from the stroke the photo is as it was.
    EXPECT_LT(WorstRelative(done, spotted, 0, 0, int(30 * c.scale), int(30 * c.scale)), 1e-9);
  }
}

TEST(Retouch, AHealsModeStampsCopiesOrMovesTheSpotToItsPlace) {
  // The spot is the source of a heal 30 pixels to its right.
  const QVRef<QVStackSource> dusty = Photo(true), clean = Photo(false);
  const Picture spotted = Render(RecipeFor(dusty)), wanted = Render(RecipeFor(clean));
  using Mode = stackretouch::Stroke::Mode;
  struct Case {
    const char* what;
    Mode mode;
    bool spotStays;     // the spot itself is left as it was
    bool exactCopy;     // the place takes the spot's own pixels, not its detail in the tone there
  };
  const Case cases[] = {
      {"heal", Mode::kHeal, true, false},
      {"stamp", Mode::kStamp, true, true},
      {"copy", Mode::kCopy, true, false},
      {"move", Mode::kMove, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVStackRecipe recipe = RecipeFor(dusty);
    stackretouch::Stroke s = Spot(stackretouch::Stroke::Kind::kHeal, -30);
    s.path = {kSpotX + 30, kSpotY};
    s.mode = c.mode;
    recipe.retouch = {s};
    const Picture done = Render(recipe);
    const double there = Grey(done, 80, 50), gradient = Grey(wanted, 80, 50);
    // The spot's darkness arrives at its new place in every mode.
    EXPECT_LT(there, 0.4 * gradient);
    if (c.exactCopy)
      EXPECT_NEAR(there, Grey(spotted, 50, 50), 1e-6);
    else
      EXPECT_GT(there - Grey(spotted, 50, 50), 0.1 * gradient);  // lifted by the brighter tone there
    if (c.spotStays)
      EXPECT_LT(WorstRelative(done, spotted, 40, 40, 61, 61), 1e-9);
    else
      EXPECT_LT(WorstRelative(done, wanted, 40, 40, 61, 61), 0.03);  // filled from the gradient about it
    // Beyond both places the photo is as it was.
    EXPECT_LT(WorstRelative(done, spotted, 0, 0, 30, 30), 1e-9);
  }
}

TEST(Retouch, ABlemishSourceLiesOffTheSpotAndAwayFromWhatDiffersFromItsSurroundings) {
  // A bright block right of the spot: the sources there look nothing like the spot's ring.
  const QVRef<QVStackSource> dusty = Photo(true, true), clean = Photo(false, true);
  ASSERT_EQ(dusty->decode(QVStackSource::Decode::kFull, nullptr), 0);
  QVRef<QVCoreStackMips> mips = dusty->mips();
  ASSERT_TRUE(mips);
  QVImageRef level = nullptr;
  ASSERT_EQ(mips->levelImage(0, level), 0);
  float dx = 0, dy = 0;
  EXPECT_EQ(stackretouch::ChooseSource(level, 1.0, 1.0, {kSpotX, kSpotY}, 6.0f, dx, dy), 0);
  EXPECT_EQ(stackretouch::ChooseSource(level, 1.0, 1.0, {}, 6.0f, dx, dy), 1005);
  QVImageRelease(level);
  EXPECT_GE(std::hypot(dx, dy), 12.0);                      // the source's disc misses the spot's
  EXPECT_LT(kSpotX + dx + 6.0f, 62.0f) << dx << "," << dy;  // and the block
  QVStackRecipe recipe = RecipeFor(dusty);
  stackretouch::Stroke s = Spot(stackretouch::Stroke::Kind::kHeal, dx, 6.0f);
  s.dy = dy;
  recipe.retouch = {s};
  EXPECT_LT(WorstRelative(Render(recipe), Render(RecipeFor(clean)), 44, 44, 57, 57), 0.03);
  EXPECT_EQ(stackretouch::ChooseSource(nullptr, 1.0, 1.0, {kSpotX, kSpotY}, 6.0f, dx, dy), 1005);
}

// Neighbouring spots where the surroundings match best (straight above and below the spot clicked,
// on the gradient's own column), each as dark as it: the source is no neighbour's, and the heal
// leaves the spot clean.
TEST(Retouch, ABlemishSourceIsNoNeighbouringSpot) {
  constexpr float kAbove = kSpotY - 20.0f, kBelow = kSpotY + 20.0f;
  auto photo = [&](bool spots) {
    return PhotoWithSpots(spots ? std::vector<float>{kSpotY, kAbove, kBelow} : std::vector<float>{}, false);
  };
  const QVRef<QVStackSource> dusty = photo(true), clean = photo(false);
  ASSERT_EQ(dusty->decode(QVStackSource::Decode::kFull, nullptr), 0);
  QVRef<QVCoreStackMips> mips = dusty->mips();
  ASSERT_TRUE(mips);
  QVImageRef level = nullptr;
  ASSERT_EQ(mips->levelImage(0, level), 0);
  float dx = 0, dy = 0;
  EXPECT_EQ(stackretouch::ChooseSource(level, 1.0, 1.0, {kSpotX, kSpotY}, 6.0f, dx, dy), 0);
  QVImageRelease(level);
  for (const float cy : {kAbove, kBelow})
    EXPECT_GT(std::hypot(kSpotX + dx - kSpotX, kSpotY + dy - cy), 6.0f + 4.0f) << dx << "," << dy;
  QVStackRecipe recipe = RecipeFor(dusty);
  stackretouch::Stroke s = Spot(stackretouch::Stroke::Kind::kHeal, dx, 6.0f);
  s.dy = dy;
  recipe.retouch = {s};
  EXPECT_LT(WorstRelative(Render(recipe), Render(RecipeFor(clean)), 44, 44, 57, 57), 0.03) << dx << "," << dy;
}

TEST(Retouch, OneRendererFollowsTheStrokesAsTheyChange) {
  const QVRef<QVStackSource> dusty = Photo(true);
  QVRef<QVStackRenderer> renderer(new QVStackRenderer());
  auto render = [&](const std::vector<stackretouch::Stroke>& strokes) {
    QVStackRecipe recipe = RecipeFor(dusty);
    recipe.retouch = strokes;
    QVCoreImage* image = nullptr;
    EXPECT_EQ(renderer->render(recipe, {}, image, nullptr), 0);
    Picture p = image ? Pixels(image->image()) : Picture();
    if (image) image->Release();
    return p;
  };
  using Kind = stackretouch::Stroke::Kind;
  const std::vector<stackretouch::Stroke> heal{Spot(Kind::kHeal, 30)}, clone{Spot(Kind::kClone, 30)};
  const Picture healed = render(heal), plain = render({}), cloned = render(clone), again = render(heal);
  EXPECT_GT(Grey(healed, 50, 50), 3 * Grey(plain, 50, 50));
  EXPECT_GT(Grey(cloned, 50, 50), 1.1 * Grey(healed, 50, 50));
  EXPECT_EQ(again.values, healed.values);
  EXPECT_EQ(render({}).values, Render(RecipeFor(dusty)).values);
}

}  // namespace

namespace {

TEST(Retouch, AStrokeWhosePointsHaveRadiiOfTheirOwnWidensAlongItsPath) {
  // A hard-edged clone from 30 pixels to the right along the middle row, 3 pixels wide of radius
  // at its left end and 12 at its right (a pen pressed ever harder): 7 pixels off the path it
  // covers the right end and not the left; with every point at the stroke's one radius it is the
  // stroke without radii, pixel for pixel.
  const QVRef<QVStackSource> clean = Photo(false);
  const Picture before = Render(RecipeFor(clean));
  stackretouch::Stroke s = Spot(stackretouch::Stroke::Kind::kClone, 30, 12.0f);
  s.path = {30.5f, 50.5f, 70.5f, 50.5f, 110.5f, 50.5f};
  s.feather = 0.0f;
  s.radii = {3.0f, 7.5f, 12.0f};
  QVStackRecipe recipe = RecipeFor(clean);
  recipe.retouch = {s};
  const Picture done = Render(recipe);
  // The clone's pixels are the source's, brighter than the gradient here.
  EXPECT_NEAR(Grey(done, 35, 50), Grey(before, 65, 50), 1e-6) << "on the path at the thin end";
  EXPECT_NEAR(Grey(done, 105, 57), Grey(before, 135, 57), 1e-6) << "7 pixels off at the wide end";
  EXPECT_NEAR(Grey(done, 35, 57), Grey(before, 35, 57), 1e-9) << "7 pixels off at the thin end";
  EXPECT_NEAR(Grey(done, 70, 55), Grey(before, 100, 55), 1e-6) << "within 7.5 in the middle";
  EXPECT_NEAR(Grey(done, 70, 59), Grey(before, 70, 59), 1e-9) << "beyond 7.5 in the middle";
  stackretouch::Stroke even = s, one = s;
  even.radii = {12.0f, 12.0f, 12.0f};
  one.radii.clear();
  QVStackRecipe a = RecipeFor(clean), b = RecipeFor(clean);
  a.retouch = {even};
  b.retouch = {one};
  const Picture withRadii = Render(a), without = Render(b);
  EXPECT_EQ(withRadii.values, without.values);
}

TEST(Retouch, AFlippedSourceIsMirroredAboutTheStroke) {
  // A stamp 30 pixels right of an off-centre spot (the spot 3 pixels left of its source's middle):
  // as it is, the spot lands 3 pixels left of the stroke's middle; flipped left to right, 3 pixels
  // right of it; flipped top to bottom (the spot on the middle row), where it was. The gradient
  // under a flipped stamp runs the other way.
  const QVRef<QVStackSource> dusty = Photo(true);
  const Picture spotted = Render(RecipeFor(dusty));
  struct Case {
    const char* what;
    int32_t flip;
    int darkX;           // the spot's middle column after the stamp
    bool gradientTurns;  // the stamp's left edge brighter than its right
  } cases[] = {{"as it is", 0, 77, false}, {"left to right", 1, 83, true}, {"top to bottom", 2, 77, false},
               {"both", 3, 83, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVStackRecipe recipe = RecipeFor(dusty);
    stackretouch::Stroke s = Spot(stackretouch::Stroke::Kind::kHeal, -27, 12.0f);
    s.path = {kSpotX + 30, kSpotY};
    s.mode = stackretouch::Stroke::Mode::kStamp;
    s.feather = 0.0f;
    s.flip = c.flip;
    recipe.retouch = {s};
    const Picture done = Render(recipe);
    EXPECT_LT(Grey(done, c.darkX, 50), 0.3 * Grey(spotted, c.darkX, 50));
    const int other = c.darkX == 77 ? 83 : 77;
    EXPECT_GT(Grey(done, other, 50), 0.5 * Grey(spotted, other, 50)) << "no spot on the other side";
    // Above the spot, within the stroke.
    EXPECT_EQ(Grey(done, 75, 41) > Grey(done, 86, 41), c.gradientTurns);
    // Beyond the stroke the photo is as it was.
    EXPECT_LT(WorstRelative(done, spotted, 0, 0, 30, 30), 1e-9);
  }
}

}  // namespace

namespace {

TEST(Retouch, ASourceOffThePhotoIsTakenInsideIt) {
  // Stamps whose sources lie far left of and far below the photo copy what the nearest source
  // wholly on it gives (the stroke's box against the photo's left or bottom edge).
  const QVRef<QVStackSource> photo = Photo(true);
  const auto stamp = [&](float dx, float dy) {
    QVStackRecipe recipe = RecipeFor(photo);
    stackretouch::Stroke s = Spot(stackretouch::Stroke::Kind::kHeal, dx);
    s.path = {kSpotX + 30, kSpotY};
    s.dy = dy;
    s.mode = stackretouch::Stroke::Mode::kStamp;
    recipe.retouch = {s};
    return Render(recipe);
  };
  const struct {
    const char* what;
    float dx, dy, nearestDx, nearestDy;
  } cases[] = {{"far left", -5000, 0, -71, 0}, {"far below", 0, 5000, 0, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture off = stamp(c.dx, c.dy), nearest = stamp(c.nearestDx, c.nearestDy);
    EXPECT_LT(WorstRelative(off, nearest, 60, 30, 100, 70), 1e-9);
  }
}

}  // namespace

namespace {

TEST(Retouch, ASourceIsReadThroughItsScaleAndTurnInEveryMode) {
  // A stroke 30 pixels right of an off-centre spot (the spot 3 pixels left of its source's middle,
  // on the middle row), in each of the four modes, its source read as it lies, scaled or turned:
  // the spot lands where the source's middle plus the spot's place, scaled and turned, says; a
  // half turn gives what the source mirrored both ways gives.
  const QVRef<QVStackSource> dusty = Photo(true), clean = Photo(false);
  const Picture spotted = Render(RecipeFor(dusty)), without = Render(RecipeFor(clean));
  using Mode = stackretouch::Stroke::Mode;
  const auto heal = [&](Mode mode, float sx, float sy, float angle, int32_t flip, float dx = -27) {
    QVStackRecipe recipe = RecipeFor(dusty);
    stackretouch::Stroke s = Spot(stackretouch::Stroke::Kind::kHeal, dx, 12.0f);
    s.path = {kSpotX + 30, kSpotY};
    s.mode = mode;
    s.feather = 0.0f;
    s.scaleX = sx, s.scaleY = sy, s.angle = angle, s.flip = flip;
    recipe.retouch = {s};
    return Render(recipe);
  };
  const auto dark = [&](const Picture& p, int x, int y) { return Grey(p, x, y) < 0.45 * Grey(without, x, y); };
  struct Case {
    const char* what;
    float sx, sy, angle;
    int darkX, darkY;    // a pixel the spot covers after the heal
    int lightX, lightY;  // one it does not (though the source as it lies would put it there)
    float dx = -27;      // the source 30 pixels left less the spot's 3 from its middle
  } cases[] = {
      {"as it lies", 1, 1, 0, 77, 50, 83, 50},
      {"turned a quarter clockwise", 1, 1, 90, 80, 53, 77, 50},
      {"turned a quarter back", 1, 1, -90, 80, 47, 77, 50},
      {"twice as large an area", 2, 2, 0, 78, 50, 75, 50},
      {"wider only", 2, 1, 0, 78, 52, 75, 50},
      {"taller only", 1, 2, 0, 77, 50, 77, 53},
      // The spot in the source's middle (a heal blends what reaches the stroke's edge, so the
      // spot, twice as large here, must stay inside it): 6 pixels off the middle is still the spot.
      {"half as large an area", 0.5f, 0.5f, 0, 74, 50, 90, 50, -30},
  };
  const struct {
    const char* name;
    Mode mode;
  } modes[] = {{"heal", Mode::kHeal}, {"stamp", Mode::kStamp}, {"copy", Mode::kCopy}, {"move", Mode::kMove}};
  for (const auto& m : modes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.name) + ", " + c.what);
      const Picture done = heal(m.mode, c.sx, c.sy, c.angle, 0, c.dx);
      EXPECT_TRUE(dark(done, c.darkX, c.darkY));
      EXPECT_FALSE(dark(done, c.lightX, c.lightY));
      // Beyond the stroke and its source the photo is as it was.
      EXPECT_LT(WorstRelative(done, spotted, 0, 0, 30, 30), 1e-9);
      // A move fills the place it took the spot from.
      if (m.mode == Mode::kMove) EXPECT_FALSE(dark(done, 50, 50));
    }
    SCOPED_TRACE(m.name);
    // Over the stroke: a half turn is the source mirrored both ways; a whole turn, the source as it
    // lies.
    EXPECT_LT(WorstRelative(heal(m.mode, 1, 1, 180, 0), heal(m.mode, 1, 1, 0, 3), 67, 30, 100, 70), 1e-4);
    EXPECT_LT(WorstRelative(heal(m.mode, 1, 1, 360, 0), heal(m.mode, 1, 1, 0, 0), 67, 30, 100, 70), 1e-4);
  }
}

TEST(Retouch, AScaledOrTurnedSourceWidensTheAreaTheStrokeReads) {
  stackretouch::Stroke s;
  s.kind = stackretouch::Stroke::Kind::kClone;
  s.path = {100, 100};
  s.radius = 10;
  s.dx = 50;
  const _QVRectF plain = stackretouch::Area(s);
  EXPECT_FLOAT_EQ(plain.x, 90.0f);
  EXPECT_FLOAT_EQ(plain.width, 70.0f);
  // Twice the source's size about its middle (150, 100): it reads 130 ... 170 across, 80 ... 120 down.
  s.scaleX = s.scaleY = 2;
  const _QVRectF wide = stackretouch::Area(s);
  EXPECT_LE(wide.x + wide.width, 172.0f);
  EXPECT_GE(wide.x + wide.width, 170.0f);
  EXPECT_LE(wide.y, 80.0f);
  EXPECT_LE(wide.x, 90.0f);
  // An erase reads no source whatever it holds.
  s.kind = stackretouch::Stroke::Kind::kErase;
  EXPECT_FALSE(s.transformed());
  EXPECT_FLOAT_EQ(stackretouch::Area(s).width, 20.0f);
}

}  // namespace
