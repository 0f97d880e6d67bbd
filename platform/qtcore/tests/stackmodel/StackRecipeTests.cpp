// What the model hands the renderer: the recipe of a photo's settings (white balance by mode and
// preset, the base of "Custom", the grey point, a switched-off bundle, curves, crop, orientation,
// output, the keystone corners), and the controllers' renders of a small raw made by the fixture script
// (an effect's painted mask the same on the screen as in an export).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "QVBezierCurve.h"
#include "QVCoreFilterFilmGrain.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreFilterTexturizer.h"
#include "QVCoreImage.h"
#include "QVCorePixelCreator.h"
#include "QVCorePixelJob.h"
#include "QVCoreStackBundleCurvesData.h"
#include "QVCoreStackBundleNoiseReduction.h"
#include "QVCoreStackBundleSharpening.h"
#include "QVCoreStackBundleTransform.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackMaskGroup.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "SpawnProgram.h"
#include "StackModelTestSupport.h"
#include "model/QVStackCtrlrPixels.h"
#include "model/QVStackRecipeMaker.h"
#include "render/QVStackTexture.h"

using namespace stackmodeltest;

namespace {

// A 96 x 64 raw of one flat colour under an as-shot neutral, turned by the orientation; the
// script runs through posix_spawn, which the thread checker follows.
QString FlatRaw(int orientation) {
  // One folder serves the whole test binary, so a raw made for one test is there for the next. Its
  // files last until static objects are destroyed, which is after the last test has closed its
  // document.
  static QTemporaryDir dir;  // removed when the binary ends
  const QString path = dir.path() + QStringLiteral("/flat%1.dng").arg(orientation);
  // The orientation is the one thing that tells two raws apart, so the tests that ask for
  // orientation 1 share flat1.dng and the script runs once for it. If the size, the fill or the
  // neutral ever becomes an argument, it has to go into the file name too, or a later test would
  // get the earlier raw.
  if (QFile::exists(path)) return path;
  // EXPECT, not ASSERT, because gtest's ASSERT macros return without a value and this function
  // returns a string. When the script fails, the path is still returned and the test is already
  // marked failed before the document is loaded from it.
  EXPECT_TRUE(zelktest::SpawnProgram("/usr/bin/python3", {STACK_DNG_FIXTURE_SCRIPT, "cfa", path.toStdString(), "--size",
                                                          "96x64", "--fill", "flat:0.2,0.3,0.25", "--neutral",
                                                          "0.5,1,0.8", "--orientation", std::to_string(orientation)}));
  return path;
}

// Loads the raw through a builder that lives just for this call and returns the controller in a
// reference that outlives it. Failures are recorded with EXPECT and the function still returns, so
// callers must test the result with ASSERT_TRUE(doc) before they reach for the stack.
QVRef<PCStackDocCtrlr> OpenRaw(int orientation) {
  QVCoreStackDocBuilder builder;
  EXPECT_EQ(builder.loadDoc(FlatRaw(orientation)), 0);
  PCStackDocCtrlr* doc = nullptr;
  EXPECT_EQ(builder.createDocCtrlr(doc), 0);
  return QVRef<PCStackDocCtrlr>(doc);
}

TEST(StackRecipe, TheSettingsReachTheRecipeInModelUnits) {
  QVRef<PCStackDocCtrlr> doc = OpenRaw(1);
  ASSERT_TRUE(doc);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  ASSERT_TRUE(stack->imageLoaded());
  QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
  QVCoreStackItem* raw = tone->rawFilter();
  // Read before any setting changes. The fresh recipe must carry this Kelvin value although Kelvin
  // mode is off and the render doesn't use it.
  const float asShot = tone->temperature(true);
  EXPECT_TRUE(tone->supportsKelvin());
  QVCoreStackCreateImageParams params(QStringLiteral("test"));

  QVStackRecipe recipe;
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  // The pointers are compared, not the contents: the recipe must refer to the very source the
  // stack's pixels hold.
  EXPECT_EQ(recipe.source.get(), stack->pixels()->source.get());
  EXPECT_EQ(recipe.whiteBalance, 0);
  EXPECT_FALSE(recipe.useKelvin);
  EXPECT_FLOAT_EQ(recipe.kelvinTemperature, asShot);
  EXPECT_TRUE(recipe.curves[0].empty());
  EXPECT_FALSE(recipe.crop.applied);
  EXPECT_EQ(recipe.depth, 16);
  EXPECT_EQ(QVColorProfileGetStandard(recipe.profile.get()), kQVColorProfileStandardProPhoto22);
  // An untouched recipe carries the stack's own generation number. The loop further down starts
  // from this value and expects a higher one after each change.
  EXPECT_EQ(recipe.generation, stack->generation());

  // The cases run in order on the one stack and nothing is undone between them, so many lean on
  // the state left by those before: "custom after a preset" needs Shade, and "until a Kelvin key
  // moves" needs Auto chosen while Kelvin mode is on. Moving, adding or removing a row can change
  // what later rows see.
  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<void(const QVStackRecipe&)> check;
  } cases[] = {
      {"exposure and vibrance",
       [&] {
         raw->setParamFloat(Key("ToneEnhancerExposure"), 1.0f);
         tone->setVibrance(0.5f);
       },
       [](const QVStackRecipe& r) {
         EXPECT_FLOAT_EQ(r.exposure, 1.0f);
         EXPECT_FLOAT_EQ(r.vibrance, 0.5f);
       }},
      {"a preset", [&] { tone->setWhiteBalance(QVCoreStackBundleColorTone::kWhiteBalanceShade); },
       [](const QVStackRecipe& r) {
         EXPECT_EQ(r.whiteBalance, kQVStackWBShade);
         // The preset arrives both as its own white balance value and as a temperature already
         // looked up, so the recipe's reader needs no table of presets for it.
         EXPECT_FLOAT_EQ(r.presetTemperature, 7500.0f);
       }},
      {"custom after a preset keeps the preset's white",
       [&] {
         // The first argument picks the scale: false is the relative slider, true the Kelvin one.
         // The slider is set while Shade is still chosen and Custom comes after it.
         tone->setTemperature(false, 1.0f);
         tone->setWhiteBalance(QVCoreStackBundleColorTone::kWhiteBalanceCustom);
       },
       [](const QVStackRecipe& r) {
         // Custom is not passed on as a mode here. The recipe still names Shade as the base white,
         // with the relative temperature of 1 on top, and pick stays false because no grey point
         // has been set.
         EXPECT_EQ(r.whiteBalance, kQVStackWBShade);
         EXPECT_FLOAT_EQ(r.temperature, 1.0f);
         EXPECT_FALSE(r.pick);
       }},
      {"Kelvin mode",
       [&] {
         tone->setUseKelvin(true);
         tone->setTemperature(true, 4000.0f);
       },
       [](const QVStackRecipe& r) {
         EXPECT_TRUE(r.useKelvin);
         EXPECT_FLOAT_EQ(r.kelvinTemperature, 4000.0f);
       }},
      {"Auto in Kelvin mode renders its own estimate",
       [&] { tone->setWhiteBalance(QVCoreStackBundleColorTone::kWhiteBalanceAuto); },
       [](const QVStackRecipe& r) {
         // The bundle was put in Kelvin mode by the case before and this case doesn't switch it
         // off. The recipe alone leaves Kelvin, because Auto brings a white of its own that the
         // Kelvin keys would override.
         EXPECT_FALSE(r.useKelvin);
         EXPECT_EQ(r.whiteBalance, kQVStackWBAuto);
       }},
      {"until a Kelvin key moves", [&] { tone->setTint(true, 20.0f); },
       [](const QVStackRecipe& r) {
         // Setting the tint is enough to bring the recipe back to Kelvin, with no new call of
         // setUseKelvin: the mode was still on underneath Auto.
         EXPECT_TRUE(r.useKelvin);
         EXPECT_FLOAT_EQ(r.kelvinTint, 20.0f);
       }},
      {"a grey point",
       [&] {
         // An ASSERT that fails in here leaves this lambda, not the test. The loop then still
         // makes the recipe and runs the check, so one failed step can show up as several
         // messages.
         ASSERT_EQ(stack->configureForEditing(nullptr, 0.25f), 0);
         ASSERT_EQ(stack->setCustomWB(_QVPointF{40, 30}), 0);
       },
       [](const QVStackRecipe& r) {
         EXPECT_EQ(r.whiteBalance, kQVStackWBCustom);
         EXPECT_TRUE(r.pick);
         // The point was given as (40, 30) after editing was configured with 0.25, and its x still
         // arrives as 40: that factor doesn't scale the point.
         EXPECT_FLOAT_EQ(r.customGreyPoint.x, 40.0f);
         EXPECT_FALSE(r.useKelvin);  // the point's own white until a Kelvin key moves
       }},
      {"a composite curve through (0.25, 0.35)",
       [&] {
         // The control points have y running downwards, so the identity goes from (0, 1) to (1, 0)
         // and the point (0.25, 0.65) means input 0.25, output 1 - 0.65 = 0.35. The list has the
         // 11 entries the curve is constructed with, and the pairs of -1 fill the slots without a
         // point. The curve is calculated after the points are set and before the bundle gets it.
         auto* curve = new QVBezierCurve(0, 210, 11);
         curve->reset();
         curve->setControlPoints({{0, 1},
                                  {0.25f, 0.65f},
                                  {1, 0},
                                  {-1, -1},
                                  {-1, -1},
                                  {-1, -1},
                                  {-1, -1},
                                  {-1, -1},
                                  {-1, -1},
                                  {-1, -1},
                                  {-1, -1}});
         curve->calculateCurve();
         ASSERT_EQ(tone->setCurve(0, curve), 0);
       },
       [](const QVStackRecipe& r) {
         // ASSERT, because the next lines index sample 64: without curves the list is empty, as
         // the untouched recipe showed, and reading it would be out of bounds.
         ASSERT_EQ(r.curves[0].size(), size_t(QVStackRecipeMaker::kCurveSamples));
         // The tolerance is a hundredth because the value comes from a calculated curve. It is
         // still far tighter than the 0.1 between the identity's 0.25 and the lifted 0.35.
         EXPECT_NEAR(r.curves[0][64].y, 0.35f, 0.01f);  // input 0.25
         // Sample 64 stands for 64/256 = 0.25. Steps of 1/255 would put 0.25098 here and miss the
         // tolerance of 1e-4, so this line also pins the spacing of the samples. Red has samples
         // although just the composite curve was set.
         EXPECT_NEAR(r.curves[1][64].y, 0.25f, 1e-4f);  // red is the identity
       }},
      {"a crop",
       [&] {
         QVCoreStackCropInfo crop;
         crop.applied = true;
         crop.angle = 3;
         // The rectangle ends at 70 across and 48 down, inside the 96 x 64 photo, so there is no
         // need to fit it before it reaches the recipe.
         crop.rect = {10, 8, 60, 40};
         ASSERT_EQ(stack->setCropInfo(crop), 0);
       },
       [](const QVStackRecipe& r) {
         EXPECT_TRUE(r.crop.applied);
         EXPECT_FLOAT_EQ(r.crop.rect.width, 60.0f);
         EXPECT_FLOAT_EQ(r.crop.angle, 3.0f);
       }},
      {"the bundle switched off renders as shot", [&] { tone->setEnabled(false); },
       [](const QVStackRecipe& r) {
         // The exposure of 1, the white balance and the curve of the cases above are still stored
         // in the bundle. Switching it off must make the recipe fall back to neutral values
         // without those settings being cleared.
         EXPECT_FLOAT_EQ(r.exposure, 0.0f);
         EXPECT_EQ(r.whiteBalance, kQVStackWBAsShot);
         EXPECT_TRUE(r.curves[0].empty());
       }},
  };
  uint64_t generation = recipe.generation;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    // fill reads the settings as they stand, as later tests show by calling it straight after a
    // setter. The call is here for the generation, which has to rise with each case so that a
    // recipe made after a change can be told from an older one.
    stack->stackChanged(false);
    // A new recipe for each case, so a value left over from the case before can't satisfy a check.
    QVStackRecipe made;
    ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, made), 0);
    c.check(made);
    EXPECT_GT(made.generation, generation);
    generation = made.generation;
  }
  // The request's output: linear ProPhoto floats, a box, an unknown display profile.
  params.linearOutput = true;
  // From here on the request changes and not the stack. The colour and tone bundle is still
  // switched off from the last case, which doesn't matter because just the output fields are
  // looked at.
  params.outputDepth = 32;
  params.fitBox = {48, 48};
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  // Linear output goes without a profile, where the default request above got the 2.2 ProPhoto
  // one.
  EXPECT_EQ(recipe.profile, nullptr);
  EXPECT_EQ(recipe.box.width, 48);
  params.applyDisplayProfile = true;
  params.displayProfileName = QStringLiteral("No Such Display Profile");
  // A display profile that can't be found makes fill refuse with 1062 instead of falling back to
  // another profile. linearOutput is still set here, so the profile is looked up for linear output
  // as well.
  EXPECT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 1062);
}

