// The text tool's gestures: which grip a point takes, the box a grip's drag makes (Shift keeps
// the proportions, Option resizes about the centre, never below the smallest side), a body drag
// with the mouse as one "Text Move" step, nudges in a row as one, Escape and a click beside the box
// deselecting it, and a second click on a selected box opening it for typing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "TextToolSupport.h"

namespace {

using texttoolsupport::Near;
using texttoolsupport::TextToolTest;
using Tool = HMTextToolCtrlr2;

TEST(TextGrips, APointTakesTheGripUnderIt) {
  const QRectF box(100, 100, 200, 100);
  const struct {
    QPointF at;
    Tool::Grip grip;
  } rows[] = {{{100, 100}, Tool::kTopLeft},     {{300, 100}, Tool::kTopRight}, {{100, 200}, Tool::kBottomLeft},
              {{303, 203}, Tool::kBottomRight}, {{200, 98}, Tool::kTop},       {{200, 202}, Tool::kBottom},
              {{97, 150}, Tool::kLeft},         {{302, 150}, Tool::kRight},    {{150, 130}, Tool::kBody},
              {{250, 101}, Tool::kBody},        {{90, 150}, Tool::kNoGrip},    {{200, 210}, Tool::kNoGrip}};
  for (const auto& row : rows)
    EXPECT_EQ(Tool::gripAt(box, row.at), row.grip) << row.at.x() << "," << row.at.y();
  EXPECT_EQ(Tool::gripAt(QRectF(), QPointF(0, 0)), Tool::kNoGrip);
}

TEST(TextGrips, ADragMakesTheBoxItsGripAndKeysSay) {
  const QRectF wide(100, 100, 200, 100);
  const struct {
    const char* what;
    Tool::Grip grip;
    QPointF d;
    bool shift, option;
    QRectF want;
  } rows[] = {
      {"body", Tool::kBody, {15, -5}, false, false, {115, 95, 200, 100}},
      {"body with Option moves too", Tool::kBody, {15, -5}, false, true, {115, 95, 200, 100}},
      {"bottom right", Tool::kBottomRight, {10, 4}, false, false, {100, 100, 210, 104}},
      {"top left", Tool::kTopLeft, {10, 4}, false, false, {110, 104, 190, 96}},
      {"top", Tool::kTop, {7, -6}, false, false, {100, 94, 200, 106}},
      {"left", Tool::kLeft, {-8, 9}, false, false, {92, 100, 208, 100}},
      {"bottom right with Shift keeps 2:1", Tool::kBottomRight, {10, 4}, true, false, {100, 100, 210, 105}},
      {"top left with Shift keeps 2:1", Tool::kTopLeft, {-20, -2}, true, false, {80, 90, 220, 110}},
      {"right with Option about the centre", Tool::kRight, {10, 0}, false, true, {90, 100, 220, 100}},
      {"never narrower than the smallest", Tool::kRight, {-500, 0}, false, false, {100, 100, 32, 100}},
      {"the left edge pulled past the right one", Tool::kLeft, {500, 0}, false, false, {268, 100, 32, 100}},
      {"never lower than the smallest", Tool::kBottom, {0, -300}, false, false, {100, 100, 200, 32}},
  };
  for (const auto& row : rows) EXPECT_EQ(Tool::dragRect(wide, row.grip, row.d, row.shift, row.option), row.want) << row.what;
}

class TextGestures : public TextToolTest {
 protected:
  void press(QPointF at) { tool.mousePress(at, Qt::LeftButton, false); }
  void drag(QPointF from, QPointF to) {
    press(from);
    for (int step = 1; step <= 4; ++step) tool.mouseMove(from + (to - from) * step / 4.0);
    tool.mouseRelease(to);
  }
};

TEST_F(TextGestures, ABodyDragAndNudgesInARowAreOneMoveStepEach) {
  const QString id = addBox({100, 100}, QStringLiteral("Move"));
  ASSERT_EQ(history.count(), 1);
  const QRectF start = tool.boxAt100(id);
  // The first press selects the box and takes its body at once.
  drag(start.topLeft() + QPointF(20, 20), start.topLeft() + QPointF(120, 70));
  EXPECT_EQ(tool.mode(), Tool::kMoveResize);
  ASSERT_EQ(history.count(), 2);
  EXPECT_EQ(history.text(1), "Text Move");
  EXPECT_TRUE(Near(tool.boxAt100(id), start.translated(100, 50)));
  // Undo while it is selected puts it back where it was.
  history.undo();
  EXPECT_TRUE(Near(tool.boxAt100(id), start));
  EXPECT_EQ(tool.mode(), Tool::kMoveResize);
  history.redo();
  // Three arrows and Escape: one step, three pixels at 100 % here.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(tool.keyPress(Qt::Key_Right, Qt::NoModifier));
  EXPECT_TRUE(tool.keyPress(Qt::Key_Escape, Qt::NoModifier));
  EXPECT_EQ(tool.mode(), Tool::kSelect);
  ASSERT_EQ(history.count(), 3);
  EXPECT_EQ(history.text(2), "Text Move");
  EXPECT_TRUE(Near(tool.boxAt100(id), start.translated(103, 50)));
  // A resize by the bottom-right grip.
  tool.select(id);
  const QRectF now = tool.boxAt100(id);
  drag(now.bottomRight(), now.bottomRight() + QPointF(30, 10));
  EXPECT_TRUE(Near(tool.boxAt100(id), QRectF(now.topLeft(), now.size() + QSizeF(30, 10))));
  EXPECT_EQ(history.count(), 4);
  // Delete removes the selected box; outside move/resize mode it does nothing.
  EXPECT_TRUE(tool.keyPress(Qt::Key_Delete, Qt::NoModifier));
  EXPECT_TRUE(doc->textSettings().empty());
  EXPECT_FALSE(tool.keyPress(Qt::Key_Delete, Qt::NoModifier));
}

TEST_F(TextGestures, AClickBesideDeselectsAndASecondClickOnTheBoxOpensIt) {
  const QString id = addBox({100, 100}, QStringLiteral("Click"));
  const QPointF inside = tool.boxAt100(id).topLeft() + QPointF(20, 20);
  press(inside);
  tool.mouseRelease(inside);
  EXPECT_EQ(tool.mode(), Tool::kMoveResize);
  EXPECT_EQ(tool.selectedId(), id);
  // Beside it: deselected a moment later.
  press({580, 390});
  tool.mouseRelease({580, 390});
  EXPECT_EQ(tool.mode(), Tool::kMoveResize);
  QTest::qWait(Tool::kDeferMs + 100);
  EXPECT_EQ(tool.mode(), Tool::kSelect);
  // In select mode a click on the photo opens a new box; given up empty, nothing is left.
  press({400, 300});
  EXPECT_EQ(tool.mode(), Tool::kEdit);
  tool.editor()->clear();
  tool.commitEditing();
  EXPECT_EQ(doc->textSettings().size(), 1u);
  // A click selects, a second one opens the box for typing; its area is not drawn meanwhile.
  press(inside);
  tool.mouseRelease(inside);
  press(inside);
  tool.mouseRelease(inside);
  QTest::qWait(Tool::kDeferMs + 100);
  EXPECT_EQ(tool.mode(), Tool::kEdit);
  EXPECT_FALSE(doc->textSettings()[0].shown());
  // A press beside it ends the typing; nothing typed, no step.
  const int count = history.count();
  press({580, 390});
  EXPECT_EQ(tool.mode(), Tool::kSelect);
  EXPECT_TRUE(doc->textSettings()[0].shown());
  EXPECT_EQ(history.count(), count);
}

}  // namespace
