// The host's looks in the edit stack: tone curves (the identity and "Linear" left out, bounds),
// black and white with its mix and grain, colour grain with the library's film, split toning and
// the vignette; each bundle made only when there is something to bring over.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

#include "HMMigrationStackFactory.h"
#include "LRDataPayload.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVBezierCurve.h"
#include "QVCoreFilterFilmGrain.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleCurvesData.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"

namespace {

// Each row or block builds a document of its own, so a bundle left by one case can't satisfy the
// checks of the next. The tests hold the returned reference in a local for as long as they use the
// raw stack pointer taken from it.
QVRef<PCStackDocCtrlr> LooksDoc() {
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, 600, 400});
  doc->initializeWithEmptyLayer();
  return doc;
}

// The values keep the type they are written with: a quoted value arrives as a text, true as a bool
// and Numbers() as a list. The rows rely on this to give one key in several forms, such as
// EnableSplitToning as true and as "true".
LRDataPayload Crs(std::initializer_list<std::pair<const char*, QVariant>> crs) {
  LRDataPayload payload;
  for (const auto& [key, value] : crs) payload.crs.insert(QString::fromLatin1(key), value);
  return payload;
}

// A stack without an effects group counts as 0. Counting shows a bundle made twice, which OfKind()
// can't tell from a single one.
int CountOfKind(PCStackCtrlr* stack, const char* kind) {
  QVCoreStackGroup* effects = stack->effectsGroup();
  int n = 0;
  for (int i = 0; effects && i < effects->numBundles(); ++i) {
    if (effects->bundleAtIndex(i)->classID() == QLatin1String(kind)) ++n;
  }
  return n;
}

// Gives nullptr both for a missing group and for a missing bundle, so a test can check that
// nothing was made without looking at the group first. The tests don't release the pointer.
QVCoreStackBundle* OfKind(PCStackCtrlr* stack, const char* kind) {
  QVCoreStackGroup* effects = stack->effectsGroup();
  return effects ? effects->bundleWithClassID(QString::fromLatin1(kind)) : nullptr;
}

// A missing bundle or filter gives NAN, which equals nothing, not even itself. A float comparison
// on the result therefore fails instead of passing by chance, even where 0 is expected.
float Param(const QVCoreStackBundle* bundle, const char* filter, const char* key) {
  QVCoreStackItem* item = bundle ? bundle->stackItemWithClassID(QString::fromLatin1(filter)) : nullptr;
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item ? item->paramFloat(name.get()) : NAN;
}

// Keeps just the points the curve class calls valid, since getControlPoints() can hand out others
// too. An empty result stands for the identity, and a null curve gives the same.
std::vector<_QVPointF> ActivePoints(const QVBezierCurve* curve) {
  std::vector<_QVPointF> all, active;
  if (curve) curve->getControlPoints(all);
  for (const _QVPointF& p : all) {
    if (QVBezierCurve::isValidControlPoint(p)) active.push_back(p);
  }
  return active;
}

// Curve lists are flat, with x and y in turn: {10, 20, 245, 235} is the two points (10, 20) and
// (245, 235).
QVariantList Numbers(std::initializer_list<double> values) {
  QVariantList list;
  for (double v : values) list << v;
  return list;
}

}  // namespace