// The transform bundle's keystone corners reach the recipe clockwise from the top left; none
// without corners or with the bundle switched off.
TEST(StackRecipe, TheKeystoneCornersReachTheRecipe) {
  QVRef<PCStackDocCtrlr> doc = OpenRaw(1);
  ASSERT_TRUE(doc);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackBundle* made = nullptr;
  ASSERT_EQ(stack->makeTransformBundle(made), 0);
  // makeTransformBundle hands the bundle back as its base type, and the corners can be set just on
  // the derived one. The ASSERT below stops the test if some other bundle came back.
  auto* transform = dynamic_cast<QVCoreStackBundleTransform*>(made);
  ASSERT_NE(transform, nullptr);
  QVCoreStackCreateImageParams params(QStringLiteral("test"));
  QVStackRecipe recipe;
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  // The bundle exists and is new, but having the bundle isn't enough: without corners the recipe
  // must say that there is no keystone.
  EXPECT_FALSE(recipe.keystone.defined);
  transform->setKeystoneCorners({10, 5}, {80, 6}, {95, 60}, {2, 63});
  stack->stackChanged(false);
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  ASSERT_TRUE(recipe.keystone.defined);
  // Top left, top right, bottom right, bottom left. The four sides all differ in slope, so swapped
  // or mirrored corners can't pass. The comparison is exact: the numbers are small integers, which
  // a float holds precisely, and they must arrive unscaled.
  const float want[4][2] = {{10, 5}, {80, 6}, {95, 60}, {2, 63}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(recipe.keystone.corners[i].x, want[i][0]) << i;
    EXPECT_EQ(recipe.keystone.corners[i].y, want[i][1]) << i;
  }
  // The corners stay set on the bundle, and the recipe is the one that held them a moment ago. So
  // fill has to write defined = false and not just leave the field alone.
  transform->setEnabled(false);
  stack->stackChanged(false);
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  EXPECT_FALSE(recipe.keystone.defined) << "a switched-off transform draws no keystone";
}

