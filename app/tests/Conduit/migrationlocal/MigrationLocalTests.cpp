// The host's brush, radial and graduated corrections in the edit stack: each an adjustment layer
// with the correction's local values, its mask painted with the dabs or made of bugs placed in the
// photo as displayed (normal, turned and mirrored orientations), and the bounds on what the host
// sends.
#include <gtest/gtest.h>

#include <cmath>

#include "HMMigrationStackFactory.h"
#include "LRDataPayload.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVColor.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleAdjustment.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStatics.h"
#include "QVPreviewBugModel.h"
#include "QVQtCF.h"

namespace {

QVRef<PCStackDocCtrlr> LocalDoc() {
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, 600, 400});
  doc->initializeWithEmptyLayer();
  return doc;
}

// Spreads one case over the three parts of the payload: the corrections go under the develop
// settings, the pixel size under exif and the orientation under xmp.
LRDataPayload WithCorrections(const char* key, const QVariantList& corrections, int orientation) {
  LRDataPayload payload;
  payload.crs.insert(QString::fromLatin1(key), corrections);
  // Ten times the canvas of LocalDoc. The positions expected in pixels below are worked out from
  // this size, not from the canvas.
  payload.exif.insert(QStringLiteral("dimensions"), QStringLiteral("6000x4000"));
  payload.xmp.insert(QStringLiteral("orientation"), QString::number(orientation));
  return payload;
}

// Gives each correction the same two local values, so a test can recognise its layer whichever
// kind of mask made it.
QVariantMap Correction(const QVariantList& masks) {
  return {{"LocalExposure2012", "0.4"}, {"LocalContrast2012", "-0.25"}, {"CorrectionMasks", masks}};
}

// A stack without an adjustment group gives an empty list, so "no layers" can be checked without a
// special case. The pointers don't own the bundles, so the document has to outlive them.
std::vector<QVCoreStackBundle*> Layers(PCStackCtrlr* stack) {
  std::vector<QVCoreStackBundle*> out;
  QVCoreStackGroup* group = stack->adjustmentGroup();
  for (int i = 0; group && i < group->numBundles(); ++i) out.push_back(group->bundleAtIndex(i));
  return out;
}

// NaN stands for a missing filter. The bundle itself must not be null, so callers check the number
// of layers first.
float LocalValue(const QVCoreStackBundle* bundle, const char* key) {
  QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterAdjustmentRaw"));
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item ? item->paramFloat(name.get()) : NAN;
}

}  // namespace

TEST(MigrationLocal, TheCentreWeightBecomesTheBrushesFeather) {
  // The scale is reversed and not linear: full weight is a hard brush with feather 0, and weight
  // 0.5 gives about 0.206 rather than 0.5. Weights out of range are held to the ends, and NaN
  // counts as the softest brush.
  const struct {
    float weight, feather;
  } rows[] = {{1.0f, 0.0f}, {0.700028f, 0.1f}, {0.5f, 0.205807f}, {0.0f, 1.0f}, {2.0f, 0.0f}, {-1.0f, 1.0f}, {NAN, 1.0f}};
  for (const auto& r : rows) {
    EXPECT_NEAR(HMMigrationStackFactory::lrBrushCenterweightToFeather(r.weight), r.feather, 1e-5) << r.weight;
  }
}

