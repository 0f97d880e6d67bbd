// The develop's tone and colour: the identity table at all-zero settings, each tone slider moving
// only its zone of the grey ramp and staying monotone, hue kept, a composite curve point met,
// saturation and vibrance on chroma at equal luminance.
#include "QVStackTone.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

// Clamping at zero first matters because a negative luminance raised to a fractional power would
// be NaN. The 1/2.2 power undoes the 2.2 power used to pick the exposure in the curve test: a
// luminance of about 0.0474 reads as 0.25.
double Encoded(const Stats& s) { return std::pow(std::max(0.0, s.luma()), 1 / 2.2); }
// The distance from the neutral axis in Lab: the lightness, lab[0], is left out, so a grey gives
// about 0 at any brightness.
double Chroma(const Stats& s) {
  const auto lab = Lab(s.mean);
  return std::hypot(lab[1], lab[2]);
}

TEST(DevelopTone, AllZeroSettingsGiveTheIdentityTable) {
  const stacktone::GainTable table = stacktone::MakeLuminanceTable(QVStackRecipe());
  ASSERT_EQ(table.gain.size(), size_t(stacktone::kEntries + 1));
  for (float g : table.gain) EXPECT_LE(std::fabs(g - 1.0f), 1.0f / 4096.0f);
}

struct ZoneCase {
  // A pointer to member, so one table can drive the rendered tests and the direct ToneShift test
  // alike.
  float QVStackRecipe::*slider;
  const char* name;
  const char* moves;  // grey ramp steps 1..10 at +1: '+' brighter, '-' darker, '0' unchanged
};
const ZoneCase kZones[] = {
    {&QVStackRecipe::blacks, "blacks", "++00000000"},     {&QVStackRecipe::shadows, "shadows", "0+++000000"},
    {&QVStackRecipe::midtones, "midtones", "000+++0000"}, {&QVStackRecipe::highlights, "highlights", "00000+++++"},
    {&QVStackRecipe::whites, "whites", "0000000+++"},     {&QVStackRecipe::contrast, "contrast", "----++++++"},
};

TEST(DevelopTone, EachSliderMovesOnlyItsZoneOfTheRamp) {
  const Fixture& chart = Chart();
  const Picture base = Render(RecipeFor(Shared(chart)));
  for (const ZoneCase& z : kZones)
    for (float amount : {1.0f, -1.0f}) {
      // A fresh recipe for each run, so that no slider's setting carries over into the next.
      QVStackRecipe recipe = RecipeFor(Shared(chart));
      recipe.*(z.slider) = amount;
      const Picture p = Render(recipe);
      for (int k = 1; k <= 10; ++k) {
        const Patch& patch = chart.patches[QStringLiteral("grey%1").arg(k)];
        const double before = PatchStats(base, patch).luma(), after = PatchStats(p, patch).luma();
        // Relative to the level before, so dark and bright steps are held to the same limits.
        const double change = (after - before) / before;
        char want = z.moves[k - 1];
        // A negative amount swaps the directions but keeps the zone: contrast's '-' at step 1
        // becomes '+' at -1, while a '0' stays '0'.
        if (amount < 0 && want != '0') want = want == '+' ? '-' : '+';
        // An unchanged step may drift by less than 0.1 %; a moving one must go more than 0.5 % the
        // wanted way, so a shift in the wrong direction fails too.
        if (want == '0')
          EXPECT_LT(std::fabs(change), 0.001) << z.name << " " << amount << " step " << k;
        else
          EXPECT_GT(want == '+' ? change : -change, 0.005) << z.name << " " << amount << " step " << k;
      }
    }
}

TEST(DevelopTone, EverySliderAloneIsMonotoneAtItsEnds) {
  for (const ZoneCase& z : kZones)
    for (float amount : {1.0f, -1.0f}) {
      QVStackRecipe recipe;
      recipe.*(z.slider) = amount;
      double previous = -1e9;
      // 1/64 is exact in binary, so the sum gathers no rounding error and the end at 5 is itself
      // tested.
      for (double e = -14; e <= 5; e += 1.0 / 64) {
        const double out = e + stacktone::ToneShift(recipe, e);
        // Strictly greater: a flat stretch fails as well as a reversal, since it would merge two
        // different input levels into one.
        EXPECT_GT(out, previous) << z.name << " " << amount << " at " << e;
        previous = out;
      }
    }
}

TEST(DevelopTone, ToneKeepsTheHueOfSaturatedPatches) {
  const Fixture& chart = Chart();
  const Picture base = Render(RecipeFor(Shared(chart)));
  for (const ZoneCase& z : kZones) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.*(z.slider) = 1.0f;
    // The base has no exposure change, so the hue must survive this half stop together with the
    // slider.
    recipe.exposure = 0.5f;
    const Picture p = Render(recipe);
    for (const char* name : {"red", "green", "blue", "yellow", "skin", "deep"}) {
      const double a = HueDegrees(Lab(PatchStats(base, chart.patches[name]).mean));
      const double b = HueDegrees(Lab(PatchStats(p, chart.patches[name]).mean));
      double d = std::fabs(a - b);
      // Hue is an angle: 359 and 1 degrees differ by 358 here, which becomes the true 2.
      if (d > 180) d = 360 - d;
      EXPECT_LT(d, 1.0) << z.name << " " << name;
    }
  }
}

