// The blemish brush's released stroke (a click is a dab; the brush's values of the moment of
// release, held to their range) and the eraser's fill picked by its bar's legacy switch.
#include <gtest/gtest.h>

#include <QPointF>
#include <QVector>

#include "HMRetouchToolCtrlrBlemish2.h"
#include "HMRetouchToolCtrlrErase2.h"

namespace {

// One brush object serves the whole test, so each release has to end its stroke completely or the
// next beginStroke would inherit old points.
TEST(RetouchBlemish, AReleaseGivesTheStrokeWithTheBrushOfThatMoment) {
  HMRetouchToolCtrlrBlemish2 blemish;
  HMRetouchToolCtrlrBlemish2::Stroke stroke;
  EXPECT_FALSE(blemish.releaseStroke(QPointF(3, 3), 10, 30, 100, stroke)) << "no press, nothing to apply";
  EXPECT_TRUE(stroke.path.isEmpty());

  // Feather and opacity go in as whole percentages and come out as fractions of one.
  struct Case {
    int feather, opacity;
    float wantFeather, wantOpacity;
  };
  // The last case leaves the range at both ends: -5 is held to 0 and 250 to 100, giving 0.0 and
  // 1.0.
  for (const Case& c : {Case{30, 100, 0.3f, 1.0f}, Case{0, 45, 0.0f, 0.45f}, Case{-5, 250, 0.0f, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << "feather " << c.feather << " opacity " << c.opacity);
    blemish.beginStroke(QPointF(7, 7));
    ASSERT_TRUE(blemish.releaseStroke(QPointF(7, 7), 12.5, c.feather, c.opacity, stroke));
    EXPECT_EQ(stroke.path, QVector<QPointF>{QPointF(7, 7)}) << "a click is one dab";
    EXPECT_DOUBLE_EQ(stroke.radius, 12.5);
    EXPECT_FLOAT_EQ(stroke.feather, c.wantFeather);
    EXPECT_FLOAT_EQ(stroke.opacity, c.wantOpacity);
    EXPECT_FALSE(blemish.stroking());
  }

  // The release adds its own position after the pressed and dragged points, whereas the clicks
  // above, released where they were pressed, gained no second point.
  blemish.beginStroke(QPointF(0, 0));
  blemish.addPoint(QPointF(10, 0), 8);
  ASSERT_TRUE(blemish.releaseStroke(QPointF(20, 0), 8, 50, 80, stroke));
  EXPECT_EQ(stroke.path, (QVector<QPointF>{QPointF(0, 0), QPointF(10, 0), QPointF(20, 0)}));
  EXPECT_FALSE(blemish.releaseStroke(QPointF(30, 0), 8, 50, 80, stroke)) << "no second release";
  EXPECT_EQ(stroke.path.size(), 3) << "a refused release leaves the last stroke as it was";
}

TEST(RetouchErase, TheFillIsTheOlderInpaintingOnlyWhileTheBarsSwitchIsOn) {
  HMRetouchToolCtrlrErase2 erase;
  EXPECT_EQ(erase.inpaintType(), HMRetouchToolCtrlrErase2::kInpaint) << "no bar";
  bool legacy = false;
  // The lambda captures the local by reference, so changing the variable is enough to change the
  // answer without setting the switch again.
  erase.setLegacySwitch([&legacy] { return legacy; });
  EXPECT_EQ(erase.inpaintType(), HMRetouchToolCtrlrErase2::kInpaint);
  legacy = true;
  EXPECT_EQ(erase.inpaintType(), HMRetouchToolCtrlrErase2::kLegacyInpaint) << "read at every release";
  // An empty function counts as no switch, so the type falls back although legacy is still true.
  erase.setLegacySwitch({});
  EXPECT_EQ(erase.inpaintType(), HMRetouchToolCtrlrErase2::kInpaint) << "the bar gone";
}

}  // namespace
