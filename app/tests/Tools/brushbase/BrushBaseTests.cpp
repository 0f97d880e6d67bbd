// The brush tool base: the size's ceiling, the radii from size and feather, the paint modes and
// their brush modes, Alt and the pen's eraser end swapping them, pen pressure on size and opacity.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "HMBrushToolCtrlr2.h"

namespace {

// Drives the brush base without a window: keys and pen calls go straight to its handlers, and the
// getters show the resulting mode, size and opacity. Alt and the eraser end each replace the mode
// for a while and put the earlier one back when they end. A pen stroke also remembers the size and
// opacity it began with, scales from them on each move and restores them on release. The
// constructor's flag turns both kinds of swap on or off together.
class Brush : public HMBrushToolCtrlr2 {
 public:
  explicit Brush(bool swaps = true) { setSwapSwitches(swaps, swaps); }
};

// The event lives on the stack and the handler is called directly, so the effect is complete on
// return and no event loop is needed.
void key(Brush& brush, int code, bool press) {
  QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, code, Qt::NoModifier);
  press ? brush.handleKeyPress(&event) : brush.handleKeyRelease(&event);
}

TEST(BrushBase, SizeAndFeatherGiveTheDabsRadii) {
  // The outer radius is half the stored size, and feather takes its percentage off the inner one:
  // size 200 with feather 50 gives 100 outside and 100 x (1 - 0.5) = 50 inside. Size 5000 is held
  // at 2500 before the radii are worked out, hence 1250.
  struct Case {
    int size, feather;
    int storedSize;
    float inner, outer;
  } const cases[] = {
      {150, 0, 150, 75.0f, 75.0f},  {150, 100, 150, 0.0f, 75.0f},   {200, 50, 200, 50.0f, 100.0f},
      {5000, 0, 2500, 1250, 1250},  {0, 25, 0, 0.0f, 0.0f},         {40, 25, 40, 15.0f, 20.0f},
  };
  for (const Case& c : cases) {
    Brush brush;
    brush.setBrushSize(c.size);
    brush.setFeatherPercent(c.feather);
    EXPECT_EQ(brush.brushSize(), c.storedSize) << c.size;
    EXPECT_FLOAT_EQ(brush.innerRadius(), c.inner) << c.size << " " << c.feather;
    EXPECT_FLOAT_EQ(brush.outerRadius(), c.outer) << c.size << " " << c.feather;
    // The dab takes the outer radius from the brush but the modifiers from the call; they are
    // passed on as an int.
    const HMBrushToolCtrlr2::StrokeElement dab = brush.createStroke({12, 34}, Qt::AltModifier);
    EXPECT_EQ(dab.position, QPointF(12, 34));
    EXPECT_FLOAT_EQ(dab.outerRadius, c.outer);
    EXPECT_FLOAT_EQ(dab.opacity, 1.0f);
    EXPECT_EQ(dab.modifiers, int(Qt::AltModifier));
  }
}

TEST(BrushBase, PaintModesMapToBrushModesAndUnknownOnesPaintOut) {
  Brush brush;
  EXPECT_EQ(brush.brushMode(), kQVBrushModePaintOut);
  // The paint mode and the outline are numbered separately: painting in is 1 in one and 2 in the
  // other, so the two must not be interchanged.
  struct Case {
    QVBrushMode mode;
    QVCorePaintMode paint;
    int outline;
  } const cases[] = {{kQVBrushModePaintIn, 1, 2},
                     {kQVBrushModeErase, 2, 0},
                     {kQVBrushModePaintOut, 0, 1},
                     {QVBrushMode(HMFourCC("what")), 0, 1}};
  for (const Case& c : cases) {
    brush.setBrushMode(c.mode);
    EXPECT_EQ(brush.paintMode(), c.paint);
    EXPECT_EQ(brush.roundBrushMode(), c.outline);
  }
}