// The effects' vignette bundles reach the recipe in stack order with their amount and midpoint;
// one switched off, or the effects group switched off, draws none.
TEST(StackRecipe, TheEffectsVignettesReachTheRecipe) {
  QVRef<PCStackDocCtrlr> doc = OpenRaw(1);
  ASSERT_TRUE(doc);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  QVCoreStackBundle* first = nullptr;
  QVCoreStackBundle* second = nullptr;
  ASSERT_EQ(stack->createBundleInstance(QStringLiteral("vignette"), first), 0);
  ASSERT_EQ(stack->createBundleInstance(QStringLiteral("vignette"), second), 0);
  // The test goes on using the raw pointers after the bundles are inserted, to switch them off or
  // change their items, so it holds references of its own to the end.
  QVRef<QVCoreStackBundle> keepFirst(first), keepSecond(second);
  QVCoreStackItem* item = second->stackItemWithClassID(QStringLiteral("QVCoreFilterVignette"));
  ASSERT_NE(item, nullptr);
  // Checked on the second bundle before it is changed. The first one is left as it is and shows
  // the same default in the recipe further down.
  EXPECT_FLOAT_EQ(item->paramFloat(Key("VignetteBrightness")), -0.5f) << "a new vignette darkens at once";
  item->setParamFloat(Key("VignetteBrightness"), 0.25f);
  item->setParamFloat(Key("VignetteMidpoint"), -0.5f);
  // An index of -1 adds at the end of the group: the bundle inserted first comes out as entry 0
  // and the second as entry 1.
  ASSERT_EQ(stack->insertBundleAtIndex(effects, first, -1), 0);
  ASSERT_EQ(stack->insertBundleAtIndex(effects, second, -1), 0);
  stack->stackChanged(false);
  QVCoreStackCreateImageParams params(QStringLiteral("test"));
  QVStackRecipe recipe;
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  ASSERT_EQ(recipe.effectsVignettes.size(), 2u);
  EXPECT_FLOAT_EQ(recipe.effectsVignettes[0].amount, -0.5f);
  EXPECT_FLOAT_EQ(recipe.effectsVignettes[1].amount, 0.25f);
  EXPECT_FLOAT_EQ(recipe.effectsVignettes[1].midpoint, -0.5f);
  EXPECT_EQ(recipe.effectsVignettes[0].blend, 1) << "a new vignette is Normal";
  EXPECT_FALSE(recipe.effectsVignettes[0].fitToCanvas);
  // The type, highlights and fit to canvas; fitted, the frame is the document's canvas about the
  // photo (the bottom layer): the canvas's corner and size at 100 %.
  item->setParamInt(Key("VignetteBlendMode"), 4);
  item->setParamFloat(Key("VignetteHighlights"), 0.6f);
  item->setParamBool(Key("VignetteFitToCanvas"), true);
  // The canvas is far larger than the 96 x 64 photo and its corner lies left of the photo's. A
  // negative x and a size unlike the photo's make it clear that the recipe carries the canvas, and
  // that it isn't cut to the photo.
  doc->setCanvasRect100(_QVRectF{-40.0f, 10.0f, 900.0f, 700.0f});
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  ASSERT_EQ(recipe.effectsVignettes.size(), 2u);
  // A reference into the recipe's own list. It must not be used after the next fill of the same
  // recipe, which builds that list anew.
  const QVStackRecipe::EffectsVignette& fitted = recipe.effectsVignettes[1];
  EXPECT_EQ(fitted.blend, 4);
  EXPECT_FLOAT_EQ(fitted.highlights, 0.6f);
  EXPECT_TRUE(fitted.fitToCanvas);
  EXPECT_FLOAT_EQ(fitted.canvasX, -40.0f);
  EXPECT_FLOAT_EQ(fitted.canvasY, 10.0f);
  EXPECT_FLOAT_EQ(fitted.canvasWidth, 900.0f);
  EXPECT_FLOAT_EQ(fitted.canvasHeight, 700.0f);
  first->setEnabled(false);
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  ASSERT_EQ(recipe.effectsVignettes.size(), 1u);
  // With the first vignette gone the second moves up to index 0. No empty entry is kept for the
  // bundle that is off, so an index into the list is not a bundle's place in the group.
  EXPECT_FLOAT_EQ(recipe.effectsVignettes[0].amount, 0.25f);
  // The second vignette is still switched on itself; the group's switch overrides it.
  effects->setEnabled(false);
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  EXPECT_TRUE(recipe.effectsVignettes.empty());
}

// The effects' black and white bundles reach the recipe with their six responses and tone, and
// a colour enhancer as a local adjustment over the whole photo, its values clamped; a switched
// off bundle reaches nothing.
TEST(StackRecipe, TheEffectsBlackAndWhiteAndColourEnhancerReachTheRecipe) {
  QVRef<PCStackDocCtrlr> doc = OpenRaw(1);
  ASSERT_TRUE(doc);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  QVCoreStackBundle* bw = nullptr;
  QVCoreStackBundle* colour = nullptr;
  ASSERT_EQ(stack->createBundleInstance(QStringLiteral("effects_black_and_white"), bw), 0);
  ASSERT_EQ(stack->createBundleInstance(QStringLiteral("color_enhancer"), colour), 0);
  QVRef<QVCoreStackBundle> keepBW(bw), keepColour(colour);
  // One black and white bundle holds two items: this one with the response to each colour, the
  // next with the overall tone. Both end up in a single entry of the recipe.
  QVCoreStackItem* response = bw->stackItemWithClassID(QStringLiteral("QVCoreFilterBlackAndWhiteColorResponse"));
  QVCoreStackItem* tone = bw->stackItemWithClassID(QStringLiteral("QVCoreFilterBlackAndWhite"));
  QVCoreStackItem* enhancer = colour->stackItemWithClassID(QStringLiteral("QVCoreFilterColorEnhancer"));
  ASSERT_TRUE(response && tone && enhancer);
  response->setParamFloat(Key("BlackAndWhiteColorResponseRed"), 0.5f);
  response->setParamFloat(Key("BlackAndWhiteColorResponseMagenta"), -0.25f);
  tone->setParamFloat(Key("BlackAndWhiteContrast"), 0.3f);
  enhancer->setParamFloat(Key("ColorEnhancerTemp"), 0.4f);
  enhancer->setParamFloat(Key("ColorEnhancerTint"), -0.2f);
  enhancer->setParamFloat(Key("ColorEnhancerVibrance"), 0.6f);
  enhancer->setParamFloat(Key("ColorEnhancerHilites"), 0.7f);
  enhancer->setParamFloat(Key("ColorEnhancerShadows"), -0.3f);
  enhancer->setParamBool(Key("ColorEnhancerProtectSkin"), true);
  ASSERT_EQ(stack->insertBundleAtIndex(effects, bw, -1), 0);
  ASSERT_EQ(stack->insertBundleAtIndex(effects, colour, -1), 0);
  stack->stackChanged(false);
  QVCoreStackCreateImageParams params(QStringLiteral("test"));
  QVStackRecipe recipe;
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  ASSERT_EQ(recipe.effectsBlackAndWhites.size(), 1u);
  // Red is response 0 and magenta response 5. Setting the first and the last of the six, with
  // different signs, shows a list that is shifted or reversed.
  EXPECT_FLOAT_EQ(recipe.effectsBlackAndWhites[0].responses[0], 0.5f);
  EXPECT_FLOAT_EQ(recipe.effectsBlackAndWhites[0].responses[5], -0.25f);
  EXPECT_FLOAT_EQ(recipe.effectsBlackAndWhites[0].contrast, 0.3f);
  ASSERT_EQ(recipe.locals.size(), 1u);
  EXPECT_FLOAT_EQ(recipe.locals[0].temperature, 0.4f);
  EXPECT_FLOAT_EQ(recipe.locals[0].tint, -0.2f);
  EXPECT_FLOAT_EQ(recipe.locals[0].vibrance, 0.6f);
  EXPECT_FLOAT_EQ(recipe.locals[0].purityHighlights, 0.7f);
  EXPECT_FLOAT_EQ(recipe.locals[0].purityShadows, -0.3f);
  EXPECT_TRUE(recipe.locals[0].protectSkin);
  // Nothing here sets an opacity, so this is the default: the adjustment works at full strength.
  // With no pixels beside it there is no mask to limit it either.
  EXPECT_FLOAT_EQ(recipe.locals[0].opacity, 1.0f);
  EXPECT_FALSE(recipe.locals[0].pixels) << "over the whole photo";
  bw->setEnabled(false);
  colour->setEnabled(false);
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  EXPECT_TRUE(recipe.effectsBlackAndWhites.empty());
  EXPECT_TRUE(recipe.locals.empty());
}

