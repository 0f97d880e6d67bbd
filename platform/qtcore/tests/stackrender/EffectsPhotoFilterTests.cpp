// The effects' photo filter: zero amounts change no value, a solid filter tints every grey and
// keeps its luminance, the gradient, bi-colour and centre types tint only their side, the
// position's place follows its presets, and the bytes do not depend on threads or bands.
#include <cmath>

#include "QVStackPhotoFilter.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

QVStackRecipe::EffectsPhotoFilter Orange(float amount) {
  QVStackRecipe::EffectsPhotoFilter f;
  f.color1 = {236, 138, 0};
  f.amount1 = amount;
  return f;
}

// The filtered picture's channel c over the plain one's within rows y0..y1 and columns x0..x1
// (fractions of the picture).
double Ratio(const Picture& plain, const Picture& filtered, double x0, double x1, double y0, double y1, int c) {
  double a = 0, b = 0;
  for (int y = int(y0 * plain.height); y < int(y1 * plain.height); ++y)
    for (int x = int(x0 * plain.width); x < int(x1 * plain.width); ++x) {
      a += plain.at(x, y)[c];
      b += filtered.at(x, y)[c];
    }
  return a > 0 ? b / a : 1.0;
}

TEST(EffectsPhotoFilter, ZeroAmountsChangeNoValueAndANaNIsRefused) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  QVStackRecipe::EffectsPhotoFilter f = Orange(0.0f);
  f.type = 2;  // a Bi-Color with both amounts zero
  recipe.effectsPhotoFilters.push_back(f);
  EXPECT_EQ(Render(recipe).values, plain.values);
  recipe.effectsPhotoFilters[0].distance = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

TEST(EffectsPhotoFilter, ASolidFilterTintsEveryGreyAndKeepsItsLuminance) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.effectsPhotoFilters.push_back(Orange(1.0f));
  const Picture tinted = Render(recipe);
  for (const char* grey : {"grey5", "grey18", "grey40"}) {
    SCOPED_TRACE(grey);
    const Stats a = PatchStats(plain, chart.patches[grey]), b = PatchStats(tinted, chart.patches[grey]);
    EXPECT_GT(b.mean[0], 1.2 * a.mean[0]) << "more red";
    EXPECT_LT(b.mean[2], 0.3 * a.mean[2]) << "far less blue";
    EXPECT_NEAR(b.luma(), a.luma(), 0.01 * a.luma() + 1e-4) << "the luminance stays";
  }
}

TEST(EffectsPhotoFilter, EachTypeTintsItsOwnSide) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  struct Case {
    const char* name;
    int type, direction;
    float distance;
    // Blue of the top band, the bottom band (not judged for the centre's disc, which crosses
    // them), the middle and the bottom left corner, over the plain picture's: below 0.5 where colour 1
    // (orange) lies.
    bool top, bottom, middle, corner;
  };
  const Case cases[] = {
      {"graduated top half", 1, 1, 0.0f, true, false, false, false},
      {"graduated over all", 1, 1, -1.0f, true, true, true, true},
      {"bi-colour top half", 2, 1, 0.0f, true, false, false, false},
      {"centre", 4, 1, 0.0f, false, false, true, false},
      {"edges", 4, 0, 0.0f, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    QVStackRecipe::EffectsPhotoFilter f = Orange(1.0f);
    f.type = c.type;
    f.direction = c.direction;
    f.distance = c.distance;
    f.size = 0.3f;
    f.color2 = {0, 0, 255};  // the bi-colour's other side: blue
    f.amount2 = 1.0f;
    recipe.effectsPhotoFilters.push_back(f);
    const Picture out = Render(recipe);
    const auto tinted = [](double r) { return r < 0.5; };
    if (c.type != 4) {
      EXPECT_EQ(tinted(Ratio(plain, out, 0, 1, 0.02, 0.3, 2)), c.top);
      EXPECT_EQ(tinted(Ratio(plain, out, 0, 1, 0.7, 0.98, 2)), c.bottom);
    }
    EXPECT_EQ(tinted(Ratio(plain, out, 0.45, 0.55, 0.45, 0.55, 2)), c.middle);
    EXPECT_EQ(tinted(Ratio(plain, out, 0, 0.08, 0.92, 1, 2)), c.corner);
    if (c.type == 2) EXPECT_GT(Ratio(plain, out, 0, 1, 0.7, 0.98, 2), 1.5) << "the other side bluer";
    else if (c.type == 1 && !c.bottom) EXPECT_NEAR(Ratio(plain, out, 0, 1, 0.7, 0.98, 2), 1.0, 0.01) << "untouched";
  }
}

TEST(EffectsPhotoFilter, TheGradientCoversTheShareItsDistanceSays) {
  struct Case {
    float angle, distance;
    double u, v;
    float place;
  };
  const Case cases[] = {
      {-90, 0.0f, 0.5, 0.2, 1.0f},      // top half: a point in the top fifth is covered
      {-90, 0.0f, 0.5, 0.8, 0.0f},      // not one in the bottom fifth
      {-90, 0.0f, 0.5, 0.5, 0.5f},      // the edge's middle
      {-90, 0.35f, 0.5, 0.4, 0.0f},     // top third: the second fifth is not covered
      {-90, -0.35f, 0.5, 0.6, 1.0f},    // top two thirds: just below the middle is
      {180, 0.0f, 0.2, 0.5, 1.0f},      // left half
      {0, 0.0f, 0.2, 0.5, 0.0f},        // right half: the left fifth not
      {90, -1.0f, 0.5, 0.01, 1.0f},     // all
  };
  for (const Case& c : cases) {
    QVStackPhotoFilterPlan plan;
    plan.type = QVStackPhotoFilterPlan::kGraduated;
    plan.rotation = c.angle;
    plan.distance = c.distance;
    plan.transition = 0.05f;
    EXPECT_NEAR(stackphotofilter::Place(plan, c.u, c.v, 1.5), c.place, 1e-3) << c.angle << " " << c.distance;
  }
}

TEST(EffectsPhotoFilter, TheSameBytesForAnyThreadsAndBands) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  QVStackRecipe::EffectsPhotoFilter f = Orange(0.6f);
  f.type = 2;
  f.amount2 = 0.4f;
  f.rotation = 30;
  f.saturation = 0.3f;
  recipe.effectsPhotoFilters.push_back(f);
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

}  // namespace