TEST(MigrationLocal, ABrushIsAnAdjustmentLayerWithItsDabsPaintedWhereTheyLie) {
  // 6000 × 4000 stored, radius 0.01 of the longer side (60 pixels), a dab at (0.5, 0.25): where
  // the photo as displayed shows it.
  const struct {
    int orientation;
    // The dab is stored at (3000, 1000). Orientation 3 shows it at (6000 - 3000, 4000 - 1000), 6
    // at (4000 - 1000, 3000) and 8 at (1000, 6000 - 3000). Mirroring (2) leaves it in place
    // because it lies on the vertical centre line.
    QPointF at;  // pixels of the displayed photo
  } rows[] = {{1, {3000, 1000}}, {3, {3000, 3000}}, {6, {3000, 3000}}, {8, {1000, 3000}}, {2, {3000, 1000}}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.orientation);
    QVRef<PCStackDocCtrlr> doc = LocalDoc();
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    // Only the first dab is well formed. The others lack a coordinate, have a letter for one or
    // carry an extra field, and must neither fail the call nor stop the first from being painted.
    const QVariantMap brush = {{"Radius", "0.01"},
                               {"CenterWeight", "1"},
                               {"MaskValue", "1"},
                               {"Dabs", QStringList{"d 0.5 0.25", "d 0.5", "d x 0.3", "d 0.5 0.25 9"}}};
    ASSERT_EQ(HMMigrationStackFactory::applyPaintBasedCorrections(
                  stack, WithCorrections("PaintBasedCorrections", {Correction({brush})}, r.orientation)),
              0);
    const std::vector<QVCoreStackBundle*> layers = Layers(stack);
    // One correction makes one layer. The count is asserted because layers[0] is used right after
    // it.
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_FLOAT_EQ(LocalValue(layers[0], "AdjustmentRawExposure"), 0.4f);
    // The mask is read back as an image of the displayed photo, so the points of the table apply
    // to it directly.
    const QImage mask = layers[0]->maskGroup()->pixels();
    ASSERT_FALSE(mask.isNull());
    const bool tall = r.orientation >= 5;
    // The mask need not have the photo's full size, so positions in photo pixels are scaled by the
    // ratio of the widths. For a turned photo the displayed width is the stored height, 4000.
    const double scale = mask.width() / (tall ? 4000.0 : 6000.0);
    auto grey = [&](QPointF p) { return qGray(mask.pixel(int(p.x() * scale), int(p.y() * scale))); };
    EXPECT_EQ(grey(r.at), 255);
    // With a radius of 60 pixels, 45 to the side is still fully painted. The next check goes out
    // to 120, twice the radius, so rounding at the edge of a reduced mask doesn't matter.
    EXPECT_EQ(grey(r.at + QPointF(45, 0)), 255);   // inside a hard brush's radius
    EXPECT_EQ(grey(r.at + QPointF(120, 0)), 0);    // past it
    EXPECT_EQ(grey(QPointF(10, 10)), 0);
  }
  // A mask value of 0 paints out what an earlier mask of the correction painted in; a soft brush
  // falls off towards its edge.
  QVRef<PCStackDocCtrlr> doc = LocalDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  // The soft brush has a radius of 0.02 × 6000 = 120 pixels. The hard one that follows has 0.005 ×
  // 6000 = 30, so it takes out the middle and leaves the slope around it.
  const QVariantMap in = {{"Radius", "0.02"}, {"CenterWeight", "0"}, {"MaskValue", "1"}, {"Dabs", QStringList{"d 0.5 0.5"}}};
  const QVariantMap out = {{"Radius", "0.005"}, {"CenterWeight", "1"}, {"MaskValue", "0"}, {"Dabs", QStringList{"d 0.5 0.5"}}};
  // The masks are applied in list order. Painting out before painting in would leave the centre
  // painted.
  ASSERT_EQ(HMMigrationStackFactory::applyPaintBasedCorrections(
                stack, WithCorrections("PaintBasedCorrections", {Correction({in, out})}, 1)),
            0);
  const QImage mask = Layers(stack)[0]->maskGroup()->pixels();
  const double scale = mask.width() / 6000.0;
  auto grey = [&](double x, double y) { return qGray(mask.pixel(int(x * scale), int(y * scale))); };
  EXPECT_EQ(grey(3000, 2000), 0);     // painted out
  // 60 pixels is half the soft radius and well outside the 30 that were painted out. The wide
  // limits check that there is a falloff without fixing its exact curve.
  const int soft = grey(3000 + 60, 2000);  // halfway out on a soft brush
  EXPECT_GT(soft, 60);
  EXPECT_LT(soft, 200);
}