// The colour effects' settings as the renderer gets them: the tone enhancer's tone added to the
// develop's and its curves as the effects' curves, the colour adjustment's targets (and no local
// adjustment), the replace colour's colours, and the black and white's toning, with its grain only
// once a film is chosen.
TEST(StackRecipe, TheColourEffectsReachTheRecipe) {
  QVRef<PCStackDocCtrlr> doc = OpenRaw(1);
  ASSERT_TRUE(doc);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  QVCoreStackCreateImageParams params(QStringLiteral("test"));
  QVStackRecipe plain;
  // The recipe of the same stack with its effects group still empty. The tone checks below are
  // written as this baseline plus the effect, so they hold whatever the develop defaults are.
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, plain), 0);
  // Rows of one kind must stand next to each other: the loop makes a new bundle when the kind
  // differs from the row before. The five tone enhancer rows share one bundle, so eight rows make
  // four bundles. The code below also counts on the order, with the tone enhancer as kept[0] and
  // the black and white as kept.back().
  const struct {
    const char* kind;
    const char* item;
    const char* key;
    float value;
  } settings[] = {
      {"tone_enhancer", "QVCoreFilterToneEnhancer", "ToneEnhancerExposure", 0.5f},
      {"tone_enhancer", "QVCoreFilterToneEnhancer", "ToneEnhancerWhites", 0.25f},
      {"tone_enhancer", "QVCoreFilterToneEnhancer", "ToneEnhancerClarity", 0.4f},
      {"tone_enhancer", "QVCoreFilterToneEnhancer", "ToneEnhancerCompression", 1.2f},
      {"tone_enhancer", "QVCoreFilterToneEnhancer", "ToneEnhancerDetail", -0.2f},
      {"color_adjustment", "QVCoreFilterColorEnhancer", "ColorEnhancerSat5", -0.75f},
      {"replace_color", "QVCoreFilterReplaceColor", "ReplaceColorAmount", 0.6f},
      {"effects_black_and_white", "QVCoreFilterBlackAndWhite", "BlackAndWhiteShadowAmount", 0.3f},
  };
  std::vector<QVRef<QVCoreStackBundle>> kept;
  QVCoreStackBundle* last = nullptr;
  for (const auto& s : settings) {
    if (!last || last->classID() != QLatin1String(s.kind)) {
      QVCoreStackBundle* made = nullptr;
      ASSERT_EQ(stack->createBundleInstance(QString::fromLatin1(s.kind), made), 0) << s.kind;
      kept.emplace_back(made);
      ASSERT_EQ(stack->insertBundleAtIndex(effects, made, -1), 0);
      last = made;
    }
    QVCoreStackItem* item = last->stackItemWithClassID(QString::fromLatin1(s.item));
    ASSERT_NE(item, nullptr) << s.kind;
    item->setParamFloat(Key(s.key), s.value);
  }
  // A lifted composite curve on the tone enhancer.
  QVCoreStackBundleCurvesData* curves = kept[0]->curvesData();
  ASSERT_NE(curves, nullptr);
  // y runs downwards here too: (0, 0.8) lifts black to 1 - 0.8 = 0.2 while (1, 0) keeps white at
  // 1. The end point sits in the last of the 11 slots, with unused ones between it and the start.
  auto* lifted = new QVBezierCurve(0, 210, 11);
  lifted->setControlPoints({{0, 0.8f}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1},
                            {-1, -1}, {-1, -1}, {1, 0}});
  lifted->calculateCurve();
  ASSERT_EQ(curves->setCurve(0, lifted), 0);
  stack->stackChanged(false);
  QVStackRecipe recipe;
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  EXPECT_FLOAT_EQ(recipe.exposure, plain.exposure + 0.5f);
  EXPECT_FLOAT_EQ(recipe.whites, plain.whites + 0.25f);
  // Two settings meet in one field: the clarity of 0.4 in full and half the detail, -0.2 / 2 =
  // -0.1, so the structure rises by 0.3.
  EXPECT_FLOAT_EQ(recipe.structure, plain.structure + 0.4f - 0.1f) << "the clarity and half the detail";
  // A compression of 1.2 takes 1.2 / 2 = 0.6 from the highlights and gives the same 0.6 to the
  // shadows. Both are held to -1..1, so the expected values are clamped in the same way.
  EXPECT_FLOAT_EQ(recipe.highlights, std::clamp(plain.highlights - 0.6f, -1.0f, 1.0f)) << "half the compression";
  EXPECT_FLOAT_EQ(recipe.shadows, std::clamp(plain.shadows + 0.6f, -1.0f, 1.0f));
  EXPECT_TRUE(recipe.effectsCurves) << "the tone enhancer's curves";
  ASSERT_EQ(recipe.effectsColorTargets.size(), 1u);
  // The digit in the key ColorEnhancerSat5 is the index into the list of saturations.
  EXPECT_FLOAT_EQ(recipe.effectsColorTargets[0].saturation[5], -0.75f);
  // The colour adjustment uses the same filter class as the colour enhancer bundle, which does
  // make a local adjustment. What the settings turn into depends on the kind of bundle, not on the
  // filter inside it.
  EXPECT_TRUE(recipe.locals.empty()) << "a colour adjustment has no temperature of its own";
  ASSERT_EQ(recipe.effectsReplaceColors.size(), 1u);
  EXPECT_FLOAT_EQ(recipe.effectsReplaceColors[0].amount, 0.6f);
  ASSERT_EQ(recipe.effectsBlackAndWhites.size(), 1u);
  EXPECT_FLOAT_EQ(recipe.effectsBlackAndWhites[0].toning.shadowAmount, 0.3f);
  // Just the amount was set, so this is the shadow colour a new bundle starts with.
  EXPECT_EQ(recipe.effectsBlackAndWhites[0].toning.shadowColour, (std::array<int, 3>{39, 48, 51}));
  EXPECT_TRUE(recipe.effectsFilmGrains.empty()) << "no film chosen: no grain";
  QVCoreStackItem* grain = kept.back()->stackItemWithClassID(QStringLiteral("QVCoreFilterFilmGrain"));
  ASSERT_NE(grain, nullptr);
  // The film's name alone switches the grain on. The check counts the entry and doesn't look at
  // its picture, so it doesn't depend on which film files the machine has.
  grain->setParamCFString(Key("FilmGrainName"), CFSTR("Coarse.png"));
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  EXPECT_EQ(recipe.effectsFilmGrains.size(), 1u) << "a film chosen: its grain (a missing file falls back to the seeded grain)";
}

// The effects' film-grain bundles reach the recipe with their amount, size and seeds of their own,
// and the grain picture of the film they name; a film outside the film-grain folder, flat or
// missing gives the seeded grain.
TEST(StackRecipe, TheEffectsFilmGrainsReachTheRecipeWithTheirFilmsPicture) {
  QTemporaryDir folder;
  QImage grain(32, 16, QImage::Format_Grayscale8);
  // The pattern wraps at 256: pixel (6, 0) gets 222 and pixel (7, 0) gets 259 % 256 = 3.
  // Neighbours differ strongly, which gives the picture grain to find, unlike the flat one below.
  for (int y = 0; y < grain.height(); ++y)
    for (int x = 0; x < grain.width(); ++x) grain.setPixel(x, y, qRgb((x * 37 + y * 91) % 256, 0, 0));
  ASSERT_TRUE(grain.save(folder.filePath("Fine.png")));
  QImage flat(8, 8, QImage::Format_Grayscale8);
  flat.fill(128);
  ASSERT_TRUE(flat.save(folder.filePath("Flat.png")));
  QTemporaryDir outside;
  ASSERT_TRUE(grain.save(outside.filePath("Away.png")));
  // The link sits in the film folder but leads to a file outside it. That file holds the same
  // picture as Fine.png, so when it is refused the reason is its place and not its contents.
  ASSERT_TRUE(QFile::link(outside.filePath("Away.png"), folder.filePath("Link.png")));
  // The path is static and so shared by the whole binary. It is given back at the end of the test,
  // because this folder is deleted when the test returns.
  QVCoreFilterFilmGrain::setFilmGrainPathForTesting(folder.path());

  QVRef<PCStackDocCtrlr> doc = OpenRaw(1);
  ASSERT_TRUE(doc);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  QVCoreStackBundle* first = nullptr;
  QVCoreStackBundle* second = nullptr;
  ASSERT_EQ(stack->createBundleInstance(QStringLiteral("film_grain"), first), 0);
  ASSERT_EQ(stack->createBundleInstance(QStringLiteral("film_grain"), second), 0);
  QVRef<QVCoreStackBundle> keepFirst(first), keepSecond(second);
  QVCoreStackItem* item = second->stackItemWithClassID(QStringLiteral("QVCoreFilterFilmGrain"));
  ASSERT_NE(item, nullptr);
  // Just the second bundle gets values and films. The first keeps its defaults throughout, so
  // entry 0 is there to compare seeds with and entry 1 carries the row's film.
  item->setParamFloat(Key("FilmGrainAmount"), 0.7f);
  item->setParamFloat(Key("FilmGrainSize"), 0.4f);
  ASSERT_EQ(stack->insertBundleAtIndex(effects, first, -1), 0);
  ASSERT_EQ(stack->insertBundleAtIndex(effects, second, -1), 0);
  QVCoreStackCreateImageParams params(QStringLiteral("test"));
  // Each row names a film and says whether its picture should be found. The five rows without one
  // must still give an entry with the amount and size set above; a film that can't be used costs
  // the picture and not the grain.
  const struct {
    const char* name;
    bool picture;
  } films[] = {{"", false},         {"Fine.png", true},     {"Flat.png", false},
               {"Link.png", false}, {"../Fine.png", false}, {"Missing.png", false}};
  for (const auto& film : films) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(film.name)));
    item->setParamCFString(Key("FilmGrainName"), name.get());
    QVStackRecipe recipe;
    ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
    ASSERT_EQ(recipe.effectsFilmGrains.size(), 2u);
    EXPECT_FLOAT_EQ(recipe.effectsFilmGrains[1].amount, 0.7f);
    EXPECT_FLOAT_EQ(recipe.effectsFilmGrains[1].size, 0.4f);
    // Two grains with the same seed would lay the same pattern twice.
    EXPECT_NE(recipe.effectsFilmGrains[0].seed, recipe.effectsFilmGrains[1].seed);
    EXPECT_EQ(recipe.effectsFilmGrains[1].picture != nullptr, film.picture) << film.name;
    if (film.picture) {
      const stackfilmgrain::Picture& p = *recipe.effectsFilmGrains[1].picture;
      EXPECT_EQ(p.width, 32);
      EXPECT_EQ(p.height, 16);
      // The picture's values are expected as deviations from its mean: within -1..1 and averaging
      // about 0 over the 32 x 16 = 512 of them, so that the grain doesn't make the photo brighter
      // or darker as a whole.
      double sum = 0;
      for (float v : p.values) {
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 1.0f);
        sum += v;
      }
      EXPECT_NEAR(sum / double(p.values.size()), 0.0, 0.05) << "about the picture's mean";
    }
  }
  effects->setEnabled(false);
  QVStackRecipe none;
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, none), 0);
  EXPECT_TRUE(none.effectsFilmGrains.empty());
  // An empty path ends the override, so later tests don't look for films in the deleted folder.
  QVCoreFilterFilmGrain::setFilmGrainPathForTesting({});
}

