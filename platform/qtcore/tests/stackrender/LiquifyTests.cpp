// Liquify strokes in the render: a table of push, twirl, restore, pinch and bloat strokes against the field's
// displacement at fixed points, the strokes that move nothing, the cap on stored strokes, and a
// vertical line pushed sideways by the renderer where the stroke went and nowhere else.
#include <cmath>
#include <cstdint>
#include <vector>

#include "QVStackLiquify.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

using Kind = stackliquify::Stroke::Kind;

stackliquify::Stroke Stroke(Kind kind, std::vector<float> path, float radius = 125.0f) {
  stackliquify::Stroke s;
  s.kind = kind;
  s.path = std::move(path);
  s.radius = radius;
  return s;
}

// The path from (x0, y) to (x1, y) in points 10 apart, as a drag leaves it.
std::vector<float> Row(float x0, float x1, float y) {
  std::vector<float> path;
  const int steps = int(std::ceil(std::fabs(x1 - x0) / 10.0f));
  for (int k = 0; k <= steps; ++k) {
    path.push_back(x0 + (x1 - x0) * float(k) / float(steps));
    path.push_back(y);
  }
  return path;
}

constexpr int kLineW = 400, kLineH = 300;

// White with a black vertical line two pixels wide left of x = 200, 16 bits.
QVRef<QVStackSource> LinePhoto() {
  std::vector<uint16_t> pixels(size_t(kLineW) * kLineH * 3, 65535);
  for (int y = 0; y < kLineH; ++y)
    for (int x = 198; x < 200; ++x)
      for (int c = 0; c < 3; ++c) pixels[(size_t(y) * kLineW + size_t(x)) * 3 + size_t(c)] = 0;
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateMemory({0, 0, kLineW, kLineH}, 16, 3, kQVColorSpaceRGB, 0, pixels.data(), &image), 0);
  QVStackSource* made = nullptr;
  EXPECT_EQ(QVStackSource::createFromImage(image, nullptr, made), 0);
  QVImageRelease(image);
  return QVRef<QVStackSource>(made);
}

// The line's centre on a row of a picture (the darkness-weighted mean of x).
double LineAt(const Picture& p, int y) {
  double weight = 0, sum = 0;
  for (int x = 0; x < p.width; ++x) {
    const double dark = std::max(0.0, 0.9 - double(p.at(x, y)[1]));
    weight += dark;
    sum += dark * (x + 0.5);
  }
  return weight > 0 ? sum / weight : -1;
}

}  // namespace

