// The move and centring tools on a preview: the move tool's drag in move units (200 across the
// photo, whole units while dragging, the rest on release, more units the smaller the photo is
// shown), its hand cursors; the centring tool's centre as fractions of the photo, told while
// pressed and once on release, through connections made by signature.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QSignalSpy>
#include <QWidget>

#include <cmath>

#include "HMCenteringToolCtrlr2.h"
#include "HMCursorChanger.h"
#include "HMMoveToolCtrlr2.h"
#include "QVCoreViewController.h"
#include "ToolPreviewSupport.h"

namespace {

// The units are a share of the photo's width, not of the view's. With 200 units over 2000 pixels,
// one unit is 10 photo pixels; at 25 % ten view points span 40 photo pixels and give 4 units.
TEST(MoveToolOnAPreview, TenViewPointsAcrossAre200UnitsOverThePhotoWidthAtTheMagnificationShown) {
  // A photo 2000 pixels wide: at 100 % ten view points are 10 pixels, one unit (dragging right
  // gives a negative offset); at 50 % twice as many.
  const struct {
    float magnification;
    double units;
  } rows[] = {{1.0f, -1.0}, {0.5f, -2.0}, {0.25f, -4.0}};
  for (const auto& r : rows) {
    toolpreviewsupport::ToolPreview shown(2000, 1000);
    ASSERT_TRUE(shown.ready);
    shown.controller.setMagnification(r.magnification);
    // The expected units hold only at exactly this magnification, so a preview that settled on
    // another one ends the test here instead of failing later with misleading numbers.
    ASSERT_NEAR(shown.controller.effectiveMag(), r.magnification, 1e-6);
    HMMoveToolCtrlr2 tool;
    QList<QPointF> changing, changed;
    QObject::connect(&tool, &HMMoveToolCtrlr2::movePositionChanging,
                     [&changing](float dx, float dy) { changing << QPointF(dx, dy); });
    QObject::connect(&tool, &HMMoveToolCtrlr2::movePositionChanged,
                     [&changed](float dx, float dy) { changed << QPointF(dx, dy); });
    const QPointF from = shown.controller.world100ToLocal(QPointF(1000, 500));
    ASSERT_TRUE(tool.mousePress(&shown.controller, from));
    // Ten steps of one view point: a unit is told only once it is whole.
    QPointF told;
    for (int step = 1; step <= 10; ++step) {
      const qsizetype before = changing.size();
      tool.mouseMove(from + QPointF(step, 0));
      // A step that completes no unit sends no signal. Without this check the last shift would be
      // added to the sum twice, or read from an empty list.
      if (changing.size() == before) continue;
      told += changing.last();
      // After a number of steps the drag has earned that many tenths of the row's units. At 25 %
      // that is 0.4 a step, so the first whole unit may come at step 3 (1.2) but not at step 2
      // (0.8).
      EXPECT_LE(std::fabs(told.x()), step * std::fabs(r.units) / 10 + 1e-4) << "told before it was whole at " << step;
    }
    for (const QPointF& d : changing) {
      EXPECT_EQ(d.x(), std::trunc(d.x())) << "whole units only";
      EXPECT_EQ(d.y(), 0.0);
    }
    // The release lies where the last move ended, so it adds no distance and its signal carries
    // just the remainder.
    tool.mouseRelease(from + QPointF(10, 0));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_LT(std::fabs(changed.at(0).x()), 1.0) << "the release tells what is left";
    // The shifts told while dragging and the one on release are increments that add up to the
    // whole drag. The sum is compared, not the split, since float rounding can leave the last unit
    // to either of them.
    EXPECT_NEAR(told.x() + changed.at(0).x(), r.units, 1e-4) << r.magnification;
    EXPECT_NEAR(changed.at(0).y(), 0.0, 1e-4);
  }
}

TEST(MoveToolOnAPreview, AClickTellsNoShiftAndAMoveWithoutAPressNothing) {
  toolpreviewsupport::ToolPreview shown(2000, 1000);
  ASSERT_TRUE(shown.ready);
  HMMoveToolCtrlr2 tool;
  QSignalSpy changing(&tool, &HMMoveToolCtrlr2::movePositionChanging);
  QSignalSpy changed(&tool, &HMMoveToolCtrlr2::movePositionChanged);
  const QPointF at = shown.controller.world100ToLocal(QPointF(300, 300));
  EXPECT_FALSE(tool.mouseMove(at + QPointF(40, 40)));
  EXPECT_FALSE(tool.mouseRelease(at));
  EXPECT_EQ(changed.count(), 0);
  ASSERT_TRUE(tool.mousePress(&shown.controller, at));
  // A press and release on one point still sends the final signal once, with a shift of zero, so a
  // receiver has to accept a zero shift as the end of a drag.
  tool.mouseRelease(at);
  EXPECT_EQ(changing.count(), 0);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toFloat(), 0.0f);
  EXPECT_EQ(changed.at(0).at(1).toFloat(), 0.0f);
  // Without a photo there is nothing to move.
  QVCoreViewController empty;
  EXPECT_FALSE(tool.mousePress(&empty, at));
  EXPECT_FALSE(tool.mousePress(nullptr, at));
}