// Curves count only with a ToneCurveName2012 that is present and not "Linear"; another name, such
// as "Medium Contrast", does as well as "Custom". In the curved lists 0 is the curve of
// ToneCurvePV2012 or ToneCurve, 1 is red, 2 green and 3 blue. A straight, overlong or mistyped
// curve makes no bundle at all.
TEST(MigrationLooks, ToneCurvesGoToTheToneEnhancerUnlessStraight) {
  const QVariantList bent = Numbers({10, 20, 245, 235});
  QVariantList tooMany;
  // The <= makes one point more than the limit, and each pass appends two numbers, an x and a y.
  // The remainder keeps them within 0..255, so the values themselves are in range.
  for (int i = 0; i <= HMMigrationStackFactory::kMaxCurvePoints; ++i) tooMany << i % 256 << i % 256;
  const struct {
    const char* name;
    LRDataPayload payload;
    std::vector<int> curved;  // curve types that are no longer the identity
  } rows[] = {
      {"no curve name", Crs({{"ToneCurvePV2012", bent}}), {}},
      {"Linear", Crs({{"ToneCurveName2012", "Linear"}, {"ToneCurvePV2012", bent}}), {}},
      {"corner to corner", Crs({{"ToneCurveName2012", "Custom"}, {"ToneCurvePV2012", Numbers({0, 0, 255, 255})}}), {}},
      {"a raised black point", Crs({{"ToneCurveName2012", "Custom"}, {"ToneCurvePV2012", Numbers({0, 30, 255, 255})}}),
       {0}},
      {"two bent points", Crs({{"ToneCurveName2012", "Custom"}, {"ToneCurvePV2012", bent}}), {0}},
      {"three points", Crs({{"ToneCurveName2012", "Custom"}, {"ToneCurve", Numbers({0, 0, 128, 150, 255, 255})}}), {0}},
      {"blue alone", Crs({{"ToneCurveName2012", "Custom"}, {"ToneCurvePV2012Blue", bent}}), {3}},
      {"red and green", Crs({{"ToneCurveName2012", "Medium Contrast"}, {"ToneCurvePV2012Red", bent},
                             {"ToneCurvePV2012Green", Numbers({0, 10, 255, 240})}}), {1, 2}},
      {"too many points", Crs({{"ToneCurveName2012", "Custom"}, {"ToneCurvePV2012", tooMany}}), {}},
      {"a text for a list", Crs({{"ToneCurveName2012", "Custom"}, {"ToneCurvePV2012", "10, 20, 245, 235"}}), {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    QVRef<PCStackDocCtrlr> doc = LooksDoc();
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    // The result is 0 in the rows without a bundle too: a curve left out is not an error.
    ASSERT_EQ(HMMigrationStackFactory::applyToneEnhancer(stack, r.payload), 0);
    QVCoreStackBundle* tone = OfKind(stack, "tone_enhancer");
    ASSERT_EQ(tone != nullptr, !r.curved.empty());
    if (!tone) continue;
    // One bundle holds all four curves, so the row with red and green must not make two.
    EXPECT_EQ(CountOfKind(stack, "tone_enhancer"), 1);
    for (int type = 0; type < 4; ++type) {
      const bool curved = std::find(r.curved.begin(), r.curved.end(), type) != r.curved.end();
      // All four types are checked, not just the bent ones: with blue alone, curves 0, 1 and 2
      // must still be the identity.
      EXPECT_EQ(ActivePoints(tone->curvesData()->curve(type)).empty(), !curved) << type;
    }
  }
  // The host's y runs up, the model's down: (10, 20) and (245, 235) of 255.
  QVRef<PCStackDocCtrlr> doc = LooksDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  // Both keys are given here. ToneCurve is the straight line with a stray 9 at its end, so finding
  // the two bent points shows that ToneCurvePV2012 is the one used.
  ASSERT_EQ(HMMigrationStackFactory::applyToneEnhancer(
                stack, Crs({{"ToneCurveName2012", "Custom"}, {"ToneCurve", Numbers({0, 0, 255, 255, 9})},
                            {"ToneCurvePV2012", bent}})),
            0);
  const std::vector<_QVPointF> points = ActivePoints(OfKind(stack, "tone_enhancer")->curvesData()->curve(0));
  // Stops the test before points[0] and points[1] are read from a shorter vector.
  ASSERT_EQ(points.size(), 2u);
  // x is 10 / 255 = 0.0392 and y is 1 - 20 / 255 = 0.9216; the second point gives 245 / 255 =
  // 0.9608 and 1 - 235 / 255 = 0.0784.
  EXPECT_NEAR(points[0].x, 0.0392, 1e-4);
  EXPECT_NEAR(points[0].y, 0.9216, 1e-4);
  EXPECT_NEAR(points[1].x, 0.9608, 1e-4);
  EXPECT_NEAR(points[1].y, 0.0784, 1e-4);
  // An odd trailing number is left out; fewer than two points make no curve.
  QVBezierCurve* odd = HMMigrationStackFactory::loadLrCurve(0, Numbers({0, 0, 128, 100, 255, 255, 7}));
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(ActivePoints(odd).size(), 3u);
  // The caller owns the curve loadLrCurve() returns and has to release it. The call below gives
  // nullptr, as three numbers hold one whole point, and leaves nothing to release.
  odd->Release();
  EXPECT_EQ(HMMigrationStackFactory::loadLrCurve(0, Numbers({0, 0, 255})), nullptr);
}

TEST(MigrationLooks, BlackAndWhiteTakesTheMixAndGrainAColourPhotoOnlyItsGrain) {
  QTemporaryDir grains;
  ASSERT_TRUE(grains.isValid());
  QImage tile(8, 8, QImage::Format_Grayscale8);
  tile.fill(128);
  ASSERT_TRUE(tile.save(grains.filePath(QStringLiteral("Alpha.jpg"))));
  // With a single film in the library, the film chosen below doesn't depend on what is installed.
  // The path is set through a static function, so it applies to the whole process and not just to
  // one document.
  QVCoreFilterFilmGrain::setFilmGrainPathForTesting(grains.path());

  {
    SCOPED_TRACE("black and white without mixer keys");
    QVRef<PCStackDocCtrlr> doc = LooksDoc();
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    ASSERT_EQ(HMMigrationStackFactory::applyBWAndFilmGrain(stack, Crs({{"ConvertToGrayscale", "true"}})), 0);
    QVCoreStackBundle* bw = OfKind(stack, "effects_black_and_white");
    ASSERT_NE(bw, nullptr);
    for (const char* c : {"Red", "Yellow", "Green", "Aqua", "Blue", "Magenta"}) {
      // A mixer key that is not given reads as 0. As Param() gives NAN for a missing filter, this
      // also shows that the filter is there.
      EXPECT_EQ(Param(bw, "QVCoreFilterBlackAndWhiteColorResponse",
                      (QByteArray("BlackAndWhiteColorResponse") + c).constData()),
                0.0f)
          << c;
    }
    EXPECT_FLOAT_EQ(Param(bw, "QVCoreFilterFilmGrain", "FilmGrainSize"), 0.5f);
    EXPECT_FLOAT_EQ(Param(bw, "QVCoreFilterFilmGrain", "FilmGrainAmount"), 0.0f);
    // Black and white carries the grain filter in its own bundle, even at amount 0, so a separate
    // film_grain bundle would be a second grain.
    EXPECT_EQ(OfKind(stack, "film_grain"), nullptr);
  }
  {
    SCOPED_TRACE("black and white with a mix");
    QVRef<PCStackDocCtrlr> doc = LooksDoc();
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    ASSERT_EQ(HMMigrationStackFactory::applyBWAndFilmGrain(
                  stack, Crs({{"ConvertToGrayscale", "true"}, {"GrayMixerRed", "40"}, {"GrayMixerBlue", "-70"},
                              {"GrayMixerOrange", "90"}, {"GrainAmount", "30"}, {"GrainSize", "20"}})),
              0);
    QVCoreStackBundle* bw = OfKind(stack, "effects_black_and_white");
    EXPECT_FLOAT_EQ(Param(bw, "QVCoreFilterBlackAndWhiteColorResponse", "BlackAndWhiteColorResponseRed"), 0.4f);
    EXPECT_FLOAT_EQ(Param(bw, "QVCoreFilterBlackAndWhiteColorResponse", "BlackAndWhiteColorResponseBlue"), -0.7f);
    // The host's orange has no counterpart among the six colours. Its 90 is dropped and must not
    // spill into yellow.
    EXPECT_FLOAT_EQ(Param(bw, "QVCoreFilterBlackAndWhiteColorResponse", "BlackAndWhiteColorResponseYellow"), 0.0f);
    EXPECT_FLOAT_EQ(Param(bw, "QVCoreFilterFilmGrain", "FilmGrainAmount"), 0.3f);
    // The size is not simply divided by 100: 20 gives 0.8, which is 1 - 20 / 100, while a size of
    // 0 or none gives the middle value 0.5.
    EXPECT_FLOAT_EQ(Param(bw, "QVCoreFilterFilmGrain", "FilmGrainSize"), 0.8f);
  }
  {
    SCOPED_TRACE("colour without grain");
    QVRef<PCStackDocCtrlr> doc = LooksDoc();
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    // The amount alone decides whether there is grain; a size without it makes no bundle.
    ASSERT_EQ(HMMigrationStackFactory::applyBWAndFilmGrain(stack, Crs({{"GrainAmount", "0"}, {"GrainSize", "50"}})), 0);
    EXPECT_EQ(OfKind(stack, "film_grain"), nullptr);
    EXPECT_EQ(OfKind(stack, "effects_black_and_white"), nullptr);
  }
  // The name goes out through a reference because the ASSERT macros need a function that returns
  // void. A failed ASSERT leaves only the lambda, and name then keeps its old value, so the
  // comparison after the call fails as well.
  auto colourGrain = [](QString& name) {
    QVRef<PCStackDocCtrlr> doc = LooksDoc();
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    ASSERT_EQ(HMMigrationStackFactory::applyBWAndFilmGrain(stack, Crs({{"GrainAmount", "50"}, {"GrainSize", "0"}})), 0);
    QVCoreStackBundle* grain = OfKind(stack, "film_grain");
    ASSERT_NE(grain, nullptr);
    EXPECT_FLOAT_EQ(Param(grain, "QVCoreFilterFilmGrain", "FilmGrainAmount"), 0.5f);
    EXPECT_FLOAT_EQ(Param(grain, "QVCoreFilterFilmGrain", "FilmGrainSize"), 0.5f);
    QVCoreStackItem* item = grain->stackItemWithClassID(QStringLiteral("QVCoreFilterFilmGrain"));
    name = QVQtCF::toQString(item->paramCFString(CFSTR("FilmGrainName")));
  };
  QString name;
  colourGrain(name);
  EXPECT_EQ(name, QStringLiteral("Alpha.jpg"));  // the library's first film without the named one
  // The path is not set again, so the new file has to be found in the same directory by the next
  // call. It must win over Alpha.jpg, although that sorts first.
  ASSERT_TRUE(tile.save(grains.filePath(QStringLiteral(u"Kodak\u00ae T-Max 3200.jpg"))));
  colourGrain(name);
  EXPECT_EQ(name, QStringLiteral(u"Kodak\u00ae T-Max 3200.jpg"));
  // The temporary directory is removed when the test ends, so the static path must not go on
  // pointing at it.
  QVCoreFilterFilmGrain::setFilmGrainPathForTesting(QString());
}

TEST(MigrationLooks, SplitToningTakesColoursOfTheHostsHuesAndABalanceOfTheHighlights) {
  const struct {
    const char* name;
    LRDataPayload payload;
    bool made;
    // Red, green and blue in 0..255. Hue 120 at full saturation gives {0, 255, 0}; shadows without
    // hue and saturation give middle grey, not black.
    int hilite[3], shadow[3];
    // The host's balance is divided by 50 and held within the range: -30 gives -0.6, while 80
    // would give 1.6 and becomes 1. On this scale -0.6 leaves (1 - 0.6) / 2 = 0.2 to the
    // highlights.
    float balance;  // the model's -1..1
  } rows[] = {
      {"not enabled", Crs({{"SplitToningHighlightHue", "40"}, {"SplitToningHighlightSaturation", "50"}}), false,
       {}, {}, 0},
      {"enabled, all 0", Crs({{"EnableSplitToning", true}}), false, {}, {}, 0},
      {"red highlights, blue shadows, balance 80 held at all highlights",
       Crs({{"EnableSplitToning", true}, {"SplitToningHighlightHue", "0"}, {"SplitToningHighlightSaturation", "100"},
            {"SplitToningShadowHue", "240"}, {"SplitToningShadowSaturation", "100"}, {"SplitToningBalance", "80"}}),
       true, {255, 0, 0}, {0, 0, 255}, 1.0f},
      {"balance -30 is a fifth to the highlights",
       Crs({{"EnableSplitToning", "true"}, {"SplitToningHighlightHue", "120"},
            {"SplitToningHighlightSaturation", "100"}, {"SplitToningBalance", "-30"}}),
       true, {0, 255, 0}, {128, 128, 128}, -0.6f},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    QVRef<PCStackDocCtrlr> doc = LooksDoc();
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    ASSERT_EQ(HMMigrationStackFactory::applySplitTone(stack, r.payload), 0);
    QVCoreStackBundle* split = OfKind(stack, "split_tone");
    ASSERT_EQ(split != nullptr, r.made);
    if (!split) continue;
    const char* const f = "QVCoreFilterSplitTone";
    const char* const hiliteKeys[3] = {"SplitToneHiliteRed", "SplitToneHiliteGreen", "SplitToneHiliteBlue"};
    const char* const shadowKeys[3] = {"SplitToneShadowRed", "SplitToneShadowGreen", "SplitToneShadowBlue"};
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(int(Param(split, f, hiliteKeys[c])), r.hilite[c]) << c;
      // Middle grey is half of 255, or 127.5, so the tolerance of 1 accepts it whichever way it is
      // rounded.
      EXPECT_NEAR(Param(split, f, shadowKeys[c]), r.shadow[c], 1.0) << c;
    }
    EXPECT_NEAR(Param(split, f, "SplitToneBalance"), r.balance, 1e-5);
    // Both amounts stay at 0.5 whatever the balance, even when no shadow colour is given; the
    // weighting lies in SplitToneBalance alone.
    EXPECT_FLOAT_EQ(Param(split, f, "SplitToneHiliteAmount"), 0.5f);
    EXPECT_FLOAT_EQ(Param(split, f, "SplitToneShadowAmount"), 0.5f);
    EXPECT_EQ(int(Param(split, f, "SplitToneBlendStyle")), 6);
  }
}

TEST(MigrationLooks, TheVignetteKeepsTheHostsSignAndBlendsByStyle) {
  const struct {
    const char* name;
    LRDataPayload payload;
    bool made;
    // Both are the host's value divided by 100 and then held within the range: -40 gives -0.4,
    // -400 stops at -1 and a feather of 900 at 1. A feather that is not given is 0.
    float brightness, feather;
    // Styles 1 and 2 share mode 4; style 3 and a missing style use mode 1.
    int blend;
  } rows[] = {
      {"no amount", Crs({{"PostCropVignetteFeather", "50"}}), false, 0, 0, 0},
      {"darker, no style", Crs({{"PostCropVignetteAmount", "-40"}, {"PostCropVignetteFeather", "50"}}), true, -0.4f,
       0.5f, 1},
      {"highlight priority", Crs({{"PostCropVignetteAmount", "25"}, {"PostCropVignetteStyle", "1"}}), true, 0.25f, 0,
       4},
      {"colour priority", Crs({{"PostCropVignetteAmount", "25"}, {"PostCropVignetteStyle", "2"}}), true, 0.25f, 0, 4},
      {"paint overlay", Crs({{"PostCropVignetteAmount", "-100"}, {"PostCropVignetteStyle", "3"}}), true, -1.0f, 0, 1},
      {"beyond the range", Crs({{"PostCropVignetteAmount", "-400"}, {"PostCropVignetteFeather", "900"}}), true, -1.0f,
       1.0f, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    QVRef<PCStackDocCtrlr> doc = LooksDoc();
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    ASSERT_EQ(HMMigrationStackFactory::applyVignette(stack, r.payload), 0);
    QVCoreStackBundle* vignette = OfKind(stack, "vignette");
    // A feather without an amount makes no vignette, yet the call above still returns 0.
    ASSERT_EQ(vignette != nullptr, r.made);
    if (!vignette) continue;
    EXPECT_FLOAT_EQ(Param(vignette, "QVCoreFilterVignette", "VignetteBrightness"), r.brightness);
    EXPECT_FLOAT_EQ(Param(vignette, "QVCoreFilterVignette", "VignetteFeather"), r.feather);
    EXPECT_EQ(int(Param(vignette, "QVCoreFilterVignette", "VignetteBlendMode")), r.blend);
  }
}
