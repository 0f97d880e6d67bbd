// The masking brush's dabs: radius and hardness from size and feather, in or out from the mode,
// Alt on the press swapping it once (not again while the held key has swapped it), and a press
// without an edit controller or a photo beginning no stroke.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include "HMMaskBrushToolCtrlr2.h"

namespace {

// Each row pins the dab's arithmetic: radius is half the size, hardness is one minus the feather
// share, and opacity is a percentage turned into a fraction. Size 200, feather 100 and opacity 25
// give radius 100, hardness 0 and opacity 0.25. The direction is the mode, flipped once by Alt, so
// paint out with Alt paints in; erase without Alt counts as painting out.
TEST(MaskBrush, TheDabFollowsSizeFeatherOpacityAndMode) {
  struct Case {
    int size, feather;
    float opacity;
    QVBrushMode mode;
    Qt::KeyboardModifiers modifiers;
    float radius, hardness, dabOpacity;
    bool paintIn;
  } const cases[] = {
      {40, 50, 100.0f, kQVBrushModePaintIn, Qt::NoModifier, 20.0f, 0.5f, 1.0f, true},
      {40, 50, 100.0f, kQVBrushModePaintIn, Qt::AltModifier, 20.0f, 0.5f, 1.0f, false},
      {200, 0, 50.0f, kQVBrushModePaintOut, Qt::NoModifier, 100.0f, 1.0f, 0.5f, false},
      {200, 100, 25.0f, kQVBrushModePaintOut, Qt::AltModifier, 100.0f, 0.0f, 0.25f, true},
      {10, 25, 100.0f, kQVBrushModeErase, Qt::NoModifier, 5.0f, 0.75f, 1.0f, false},
  };
  for (const Case& c : cases) {
    // A new brush for each row, so no setting or held-key state of one row can reach the next.
    HMMaskBrushToolCtrlr2 brush;
    brush.setBrushSize(c.size);
    brush.setFeatherPercent(c.feather);
    brush.setOpacity(c.opacity);
    brush.setBrushMode(c.mode);
    const HMMaskBrushToolCtrlr2::Dab dab = brush.dabAt({30, 40}, c.modifiers);
    SCOPED_TRACE(testing::Message() << c.size << " " << c.feather << " " << int(c.modifiers));
    EXPECT_EQ(dab.canvas, QPointF(30, 40));
    EXPECT_FLOAT_EQ(dab.radius, c.radius);
    EXPECT_FLOAT_EQ(dab.hardness, c.hardness);
    EXPECT_FLOAT_EQ(dab.opacity, c.dabOpacity);
    EXPECT_EQ(dab.paintIn, c.paintIn);
  }
}

// Flow and spacing are percentages that reach the stroke as fractions, while the angle goes
// through unchanged with its sign. Spacing counts only when switched on: 50 gives 0 when off and
// 0.5 when on. The 0 for "off" is why an enabled spacing of 0 has to come out as 0.01, or the two
// would look the same.
TEST(MaskBrush, TheStrokesBrushCarriesFlowSpacingAngleAndTheSmartBrush) {
  struct Case {
    int flow, spacing;
    bool spacingOn;
    int angle;
    bool smart;
    float wantFlow, wantSpacing;
  } const cases[] = {
      {100, 50, false, 0, false, 1.0f, 0.0f},
      {30, 50, true, 45, true, 0.3f, 0.5f},
      // Spacing on at 0 spaces the dabs by the smallest share, not by the default.
      {0, 0, true, -90, false, 0.0f, 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flow << " " << c.spacing << " " << c.spacingOn);
    HMMaskBrushToolCtrlr2 tool;
    tool.setBrushSize(40);
    tool.setFlow(c.flow);
    tool.setSpacing(c.spacing);
    tool.setSpacingEnabled(c.spacingOn);
    tool.setAngle(c.angle);
    tool.setSmartBrush(c.smart, 7, 15);
    // The radius comes by way of the dab, so size 40 arrives as 20; the other values checked here
    // are set on the tool itself.
    const QVCoreStackMaskStroke::Brush brush = tool.strokeBrush(tool.dabAt({30, 40}, Qt::NoModifier));
    EXPECT_FLOAT_EQ(brush.radius, 20.0f);
    EXPECT_FLOAT_EQ(brush.flow, c.wantFlow);
    EXPECT_FLOAT_EQ(brush.spacing, c.wantSpacing);
    EXPECT_FLOAT_EQ(brush.angle, float(c.angle));
    EXPECT_EQ(brush.smart, c.smart);
    // Threshold and transition are expected in each row, also where the smart brush is off: the
    // flag alone says whether it is on.
    EXPECT_FLOAT_EQ(brush.threshold, 7.0f);
    EXPECT_FLOAT_EQ(brush.transition, 15.0f);
  }
}

// Alt can be reported twice, by the key event and by the press's modifiers. Two swaps would cancel
// out and paint in again, so both calls made while the key is held must give out.
TEST(MaskBrush, AltHeldSwapsOnceWhetherTheKeyOrThePressSaysIt) {
  HMMaskBrushToolCtrlr2 brush;
  brush.setBrushMode(kQVBrushModePaintIn);
  QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  brush.handleKeyPress(&alt);
  EXPECT_FALSE(brush.dabAt({}, Qt::AltModifier).paintIn);
  EXPECT_FALSE(brush.dabAt({}, Qt::NoModifier).paintIn);
  // The release event carries no Alt modifier, and handling it alone must bring the mode's own
  // direction back.
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  brush.handleKeyRelease(&up);
  EXPECT_TRUE(brush.dabAt({}, Qt::NoModifier).paintIn);
}

// The brush is used just as constructed, with no host, view or edit controller given to it. The
// press must leave it idle, and the release that follows must cope with having no stroke to
// finish.
TEST(MaskBrush, APressWithoutAnEditControllerOrAViewBeginsNoStroke) {
  HMMaskBrushToolCtrlr2 brush;
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  brush.handleMouseDown(&press);
  EXPECT_FALSE(brush.stroking());
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(9, 5), QPointF(9, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  brush.handleMouseUp(&release);  // nothing to end
  EXPECT_FALSE(brush.stroking());
}

}  // namespace