TEST(MoveToolOnAPreview, ItsCursorIsTheOpenHandAndTheClosedHandWhilePressedOnceShown) {
  toolpreviewsupport::ToolPreview shown(2000, 1000);
  ASSERT_TRUE(shown.ready);
  QWidget view;
  HMCursorChanger cursors;
  // The cursor changer is tied to its widget before the tool is given it. The tool is declared
  // after both, so it is destroyed first.
  ASSERT_EQ(cursors.init(&view), 0);
  HMMoveToolCtrlr2 tool;
  ASSERT_EQ(tool.Init(&cursors, nullptr, &shown.controller), 0);
  EXPECT_FALSE(tool.IsVisible());
  EXPECT_FALSE(tool.IsEnabled());
  tool.UpdateCursor();
  EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor) << "hidden, it leaves the cursor alone";
  tool.SetEnabled(true);
  // No UpdateCursor call follows: enabling and showing the tool is enough to put its cursor on the
  // view.
  tool.SetVisible(true);
  EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor);
  EXPECT_FALSE(view.cursor().pixmap().isNull()) << "the open hand's image";
  ASSERT_TRUE(tool.mousePress(&shown.controller, shown.controller.world100ToLocal(QPointF(10, 10))));
  // The closed hand is Qt's own shape, while the open hand is an image, which Qt reports as
  // BitmapCursor. The shape alone therefore tells the two states apart.
  EXPECT_EQ(view.cursor().shape(), Qt::ClosedHandCursor);
  tool.mouseRelease(shown.controller.world100ToLocal(QPointF(10, 10)));
  EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor);
}

TEST(CenteringToolOnAPreview, ThePointIsTheFractionOfThePhotoToldWhilePressedAndOnceOnRelease) {
  toolpreviewsupport::ToolPreview shown(60, 40);
  ASSERT_TRUE(shown.ready);
  QVCoreViewController& on = shown.controller;
  // Each axis is divided by its own side and held to 0 ... 1 on its own: (15, 30) on 60 x 40 gives
  // (0.25, 0.75), and (-30, 20) gives (0, 0.5), with x held at the edge and y untouched.
  const struct {
    QPointF photo, ratio;
  } rows[] = {{{30, 20}, {0.5, 0.5}},  {{0, 0}, {0, 0}},         {{60, 40}, {1, 1}},
              {{15, 30}, {0.25, 0.75}}, {{-30, 20}, {0, 0.5}},   {{90, 80}, {1, 1}}};
  for (const auto& r : rows) {
    QPointF ratio;
    ASSERT_TRUE(HMCenteringToolCtrlr2::calcCenterRatio(&on, on.world100ToLocal(r.photo), ratio));
    EXPECT_NEAR(ratio.x(), r.ratio.x(), 1e-6) << r.photo.x() << "," << r.photo.y();
    EXPECT_NEAR(ratio.y(), r.ratio.y(), 1e-6) << r.photo.x() << "," << r.photo.y();
  }
  QPointF ratio;
  QVCoreViewController empty;
  EXPECT_FALSE(HMCenteringToolCtrlr2::calcCenterRatio(&empty, QPointF(1, 1), ratio)) << "no photo";
  EXPECT_FALSE(HMCenteringToolCtrlr2::calcCenterRatio(nullptr, QPointF(1, 1), ratio));

  // A receiver connected by signature, as the hub is.
  QObject receiver;
  HMCenteringToolCtrlr2 tool;
  QSignalSpy changing(&tool, &HMCenteringToolCtrlr2::centerPointChanging);
  QSignalSpy changed(&tool, &HMCenteringToolCtrlr2::centerPointChanged);
  EXPECT_FALSE(tool.mouseMove(on.world100ToLocal(QPointF(30, 20))));
  EXPECT_FALSE(tool.mouseRelease(on.world100ToLocal(QPointF(30, 20))));
  EXPECT_EQ(changing.count() + changed.count(), 0) << "nothing without a press";
  ASSERT_TRUE(tool.mousePress(&on, on.world100ToLocal(QPointF(30, 20))));
  tool.mouseMove(on.world100ToLocal(QPointF(15, 30)));
  tool.mouseRelease(on.world100ToLocal(QPointF(15, 10)));
  // The press tells the first centre and the move the second; the release adds none here and goes
  // to the other signal.
  ASSERT_EQ(changing.count(), 2);
  EXPECT_NEAR(changing.at(1).at(0).toFloat(), 0.25f, 1e-5);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_NEAR(changed.at(0).at(0).toFloat(), 0.25f, 1e-5);
  // 10 of 40 is 0.25, the height of the release point; the last move stood at 0.75. The final
  // centre is thus taken from the release itself.
  EXPECT_NEAR(changed.at(0).at(1).toFloat(), 0.25f, 1e-5);
  EXPECT_FALSE(tool.mouseRelease(on.world100ToLocal(QPointF(15, 10)))) << "released once";
}