// The textures', borders' and sun flares' tone reaches the recipe (the colourize colour as the
// working colour, and only while Colorize is on), the fit to canvas of textures, borders and sun
// flares, and a border's Fit Image, which points on the photo shown are taken back through.
TEST(StackRecipe, TheOverlaysToneAndFitReachTheRecipe) {
  QTemporaryDir folder;
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(QColor(100, 100, 100));
  ASSERT_TRUE(picture.save(folder.filePath("Picture.png")));
  const QString path = folder.filePath("Picture.png");
  for (auto kind :
       {QVCoreFilterTexturizer::kTextures, QVCoreFilterTexturizer::kBorders, QVCoreFilterTexturizer::kSunFlares})
    QVCoreFilterTexturizer::setFinder(kind, [path](const QString&, const QString&, bool, QString& found) {
      // Whatever name is asked for, the answer is the same 8 x 8 grey picture, so the test needs
      // no installed textures. The path is captured by value because the finder is kept in static
      // state, beyond this loop.
      found = path;
      return true;
    });
  QVRef<PCStackDocCtrlr> doc = OpenRaw(1);
  ASSERT_TRUE(doc);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  const struct {
    const char* kind;
    const char* filter;
    const char* prefix;  // of the tone keys
    // Null where the kind has no Colorize, as with the sun flare, whose recipe entry must then
    // show a colourize of 0.
    const char* colorize;
    const char* fit;  // null: none
  } kinds[] = {
      {"textures", "QVCoreFilterTexturizer", "Texturizer", "TexturizerTextureColorize", "TexturizerFitToCanvas"},
      {"borders", "QVCoreFilterBorders", "Borders", "BordersColorize", "BordersFitToCanvas"},
      {"sun_flare", "QVCoreFilterSunFlare", "Texturizer", nullptr, "TexturizerFitToCanvas"}};
  std::vector<QVRef<QVCoreStackBundle>> held;
  for (const auto& k : kinds) {
    QVCoreStackBundle* bundle = nullptr;
    ASSERT_EQ(stack->createBundleInstance(QString::fromLatin1(k.kind), bundle), 0);
    held.emplace_back(bundle);
    QVCoreStackItem* item = bundle->stackItemWithClassID(QString::fromLatin1(k.filter));
    ASSERT_NE(item, nullptr) << k.kind;
    // Puts the filter's prefix before the name, so "Borders" and "Hue" give BordersHue. The string
    // is held by the returned reference, which lives to the end of the statement that calls
    // key(...).get(): long enough for the setter, but the bare pointer must not be stored.
    const auto key = [&](const char* name) {
      return QVQtCF::Ref<CFStringRef>(QVQtCF::createString(QString::fromLatin1(k.prefix) + QString::fromLatin1(name)));
    };
    item->setParamFloat(key("Brightness").get(), 0.25f);
    item->setParamFloat(key("Saturation").get(), -0.5f);
    item->setParamFloat(key("Hue").get(), 1.0f);
    if (k.colorize) {
      QVQtCF::Ref<CFStringRef> on(QVQtCF::createString(QString::fromLatin1(k.colorize)));
      item->setParamBool(on.get(), true);
      item->setParamQVVec3F(key("ColorizeColor").get(), _QVVec3F{1, 1, 1});
      item->setParamFloat(key("ColorizeAmount").get(), 0.6f);
    }
    if (k.fit) {
      QVQtCF::Ref<CFStringRef> fit(QVQtCF::createString(QString::fromLatin1(k.fit)));
      item->setParamBool(fit.get(), true);
    }
    ASSERT_EQ(stack->insertBundleAtIndex(effects, bundle, -1), 0);
  }
  QVCoreStackCreateImageParams params(QStringLiteral("test"));
  QVStackRecipe recipe;
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  // The entries follow the order of insertion, so entry i belongs to kinds[i]. In the same way
  // held[0] is the textures bundle and held[1] the border.
  ASSERT_EQ(recipe.effectsTextures.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(kinds[i].kind);
    const stacktexture::Tone& tone = recipe.effectsTextures[i].tone;
    EXPECT_FLOAT_EQ(tone.brightness, 0.25f);
    EXPECT_FLOAT_EQ(tone.saturation, -0.5f);
    EXPECT_TRUE(tone.hue);
    EXPECT_FLOAT_EQ(tone.colorize, kinds[i].colorize ? 0.6f : 0.0f);
    if (kinds[i].colorize)
      for (float c : tone.color) EXPECT_NEAR(c, 1.0f, 1e-3f) << "white in the working colour";
    EXPECT_EQ(recipe.effectsTextures[i].fitToCanvas, kinds[i].fit != nullptr);
    if (kinds[i].fit) EXPECT_GT(recipe.effectsTextures[i].canvasWidth, 0.0f) << "the canvas given";
  }
  // Colorize off: no colourize, whatever the amount.
  QVQtCF::Ref<CFStringRef> off(QVQtCF::createString(QStringLiteral("TexturizerTextureColorize")));
  // The amount of 0.6 and the white stay stored; just the switch goes off. The recipe must then
  // give exactly 0.
  held[0]->stackItemWithClassID(QStringLiteral("QVCoreFilterTexturizer"))->setParamBool(off.get(), false);
  QVStackRecipe plain;
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, plain), 0);
  EXPECT_EQ(plain.effectsTextures[0].tone.colorize, 0.0f);
  EXPECT_FLOAT_EQ(plain.fitImage, 1.0f) << "no Fit Image: the whole photo";
  // The border's Fit Image shows the photo smaller, and a point on the photo shown (a heal's, a
  // mask's) is taken back to the photo through it.
  const _QVRectF frame = stack->filteredImageRectAt100();
  // The offset differs in size and sign between x and y, so swapped axes or a flipped one would
  // show. On a 96 x 64 frame it is about (19.2, -9.1) from the centre.
  const QPointF centre(frame.width / 2.0, frame.height / 2.0), away(frame.width / 5.0, -frame.height / 7.0);
  QPointF wholeAt, fittedAt;
  double wholeScale = 0, fittedScale = 0;
  // The photo and sensor points are taken before Fit Image is set. They are the answers the fitted
  // view has to give again for the same spot of the photo.
  ASSERT_EQ(stack->photoPointOfCanvas(centre + away, wholeAt, wholeScale), 0);
  _QVPointF wholeSensor{}, fittedSensor{};
  ASSERT_EQ(stack->sensorPointOfCanvas(centre + away, wholeSensor, true), 0);
  QVQtCF::Ref<CFStringRef> fitImage(QVQtCF::createString(QStringLiteral("BordersFitImage")));
  // The key isn't the scale itself: 0.6 here comes out as a fitImage of 0.7 in the recipe, and the
  // points below are worked out with that 0.7.
  held[1]->stackItemWithClassID(QStringLiteral("QVCoreFilterBorders"))->setParamFloat(fitImage.get(), 0.6f);
  QVStackRecipe fitted;
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, fitted), 0);
  EXPECT_FLOAT_EQ(fitted.fitImage, 0.7f);
  // The photo shrinks about its centre, so the spot that was shown at centre + away is now shown
  // at centre + 0.7 x away. Asking for that place must lead back to the same photo point.
  ASSERT_EQ(stack->photoPointOfCanvas(centre + 0.7 * away, fittedAt, fittedScale), 0);
  EXPECT_NEAR(fittedAt.x(), wholeAt.x(), 1e-3);
  EXPECT_NEAR(fittedAt.y(), wholeAt.y(), 1e-3);
  // A step on the canvas now covers more of the photo: 1 / 0.7, about 1.43 times as much as
  // before.
  EXPECT_NEAR(fittedScale, wholeScale / 0.7, 1e-6);
  ASSERT_EQ(stack->sensorPointOfCanvas(centre + 0.7 * away, fittedSensor, true), 0) << "where a heal lands";
  EXPECT_NEAR(fittedSensor.x, wholeSensor.x, 1e-2);
  EXPECT_NEAR(fittedSensor.y, wholeSensor.y, 1e-2);
  _QVPointF inMat{};
  // At 0.7 the photo takes up the middle of the frame, from 0.15 to 0.85 of its width. A point at
  // 0.05 lies in the mat beside it and is answered with 1005, not with the nearest point of the
  // photo.
  EXPECT_EQ(stack->sensorPointOfCanvas(QPointF(frame.width * 0.05, frame.height / 2.0), inMat, true), 1005)
      << "the mat shows no part of the photo";
  held[1]->setEnabled(false);
  QVStackRecipe unfitted;
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, unfitted), 0);
  EXPECT_FLOAT_EQ(unfitted.fitImage, 1.0f) << "a border switched off fits nothing";
  // The finders are static, so they are emptied again for whichever tests run next in this binary.
  for (auto kind :
       {QVCoreFilterTexturizer::kTextures, QVCoreFilterTexturizer::kBorders, QVCoreFilterTexturizer::kSunFlares})
    QVCoreFilterTexturizer::setFinder(kind, {});
}

