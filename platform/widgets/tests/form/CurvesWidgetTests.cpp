// The curves editor: a drag on the square makes a point the curve passes through, reported at
// each step and once when released; setting curves or the type says nothing; a double click
// takes an inner point away; the type list reports the curve chosen.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "QVBezierCurve.h"
#include "ZarvoComboBox.h"
#include "ZarvoCurvesWidget.h"

namespace {

// The curve's output level (0-1) at an input level (0-1).
float OutputAt(const QVBezierCurve& curve, float input) { return 1.0f - curve.curveAt(input); }

TEST(CurvesWidget, ADragMakesAPointTheCurvePassesThroughAndSettlesOnce) {
  ZarvoCurvesWidget curves;
  curves.resize(220, 244);
  curves.setCurveType(1);
  QSignalSpy changing(&curves, &ZarvoCurvesWidget::curveChanging);
  QSignalSpy changed(&curves, &ZarvoCurvesWidget::curveChanged);
  // Pressed on the identity's middle, dragged up to an output of 3/4.
  QTest::mousePress(&curves, Qt::LeftButton, {}, curves.placeOf(0.5f, 0.5f));
  QTest::mouseMove(&curves, curves.placeOf(0.5f, 0.6f));
  QTest::mouseMove(&curves, curves.placeOf(0.5f, 0.75f));
  QTest::mouseRelease(&curves, Qt::LeftButton, {}, curves.placeOf(0.5f, 0.75f));
  EXPECT_GE(changing.count(), 2);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toInt(), 1) << "the red curve";
  const QVBezierCurve& red = curves.curve(1);
  EXPECT_NEAR(OutputAt(red, 0.5f), 0.75f, 0.02f);
  EXPECT_NEAR(OutputAt(red, 0.0f), 0.0f, 1e-4f) << "the ends stay";
  EXPECT_NEAR(OutputAt(red, 1.0f), 1.0f, 1e-4f);
  EXPECT_GT(OutputAt(red, 0.25f), 0.3f) << "the curve bends towards the point";
  EXPECT_NEAR(OutputAt(curves.curve(0), 0.5f), 0.5f, 0.01f) << "the other curves stay";
  // A click on the point that moves nothing settles nothing.
  QTest::mouseClick(&curves, Qt::LeftButton, {}, curves.placeOf(0.5f, 0.75f));
  EXPECT_EQ(changed.count(), 1);
  // A double click on it takes it away: the identity again.
  QTest::mouseDClick(&curves, Qt::LeftButton, {}, curves.placeOf(0.5f, 0.75f));
  EXPECT_EQ(changed.count(), 2);
  EXPECT_NEAR(OutputAt(curves.curve(1), 0.5f), 0.5f, 0.01f);
}

TEST(CurvesWidget, SettingCurvesAndTheTypeSaysNothingAndTheListReportsTheType) {
  ZarvoCurvesWidget curves;
  QSignalSpy type(&curves, &ZarvoCurvesWidget::curveTypeChanged);
  QSignalSpy changed(&curves, &ZarvoCurvesWidget::curveChanged);
  QVBezierCurve lifted(2, ZarvoCurvesWidget::kSamples, ZarvoCurvesWidget::kSlots);
  lifted.setControlPoints({{0, 0.8f}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1},
                           {-1, -1}, {-1, -1}, {-1, -1}, {1, 0}});
  lifted.calculateCurve();
  curves.setCurve(2, &lifted);
  curves.setCurveType(2);
  EXPECT_EQ(type.count(), 0);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(curves.typeList()->currentIndex(), 2);
  EXPECT_NEAR(OutputAt(curves.curve(2), 0.0f), 0.2f, 1e-4f) << "a copy of the curve set";
  curves.setCurve(2, nullptr);
  EXPECT_NEAR(OutputAt(curves.curve(2), 0.0f), 0.0f, 1e-4f) << "null: the identity";
  emit curves.typeList()->activated(3);
  ASSERT_EQ(type.count(), 1);
  EXPECT_EQ(type.at(0).at(0).toInt(), 3);
  EXPECT_EQ(curves.curveType(), 3);
}

}  // namespace