// A hub stand-in with the hub's two signals of the same names.
class Hub : public QObject {
  Q_OBJECT
 signals:
  // The parameter types must match the text in the SIGNAL() strings below, because connections by
  // signature are looked up by name and types at run time.
  void centerPointChanging(float x, float y);
  void centerPointChanged(float x, float y);
};

TEST(CenteringToolOnAPreview, ItsSignalsReachAReceiverConnectedBySignatureUntilDisconnected) {
  toolpreviewsupport::ToolPreview shown(60, 40);
  ASSERT_TRUE(shown.ready);
  QVCoreViewController& on = shown.controller;
  HMCenteringToolCtrlr2 tool;
  Hub hub;
  QSignalSpy changing(&hub, &Hub::centerPointChanging);
  QSignalSpy changed(&hub, &Hub::centerPointChanged);
  // One signal is connected to another, so the hub sends its own signal whenever the tool sends
  // the matching one, and the spies on the hub count what got through. A signature that does not
  // match would show up as false here, not as a compile error.
  EXPECT_TRUE(tool.ConnectCenteringToolChangingSignalToReceiver(&hub, SIGNAL(centerPointChanging(float, float))));
  EXPECT_TRUE(tool.ConnectCenteringToolChangedSignalToReceiver(&hub, SIGNAL(centerPointChanged(float, float))));
  EXPECT_FALSE(tool.ConnectCenteringToolChangedSignalToReceiver(nullptr, SIGNAL(centerPointChanged(float, float))));
  tool.mousePress(&on, on.world100ToLocal(QPointF(30, 20)));
  tool.mouseRelease(on.world100ToLocal(QPointF(30, 20)));
  ASSERT_EQ(changing.count(), 1);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_NEAR(changed.at(0).at(0).toFloat(), 0.5f, 1e-5);
  EXPECT_TRUE(tool.DisconnectCenteringToolChangingSignalToReceiver(&hub, SIGNAL(centerPointChanging(float, float))));
  EXPECT_TRUE(tool.DisconnectCenteringToolChangedSignalToReceiver(&hub, SIGNAL(centerPointChanged(float, float))));
  // Disconnecting reports whether a connection was removed, so a second call for the same pair
  // gives false.
  EXPECT_FALSE(tool.DisconnectCenteringToolChangedSignalToReceiver(&hub, SIGNAL(centerPointChanged(float, float))))
      << "none left to remove";
  // The same click as before is repeated; counts that stay at 1 show that both links are gone.
  tool.mousePress(&on, on.world100ToLocal(QPointF(30, 20)));
  tool.mouseRelease(on.world100ToLocal(QPointF(30, 20)));
  EXPECT_EQ(changing.count(), 1);
  EXPECT_EQ(changed.count(), 1);
}

TEST(CenteringToolOnAPreview, ItsCursorIsTheCrosshairWithItsHotSpotInTheMiddle) {
  QWidget view;
  HMCursorChanger cursors;
  ASSERT_EQ(cursors.init(&view), 0);
  HMCenteringToolCtrlr2 tool;
  ASSERT_EQ(tool.Init(&cursors, nullptr, nullptr), 0);
  // Unlike the move tool, this one sets its cursor without having been enabled or shown first.
  tool.UpdateCursor();
  const QPixmap image = view.cursor().pixmap();
  // This has to stop the test: a missing image has width and height 0, and the check below would
  // then expect a hot spot of (0, 0), which a view without the crosshair could also report.
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(view.cursor().hotSpot(), QPoint(image.width() / 2, image.height() / 2));
}

}  // namespace

#include "MoveCenteringToolTests.moc"