// The effects' sharpening bundles reach the recipe one by one, each as the kind switched on with
// that kind's settings and the bundle's protect colours; a switched-off bundle or one with no kind
// switched on adds nothing; noise reduction keeps its own amounts.
TEST(StackRecipe, TheEffectsSharpeningReachesTheRecipe) {
  QVRef<PCStackDocCtrlr> doc = OpenRaw(1);
  ASSERT_TRUE(doc);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  QVCoreStackCreateImageParams params(QStringLiteral("test"));
  QVStackRecipe recipe;
  std::vector<QVRef<QVCoreStackBundle>> kept;
  // A noise-reduction bundle beside them gives its two amounts.
  QVCoreStackBundle* noise = nullptr;
  ASSERT_EQ(stack->createBundleInstance(QStringLiteral("noise_reduction"), noise), 0);
  kept.emplace_back(noise);
  QVCoreStackItem* noiseItem = noise->stackItemWithClassID(QStringLiteral("QVCoreFilterNoiseReduction"));
  ASSERT_NE(noiseItem, nullptr);
  // Just the colour amount is set, so that the luminance of 0.5 in the recipe can be seen to be
  // the bundle's default.
  noiseItem->setParamFloat(Key("NoiseReductionColorAmount"), 0.25f);
  ASSERT_EQ(stack->insertBundleAtIndex(effects, noise, -1), 0);
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  EXPECT_FLOAT_EQ(recipe.effectsDenoiseLuminance, 0.5f) << "its default";
  EXPECT_FLOAT_EQ(recipe.effectsDenoiseChroma, 0.25f);
  EXPECT_TRUE(recipe.effectsSharpenings.empty());
  // The bundles stay in the group from row to row, so wantCount is a running total: 1, 2, still 2
  // for the one switched off, 3, and still 3 for the one without a kind. Each row therefore
  // depends on those before it.
  const struct {
    int kind;  // -1: none switched on
    bool enabled;
    const char* filter;
    const char* amountKey;
    float amount;
    size_t wantCount;
  } rows[] = {{0, true, "QVCoreFilterSharpenHighPass", "SharpenHighPassAmount", 0.7f, 1},
              {2, true, "QVCoreFilterUnsharpMask", "UnsharpMaskStrength", 0.4f, 2},
              {1, false, "QVCoreFilterSharpenProgressive", "SharpenProgressiveAmount", 0.9f, 2},
              {1, true, "QVCoreFilterSharpenProgressive", "SharpenProgressiveAmount", 0.6f, 3},
              {-1, true, "QVCoreFilterSharpenHighPass", "SharpenHighPassAmount", 0.8f, 3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.filter);
    QVCoreStackBundle* made = nullptr;
    ASSERT_EQ(stack->createBundleInstance(QStringLiteral("sharpening"), made), 0);
    kept.emplace_back(made);
    auto* bundle = dynamic_cast<QVCoreStackBundleSharpening*>(made);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->sharpeningTypeIndex(), 0) << "a new sharpening is a high pass";
    // Switches on the row's kind and the others off. With -1 the comparison fails for each kind,
    // so the high pass a new bundle starts with goes off too and nothing is left to sharpen.
    for (int kind = 0; kind < QVCoreStackBundleSharpening::kKinds; ++kind)
      bundle->setFilterEnabled(kind, kind == row.kind);
    QVCoreStackItem* item = bundle->stackItemWithClassID(QString::fromLatin1(row.filter));
    ASSERT_NE(item, nullptr);
    // The amount is set on the last row as well, where the high pass is off. The 0.8 must not make
    // an entry by itself.
    item->setParamFloat(Key(row.amountKey), row.amount);
    QVCoreStackItem* protect = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterProtectColors"));
    ASSERT_NE(protect, nullptr);
    protect->setParamFloat(Key("ProtectColorsProtectDarks"), 20.0f);
    protect->setParamFloat(Key("ProtectColorsProtectSkin"), 0.5f);
    bundle->setEnabled(row.enabled);
    ASSERT_EQ(stack->insertBundleAtIndex(effects, bundle, -1), 0);
    ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
    ASSERT_EQ(recipe.effectsSharpenings.size(), row.wantCount);
    // The last entry is this row's own just when the row added one. After a skipped row it still
    // belongs to an earlier bundle, and the comparison would be with the wrong settings.
    if (row.enabled && row.kind >= 0) {
      const QVStackRecipe::EffectsSharpening& last = recipe.effectsSharpenings.back();
      EXPECT_EQ(last.kind, row.kind);
      EXPECT_FLOAT_EQ(last.amount, row.amount);
      EXPECT_FLOAT_EQ(last.darks, 20.0f);
      EXPECT_FLOAT_EQ(last.skin, 0.5f);
    }
  }
  // These indices count the entries made and not the rows: the progressive one is entry 2 although
  // it came from the fourth row, since the third row was switched off.
  EXPECT_FLOAT_EQ(recipe.effectsSharpenings[0].radius, 10.0f) << "the high pass's default halo";
  EXPECT_FLOAT_EQ(recipe.effectsSharpenings[1].radius, 1.0f) << "the unsharp mask's default radius";
  EXPECT_FLOAT_EQ(recipe.effectsSharpenings[2].detail, 0.5f) << "the progressive's default detail";
}

