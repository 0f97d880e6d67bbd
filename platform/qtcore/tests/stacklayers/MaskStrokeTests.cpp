// A brush stroke in a layer mask: painted out towards 0 and in towards full along its path, soft
// by its hardness, never past its opacity where it crosses itself, clipped to the mask's edges;
// flow, spacing, tips turned by their angle, 16-bit masks and the smart brush's edges.
#include <gtest/gtest.h>

#include <QImage>
#include <QPointF>

#include <algorithm>
#include <vector>

#include "QVCoreStackMaskStroke.h"

namespace {

int At(const QImage& mask, int x, int y) { return mask.constScanLine(y)[x]; }

QImage Filled(int value) {
  QImage mask(120, 80, QImage::Format_Grayscale8);
  mask.fill(value);
  return mask;
}

struct StrokeCase {
  const char* name;
  int start;  // the mask before, one value (-1: no mask)
  QVCoreStackMaskStroke::Brush brush;
  std::vector<QPointF> path;
  int x, y;    // a pixel looked at
  int lo, hi;  // its value after the stroke, inclusive
};

TEST(MaskStroke, PaintsAlongItsPathByModeOpacityAndHardness) {
  const QVCoreStackMaskStroke::Brush out{10.0f, 1.0f, 1.0f, false};
  const QVCoreStackMaskStroke::Brush in{10.0f, 1.0f, 1.0f, true};
  const QVCoreStackMaskStroke::Brush half{10.0f, 1.0f, 0.5f, false};
  const QVCoreStackMaskStroke::Brush soft{10.0f, 0.0f, 1.0f, false};
  const std::vector<QPointF> line{{10, 40}, {110, 40}};
  const StrokeCase cases[] = {
      {"out on the path", 255, out, line, 60, 40, 0, 0},
      {"out, the path's end", 255, out, line, 109, 40, 0, 0},
      {"out, off the path", 255, out, line, 60, 10, 255, 255},
      {"no mask starts from one showing it all", -1, out, line, 60, 60, 255, 255},
      {"no mask, on the path", -1, out, line, 30, 40, 0, 0},
      {"in on the path", 0, in, line, 60, 40, 255, 255},
      {"in, off the path", 0, in, line, 60, 70, 0, 0},
      {"in over a grey mask", 100, in, line, 60, 40, 255, 255},
      {"half opacity stops half way", 255, half, line, 60, 40, 127, 128},
      // Back and forth over one place: the coverage is the stroke's, not a sum of its dabs.
      {"half opacity crossing itself", 255, half, {{10, 40}, {110, 40}, {10, 40}, {110, 40}}, 60, 40, 127, 128},
      {"soft: nearly full at the centre", 255, soft, line, 60, 40, 0, 8},
      {"soft: part way to the rim", 255, soft, line, 60, 45, 60, 200},
      {"soft: nothing at the rim", 255, soft, line, 60, 51, 255, 255},
      {"a path off the mask paints its part", 255, out, {{-100, -5}, {200, -5}}, 60, 3, 0, 0},
      {"a path off the mask, beyond the dab", 255, out, {{-100, -5}, {200, -5}}, 60, 8, 255, 255},
  };
  for (const StrokeCase& c : cases) {
    SCOPED_TRACE(c.name);
    QVCoreStackMaskStroke stroke(c.start < 0 ? QImage() : Filled(c.start), QSize(120, 80), c.brush);
    ASSERT_FALSE(stroke.isNull());
    for (const QPointF& p : c.path) stroke.addPoint(p);
    const int v = At(stroke.mask(), c.x, c.y);
    EXPECT_GE(v, c.lo);
    EXPECT_LE(v, c.hi);
    // The mask it began from stays as it was.
    EXPECT_EQ(At(stroke.before(), c.x, c.y), c.start < 0 ? 255 : c.start);
  }
}

TEST(MaskStroke, SoftFallsOffMonotonicallyFromTheCentre) {
  QVCoreStackMaskStroke stroke(Filled(255), QSize(), {20.0f, 0.25f, 1.0f, false});
  stroke.addPoint({60.5, 40.5});
  int last = -1;
  for (int x = 60; x < 82; ++x) {
    const int v = At(stroke.mask(), x, 40);
    EXPECT_GE(v, last) << x;
    last = v;
  }
  EXPECT_EQ(At(stroke.mask(), 60, 40), 0);
  EXPECT_EQ(At(stroke.mask(), 81, 40), 255);
}

TEST(MaskStroke, ReportsTheChangedPartAndWhetherAnythingChanged) {
  // Painting out a mask that is 0 already, or off the mask altogether (however far), changes nothing.
  for (const QPointF& p : {QPointF(60, 40), QPointF(-500, -500), QPointF(-1e12, 3e15)}) {
    QVCoreStackMaskStroke stroke(Filled(p.x() < 0 ? 255 : 0), QSize(), {10.0f, 1.0f, 1.0f, false});
    EXPECT_TRUE(stroke.addPoint(p).isEmpty());
    EXPECT_FALSE(stroke.changed());
  }
  QVCoreStackMaskStroke stroke(Filled(255), QSize(), {10.0f, 1.0f, 1.0f, false});
  const QRect first = stroke.addPoint({60, 40});
  EXPECT_TRUE(stroke.changed());
  EXPECT_TRUE(first.contains(60, 40));
  EXPECT_FALSE(first.contains(80, 40));
  EXPECT_TRUE(QRect(0, 0, 120, 80).contains(first));
  // A point nearer than the dabs' spacing adds no dab.
  EXPECT_TRUE(stroke.addPoint({60.5, 40}).isEmpty());
  // A path out to far away paints its part on the mask and no further.
  const QRect out = stroke.addPoint({1e12, 40});
  EXPECT_TRUE(out.contains(110, 40));
  EXPECT_TRUE(QRect(0, 0, 120, 80).contains(out));
}

QVCoreStackMaskStroke::Brush Hard(bool in = false) { return {10.0f, 1.0f, 1.0f, in}; }

TEST(MaskStroke, FlowBuildsUpToTheOpacityOverOverlappingDabs) {
  // One dab at flow 0.25 moves a pixel a quarter of the way; more passes over it build up
  // towards the opacity (0.5 here) and never past it.
  QVCoreStackMaskStroke::Brush brush = Hard();
  brush.opacity = 0.5f;
  brush.flow = 0.25f;
  QVCoreStackMaskStroke one(Filled(255), QSize(), brush);
  one.addPoint({60, 40});
  const int once = At(one.mask(), 60, 40);
  EXPECT_NEAR(once, 255 - int(255 * 0.5 * 0.25), 1);
  QVCoreStackMaskStroke many(Filled(255), QSize(), brush);
  int last = 255;
  for (int pass = 0; pass < 40; ++pass) {
    many.addPoint({pass % 2 ? 20.0 : 100.0, 40});
    const int v = At(many.mask(), 60, 40);
    EXPECT_LE(v, last);
    last = v;
  }
  EXPECT_LT(last, once);
  EXPECT_GE(last, 127);
  EXPECT_LE(last, 129);
}

TEST(MaskStroke, SpacingSetsTheDistanceBetweenDabs) {
  // A tiny hard brush leaves separate dots when its spacing is its whole diameter; the default
  // spacing (a quarter of the radius) joins them into a line.
  struct SpacingCase {
    float spacing;
    int gapValue;  // the mask half way between two dabs of the widely spaced one
  } cases[] = {{1.0f, 255}, {0.0f, 0}, {0.1f, 0}};
  for (const SpacingCase& c : cases) {
    SCOPED_TRACE(c.spacing);
    QVCoreStackMaskStroke::Brush brush{2.0f, 1.0f, 1.0f, false};
    brush.spacing = c.spacing;
    QVCoreStackMaskStroke stroke(Filled(255), QSize(), brush);
    stroke.addPoint({10.5, 40.5});
    stroke.addPoint({50.5, 40.5});
    // Dabs at 10.5, 14.5, 18.5 … with spacing 1: x = 12 lies between two of them.
    EXPECT_EQ(At(stroke.mask(), 12, 40), c.gapValue);
    EXPECT_EQ(At(stroke.mask(), 14, 40), 0);
  }
}

TEST(MaskStroke, ATipShapesTheDabAndTurnsWithTheAngle) {
  // A tip painted only on its left half: at angle 0 the dab paints left of its centre, turned
  // by 180 degrees right of it, and by 90 degrees above.
  QImage tip(32, 32, QImage::Format_Grayscale8);
  tip.fill(0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 12; ++x) tip.scanLine(y)[x] = 255;
  struct TipCase {
    float angle;
    int paintedX, paintedY, clearX, clearY;
  } cases[] = {{0.0f, 52, 40, 68, 40}, {180.0f, 68, 40, 52, 40}, {90.0f, 60, 32, 60, 48}};
  for (const TipCase& c : cases) {
    SCOPED_TRACE(c.angle);
    QVCoreStackMaskStroke::Brush brush = Hard();
    brush.radius = 16.0f;
    brush.tip = tip;
    brush.angle = c.angle;
    QVCoreStackMaskStroke stroke(Filled(255), QSize(), brush);
    stroke.addPoint({60, 40});
    EXPECT_EQ(At(stroke.mask(), c.paintedX, c.paintedY), 0);
    EXPECT_EQ(At(stroke.mask(), c.clearX, c.clearY), 255);
  }
}

TEST(MaskStroke, ASixteenBitMaskStaysSixteenBit) {
  QImage deep(120, 80, QImage::Format_Grayscale16);
  deep.fill(Qt::white);
  QVCoreStackMaskStroke::Brush brush = Hard();
  brush.opacity = 0.5f;
  QVCoreStackMaskStroke stroke(deep, QSize(), brush);
  ASSERT_TRUE(stroke.sixteenBit());
  stroke.addPoint({60, 40});
  const auto value = [&](int x, int y) { return reinterpret_cast<const uint16_t*>(stroke.mask().constScanLine(y))[x]; };
  EXPECT_NEAR(value(60, 40), 32768, 2);
  EXPECT_EQ(value(60, 10), 65535);
  // An 8-bit mask of another format is made 8-bit grey.
  QVCoreStackMaskStroke eight(Filled(255).convertToFormat(QImage::Format_RGB32), QSize(), brush);
  EXPECT_FALSE(eight.sixteenBit());
  EXPECT_EQ(eight.mask().format(), QImage::Format_Grayscale8);
}

TEST(MaskStroke, TheSmartBrushStopsAtAnEdgeOfColour) {
  // A guide dark on the left half, light on the right: a dab centred on the dark side paints
  // the dark side only; the plain brush paints both; a guide of another size paints plainly.
  QImage guide(120, 80, QImage::Format_RGB32);
  guide.fill(QColor(40, 40, 40));
  for (int y = 0; y < 80; ++y)
    for (int x = 60; x < 120; ++x) reinterpret_cast<QRgb*>(guide.scanLine(y))[x] = qRgb(200, 200, 200);
  // Right of the edge, a colour a little off the dark one: within the transition, painted part way.
  for (int y = 60; y < 80; ++y)
    for (int x = 0; x < 60; ++x) reinterpret_cast<QRgb*>(guide.scanLine(y))[x] = qRgb(48, 48, 48);
  struct SmartCase {
    const char* name;
    bool smart;
    QImage guide;
    int right;  // the mask at (66, 40), across the edge
  } cases[] = {{"smart", true, guide, 255}, {"plain", false, guide, 0}, {"smart, guide of another size", true, guide.scaled(60, 40), 0}};
  for (const SmartCase& c : cases) {
    SCOPED_TRACE(c.name);
    QVCoreStackMaskStroke::Brush brush = Hard();
    brush.radius = 30.0f;
    brush.smart = c.smart;
    brush.guide = c.guide;
    QVCoreStackMaskStroke stroke(Filled(255), QSize(), brush);
    stroke.addPoint({50, 40});
    EXPECT_EQ(At(stroke.mask(), 54, 40), 0);
    EXPECT_EQ(At(stroke.mask(), 66, 40), c.right);
    if (c.smart && c.right == 255) {
      // Lab distance of (48,48,48) from (40,40,40) is about 3.7 … within the threshold of 4.
      EXPECT_EQ(At(stroke.mask(), 50, 62), 0);
    }
  }
}

TEST(MaskStroke, EachDabReportsItsOwnChangedPart) {
  QVCoreStackMaskStroke stroke(Filled(255), QSize(), Hard());
  stroke.addPoint({20, 40});
  ASSERT_EQ(stroke.dabRects().size(), 1u);
  stroke.addPoint({40, 40});
  // Dabs every 2.5 px from 22.5 to 40.
  ASSERT_EQ(stroke.dabRects().size(), 8u);
  for (const QRect& r : stroke.dabRects()) EXPECT_EQ(r.height(), 21);
  EXPECT_LT(stroke.dabRects().front().left(), stroke.dabRects().back().left());
}

// A mask with a band across its middle rows 30 ... 49, hard-edged.
QImage Band() {
  QImage mask = Filled(0);
  for (int y = 30; y < 50; ++y) std::fill_n(mask.scanLine(y), mask.width(), uint8_t(255));
  return mask;
}

int BandRows(const QImage& mask, int x) {
  int rows = 0;
  for (int y = 0; y < mask.height(); ++y) rows += At(mask, x, y) >= 128;
  return rows;
}

TEST(MaskStroke, ChiselAndBlurMoveTheEdgeWhereTheyAreDrawn) {
  struct EdgeCase {
    const char* name;
    QVCoreStackMaskStroke::Kind kind;
    bool paintIn;
    int blurMode;
    float amount;
    int rowsLo, rowsHi;  // the band's rows at half level under the stroke
    int edgeLo, edgeHi;  // the pixel just outside the band (row 29)
    int insideLo, insideHi;  // the pixel just inside it (row 30)
  } cases[] = {
      {"chisel out narrows", QVCoreStackMaskStroke::kChisel, false, 2, 3.0f, 14, 14, 0, 0, 0, 0},
      {"chisel in widens", QVCoreStackMaskStroke::kChisel, true, 2, 3.0f, 26, 26, 255, 255, 255, 255},
      {"blur softens both sides", QVCoreStackMaskStroke::kBlur, false, 2, 3.0f, 19, 21, 60, 200, 60, 200},
      {"blur out only lowers", QVCoreStackMaskStroke::kBlur, false, 0, 3.0f, 18, 20, 0, 0, 60, 200},
      {"blur in only raises", QVCoreStackMaskStroke::kBlur, false, 1, 3.0f, 20, 22, 60, 200, 255, 255},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    QVCoreStackMaskStroke::Brush brush{15.0f, 1.0f, 1.0f, c.paintIn};
    brush.kind = c.kind;
    brush.amount = c.amount;
    brush.blurMode = c.blurMode;
    QVCoreStackMaskStroke stroke(Band(), QSize(), brush);
    ASSERT_FALSE(stroke.isNull());
    stroke.addPoint({60, 40});
    EXPECT_TRUE(stroke.changed());
    const int rows = BandRows(stroke.mask(), 60);
    EXPECT_GE(rows, c.rowsLo);
    EXPECT_LE(rows, c.rowsHi);
    EXPECT_GE(At(stroke.mask(), 60, 29), c.edgeLo);
    EXPECT_LE(At(stroke.mask(), 60, 29), c.edgeHi);
    EXPECT_GE(At(stroke.mask(), 60, 30), c.insideLo);
    EXPECT_LE(At(stroke.mask(), 60, 30), c.insideHi);
    // Beyond the dab the band is as it was.
    EXPECT_EQ(BandRows(stroke.mask(), 5), 20);
    // The whole mask likewise, everywhere.
    const QImage whole = QVCoreStackMaskStroke::edgeTarget(Band(), brush);
    ASSERT_FALSE(whole.isNull());
    EXPECT_EQ(BandRows(whole, 5), rows);
  }
  // A painting brush's target is the mask itself.
  EXPECT_EQ(QVCoreStackMaskStroke::edgeTarget(Band(), Hard()), Band());
  EXPECT_TRUE(QVCoreStackMaskStroke::edgeTarget(QImage(), Hard()).isNull());
}

TEST(MaskStroke, AMaskThatCannotBeMadeLeavesTheStrokeEmpty) {
  QVCoreStackMaskStroke stroke(QImage(), QSize(), {10.0f, 1.0f, 1.0f, false});
  EXPECT_TRUE(stroke.isNull());
  EXPECT_TRUE(stroke.addPoint({1, 1}).isEmpty());
  EXPECT_FALSE(stroke.changed());
}

}  // namespace