TEST(MigrationLocal, ARadialFilterIsAnAdjustmentLayerWithABugWhereTheEllipseIs) {
  const struct {
    const char* name;
    int orientation;
    QVariantMap mask;
    // Centre and size are fractions of the displayed photo. The off-centre ellipse has its stored
    // centre at ((0.1 + 0.3) / 2, (0.2 + 0.4) / 2) = (0.2, 0.3). Orientation 6 shows it at (1 -
    // 0.3, 0.2) and 8 at (0.3, 1 - 0.2). The sizes are the full span between the edges, 0.3 - 0.1
    // = 0.2, not half of it.
    float cx, cy, horz, vert;
    // True unless the mask carries "Flipped", so a mask without that key is inverted.
    bool inverted;
  } rows[] = {
      {"centred", 1, {{"Left", "0.25"}, {"Top", "0.25"}, {"Right", "0.75"}, {"Bottom", "0.75"}}, 0.5f, 0.5f, 0.5f,
       0.5f, true},
      {"flipped", 1,
       {{"Left", "0.25"}, {"Top", "0.25"}, {"Right", "0.75"}, {"Bottom", "0.75"}, {"Flipped", "true"}}, 0.5f, 0.5f,
       0.5f, 0.5f, false},
      {"off centre", 1, {{"Left", "0.1"}, {"Top", "0.2"}, {"Right", "0.3"}, {"Bottom", "0.4"}}, 0.2f, 0.3f, 0.2f, 0.2f,
       true},
      {"turned a quarter", 6, {{"Left", "0.1"}, {"Top", "0.2"}, {"Right", "0.3"}, {"Bottom", "0.4"}}, 0.7f, 0.2f, 0.2f,
       0.2f, true},
      {"turned back", 8, {{"Left", "0.1"}, {"Top", "0.2"}, {"Right", "0.3"}, {"Bottom", "0.4"}}, 0.3f, 0.8f, 0.2f, 0.2f,
       true},
      {"upside down", 3, {{"Left", "0.1"}, {"Top", "0.2"}, {"Right", "0.3"}, {"Bottom", "0.4"}}, 0.8f, 0.7f, 0.2f,
       0.2f, true},
      {"mirrored", 2, {{"Left", "0.1"}, {"Top", "0.2"}, {"Right", "0.3"}, {"Bottom", "0.4"}}, 0.8f, 0.3f, 0.2f, 0.2f,
       true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    QVRef<PCStackDocCtrlr> doc = LocalDoc();
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    ASSERT_EQ(HMMigrationStackFactory::applyRadialGradient(
                  stack, WithCorrections("CircularGradientBasedCorrections", {Correction({r.mask})}, r.orientation)),
              0);
    const std::vector<QVCoreStackBundle*> layers = Layers(stack);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_FLOAT_EQ(LocalValue(layers[0], "AdjustmentRawExposure"), 0.4f);  // stops stay stops
    EXPECT_FLOAT_EQ(LocalValue(layers[0], "AdjustmentRawContrast"), -0.25f);
    // Kept in a named vector, so the holders stay alive while raw pointers taken from bugs[0] are
    // used below.
    const std::vector<QVPreviewBugModelHolder> bugs = layers[0]->maskGroup()->bugs();
    ASSERT_EQ(bugs.size(), 1u);
    const _QVPointF c = QVPreviewBugModelGetBugCenterRI(bugs[0].get());
    EXPECT_NEAR(c.x, r.cx, 1e-4);
    EXPECT_NEAR(c.y, r.cy, 1e-4);
    EXPECT_NEAR(QVPreviewBugModelGetHorzRadiusPercent(bugs[0].get()), r.horz, 1e-4);
    EXPECT_NEAR(QVPreviewBugModelGetVertExtentPercent(bugs[0].get()), r.vert, 1e-4);
    EXPECT_EQ(QVPreviewBugModelGetBugShape(bugs[0].get()), kQVPreviewBugShapeRadial);
    EXPECT_EQ(QVPreviewBugModelGetInverted(bugs[0].get()), r.inverted);
    // Not flipped, the host's filter works outside the ellipse: nothing at its centre.
    const bool tall = r.orientation >= 5 && r.orientation <= 8;
    // The weight is asked for in the displayed size, so the sides are swapped for a quarter turn.
    // An inverted bug must weigh nothing at its own centre and a flipped one everything.
    EXPECT_NEAR(QVPreviewBugModelWeightAt(bugs[0].get(), r.cx, r.cy, tall ? 4000 : 6000, tall ? 6000 : 4000),
                r.inverted ? 0.0f : 1.0f, 0.02);
  }
}

TEST(MigrationLocal, AGraduatedFilterIsAnAdjustmentLayerWithALineBetweenItsEnds) {
  // Zero effect at (0.5, 0.2) of the photo as stored, all of it at (0.5, 0.4) and past it; where
  // those ends lie in the photo as displayed.
  const struct {
    int orientation;
    // The centre is the midpoint of the two ends. Stored, it is (0.5, (0.2 + 0.4) / 2) = (0.5,
    // 0.3), which orientation 6 shows at (1 - 0.3, 0.5) = (0.7, 0.5).
    float cx, cy;
    // Four points along the gradient in the displayed photo: its two ends, and one point beyond
    // each of them where the weight should no longer change.
    QPointF zero, full, past, before;
  } rows[] = {
      {1, 0.5f, 0.3f, {0.5, 0.2}, {0.5, 0.4}, {0.5, 0.9}, {0.5, 0.05}},
      {3, 0.5f, 0.7f, {0.5, 0.8}, {0.5, 0.6}, {0.5, 0.1}, {0.5, 0.95}},
      {6, 0.7f, 0.5f, {0.8, 0.5}, {0.6, 0.5}, {0.1, 0.5}, {0.95, 0.5}},
      {8, 0.3f, 0.5f, {0.2, 0.5}, {0.4, 0.5}, {0.9, 0.5}, {0.05, 0.5}},
      {4, 0.5f, 0.7f, {0.5, 0.8}, {0.5, 0.6}, {0.5, 0.1}, {0.5, 0.95}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.orientation);
    QVRef<PCStackDocCtrlr> doc = LocalDoc();
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    // The ends are given as stored for every row. Only the orientation changes, so the rows check
    // the turn and nothing else.
    const QVariantMap mask = {{"ZeroX", "0.5"}, {"ZeroY", "0.2"}, {"FullX", "0.5"}, {"FullY", "0.4"}};
    ASSERT_EQ(HMMigrationStackFactory::applyHorizontalGradient(
                  stack, WithCorrections("GradientBasedCorrections", {Correction({mask})}, r.orientation)),
              0);
    const std::vector<QVCoreStackBundle*> layers = Layers(stack);
    ASSERT_EQ(layers.size(), 1u);
    const std::vector<QVPreviewBugModelHolder> bugs = layers[0]->maskGroup()->bugs();
    ASSERT_EQ(bugs.size(), 1u);
    const _QVPointF c = QVPreviewBugModelGetBugCenterRI(bugs[0].get());
    EXPECT_NEAR(c.x, r.cx, 1e-4);
    EXPECT_NEAR(c.y, r.cy, 1e-4);
    EXPECT_EQ(QVPreviewBugModelGetBugShape(bugs[0].get()), kQVPreviewBugShapeLinear);
    const bool tall = r.orientation >= 5;
    const int w = tall ? 4000 : 6000, h = tall ? 6000 : 4000;
    // Takes fractions of the displayed photo. Width and height are passed along in displayed
    // order, as for the radial bugs.
    auto weight = [&](QPointF p) { return QVPreviewBugModelWeightAt(bugs[0].get(), p.x(), p.y(), w, h); };
    EXPECT_NEAR(weight(r.zero), 0.0f, 0.02);
    EXPECT_NEAR(weight(r.full), 1.0f, 0.02);
    // Beyond its ends the gradient stays flat: full effect past the full end, and none before the
    // zero end.
    EXPECT_NEAR(weight(r.past), 1.0f, 0.02);
    EXPECT_NEAR(weight(r.before), 0.0f, 0.02);
    // Only a loose range is required halfway, so the shape of the transition isn't fixed by this
    // test.
    const float middle = weight(QPointF(r.cx, r.cy));
    EXPECT_GT(middle, 0.2f);
    EXPECT_LT(middle, 0.8f);
  }
}

TEST(MigrationLocal, WhatTheHostSendsIsBounded) {
  // One coordinate is not a number. The mask is still used in the second block, where it has to
  // count as a bug like any other.
  const QVariantMap mask = {{"ZeroX", "0.5"}, {"ZeroY", "0.2"}, {"FullX", "0.5"}, {"FullY", "nan"}};
  {
    SCOPED_TRACE("no size: nowhere to place them");
    QVRef<PCStackDocCtrlr> doc = LocalDoc();
    LRDataPayload payload = WithCorrections("GradientBasedCorrections", {Correction({mask})}, 1);
    // Replaces the size that WithCorrections has set. Fractions can't be placed in a photo of 0 ×
    // 0, so no layer is made, and the call still succeeds.
    payload.exif.insert(QStringLiteral("dimensions"), QStringLiteral("0x0"));
    ASSERT_EQ(HMMigrationStackFactory::applyHorizontalGradient(doc->targetStackCtrlr(), payload), 0);
    EXPECT_TRUE(Layers(doc->targetStackCtrlr()).empty());
  }
  {
    SCOPED_TRACE("more masks than a layer holds");
    QVRef<PCStackDocCtrlr> doc = LocalDoc();
    QVariantList masks;
    // Three more than the limit. The surplus masks are dropped, while the layer and the masks
    // within the limit stay.
    for (int i = 0; i < QVCoreStackMaskGroup::kMaxBugs + 3; ++i) masks << mask;
    ASSERT_EQ(HMMigrationStackFactory::applyHorizontalGradient(
                  doc->targetStackCtrlr(), WithCorrections("GradientBasedCorrections", {Correction(masks)}, 1)),
              0);
    const std::vector<QVCoreStackBundle*> layers = Layers(doc->targetStackCtrlr());
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(int(layers[0]->maskGroup()->bugs().size()), QVCoreStackMaskGroup::kMaxBugs);
  }
  {
    SCOPED_TRACE("more corrections than are brought over");
    QVRef<PCStackDocCtrlr> doc = LocalDoc();
    QVariantList many;
    // These corrections have no masks at all, so the block also shows that a layer is made without
    // any bug. The exposure of 9 lies beyond the range and is expected back as 4.
    for (int i = 0; i < HMMigrationStackFactory::kMaxCorrections + 5; ++i) many << QVariantMap{{"LocalExposure2012", "9"}};
    ASSERT_EQ(HMMigrationStackFactory::applyRadialGradient(
                  doc->targetStackCtrlr(), WithCorrections("CircularGradientBasedCorrections", many, 1)),
              0);
    const std::vector<QVCoreStackBundle*> layers = Layers(doc->targetStackCtrlr());
    ASSERT_EQ(int(layers.size()), HMMigrationStackFactory::kMaxCorrections);
    EXPECT_FLOAT_EQ(LocalValue(layers[0], "AdjustmentRawExposure"), 4.0f);  // held to the range
    EXPECT_TRUE(layers[0]->maskGroup()->bugs().empty());
  }
  {
    SCOPED_TRACE("a text where the list belongs");
    QVRef<PCStackDocCtrlr> doc = LocalDoc();
    LRDataPayload payload;
    // The key exists but holds text, so looking for the key isn't enough: a value of the wrong
    // type has to read as an empty list.
    payload.crs.insert(QStringLiteral("GradientBasedCorrections"), QStringLiteral("many"));
    payload.exif.insert(QStringLiteral("dimensions"), QStringLiteral("6000x4000"));
    ASSERT_EQ(HMMigrationStackFactory::applyHorizontalGradient(doc->targetStackCtrlr(), payload), 0);
    EXPECT_TRUE(Layers(doc->targetStackCtrlr()).empty());
  }
}

TEST(MigrationLocal, SpotsBecomeRetouchStrokesOfThePhotoAsStored) {
  // Five areas give three strokes. The fourth has a type that isn't brought over and the fifth has
  // no masks, so both are skipped without an error.
  const QVariantList areas = {
      QVariantMap{{"SpotType", "heal"}, {"Feather", "0.5"}, {"Opacity", "1"},
                  {"Masks", QVariantList{QVariantMap{{"X", "0.5"}, {"Y", "0.25"}, {"SizeY", "0.01"}}}}},
      QVariantMap{{"SpotType", "clone"}, {"Feather", "0"}, {"Opacity", "0.8"}, {"SourceX", "0.6"}, {"OffsetY", "0.3"},
                  {"Masks", QVariantList{QVariantMap{{"X", "0.5"}, {"Y", "0.25"}, {"SizeY", "0.01"}}}}},
      QVariantMap{{"SpotType", "heal"}, {"Opacity", "0.5"}, {"SourceX", "0.1"}, {"OffsetY", "0.1"},
                  {"Masks", QVariantList{QVariantMap{
                                {"Radius", "0.005"}, {"Dabs", QStringList{"d 0.1 0.2", "x 1 1", "d 0.2", "d 0.2 0.2"}}}}}},
      QVariantMap{{"SpotType", "paint"}, {"Masks", QVariantList{QVariantMap{{"X", "0.5"}, {"Y", "0.5"}, {"SizeY", "0.1"}}}}},
      QVariantMap{{"SpotType", "heal"}},
  };
  QVRef<PCStackDocCtrlr> doc = LocalDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  // The orientation changes nothing: strokes are kept in the photo as stored.
  ASSERT_EQ(HMMigrationStackFactory::applyRetouchCorrections(stack, WithCorrections("RetouchAreas", areas, 6)), 0);
  QVCoreStackGroup* retouch = stack->groupWithClassID(int(PCModel::kGroupRetouch));
  ASSERT_NE(retouch, nullptr);
  // Asserted, as the loop below takes bundles by index and would otherwise run past the end.
  ASSERT_EQ(retouch->numBundles(), 3);
  const struct {
    // The kind follows from the source and not just from the type: the third area is a heal, but
    // it names a source and so becomes a clone.
    const char* kind;
    // A flat list of x and y in stored pixels. The third stroke joins its two valid dabs, (0.1,
    // 0.2) and (0.2, 0.2), as 600, 800, 1200, 800. The dab with another letter and the one without
    // a y are left out.
    std::vector<float> path;
    // The radius is a fraction of the longer side: 0.01 × 6000 = 60 and 0.005 × 6000 = 30. The
    // third area has no feather, which reads as 0.
    float radius, feather, opacity;
    // The source is a position, and the stroke keeps its distance from the first point. For the
    // second area this is (0.6 - 0.5) × 6000 = 600 and (0.3 - 0.25) × 4000 = 200; for the third, 0
    // and (0.1 - 0.2) × 4000 = -400.
    float dx, dy;
  } want[] = {
      {"retouch_erase", {3000, 1000}, 60, 0.5f, 1.0f, 0, 0},
      {"retouch_clone", {3000, 1000}, 60, 0.0f, 0.8f, 600, 200},
      {"retouch_clone", {600, 800, 1200, 800}, 30, 0.0f, 0.5f, 0, -400},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    QVCoreStackBundle* bundle = retouch->bundleAtIndex(i);
    EXPECT_EQ(bundle->classID(), QLatin1String(want[i].kind));
    QVCoreStackItem* item = bundle->stackItemAtIndex(0);
    EXPECT_EQ(item->paramPath(CFSTR("RetouchPath")), want[i].path);
    EXPECT_FLOAT_EQ(item->paramFloat(CFSTR("RetouchRadius")), want[i].radius);
    EXPECT_FLOAT_EQ(item->paramFloat(CFSTR("RetouchFeather")), want[i].feather);
    EXPECT_FLOAT_EQ(item->paramFloat(CFSTR("RetouchOpacity")), want[i].opacity);
    const _QVPointF offset = item->paramQVPointF(CFSTR("RetouchSourceOffset"));
    EXPECT_FLOAT_EQ(offset.x, want[i].dx);
    EXPECT_FLOAT_EQ(offset.y, want[i].dy);
  }
}

TEST(MigrationLocal, ALocalTemperatureAndToningColourComeOverAsTheWhiteBalanceAllows) {
  const struct {
    const char* name;
    bool absolute;
    const char* temperature;
    // In the relative mode the two directions scale differently: warmer is multiplied by 0.2 (0.5
    // gives 0.1) and cooler by 0.5 (-0.5 gives -0.25). In the absolute mode the value is kept and
    // only held to the range, so -3 gives -1.
    float ours;
  } rows[] = {{"relative, warmer", false, "0.5", 0.1f},
              {"relative, cooler", false, "-0.5", -0.25f},
              {"absolute", true, "0.5", 0.5f},
              {"absolute, beyond the range", true, "-3", -1.0f}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    QVRef<PCStackDocCtrlr> doc = LocalDoc();
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    QVCoreStackBundle* bundle = nullptr;
    // Hue 120 at full saturation is pure green, so the expected paint colour is exactly (0, 255,
    // 0).
    const QVariantMap correction = {{"LocalTemperature", r.temperature}, {"LocalToningHue", "120"},
                                    {"LocalToningSaturation", "1"}};
    ASSERT_EQ(HMMigrationStackFactory::makeAdjustmentsGroup(stack, correction, r.absolute, bundle), 0);
    ASSERT_NE(bundle, nullptr);
    EXPECT_FLOAT_EQ(LocalValue(bundle, "AdjustmentRawTemp"), r.ours);
    const QVColor colour = dynamic_cast<QVCoreStackBundleAdjustment*>(bundle)->paintColor();
    EXPECT_EQ(colour.red(), 0);
    EXPECT_EQ(colour.green(), 255);
    EXPECT_EQ(colour.blue(), 0);
    QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterAdjustmentRaw"));
    EXPECT_EQ(item->paramInt(CFSTR("AdjustmentRawPaintMode")), 2);
    EXPECT_TRUE(item->paramBool(CFSTR("AdjustmentRawPaintOpacity")));
  }
  // Without a toning hue the layer paints no colour.
  QVRef<PCStackDocCtrlr> doc = LocalDoc();
  QVCoreStackBundle* bundle = nullptr;
  // The saturation alone, even at full strength, must not switch painting on. It is the hue that
  // decides.
  ASSERT_EQ(HMMigrationStackFactory::makeAdjustmentsGroup(doc->targetStackCtrlr(), {{"LocalToningSaturation", "1"}},
                                                          false, bundle),
            0);
  EXPECT_EQ(bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterAdjustmentRaw"))
                ->paramInt(CFSTR("AdjustmentRawPaintMode")),
            0);
  // The lambda is called on the spot to build a payload that holds nothing but a tint. An absolute
  // tint without a temperature is enough to make the white balance absolute, while an empty
  // payload counts as relative.
  EXPECT_TRUE(HMMigrationStackFactory::absoluteWhiteBalance([] {
    LRDataPayload p;
    p.crs.insert(QStringLiteral("Tint"), QStringLiteral("3"));
    return p;
  }()));
  EXPECT_FALSE(HMMigrationStackFactory::absoluteWhiteBalance(LRDataPayload()));
}
