// The clone stamp: an anchor pick paints nothing and reopens the offset, the first stroke after
// it fixes the offset for the strokes after it, a press without an anchor asks for one.
#include <gtest/gtest.h>

#include <QPointF>

#include "HMRetouchToolCtrlrClone2.h"

namespace {

using C = HMRetouchToolCtrlrClone2;

TEST(CloneStamp, WithoutAnAnchorAPressAsksForOneAndPaintsNothing) {
  C clone;
  QPointF source(-1, -1);
  EXPECT_EQ(clone.startCloneStroke(QPointF(50, 50), false, source), C::Press::kNeedsAnchor);
  EXPECT_FALSE(clone.stroking());
  EXPECT_FALSE(clone.hasAnchor());
  EXPECT_EQ(source, QPointF(-1, -1)) << "no source given";
}

TEST(CloneStamp, TheFirstStrokeAfterAnAnchorFixesTheOffsetForTheStrokesAfterIt) {
  C clone;
  QPointF source;
  // The photo's first pixel is an anchor like any other.
  EXPECT_EQ(clone.startCloneStroke(QPointF(0, 0), true, source), C::Press::kAnchorPicked);
  EXPECT_FALSE(clone.stroking()) << "an anchor pick paints nothing";
  EXPECT_FALSE(clone.offsetFixed());
  ASSERT_EQ(clone.startCloneStroke(QPointF(30, 40), false, source), C::Press::kStroke);
  EXPECT_EQ(source, QPointF(0, 0));
  EXPECT_EQ(clone.offset(), QPointF(-30, -40));
  const QVector<QPointF> path = clone.endStroke(QPointF(30, 40), 10);
  EXPECT_EQ(path, QVector<QPointF>{QPointF(30, 40)}) << "a click is a dab of one point";
  // The second stroke copies with the first one's offset; its start does not change it.
  ASSERT_EQ(clone.startCloneStroke(QPointF(100, 10), false, source), C::Press::kStroke);
  EXPECT_EQ(source, QPointF(70, -30));
  EXPECT_EQ(clone.offset(), QPointF(-30, -40));
  clone.endStroke(QPointF(100, 10), 10);
  // A new anchor reopens the offset: the next stroke fixes it anew.
  EXPECT_EQ(clone.startCloneStroke(QPointF(200, 200), true, source), C::Press::kAnchorPicked);
  EXPECT_FALSE(clone.offsetFixed());
  ASSERT_EQ(clone.startCloneStroke(QPointF(210, 190), false, source), C::Press::kStroke);
  EXPECT_EQ(source, QPointF(200, 200));
  EXPECT_EQ(clone.offset(), QPointF(-10, 10));
}

TEST(CloneStamp, APressDuringAStrokeStartsNoneThoughAnAnchorPickIsTaken) {
  C clone;
  QPointF source;
  clone.startCloneStroke(QPointF(10, 10), true, source);
  ASSERT_EQ(clone.startCloneStroke(QPointF(50, 50), false, source), C::Press::kStroke);
  EXPECT_EQ(clone.startCloneStroke(QPointF(60, 60), false, source), C::Press::kBusy);
  EXPECT_EQ(clone.startCloneStroke(QPointF(5, 5), true, source), C::Press::kAnchorPicked);
  EXPECT_EQ(clone.anchor(), QPointF(5, 5));
}

TEST(CloneStamp, TheAnchorAndOffsetLastWhenTheToolIsLeftAndTakenAgain) {
  C clone;
  QPointF source;
  clone.orderIn();
  clone.startCloneStroke(QPointF(10, 10), true, source);
  ASSERT_EQ(clone.startCloneStroke(QPointF(50, 50), false, source), C::Press::kStroke);
  clone.orderOut();
  EXPECT_FALSE(clone.orderedIn());
  EXPECT_FALSE(clone.stroking()) << "the stroke under way is dropped";
  clone.orderIn();
  ASSERT_EQ(clone.startCloneStroke(QPointF(80, 20), false, source), C::Press::kStroke);
  EXPECT_EQ(source, QPointF(40, -20));
}

}  // namespace