TEST(BrushBase, AltSwapsInAndOutWhileHeldAndAnotherKeyEndsIt) {
  Brush brush;
  brush.setBrushMode(kQVBrushModeErase);
  // Erase swaps to painting in, and the release has to bring back erase, so the mode before the
  // swap must be remembered and not worked out from the swapped one.
  key(brush, Qt::Key_Alt, true);
  EXPECT_EQ(brush.brushMode(), kQVBrushModePaintIn);
  key(brush, Qt::Key_Alt, true);  // auto-repeat swaps nothing more
  EXPECT_EQ(brush.brushMode(), kQVBrushModePaintIn);
  key(brush, Qt::Key_Alt, false);
  EXPECT_EQ(brush.brushMode(), kQVBrushModeErase);

  brush.setBrushMode(kQVBrushModePaintIn);
  key(brush, Qt::Key_Alt, true);
  EXPECT_EQ(brush.brushMode(), kQVBrushModePaintOut);
  // Alt is still down here: the other key alone ends the swap, without waiting for Alt's release.
  key(brush, Qt::Key_X, true);
  EXPECT_EQ(brush.brushMode(), kQVBrushModePaintIn);
  EXPECT_FALSE(brush.altSwapActive());

  Brush fixed(false);
  fixed.setBrushMode(kQVBrushModePaintIn);
  key(fixed, Qt::Key_Alt, true);
  EXPECT_EQ(fixed.brushMode(), kQVBrushModePaintIn);
  // The second argument marks the eraser end; with the switches off it leaves the mode alone, as
  // Alt did.
  fixed.penPressed(1.0, true);
  EXPECT_EQ(fixed.brushMode(), kQVBrushModePaintIn);
}

TEST(BrushBase, TheEraserEndSwapsForItsStroke) {
  Brush brush;
  brush.setBrushMode(kQVBrushModePaintIn);
  brush.penPressed(0.5, true);
  EXPECT_TRUE(brush.penSwapActive());
  EXPECT_EQ(brush.brushMode(), kQVBrushModePaintOut);
  brush.penReleased();
  EXPECT_EQ(brush.brushMode(), kQVBrushModePaintIn);
  EXPECT_FALSE(brush.penSwapActive());
}

TEST(BrushBase, PressureScalesSizeAndOpacityWithinTheStrokesStart) {
  Brush brush;
  brush.setBrushSize(200);
  brush.setOpacity(80.0f);
  brush.setPressureSetsSize(true);
  brush.setPressureSetsOpacity(true);
  // Size follows pressure directly, 200 x 0.5 = 100, while opacity falls faster: 80 x 0.5 cubed =
  // 10. Pressure outside 0 to 1 acts as the nearest end, and the size stops at 1 where the opacity
  // reaches 0.
  struct Step {
    double pressure;
    int size;
    float opacity;
  } const steps[] = {{0.5, 100, 10.0f}, {1.0, 200, 80.0f}, {0.0, 1, 0.0f}, {1.7, 200, 80.0f}, {-3.0, 1, 0.0f}};
  brush.penPressed(steps[0].pressure, false);
  EXPECT_EQ(brush.brushSize(), steps[0].size);
  EXPECT_FLOAT_EQ(brush.opacity(), steps[0].opacity);
  EXPECT_EQ(brush.brushSizeMax(), 200);
  // Each step scales from the values at the press, not from the last result; otherwise the size
  // could not return to 200 after 100, or the opacity to 80 after 0.
  for (const Step& step : steps) {
    brush.penMoved(step.pressure);
    EXPECT_EQ(brush.brushSize(), step.size) << step.pressure;
    EXPECT_FLOAT_EQ(brush.opacity(), step.opacity) << step.pressure;
  }
  brush.setBrushSize(900);  // capped at the stroke's start while it runs
  EXPECT_EQ(brush.brushSize(), 200);
  // The release drops the stroke's ceiling and restores its starting values, so the 900 asked for
  // in between is not kept.
  brush.penReleased();
  EXPECT_EQ(brush.brushSize(), 200);
  EXPECT_FLOAT_EQ(brush.opacity(), 80.0f);
  EXPECT_EQ(brush.brushSizeMax(), HMBrushToolCtrlr2::kSizeLimit);
  EXPECT_FLOAT_EQ(brush.brushOpacityMax(), 80.0f);
}

}  // namespace
