// The level tool on a preview: a drawn line is shown while it is dragged and on release tells the
// line in photo pixels and the turn that levels it; a click or a move without a press tells
// nothing; its cursor is the level, its hot spot where the line starts.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QWidget>

#include "HMCursorChanger.h"
#include "HMLevelToolCtrlr2.h"
#include "QVCoreViewController.h"
#include "ToolPreviewSupport.h"

namespace {

TEST(LevelToolOnAPreview, ADragShowsItsLineAndTellsTheLineAndItsAngleOnRelease) {
  toolpreviewsupport::ToolPreview shown;
  ASSERT_TRUE(shown.ready);
  QVCoreViewController& on = shown.controller;
  HMLevelToolCtrlr2 tool;
  QList<QLineF> lines;
  QList<float> angles;
  QObject::connect(&tool, &HMLevelToolCtrlr2::levelChanged, [&lines](const _QVPointF& a, const _QVPointF& b) {
    lines << QLineF(a.x, a.y, b.x, b.y);
  });
  QObject::connect(&tool, &HMLevelToolCtrlr2::levelAngleChanged, [&angles](float& angle) { angles << angle; });
  // A move without a press draws nothing.
  EXPECT_FALSE(tool.mouseMove(on.world100ToLocal(QPointF(5, 5))));
  EXPECT_FALSE(tool.drawing());
  // From (10, 10) to (50, 14) of the photo: falling to the right, levelled by +5.71 degrees.
  const QPointF from = on.world100ToLocal(QPointF(10, 10)), to = on.world100ToLocal(QPointF(50, 14));
  ASSERT_TRUE(tool.mousePress(&on, from));
  EXPECT_TRUE(tool.drawing());
  tool.mouseMove((from + to) / 2);
  EXPECT_EQ(tool.line(), QLineF(from, (from + to) / 2)) << "the line follows the pointer";
  EXPECT_TRUE(angles.isEmpty()) << "nothing told before the release";
  tool.mouseRelease(to);
  EXPECT_FALSE(tool.drawing());
  ASSERT_EQ(lines.size(), 1);
  EXPECT_NEAR(lines.at(0).x1(), 10, 1e-3);
  EXPECT_NEAR(lines.at(0).y2(), 14, 1e-3);
  ASSERT_EQ(angles.size(), 1);
  EXPECT_NEAR(angles.at(0), 5.71f, 0.01f);
  // A click (shorter than the shortest line on the screen) tells nothing.
  tool.mousePress(&on, from);
  tool.mouseRelease(from + QPointF(HMLevelToolCtrlr2::kShortestLine - 1, 0));
  EXPECT_EQ(angles.size(), 1);
  EXPECT_EQ(lines.size(), 1);
}

TEST(LevelToolOnAPreview, ItsCursorIsTheLevelWithItsHotSpotAtTheTopLeft) {
  QWidget view;
  HMCursorChanger cursors;
  ASSERT_EQ(cursors.init(&view), 0);
  HMLevelToolCtrlr2 tool;
  ASSERT_EQ(tool.Init(&cursors, nullptr, nullptr), 0);
  tool.UpdateCursor();
  EXPECT_FALSE(view.cursor().pixmap().isNull()) << "the level's image";
  EXPECT_EQ(view.cursor().hotSpot(), QPoint(0, 0));
}

}  // namespace