TEST(Liquify, StrokesDisplaceTheFieldWhereTheyGo) {
  struct Case {
    const char* what;
    std::vector<stackliquify::Stroke> strokes;
    double x, y;                  // a point of the warped photo
    double dxLow, dxHigh, dyLow, dyHigh;  // where it reads the photo, relative to it
  };
  const Case cases[] = {
      // The photo under the stroke's end comes from behind it, most of the way back to its start.
      {"push, at its end", {Stroke(Kind::kPush, Row(100, 160, 100))}, 160, 100, -60, -25, -0.5, 0.5},
      {"push, to the left", {Stroke(Kind::kPush, Row(300, 240, 100))}, 240, 100, 25, 60, -0.5, 0.5},
      {"push, past its radius", {Stroke(Kind::kPush, Row(100, 160, 100))}, 100, 300, 0, 0, 0, 0},
      {"push, at the rim", {Stroke(Kind::kPush, Row(100, 160, 100))}, 100, 100 - 125, -0.05, 0.05, -0.05, 0.05},
      // Twirl turns the photo clockwise on the screen: above the path it comes from the left.
      {"twirl, above", {Stroke(Kind::kTwirl, Row(200, 260, 200), 60)}, 230, 170, -40, -0.5, -20, 20},
      {"twirl, nothing past its radius", {Stroke(Kind::kTwirl, Row(200, 260, 200), 60)}, 230, 50, 0, 0, 0, 0},
      // Restore over the push takes most of it back; elsewhere it changes nothing.
      {"push then restore",
       {Stroke(Kind::kPush, Row(100, 160, 100)), Stroke(Kind::kRestore, Row(100, 200, 100)),
        Stroke(Kind::kRestore, Row(200, 100, 100))},
       160, 100, -20, 0, -0.5, 0.5},
      {"restore alone", {Stroke(Kind::kRestore, Row(100, 200, 100))}, 150, 100, 0, 0, 0, 0},
      // A click of bloat swells the photo about its point: beside it the photo comes from nearer
      // the centre; held, each repeated sample swells it more. Pinch draws it in from farther out.
      {"bloat, a click, right of it", {Stroke(Kind::kBloat, {200, 200, 200, 200}, 100)}, 250, 200, -4, -2, -0.1, 0.1},
      {"bloat, held for three samples",
       {Stroke(Kind::kBloat, {200, 200, 200, 200, 200, 200, 200, 200}, 100)}, 250, 200, -10, -7, -0.1, 0.1},
      {"pinch, a click, below it", {Stroke(Kind::kPinch, {200, 200, 200, 200}, 100)}, 200, 250, -0.1, 0.1, 2, 4},
      {"pinch, nothing at its centre", {Stroke(Kind::kPinch, {200, 200, 200, 200}, 100)}, 200, 200, 0, 0, 0, 0},
      {"bloat, nothing past its radius", {Stroke(Kind::kBloat, {200, 200, 200, 200}, 100)}, 310, 200, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::shared_ptr<const stackliquify::Field> field = stackliquify::Field::make(c.strokes);
    ASSERT_TRUE(field);
    double dx = 1e9, dy = 1e9;
    field->at(c.x, c.y, dx, dy);
    EXPECT_GE(dx, c.dxLow);
    EXPECT_LE(dx, c.dxHigh);
    EXPECT_GE(dy, c.dyLow);
    EXPECT_LE(dy, c.dyHigh);
    double x = c.x, y = c.y;
    field->displace(x, y);
    EXPECT_DOUBLE_EQ(x, c.x + dx);
    EXPECT_DOUBLE_EQ(y, c.y + dy);
  }
}

TEST(Liquify, StrokesThatMoveNothingAreLeftOutAndTheStoredCountIsCapped) {
  // A radius of 0, a path of one point, bad numbers: no field.
  EXPECT_FALSE(stackliquify::Field::make({}));
  EXPECT_FALSE(stackliquify::Field::make({Stroke(Kind::kPush, Row(0, 60, 0), 0.0f)}));
  EXPECT_FALSE(stackliquify::Field::make({Stroke(Kind::kPush, {10, 10})}));
  EXPECT_FALSE(stackliquify::Field::make({Stroke(Kind::kPush, {10, 10, NAN, 10})}));
  EXPECT_FALSE(stackliquify::Field::make({Stroke(Kind::kPush, Row(0, 60, 0), -5.0f)}));
  // Beside them a stroke that moves the photo still does.
  const auto field = stackliquify::Field::make({Stroke(Kind::kPush, {10, 10}), Stroke(Kind::kPush, Row(0, 60, 0))});
  ASSERT_TRUE(field);
  double dx = 0, dy = 0;
  field->at(60, 0, dx, dy);
  EXPECT_LT(dx, -20);
  // Past the first 10 000 strokes nothing counts.
  std::vector<stackliquify::Stroke> many(stackliquify::kMaxStrokes, Stroke(Kind::kPush, {10, 10}));
  many.push_back(Stroke(Kind::kPush, Row(0, 60, 0)));
  EXPECT_FALSE(stackliquify::Field::make(many));
}

TEST(Liquify, ThePushedLineMovesWhereTheStrokeWentAndStaysElsewhere) {
  const QVRef<QVStackSource> photo = LinePhoto();
  const Picture plain = Render(RecipeFor(photo));
  ASSERT_NEAR(LineAt(plain, 150), 199.0, 0.5);
  QVStackRecipe recipe = RecipeFor(photo);
  recipe.liquify = stackliquify::Field::make({Stroke(Kind::kPush, Row(199, 259, 150))});
  const Picture pushed = Render(recipe);
  EXPECT_GE(LineAt(pushed, 150), 199.0 + 25);
  EXPECT_LE(LineAt(pushed, 150), 199.0 + 65);
  // 150 rows above the stroke lies past its radius.
  EXPECT_NEAR(LineAt(pushed, 0), 199.0, 0.5);
  EXPECT_NEAR(LineAt(pushed, kLineH - 1), 199.0, 0.5);
  // At half scale the line moves by half as many output pixels.
  recipe.scale = 0.5f;
  const Picture half = Render(recipe);
  EXPECT_NEAR(LineAt(half, 75), 0.5 * LineAt(pushed, 150), 2.0);

  // One renderer follows the field as it comes and goes.
  QVRef<QVStackRenderer> renderer(new QVStackRenderer());
  auto render = [&](std::shared_ptr<const stackliquify::Field> field) {
    QVStackRecipe r = RecipeFor(photo);
    r.liquify = std::move(field);
    QVCoreImage* image = nullptr;
    EXPECT_EQ(renderer->render(r, {}, image, nullptr), 0);
    Picture p = image ? Pixels(image->image()) : Picture();
    if (image) image->Release();
    return p;
  };
  const auto field = stackliquify::Field::make({Stroke(Kind::kPush, Row(199, 259, 150))});
  EXPECT_NEAR(LineAt(render(field), 150), LineAt(pushed, 150), 0.5);
  EXPECT_NEAR(LineAt(render(nullptr), 150), 199.0, 0.5);
  EXPECT_NEAR(LineAt(render(field), 150), LineAt(pushed, 150), 0.5);
}

// A mask painted on the photo follows the warp: the line photo's left half darkened by a local
// adjustment, then pushed right across the mask's edge at one row. There the darkening goes right
// with the pushed photo; rows past the stroke's reach keep it where it was painted.
TEST(Liquify, APaintedMaskGoesWithThePhotoItCovers) {
  const QVRef<QVStackSource> photo = LinePhoto();
  auto pixels = std::make_shared<QVStackMaskPixels>();
  pixels->width = kLineW / 2;
  pixels->height = kLineH / 2;
  pixels->grey.assign(size_t(pixels->width) * size_t(pixels->height), 0);
  for (int y = 0; y < pixels->height; ++y)
    for (int x = 0; x < pixels->width / 2; ++x) pixels->grey[size_t(y) * size_t(pixels->width) + size_t(x)] = 255;
  QVStackRecipe recipe = RecipeFor(photo);
  QVStackRecipe::Local local;
  local.exposure = -1.0f;
  local.pixels = pixels;
  recipe.locals.push_back(local);
  const Picture flat = Render(recipe);
  recipe.liquify = stackliquify::Field::make({Stroke(Kind::kPush, Row(199, 259, 150))});
  const Picture pushed = Render(recipe);
  const double white = flat.at(300, 150)[1], dark = flat.at(100, 150)[1];
  ASSERT_LT(dark, white - 0.1) << "the painted half is darker";
  // Between the mask's painted edge (200) and the pushed line the photo came from its left half.
  EXPECT_NEAR(pushed.at(215, 150)[1], dark, 0.02);
  EXPECT_NEAR(flat.at(215, 150)[1], white, 0.02);
  // Far from the stroke the edge stays where it was painted.
  EXPECT_NEAR(pushed.at(215, 2)[1], white, 0.02);
  EXPECT_NEAR(pushed.at(185, 2)[1], dark, 0.02);
}

// The mesh over a preview: grid lines of the photo every 24th of its long side, about an output
// pixel wide; with a stroke they bend where it went and stay put elsewhere.
TEST(Liquify, TheMeshIsAGridOnThePhotoThatBendsWithTheWarp) {
  std::vector<uint16_t> white(size_t(kLineW) * kLineH * 3, 65535);
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateMemory({0, 0, kLineW, kLineH}, 16, 3, kQVColorSpaceRGB, 0, white.data(), &image), 0);
  QVStackSource* made = nullptr;
  ASSERT_EQ(QVStackSource::createFromImage(image, nullptr, made), 0);
  QVImageRelease(image);
  const QVRef<QVStackSource> photo(made);
  QVStackRecipe recipe = RecipeFor(photo);
  const Picture plain = Render(recipe);
  recipe.liquifyMesh = true;
  const Picture mesh = Render(recipe);
  // 400 / 24: lines from 0, 16.7, 33.3 ...; row 8 lies between two.
  const double spacing = 400.0 / 24.0;
  for (int x = 0; x < kLineW; ++x) {
    const bool line = std::fmod(x + 0.5, spacing) < 1.0;
    EXPECT_EQ(mesh.at(x, 8)[1] < plain.at(x, 8)[1] - 0.1f, line) << x;
  }
  EXPECT_LT(mesh.at(30, 50)[1], plain.at(30, 50)[1] - 0.1f) << "a row on a line is dark across";
  recipe.liquify = stackliquify::Field::make({Stroke(Kind::kPush, Row(199, 259, 150))});
  const Picture bent = Render(recipe);
  int near = 0, far = 0;
  for (int x = 0; x < kLineW; ++x) {
    near += bent.at(x, 158)[1] != mesh.at(x, 158)[1];
    far += bent.at(x, 8)[1] != mesh.at(x, 8)[1];
  }
  EXPECT_GT(near, 4) << "the lines move by the stroke";
  EXPECT_EQ(far, 0) << "past its reach they stay";
}
