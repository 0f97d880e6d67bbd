// The retouch brushes' common part: the path a drag draws (points a quarter of the radius apart,
// the release point kept when far enough), and the Alt-click source forgotten on request.
#include <gtest/gtest.h>

#include <QPointF>
#include <QVector>

#include "HMRetouchToolCtrlrBase2.h"

namespace {

TEST(RetouchBase, ThePathKeepsPointsAQuarterOfTheRadiusApart) {
  HMRetouchToolCtrlrBase2 base;
  base.addPoint(QPointF(5, 5), 20);
  EXPECT_FALSE(base.stroking()) << "a move before any press draws nothing";
  base.beginStroke(QPointF(0, 0));
  base.addPoint(QPointF(4, 0), 20);   // under 5: left out
  base.addPoint(QPointF(5, 0), 20);   // 5 from the start: kept
  base.addPoint(QPointF(5, 4.9), 20);  // under 5 from the last kept point
  const QVector<QPointF> path = base.endStroke(QPointF(5, 10), 20);
  EXPECT_EQ(path, (QVector<QPointF>{QPointF(0, 0), QPointF(5, 0), QPointF(5, 10)}));
  EXPECT_FALSE(base.stroking());
  EXPECT_TRUE(base.endStroke(QPointF(9, 9), 20).isEmpty()) << "no second release";
  base.beginStroke(QPointF(1, 1));
  base.cancelStroke();
  EXPECT_FALSE(base.stroking());
  EXPECT_TRUE(base.endStroke(QPointF(9, 9), 20).isEmpty()) << "a dropped stroke paints nothing";
}

TEST(RetouchBase, TheSourceIsNoneUntilPickedAndNoneAgainOnceForgotten) {
  HMRetouchToolCtrlrBase2 base;
  QPointF source(-1, -1);
  EXPECT_FALSE(base.sourceFor(QPointF(10, 10), source));
  EXPECT_EQ(source, QPointF(-1, -1));
  base.setAnchor(QPointF(20, 0));
  ASSERT_TRUE(base.sourceFor(QPointF(10, 10), source));
  EXPECT_EQ(source, QPointF(20, 0));
  ASSERT_TRUE(base.sourceFor(QPointF(0, 0), source));
  EXPECT_EQ(source, QPointF(10, -10)) << "the offset kept";
  base.clearAnchor();
  EXPECT_FALSE(base.hasAnchor());
  EXPECT_FALSE(base.sourceFor(QPointF(10, 10), source));
}

}  // namespace
