// The healing brush's transform mode: the selected heal's source frame, which of its grippers a
// point takes, a drag of each (a side, two with the proportions kept, a turn, a move) and its end
// (whole pixels, no change where it began), a click inside the frame setting the next stroke's
// source, its buttons (mirror, pick afresh) away from the destination and handed to the caller,
// the mode held through a drag, and the frame drawn, on the screen and into an image.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPointF>

#include <cmath>
#include <string>

#include "HMHealingBrushToolCtrlr.h"
#include "QVCoreFilterHealTransformOverlay.h"

namespace {

using H = HMHealingBrushToolCtrlr;
using G = H::Gripper;

// A heal whose source frame is 40 x 40 about (100, 160), read as it lies.
H::Heal FramedHeal(double angle = 0.0) {
  static const int kKeptIn = 0;
  H::Heal heal;
  heal.destination = QPointF(100, 100);
  heal.source = QPointF(100, 160);
  heal.radius = 19;
  heal.id = &kKeptIn;
  heal.frameCentre = QPointF(100, 160);
  heal.frameSize = QSizeF(40, 40);
  heal.angle = angle;
  return heal;
}

constexpr double kReach = 6.0;

TEST(HealTransform, TheModeIsOnlyOnWithAHealSelectedAndTheGrippersLieAboutItsSourceFrame) {
  H tool;
  tool.setTransformMode(true);
  EXPECT_FALSE(tool.transformMode()) << "no heal selected";
  tool.setHeal(FramedHeal(), true);
  EXPECT_EQ(tool.gripperAt({80, 140}, kReach), G::kNone) << "not in transform mode";
  tool.setTransformMode(true);
  ASSERT_TRUE(tool.transformMode());
  const struct {
    QPointF at;
    G gripper;
  } cases[] = {{{80, 140}, G::kTopLeft},   {{100, 140}, G::kTop},       {{121, 139}, G::kTopRight},
               {{80, 160}, G::kLeft},      {{120, 163}, G::kRight},     {{80, 180}, G::kBottomLeft},
               {{100, 180}, G::kBottom},   {{120, 180}, G::kBottomRight}, {{100, 160}, G::kBody},
               {{100, 116}, G::kRotate},   {{140, 160}, G::kNone},      {{100, 100}, G::kNone}};
  for (const auto& c : cases)
    EXPECT_EQ(tool.gripperAt(c.at, kReach), c.gripper) << c.at.x() << ", " << c.at.y();
  // Turned a quarter clockwise the frame's top lies on the right: so do its top gripper and the
  // turning handle.
  tool.setHeal(FramedHeal(90), true);
  tool.setTransformMode(true);
  EXPECT_EQ(tool.gripperAt({120, 160}, kReach), G::kTop);
  EXPECT_EQ(tool.gripperAt({144, 160}, kReach), G::kRotate);
  EXPECT_EQ(tool.gripperAt({100, 140}, kReach), G::kLeft);
  // Escape's none selected ends it.
  tool.selectNone();
  EXPECT_FALSE(tool.transformMode());
}

TEST(HealTransform, EachGripperResizesTurnsOrMovesTheFrameAsOneChange) {
  const struct {
    const char* what;
    double angle;
    G gripper;
    QPointF from, by;
    bool keep;
    double sx, sy, turned;
    QPointF centre;
  } cases[] = {
      {"right side", 0, G::kRight, {120, 160}, {10, 5}, false, 1.25, 1, 0, {105, 160}},
      {"right side, proportions kept", 0, G::kRight, {120, 160}, {10, 5}, true, 1.25, 1.25, 0, {105, 160}},
      {"top side", 0, G::kTop, {100, 140}, {3, -8}, false, 1, 1.2, 0, {100, 156}},
      {"bottom-right corner", 0, G::kBottomRight, {120, 180}, {10, 20}, false, 1.25, 1.5, 0, {105, 170}},
      {"top-left corner", 0, G::kTopLeft, {80, 140}, {-10, -10}, false, 1.25, 1.25, 0, {95, 155}},
      {"bottom-left corner", 0, G::kBottomLeft, {80, 180}, {-10, 4}, false, 1.25, 1.1, 0, {95, 162}},
      {"bottom-right corner, proportions kept", 0, G::kBottomRight, {120, 180}, {10, 30}, true, 1.5, 1.5, 0, {110, 170}},
      {"top-right corner, proportions kept", 0, G::kTopRight, {120, 140}, {20, 0}, true, 1.25, 1.25, 0, {105, 155}},
      {"inside: moved", 0, G::kBody, {100, 160}, {15, -5}, false, 1, 1, 0, {115, 155}},
      {"turning handle, a quarter", 0, G::kRotate, {100, 116}, {44, 44}, false, 1, 1, 90, {100, 160}},
      {"turned frame, its right side (down on the screen)", 90, G::kRight, {100, 180}, {0, 10}, false, 1.25, 1, 90,
       {100, 165}},
      {"a side past the other: left where it was", 0, G::kLeft, {80, 160}, {100, 0}, false, 1, 1, 0, {100, 160}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    H tool;
    tool.setHeal(FramedHeal(c.angle), true);
    tool.setTransformMode(true);
    ASSERT_TRUE(tool.pressTransform(c.from, kReach));
    EXPECT_EQ(tool.activeGripper(), c.gripper);
    EXPECT_TRUE(tool.dragging());
    // Two steps of half the movement each make the same as one.
    tool.moveTransform(c.from + c.by / 2.0, c.keep);
    H::Heal changed;
    const bool moved = tool.releaseTransform(c.from + c.by, c.keep, changed);
    const bool same = c.sx == 1 && c.sy == 1 && c.turned == c.angle && c.centre == QPointF(100, 160);
    EXPECT_EQ(moved, !same);
    EXPECT_FALSE(tool.dragging());
    const H::Heal now = tool.heal();
    EXPECT_NEAR(now.scaleX, c.sx, 1e-9);
    EXPECT_NEAR(now.scaleY, c.sy, 1e-9);
    EXPECT_NEAR(now.angle, c.turned, 1e-6);
    EXPECT_NEAR(now.frameCentre.x(), c.centre.x(), 1e-6);
    EXPECT_NEAR(now.frameCentre.y(), c.centre.y(), 1e-6);
    // The source handle moves with the frame; the destination stays.
    EXPECT_NEAR(now.source.x() - now.frameCentre.x(), 0.0, 1e-6);
    EXPECT_EQ(now.destination, QPointF(100, 100));
    if (moved) EXPECT_NEAR(changed.scaleX, c.sx, 1e-9);
  }
}

TEST(HealTransform, AResizeEndsOnWholePixelsAndATurnWrapsWithinAWholeTurn) {
  H tool;
  tool.setHeal(FramedHeal(), true);
  tool.setTransformMode(true);
  ASSERT_TRUE(tool.pressTransform({120, 160}, kReach));
  H::Heal changed;
  // 43.3 pixels wide ends 43 wide; 43.5 would end 44 (halves away from zero).
  ASSERT_TRUE(tool.releaseTransform({123.3, 160}, false, changed));
  EXPECT_NEAR(changed.scaleX * 40, 43, 1e-9);
  ASSERT_TRUE(tool.pressTransform({121.5, 160}, kReach));
  ASSERT_TRUE(tool.releaseTransform({122, 160}, false, changed));
  EXPECT_NEAR(changed.scaleX * 40, 44, 1e-9);
  // A frame turned 350 degrees turned 20 more reads 10.
  H turned;
  turned.setHeal(FramedHeal(350), true);
  turned.setTransformMode(true);
  const QPointF knob = H::rotateHandle(FramedHeal(350), kReach);
  ASSERT_TRUE(turned.pressTransform(knob, kReach));
  const double a = 20 * 3.14159265358979323846 / 180;
  const QPointF v = knob - QPointF(100, 160);
  const QPointF to = QPointF(100, 160) + QPointF(std::cos(a) * v.x() - std::sin(a) * v.y(), std::sin(a) * v.x() + std::cos(a) * v.y());
  ASSERT_TRUE(turned.releaseTransform(to, false, changed));
  EXPECT_NEAR(changed.angle, 10, 1e-3);
  EXPECT_NEAR(changed.scaleX, 1.0, 1e-12) << "a turn keeps the scale as it was";
  // A drag that ends where it began is no change, and the frame is as it was.
  H still;
  still.setHeal(FramedHeal(), true);
  still.setTransformMode(true);
  ASSERT_TRUE(still.pressTransform({120, 180}, kReach));
  still.moveTransform({150, 200}, false);
  EXPECT_FALSE(still.releaseTransform({120, 180}, false, changed));
  EXPECT_DOUBLE_EQ(still.heal().scaleX, 1.0);
  // A press off every gripper starts nothing.
  EXPECT_FALSE(still.pressTransform({300, 300}, kReach));
  EXPECT_FALSE(still.dragging());
}

// Inside the frame a press that is let go where it was made is a click, which sets the next
// stroke's source as it does outside the frame; one that goes further moves the frame.
TEST(HealTransform, AClickInsideTheFrameMovesNothingAndSetsTheNextStrokesSource) {
  const struct {
    const char* what;
    QPointF press, through, release;
    bool clicked, moved;
  } cases[] = {
      {"a click", {100, 160}, {100, 160}, {100, 160}, true, false},
      {"a click that shook by a pixel", {100, 160}, {101, 161}, {101, 160}, true, false},
      {"a drag back to where it began", {100, 160}, {130, 160}, {100, 160}, false, false},
      {"a drag", {100, 160}, {105, 160}, {110, 160}, false, true},
      {"a click on a gripper", {120, 160}, {120, 160}, {120, 160}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    H tool;
    tool.setHeal(FramedHeal(), true);
    tool.setTransformMode(true);
    ASSERT_TRUE(tool.pressTransform(c.press, kReach));
    tool.moveTransform(c.through, false);
    H::Heal changed;
    bool clicked = !c.clicked;
    EXPECT_EQ(tool.releaseTransform(c.release, false, changed, &clicked), c.moved);
    EXPECT_EQ(clicked, c.clicked);
    EXPECT_FALSE(tool.dragging());
    EXPECT_TRUE(tool.transformMode()) << "the key still held";
    EXPECT_NEAR(tool.heal().frameCentre.x(), c.moved ? 110 : 100, 1e-9);
    EXPECT_EQ(tool.hasAnchor(), c.clicked);
    if (c.clicked) EXPECT_EQ(tool.anchor(), c.release);
  }
}

TEST(HealTransform, AskedOffDuringADragTheModeLastsToTheDragsEnd) {
  H tool;
  tool.setHeal(FramedHeal(), true);
  tool.setTransformMode(true);
  ASSERT_TRUE(tool.pressTransform({100, 160}, kReach));
  tool.setTransformMode(false);
  EXPECT_TRUE(tool.transformMode());
  // A reading of the heals again during the drag keeps the frame as dragged.
  tool.moveTransform({110, 160}, false);
  tool.update({FramedHeal()}, 0, false);
  EXPECT_NEAR(tool.heal().frameCentre.x(), 110, 1e-9);
  H::Heal changed;
  EXPECT_TRUE(tool.releaseTransform({110, 160}, false, changed));
  EXPECT_FALSE(tool.transformMode());
  // The heal gone during a drag ends it and the mode.
  tool.setHeal(FramedHeal(), true);
  tool.setTransformMode(true);
  ASSERT_TRUE(tool.pressTransform({100, 160}, kReach));
  tool.update({}, -1, false);
  EXPECT_FALSE(tool.dragging());
  EXPECT_FALSE(tool.transformMode());
}

int FrameMarked(const QImage& image, int x0, int y0, int x1, int y1) {
  int marked = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) marked += qGray(image.pixel(x, y)) > 0 ? 1 : 0;
  return marked;
}

TEST(HealTransform, InTransformModeOnlyTheFrameItsGrippersAndTheTurningHandleAreDrawn) {
  H tool;
  H::Heal heal = FramedHeal();
  heal.scaleX = 1.5;  // 60 wide
  tool.setHeal(heal, true);
  tool.setTransformMode(true);
  QImage image(260, 260, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    tool.draw(painter, [](QPointF canvas) { return canvas; }, 1.0);
  }
  EXPECT_GT(FrameMarked(image, 68, 138, 73, 143), 0) << "top-left gripper";
  EXPECT_GT(FrameMarked(image, 127, 177, 132, 182), 0) << "bottom-right gripper";
  EXPECT_GT(FrameMarked(image, 97, 113, 103, 119), 0) << "turning handle";
  EXPECT_EQ(FrameMarked(image, 85, 150, 115, 170), 0) << "inside the frame";
  EXPECT_EQ(FrameMarked(image, 117, 95, 123, 105), 0) << "the destination's outline is not drawn";
}

// The grippers keep the four-character codes other frames over the preview use (the keystone
// tool's corners are the same numbers).
TEST(HealTransform, TheGrippersAreTheirFourCharacterCodes) {
  const struct {
    G gripper;
    const char* code;
  } cases[] = {{G::kTopLeft, "grTL"},   {G::kTop, "grTC"},          {G::kTopRight, "grTR"},   {G::kLeft, "grCL"},
               {G::kRight, "grCR"},     {G::kBottomLeft, "grBL"},   {G::kBottom, "grBC"},     {G::kBottomRight, "grBR"},
               {G::kBody, "grBO"},      {G::kRotate, "grRO"},       {G::kPan, "grDB"},        {G::kLevel, "grLV"},
               {G::kFlipHorizontal, "grFH"}, {G::kFlipVertical, "grFV"}, {G::kRestart, "grRS"}};
  for (const auto& c : cases) {
    const uint32_t code = uint32_t(uint8_t(c.code[0])) << 24 | uint32_t(uint8_t(c.code[1])) << 16 |
                          uint32_t(uint8_t(c.code[2])) << 8 | uint32_t(uint8_t(c.code[3]));
    EXPECT_EQ(uint32_t(c.gripper), code) << c.code;
  }
  EXPECT_EQ(uint32_t(G::kTopLeft), 0x6772544cu);
  EXPECT_EQ(uint32_t(G::kNone), 0u);
}

// Beyond the side of the frame away from the heal's destination (the bottom, a left or a right
// side; the turning handle has the top) three buttons stand upright: mirror left to right, top to
// bottom, and pick the source afresh. A press on one moves nothing however it is dragged; its
// release hands the button to the caller (which makes its step) and leaves the frame as it was.
TEST(HealTransform, TheFramesButtonsLieAwayFromTheDestinationAndActOnlyAtTheRelease) {
  const struct {
    const char* what;
    double angle;
    QPointF destination, at;
    G button;
  } cases[] = {
      // The destination above: the buttons' middles 26 below the bottom side (y 180), 18 apart.
      {"mirror left to right", 0, {100, 100}, {82, 206}, G::kFlipHorizontal},
      {"mirror top to bottom", 0, {100, 100}, {100, 206}, G::kFlipVertical},
      {"pick afresh", 0, {100, 100}, {118, 206}, G::kRestart},
      {"its tile's corner", 0, {100, 100}, {124.5, 212.5}, G::kRestart},
      // The destination below: beyond the right side (x 120), top to bottom.
      {"destination below: mirror left to right", 0, {100, 220}, {146, 142}, G::kFlipHorizontal},
      {"destination below: pick afresh", 0, {100, 220}, {146, 178}, G::kRestart},
      // On the right: beyond the left side.
      {"destination on the right: mirror top to bottom", 0, {200, 160}, {54, 160}, G::kFlipVertical},
      // Turned a quarter clockwise, the destination above: the frame's right side lies at the
      // bottom of the screen, the side furthest from it; the row still reads left to right.
      {"turned: mirror left to right", 90, {100, 100}, {82, 206}, G::kFlipHorizontal},
      {"turned: pick afresh", 90, {100, 100}, {118, 206}, G::kRestart},
      {"turned the other way: pick afresh", -90, {100, 100}, {118, 206}, G::kRestart},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    H tool;
    H::Heal heal = FramedHeal(c.angle);
    heal.destination = c.destination;
    tool.setHeal(heal, true);
    tool.setTransformMode(true);
    EXPECT_EQ(tool.gripperAt(c.at, kReach), c.button);
    ASSERT_TRUE(tool.pressTransform(c.at, kReach));
    EXPECT_TRUE(tool.dragging());
    tool.moveTransform(c.at + QPointF(30, -25), true);
    EXPECT_EQ(tool.heal().frameCentre, QPointF(100, 160)) << "a button dragged moves nothing";
    H::Heal changed;
    bool clicked = true;
    G pushed = G::kNone;
    tool.setTransformMode(false);
    EXPECT_FALSE(tool.releaseTransform(c.at + QPointF(30, -25), true, changed, &clicked, &pushed));
    EXPECT_EQ(pushed, c.button);
    EXPECT_FALSE(clicked);
    EXPECT_FALSE(tool.dragging());
    EXPECT_FALSE(tool.transformMode()) << "asked off during the press, off at its end";
    EXPECT_DOUBLE_EQ(tool.heal().scaleX, 1.0);
    EXPECT_DOUBLE_EQ(tool.heal().angle, c.angle);
  }
  // Just off a tile, under the frame: nothing.
  H tool;
  tool.setHeal(FramedHeal(), true);
  tool.setTransformMode(true);
  EXPECT_EQ(tool.gripperAt({91, 206}, kReach), G::kNone);
  EXPECT_EQ(tool.gripperAt({100, 195}, kReach), G::kNone);
  // A gripper's release pushes no button.
  ASSERT_TRUE(tool.pressTransform({120, 160}, kReach));
  H::Heal changed;
  G pushed = G::kRestart;
  EXPECT_TRUE(tool.releaseTransform({130, 160}, false, changed, nullptr, &pushed));
  EXPECT_EQ(pushed, G::kNone);
}

// The frame drawn into an image at the shape's device pixel ratio: the grippers white, the one
// held dark while the mouse is down on it, the buttons' tiles dark with light signs.
TEST(HealTransform, TheFrameIsDrawnIntoAnImageAtItsPixelRatioTheGripperHeldPressed) {
  QImage black(500, 500, QImage::Format_RGB32);
  black.fill(Qt::black);
  const auto at = [](const QImage& image, QPointF p) { return QColor(image.pixel(p.toPoint())); };
  QVCoreFilterHealTransformOverlay overlay;
  EXPECT_TRUE(overlay.outputImage().isNull()) << "no input";
  overlay.setShape(H::frameShape(FramedHeal(), {}, 1.0, 2.0f));
  overlay.setInputImage(black);
  QImage plain = overlay.outputImage();
  ASSERT_EQ(plain.size(), black.size());
  // The right gripper's middle at (120, 160), drawn at twice that.
  EXPECT_GT(at(plain, {240, 320}).lightness(), 230) << "white gripper";
  EXPECT_EQ(at(plain, {200, 320}).lightness(), 0) << "inside the frame";
  overlay.setActiveGripper(G::kRight);
  overlay.setPressed(true);
  const QImage held = overlay.outputImage();
  EXPECT_LT(at(held, {240, 320}).lightness(), 60) << "the gripper held drawn pressed";
  EXPECT_GT(at(held, {160, 280}).lightness(), 230) << "the others stay white";
  // Each button: its tile dark about its middle's sign, light where the sign runs.
  for (const G button : QVHealOverlayShape::kButtons) {
    const QPointF middle = H::frameShape(FramedHeal(), {}, 1.0).gripperCentre(button) * 2.0;
    int light = 0, dark = 0;
    for (int y = -10; y <= 10; ++y)
      for (int x = -10; x <= 10; ++x) {
        const int l = at(plain, middle + QPointF(x, y)).lightness();
        light += l > 180 ? 1 : 0;
        dark += l > 0 && l < 60 ? 1 : 0;
      }
    EXPECT_GT(light, 20) << uint32_t(button);
    EXPECT_GT(dark, 100) << uint32_t(button);
  }
}

}  // namespace