TEST(MaskStroke, RefineFitsTheEdgeToThePhotosColours) {
  // The photo is dark left of x = 60 and light from it; the mask's edge lies at x = 50 (too far
  // left: the dark 50 ... 59 left out) or at x = 70 (too far right: the light 60 ... 69 taken in).
  QImage guide(120, 80, QImage::Format_RGB32);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) reinterpret_cast<QRgb*>(guide.scanLine(y))[x] = x < 60 ? qRgb(40, 40, 40) : qRgb(200, 200, 200);
  // The same with the mask's own part (x < 50) shown brighter, as the adjustment it carries does.
  QImage shown = guide.copy();
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 50; ++x) reinterpret_cast<QRgb*>(shown.scanLine(y))[x] = qRgb(75, 75, 75);
  const auto edgeAt = [](int edge) {
    QImage mask = Filled(0);
    for (int y = 0; y < 80; ++y) std::fill_n(mask.scanLine(y), edge, uint8_t(255));
    return mask;
  };
  struct RefineCase {
    const char* name;
    int edge;      // the mask's edge before
    int blurMode;  // 0 out only, 1 in only, 2 both ways
    const QImage* guide;
    int at55, at65;  // the mask after, either side of the photo's edge
  } cases[] = {
      {"in: the dark side taken in", 50, 1, &guide, 255, 0},
      {"in: the dark side taken in, the mask's part shown brighter", 50, 1, &shown, 255, 0},
      {"out: the dark side left out still", 50, 0, &guide, 0, 0},
      {"out: the light side given back", 70, 0, &guide, 255, 0},
      {"in: the light side kept", 70, 1, &guide, 255, 255},
      {"both ways from the left", 50, 2, &guide, 255, 0},
      {"both ways from the right", 70, 2, &guide, 255, 0},
      {"without a guide nothing changes", 50, 2, nullptr, 0, 0},
  };
  for (const RefineCase& c : cases) {
    SCOPED_TRACE(c.name);
    QVCoreStackMaskStroke::Brush brush{20.0f, 1.0f, 1.0f, c.blurMode == 1};
    brush.kind = QVCoreStackMaskStroke::kRefine;
    brush.blurMode = c.blurMode;
    if (c.guide) brush.guide = *c.guide;
    QVCoreStackMaskStroke stroke(edgeAt(c.edge), QSize(), brush);
    ASSERT_FALSE(stroke.isNull());
    stroke.addPoint({60, 40});
    EXPECT_EQ(At(stroke.mask(), 55, 40), c.at55);
    EXPECT_EQ(At(stroke.mask(), 65, 40), c.at65);
    // Beyond the dab the mask is as it was.
    EXPECT_EQ(At(stroke.mask(), 55, 5), c.edge > 55 ? 255 : 0);
    EXPECT_EQ(stroke.changed(), c.at55 != (c.edge > 55 ? 255 : 0) || c.at65 != (c.edge > 65 ? 255 : 0));
  }
  // A dab wholly inside the mask has nothing to fit the edge to.
  QVCoreStackMaskStroke::Brush brush{10.0f, 1.0f, 1.0f, true};
  brush.kind = QVCoreStackMaskStroke::kRefine;
  brush.guide = guide;
  QVCoreStackMaskStroke inside(Filled(255), QSize(), brush);
  inside.addPoint({60, 40});
  EXPECT_FALSE(inside.changed());
  EXPECT_STREQ(QVCoreStackMaskStroke::stepText(QVCoreStackMaskStroke::kRefine), "Refine Brush");
}
