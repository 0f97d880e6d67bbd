// Colour-fringe removal: purple and green pixels next to a high-contrast edge lose their chroma
// by the strength and keep their luminance, other pixels keep their values exactly, a band with
// its halo gives the whole image's rows, and in a render the strength of 0 changes nothing and
// flat areas keep their values.
#include <algorithm>
#include <cmath>

#include "QVStackDefringe.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {
constexpr int kW = 48, kH = 24;
constexpr float kYw[3] = {0.2880402f, 0.7118741f, 0.0000857f};

// A diagonal edge from black-ish (0.01) to bright (0.8) at x = 18 + y / 3, with a purple pixel
// just left of it, a green one just right, a red one two to the right, and a flat purple patch
// far out on the bright side.
std::vector<float> EdgeImage() {
  std::vector<float> rows(size_t(kW) * kH * 3);
  for (int y = 0; y < kH; ++y) {
    const int edge = 18 + y / 3;
    for (int x = 0; x < kW; ++x) {
      float* p = rows.data() + (size_t(y) * kW + x) * 3;
      const float v = x < edge ? 0.01f : 0.8f;
      p[0] = p[1] = p[2] = v;
      if (x == edge - 1) p[0] = 0.30f, p[1] = 0.08f, p[2] = 0.35f;  // purple fringe
      if (x == edge) p[0] = 0.20f, p[1] = 0.60f, p[2] = 0.25f;      // green fringe
      if (x == edge + 2) p[0] = 0.70f, p[1] = 0.10f, p[2] = 0.10f;  // red, not a fringe hue
      if (x >= 40 && x < 46) p[0] = 0.80f, p[1] = 0.50f, p[2] = 0.85f;  // purple, no edge near
    }
  }
  return rows;
}

float Chroma(const float* p) { return *std::max_element(p, p + 3) - *std::min_element(p, p + 3); }
float Luma(const float* p) { return kYw[0] * p[0] + kYw[1] * p[1] + kYw[2] * p[2]; }
}  // namespace

TEST(Defringe, FringeHuesNextToEdgesLoseTheirChromaByTheStrength) {
  const std::vector<float> before = EdgeImage();
  for (float strength : {1.0f, 0.5f, 0.25f}) {
    QVStackDefringePlan plan;
    plan.strength = strength;
    plan.radius = 3;
    std::vector<float> after = before;
    stackdefringe::Apply(plan, kW, kH, 0, kH, after.data());
    for (int y = 0; y < kH; ++y) {
      const int edge = 18 + y / 3;
      const struct {
        int x;
        const char* what;
        bool fringe;
      } cells[] = {{edge - 1, "purple", true}, {edge, "green", true}, {edge + 2, "red", false},
                   {42, "far purple", false}, {5, "dark ground", false}, {30, "bright ground", false}};
      for (const auto& c : cells) {
        const float* b = before.data() + (size_t(y) * kW + c.x) * 3;
        const float* a = after.data() + (size_t(y) * kW + c.x) * 3;
        if (!c.fringe) {
          for (int k = 0; k < 3; ++k) ASSERT_EQ(a[k], b[k]) << c.what << " at row " << y << ", strength " << strength;
          continue;
        }
        EXPECT_NEAR(Chroma(a), (1 - strength) * Chroma(b), 0.01f * Chroma(b)) << c.what << " row " << y;
        EXPECT_NEAR(Luma(a), Luma(b), 1e-5f) << c.what << " row " << y;
      }
    }
  }
}

TEST(Defringe, ABandWithItsHaloGivesTheWholeImagesRows) {
  QVStackDefringePlan plan;
  plan.strength = 0.8f;
  plan.radius = 2;
  const std::vector<float> source = EdgeImage();
  std::vector<float> whole = source;
  stackdefringe::Apply(plan, kW, kH, 0, kH, whole.data());
  for (int y0 : {0, 5, 11, 20}) {
    const int y1 = std::min(kH, y0 + 4), first = std::max(0, y0 - plan.halo()), last = std::min(kH, y1 + plan.halo());
    std::vector<float> band(source.begin() + size_t(first) * kW * 3, source.begin() + size_t(last) * kW * 3);
    stackdefringe::Apply(plan, kW, kH, first, last, band.data());
    for (int y = y0; y < y1; ++y)
      for (int i = 0; i < kW * 3; ++i)
        ASSERT_EQ(band[size_t(y - first) * kW * 3 + i], whole[size_t(y) * kW * 3 + i]) << "band " << y0 << " row " << y;
  }
}

TEST(Defringe, InARenderNoStrengthChangesNothingAndBandsDoNotShowThrough) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.defringe = 0.0f;
  EXPECT_EQ(Render(recipe).values, plain.values);
  recipe.defringe = 1.0f;
  const Picture strong = Render(recipe);
  // Away from the patches' edges (a few pixels in) nothing is an edge: those pixels keep their
  // values; along the neutral edge patch's split the demosaic's colour fringes lose chroma.
  for (const char* name : {"grey3", "grey8", "magenta", "green"}) {
    const Patch p = chart.patches[name];
    for (int y = p.y + 6; y < p.y + p.h - 6; ++y)
      for (int x = p.x + 6; x < p.x + p.w - 6; ++x)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(strong.at(x, y)[c], plain.at(x, y)[c]) << name << " at " << x << "," << y;
  }
  const Patch edge = chart.patches["edge"];
  double chromaPlain = 0, chromaStrong = 0;
  for (int y = edge.y + 6; y < edge.y + edge.h - 6; ++y)
    for (int x = edge.x + edge.w / 2 - 3; x < edge.x + edge.w / 2 + 3; ++x) {
      const double* a = plain.at(x, y);
      const double* b = strong.at(x, y);
      chromaPlain += *std::max_element(a, a + 3) - *std::min_element(a, a + 3);
      chromaStrong += *std::max_element(b, b + 3) - *std::min_element(b, b + 3);
    }
  EXPECT_LE(chromaStrong, chromaPlain) << "the split's colour fringes";
  recipe.crop = {true, 1.0f, {40, 30, 500, 340}};
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}