TEST(DevelopTone, ACompositeCurvePointIsMet) {
  const Fixture& chart = Chart();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  // Exposure brings the grey of 0.05 to an encoded level of 0.25.
  recipe.exposure = float(std::log2(std::pow(0.25, 2.2) / 0.05));
  // Checked before the curve is set: the patch must sit on the curve point's input, or the 0.35
  // below would prove nothing about the point.
  EXPECT_NEAR(Encoded(PatchStats(Render(recipe), chart.patches["grey05"])), 0.25, 0.0015);
  recipe.curves[kQVStackCurveComposite] = {{0, 0}, {0.25f, 0.35f}, {1, 1}};
  const Stats s = PatchStats(Render(recipe), chart.patches["grey05"]);
  EXPECT_NEAR(Encoded(s), 0.35, 0.35 * 0.005);
  // The curve must also leave the grey neutral, with red and green still equal.
  EXPECT_NEAR(s.mean[0] / s.mean[1], 1.0, 0.005);
}

TEST(DevelopTone, SaturationScalesChromaAtEqualLuminance) {
  const Fixture& chart = Chart();
  const Picture base = Render(RecipeFor(Shared(chart)));
  QVStackRecipe grey = RecipeFor(Shared(chart)), more = RecipeFor(Shared(chart));
  grey.saturation = -1;
  more.saturation = 0.5f;
  const Picture g = Render(grey), m = Render(more);
  for (const char* name : {"red", "green", "blue", "skin", "pale"}) {
    const Stats b = PatchStats(base, chart.patches[name]), sg = PatchStats(g, chart.patches[name]),
                sm = PatchStats(m, chart.patches[name]);
    // With the chroma gone the three channels must agree; green is the reference for red here and
    // for blue next.
    EXPECT_NEAR(sg.mean[0], sg.mean[1], 0.005 * sg.mean[1]) << name;
    EXPECT_NEAR(sg.mean[2], sg.mean[1], 0.005 * sg.mean[1]) << name;
    EXPECT_NEAR(sg.luma(), b.luma(), 0.005 * b.luma()) << name;
    // Only a rise of more than a tenth is asked for, not the full half of the setting.
    EXPECT_GT(Chroma(sm), Chroma(b) * 1.1) << name;
    EXPECT_NEAR(sm.luma(), b.luma(), 0.01 * b.luma()) << name;
  }
}

// The develop's vibrance, and a local adjustment's over the whole photo (the colour enhancer
// effect's), do the same, and both spare skin when asked.
TEST(DevelopTone, VibranceFavoursLowChromaAndSparesSkin) {
  const Fixture& chart = Chart();
  const Picture base = Render(RecipeFor(Shared(chart)));
  for (const bool local : {false, true}) {
    SCOPED_TRACE(local ? "local" : "develop");
    auto withVibrance = [&](bool protectSkin) {
      QVStackRecipe recipe = RecipeFor(Shared(chart));
      if (local) {
        QVStackRecipe::Local l;
        l.vibrance = 0.5f;
        l.protectSkin = protectSkin;
        recipe.locals.push_back(l);
      } else {
        recipe.vibrance = 0.5f;
        recipe.protectSkin = protectSkin;
      }
      return Render(recipe);
    };
    const Picture p = withVibrance(false);
    // The ratio of chroma to the plain render's: 1 means unchanged. It needs a patch with some
    // colour, as a neutral one would divide by almost nothing.
    auto gain = [&](const Picture& picture, const char* name) {
      return Chroma(PatchStats(picture, chart.patches[name])) / Chroma(PatchStats(base, chart.patches[name]));
    };
    // The more chroma a patch has, the less vibrance adds; the fullest (red) keeps its own.
    EXPECT_GT(gain(p, "pale"), gain(p, "skin"));
    EXPECT_GT(gain(p, "pale"), gain(p, "yellow"));
    EXPECT_GT(gain(p, "yellow"), 1.0);
    EXPECT_GE(gain(p, "red"), 1.0 - 1e-6);
    const Picture spared = withVibrance(true);
    // Unprotected skin must gain noticeably first, so that the next check has a real gain to
    // compare with: at 1.10 unprotected, the spared gain must stay below 1.05.
    EXPECT_GT(gain(p, "skin"), 1.02);
    EXPECT_LT(gain(spared, "skin") - 1.0, 0.5 * (gain(p, "skin") - 1.0));
    // Protection must be confined to skin hues, so blue gains the same with and without it.
    EXPECT_NEAR(gain(spared, "blue"), gain(p, "blue"), 1e-6);
  }
}

}  // namespace