// The skin retouching's settings as the renderer gets them: a new bundle's skin colour is the
// renderer's own default; its keys reach the recipe, the colour as fractions of 255; switched off,
// it is gone.
TEST(StackRecipe, TheSkinRetouchingReachesTheRecipe) {
  QVRef<PCStackDocCtrlr> doc = OpenRaw(1);
  ASSERT_TRUE(doc);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  QVCoreStackBundle* skin = nullptr;
  ASSERT_EQ(stack->createBundleInstance(QStringLiteral("skin_retouching"), skin), 0);
  QVRef<QVCoreStackBundle> keep(skin);
  QVCoreStackItem* item = skin->stackItemWithClassID(QStringLiteral("QVCoreFilterPortraitEnhancer"));
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(stack->insertBundleAtIndex(effects, skin, -1), 0);
  QVCoreStackCreateImageParams params(QStringLiteral("test"));
  QVStackRecipe recipe;
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  ASSERT_EQ(recipe.effectsSkinRetouches.size(), 1u);
  // Built without a stack, this holds the values the recipe's own type starts with. The bundle and
  // the type each have a default skin colour, and this check fails if one is changed without the
  // other.
  const QVStackRecipe::EffectsSkinRetouch plain;
  // The bundle keeps the colour as whole numbers up to 255, so it can be off by rounding: half a
  // step, 0.5 / 255 or about 0.002, is allowed.
  for (size_t c = 0; c < 3; ++c)
    EXPECT_NEAR(recipe.effectsSkinRetouches[0].skinColour[c], plain.skinColour[c], 0.5f / 255) << "channel " << c;
  // Three different values, so that swapped channels would show; 255 must come out as exactly 1
  // and 128 as 128 / 255, about 0.502.
  item->setParamInt(Key("PortraitEnhancerSkinRed"), 128);
  item->setParamInt(Key("PortraitEnhancerSkinGreen"), 64);
  item->setParamInt(Key("PortraitEnhancerSkinBlue"), 255);
  item->setParamFloat(Key("PortraitEnhancerSmoothing"), 0.6f);
  item->setParamFloat(Key("PortraitEnhancerBlemishes"), 0.3f);
  item->setParamFloat(Key("PortraitEnhancerShine"), 0.2f);
  item->setParamFloat(Key("PortraitEnhancerEvenness"), 0.1f);
  item->setParamFloat(Key("PortraitEnhancerSkinRange"), 1.5f);
  item->setParamBool(Key("PortraitEnhancerShowSkin"), true);
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  ASSERT_EQ(recipe.effectsSkinRetouches.size(), 1u);
  // Refers into the recipe, so it is good just until the fill below.
  const QVStackRecipe::EffectsSkinRetouch& got = recipe.effectsSkinRetouches[0];
  EXPECT_FLOAT_EQ(got.skinColour[0], 128 / 255.0f);
  EXPECT_FLOAT_EQ(got.skinColour[1], 64 / 255.0f);
  EXPECT_FLOAT_EQ(got.skinColour[2], 1.0f);
  EXPECT_FLOAT_EQ(got.smoothing, 0.6f);
  EXPECT_FLOAT_EQ(got.blemishes, 0.3f);
  EXPECT_FLOAT_EQ(got.shine, 0.2f);
  EXPECT_FLOAT_EQ(got.evenness, 0.1f);
  EXPECT_FLOAT_EQ(got.range, 1.5f);
  EXPECT_TRUE(got.showSkin);
  skin->setEnabled(false);
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  EXPECT_TRUE(recipe.effectsSkinRetouches.empty());
}

TEST(StackRecipe, ControllersRenderTheirPhotoAndCopiesRenderOnWorkers) {
  QVRef<PCStackDocCtrlr> doc = OpenRaw(6);
  ASSERT_TRUE(doc);
  // The turned photo stands 64 x 96.
  EXPECT_FLOAT_EQ(doc->origImageRectAt100().width, 64.0f);
  EXPECT_FLOAT_EQ(doc->origImageRectAt100().height, 96.0f);
  // At half scale the turned 64 x 96 photo renders as 32 x 48. The native document below takes no
  // such request and comes out at full size.
  QVCoreStackCreateImageParams params(QStringLiteral("full"), 0.5f);
  QVCoreImage* image = nullptr;
  ASSERT_EQ(doc->createImage(params, image), 0);
  QVRef<QVCoreImage> keep(image);
  EXPECT_EQ(image->width(), 32);
  EXPECT_EQ(image->height(), 48);
  EXPECT_EQ(image->name(), QStringLiteral("full"));
  QVDocRef native = nullptr;
  ASSERT_EQ(doc->createNativeDoc(native), 0);
  EXPECT_EQ(QVDocGetBounds(native).width, 64);
  EXPECT_EQ(QVDocGetBounds(native).height, 96);
  QVDocRelease(native);

  // A copy rendered on a worker while the document is edited shows the settings of its moment.
  PCStackDocCtrlr* copy = nullptr;
  // The copy is made before the exposure changes. It has to keep the settings of this moment,
  // whatever is done to the document afterwards.
  ASSERT_EQ(doc->createCopyPC(copy), 0);
  QVRef<PCStackDocCtrlr> keepCopy(copy);
  RawFilter(doc->targetStackCtrlr())->setParamFloat(Key("ToneEnhancerExposure"), 2.0f);
  doc->targetStackCtrlr()->stackChanged(true);
  QVRef<QVCorePixelJob> job(new QVCorePixelJob());
  job->setDocCtrlr(copy, params);
  // Starts at -1 so that a worker that sets no result can't be taken for success. The thread
  // writes it through a reference, so it is read after the join.
  int result = -1;
  std::thread worker([&] { result = QVCorePixelCreator::sharedInstance()->renderJobSync(job.get()); });
  worker.join();
  ASSERT_EQ(result, 0);
  // The copy's pixels must equal those rendered before the edit, down to the last one.
  EXPECT_TRUE(QVImageEqual(job->pixels(), image->image()));
  QVCoreImage* brighter = nullptr;
  ASSERT_EQ(doc->createImage(params, brighter), 0);
  QVRef<QVCoreImage> keepBrighter(brighter);
  // The counterpart to the check on the copy: the edit does change the document's render. Without
  // this, the copy's equal pixels would prove nothing about its settings.
  EXPECT_FALSE(QVImageEqual(brighter->image(), image->image()));
}

// Kelvin mode switched on keeps the picture of a raw whose as-shot white lies outside the Kelvin
// range (identity matrix, neutral 0.5,1,0.8): the keys show the nearest pair, the render keeps the
// camera's white until a Kelvin key moves.
TEST(StackRecipe, KelvinModeKeepsAnAsShotWhiteOutsideItsRange) {
  QVRef<PCStackDocCtrlr> doc = OpenRaw(1);
  ASSERT_TRUE(doc);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
  ASSERT_TRUE(tone && tone->supportsKelvin());
  QVCoreStackCreateImageParams params(QStringLiteral("kelvin"), 1.0f);
  // With 8 bits a sample is one byte, which is what the byte buffer in render and the comparison
  // in steps of 1 to 255 are built on.
  params.outputDepth = 8;
  auto render = [&] {
    QVCoreImage* image = nullptr;
    EXPECT_EQ(doc->createImage(params, image), 0);
    std::vector<uint8_t> bytes;
    // The failure is already recorded by the EXPECT above. An empty buffer goes back, which
    // largest treats as a mismatch.
    if (!image) return bytes;
    const _QVRect r = QVImageGetBounds(image->image());
    // One byte for each sample of each plane, so the size is right for an output depth of 8 and
    // would be too small for a deeper one.
    bytes.resize(size_t(r.width) * r.height * QVImageGetNumPlanes(image->image()));
    EXPECT_EQ(QVImageRead(image->image(), r, 0, -1, bytes.data(), 0), 0);
    // The image is released by hand here, where the other tests leave that to a QVRef. The bytes
    // have been copied out by then.
    image->Release();
    return bytes;
  };
  auto largest = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // 999 is more than two 8-bit samples can differ by, so a failed render or one of another size
    // can't pass as nearly equal.
    if (a.size() != b.size() || a.empty()) return 999;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
  };
  const std::vector<uint8_t> relative = render();
  // The white lies outside the range: the keys hold its nearest pair, at an end of the tint.
  EXPECT_FLOAT_EQ(std::fabs(tone->tint(true)), 150.0f);
  // Just the mode changes. The keys hold the nearest pair and not the real white, so a render that
  // took them at their word would shift the colour.
  tone->setUseKelvin(true);
  stack->stackChanged(true);
  // One step is allowed for rounding on the way through the other mode.
  EXPECT_LE(largest(relative, render()), 1);
  // A Kelvin key moved: the white is the keys' own.
  tone->setTemperature(true, tone->temperature(true) - 500.0f);
  stack->stackChanged(true);
  // The threshold is ten times what the check above allows. It shows that the keys have taken over
  // from the camera's white.
  EXPECT_GT(largest(relative, render()), 10);
}

// A vignette's painted mask, and the overall settings' mask over it: the screen's render and an
// export at the same scale give the same pixels, the vignette on the painted left half only.
TEST(StackRecipe, PaintedEffectMasksRenderAlikeOnTheScreenAndInAnExport) {
  QVRef<PCStackDocCtrlr> doc = OpenRaw(1);
  ASSERT_TRUE(doc);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  QVCoreStackBundle* made = nullptr;
  ASSERT_EQ(stack->createBundleInstance(QStringLiteral("vignette"), made), 0);
  QVRef<QVCoreStackBundle> vignette(made);
  vignette->stackItemWithClassID(QStringLiteral("QVCoreFilterVignette"))
      ->setParamFloat(Key("VignetteBrightness"), -1.0f);
  QImage left(96, 64, QImage::Format_Grayscale8);
  left.fill(0);
  // Fills columns 0 to 47 of each row. The row's start is asked for each time because QImage may
  // pad its rows.
  for (int y = 0; y < 64; ++y) std::fill(left.scanLine(y), left.scanLine(y) + 48, uchar(255));
  // The stack is told of the change before each render, so that a new mask or bundle is seen. The
  // request's name is the one thing that differs between "view" and "export"; scale, depth and
  // linear output are the same, which is what makes comparing the pixels fair.
  const auto render = [&](const char* id) {
    stack->stackChanged(false);
    QVCoreStackCreateImageParams params(QString::fromLatin1(id), 1.0f);
    params.linearOutput = true;
    params.outputDepth = 32;
    QVCoreImage* image = nullptr;
    EXPECT_EQ(doc->createImage(params, image), 0);
    return QVRef<QVCoreImage>(image);
  };
  // Reads the one pixel at (x, 1) as three floats, 12 bytes, which fits the output depth of 32,
  // and returns the second channel. The second row from the top is where a vignette is strong at
  // both ends.
  const auto corner = [](const QVRef<QVCoreImage>& image, int x) {
    float px[3] = {};
    EXPECT_EQ(QVImageRead(image->image(), _QVRect{x, 1, 1, 1}, 0, 2, px, 12), 0);
    return px[1];
  };
  const QVRef<QVCoreImage> plain = render("export");
  ASSERT_EQ(stack->insertBundleAtIndex(effects, vignette.get(), -1), 0);
  const QVRef<QVCoreImage> whole = render("export");
  ASSERT_TRUE(plain && whole);
  // The vignette must darken the corner by more than a fifth when nothing masks it. Otherwise the
  // painted and the unpainted side would look alike and the checks below would pass without a
  // mask.
  ASSERT_LT(corner(whole, 1), corner(plain, 1) * 0.8f);
  QVCoreStackBundle* overall = nullptr;
  ASSERT_EQ(stack->makeOverallSettingsBundle(overall), 0);
  ASSERT_TRUE(overall && overall->maskGroup());
  for (QVCoreStackMaskGroup* mask : {vignette->maskGroup(), overall->maskGroup()}) {
    ASSERT_TRUE(mask);
    // Both masks are emptied in each pass before one is painted, so the passes don't add up: first
    // just the vignette's own mask limits it, then just the overall one.
    vignette->maskGroup()->setPixels(QImage());
    overall->maskGroup()->setPixels(QImage());
    ASSERT_TRUE(mask->setPixels(left));
    const QVRef<QVCoreImage> screen = render("view"), exported = render("export");
    ASSERT_TRUE(screen && exported);
    EXPECT_TRUE(QVImageEqual(screen->image(), exported->image()));
    // The painted side is compared within a small tolerance, since its pixels go through the
    // mask's blend. The unpainted side has to equal the plain photo exactly. Columns 1 and 94
    // mirror each other in the 96 pixel width.
    EXPECT_NEAR(corner(exported, 1), corner(whole, 1), 1e-5) << "the painted left corner darkened";
    EXPECT_EQ(corner(exported, 94), corner(plain, 94)) << "the unpainted right corner kept";
  }
}

}  // namespace

// A noise-reduction bundle's custom colour range, detail and inspection views reach the recipe:
// the colour picked is stored as the Apply To's custom colour (13), the detail is the bundles' mean
// by their amounts, and a view is on only while its flag is.
TEST(StackRecipe, TheEffectsNoiseReductionCarriesItsRangeDetailAndViews) {
  QVRef<PCStackDocCtrlr> doc = OpenRaw(1);
  ASSERT_TRUE(doc);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  QVCoreStackCreateImageParams params(QStringLiteral("test"));
  std::vector<QVRef<QVCoreStackBundle>> kept;
  QVCoreStackBundleNoiseReduction* noises[2] = {};
  // A reference to the pointer, so that the cast below fills the array and not a copy of its
  // entry.
  for (auto*& noise : noises) {
    QVCoreStackBundle* made = nullptr;
    ASSERT_EQ(stack->createBundleInstance(QStringLiteral("noise_reduction"), made), 0);
    kept.emplace_back(made);
    noise = dynamic_cast<QVCoreStackBundleNoiseReduction*>(made);
    ASSERT_NE(noise, nullptr);
    ASSERT_EQ(stack->insertBundleAtIndex(effects, made, -1), 0);
  }
  // The first: luminance 0.6, colour 0.2, detail 1, limited to a picked colour; the second: 0.2 and
  // 0 with detail 0, everywhere.
  noises[0]->noiseReductionItem()->setParamFloat(Key("NoiseReductionLumaAmount"), 0.6f);
  noises[0]->noiseReductionItem()->setParamFloat(Key("NoiseReductionColorAmount"), 0.2f);
  noises[0]->noiseReductionItem()->setParamFloat(Key("NoiseReductionDetailAmount"), 1.0f);
  // 51 becomes 51 / 255 = 0.2, and 300 is above the range on purpose. The call also sets the Apply
  // To itself; no other line here does.
  ASSERT_TRUE(noises[0]->setBlendApplyColor(255, 51, 300));
  noises[1]->noiseReductionItem()->setParamFloat(Key("NoiseReductionLumaAmount"), 0.2f);
  noises[1]->noiseReductionItem()->setParamFloat(Key("NoiseReductionColorAmount"), 0.0f);
  noises[1]->noiseReductionItem()->setParamFloat(Key("NoiseReductionDetailAmount"), 0.0f);
  QVStackRecipe recipe;
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, recipe), 0);
  // The bundles' amounts add up: 0.6 + 0.2 for the luminance and 0.2 + 0 for the colour.
  EXPECT_FLOAT_EQ(recipe.effectsDenoiseLuminance, 0.8f);
  EXPECT_FLOAT_EQ(recipe.effectsDenoiseChroma, 0.2f);
  EXPECT_FLOAT_EQ(recipe.effectsDenoiseDetail, 0.8f) << "(0.8 x 1 + 0.2 x 0) / 1";
  ASSERT_EQ(recipe.effectsDenoiseRanges.size(), 2u);
  // The first bundle's luminance and colour together, 0.6 + 0.2. The same sum is its weight in the
  // mean of the detail above.
  EXPECT_FLOAT_EQ(recipe.effectsDenoiseRanges[0].amount, 0.8f);
  EXPECT_EQ(recipe.effectsDenoiseRanges[0].blending.applyType, 13);
  EXPECT_FLOAT_EQ(recipe.effectsDenoiseRanges[0].blending.applyColor[0], 1.0f);
  EXPECT_FLOAT_EQ(recipe.effectsDenoiseRanges[0].blending.applyColor[1], 0.2f);
  EXPECT_FLOAT_EQ(recipe.effectsDenoiseRanges[0].blending.applyColor[2], 1.0f) << "clamped to 255";
  // No colour was picked on the second bundle, so its range stays at 0, which covers everything.
  EXPECT_EQ(recipe.effectsDenoiseRanges[1].blending.applyType, 0);
  EXPECT_EQ(recipe.effectsDenoisePreview, QVStackRecipe::DetailPreview::kNone);
  // The views: one at a time, answered as changes, never saved.
  EXPECT_TRUE(noises[1]->setShowLumaOnly(true));
  // The setter answers whether anything changed, not whether the view is on, so asking for the
  // same state twice gives false.
  EXPECT_FALSE(noises[1]->setShowLumaOnly(true));
  QVStackRecipe viewed;
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, viewed), 0);
  // One bundle with a view on is enough to set the preview for the whole recipe; the first bundle
  // shows none.
  EXPECT_EQ(viewed.effectsDenoisePreview, QVStackRecipe::DetailPreview::kLuminance);
  // Switching on the edges takes the luminance view off in the same call, which is why switching
  // that off by hand is then no change.
  EXPECT_TRUE(noises[1]->setShowEdgesOnly(true));
  EXPECT_FALSE(noises[1]->showLumaOnly());
  EXPECT_FALSE(noises[1]->setShowLumaOnly(false)) << "the luminance view was already off";
  ASSERT_TRUE(noises[1]->setShowEdgesOnly(false));
  QVStackRecipe plain;
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, params, plain), 0);
  EXPECT_EQ(plain.effectsDenoisePreview, QVStackRecipe::DetailPreview::kNone);
}
