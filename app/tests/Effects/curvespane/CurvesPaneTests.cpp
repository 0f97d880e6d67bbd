// The curves pane over a real stack: a drag on its editor shows the curve live and its release
// is one step making the curve the bundle's (undo gives the identity back), a curve chosen in its
// list is one step, the editor shows the bundle's curves on reload, and the effects column makes
// this pane.
#include <gtest/gtest.h>

#include <QTest>

#include "KindPaneTestSupport.h"
#include "QVBezierCurve.h"
#include "QVCoreStackBundleCurvesData.h"
#include "QVCoreStackPaneCurves.h"
#include "ZarvoComboBox.h"
#include "ZarvoCurvesWidget.h"

namespace {

class CurvesPaneTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override {
    bundle = Open("curves", new QVCoreStackPaneCurves());
    ASSERT_NE(bundle, nullptr);
    curves = bundle->curvesData();
    ASSERT_NE(curves, nullptr);
    editor = pane->findChild<ZarvoCurvesWidget*>(QStringLiteral("curvesWidget"));
    ASSERT_NE(editor, nullptr);
    editor->resize(220, 244);
  }
  // The bundle's output level of curve `type` at an input level.
  float output(int type, float input) const { return curves->curveValue(type, input); }

  QVCoreStackBundle* bundle = nullptr;
  QVCoreStackBundleCurvesData* curves = nullptr;
  ZarvoCurvesWidget* editor = nullptr;
};

TEST_F(CurvesPaneTest, ADragShowsTheCurveLiveAndItsReleaseIsOneStep) {
  EXPECT_TRUE(curves->curvesAreIdentity());
  const int steps = undo.count();
  QTest::mousePress(editor, Qt::LeftButton, {}, editor->placeOf(0.5f, 0.5f));
  for (float up = 0.52f; up <= 0.70f; up += 0.02f) QTest::mouseMove(editor, editor->placeOf(0.5f, up));
  EXPECT_GT(output(0, 0.5f), 0.6f) << "live";
  EXPECT_EQ(undo.count(), steps) << "no step while dragging";
  QTest::mouseRelease(editor, Qt::LeftButton, {}, editor->placeOf(0.5f, 0.7f));
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(steps), "Curve RGB");
  EXPECT_NEAR(output(0, 0.5f), 0.7f, 0.02f);
  undo.undo();
  EXPECT_TRUE(curves->curvesAreIdentity()) << "undo gives the identity back";
  undo.redo();
  EXPECT_NEAR(output(0, 0.5f), 0.7f, 0.02f);
}

TEST_F(CurvesPaneTest, AChosenCurveIsOneStepAndTheEditorShowsTheBundlesCurves) {
  const int steps = undo.count();
  emit editor->typeList()->activated(3);
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(steps), "Curve Blue");
  EXPECT_EQ(curves->curveType(), 3);
  // A blue curve set on the bundle shows in the editor after a reload.
  auto* lifted = new QVBezierCurve(3, ZarvoCurvesWidget::kSamples, ZarvoCurvesWidget::kSlots);
  lifted->setControlPoints({{0, 0.8f}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1},
                            {-1, -1}, {-1, -1}, {1, 0}});
  lifted->calculateCurve();
  ASSERT_EQ(curves->setCurve(3, lifted), 0);
  pane->reload();
  EXPECT_NEAR(1.0f - editor->curve(3).curveAt(0.0f), 0.2f, 1e-4f);
  undo.undo();
  pane->reload();
  EXPECT_EQ(editor->curveType(), 0);
}

TEST_F(CurvesPaneTest, TheEffectsColumnMakesTheCurvesPane) { EXPECT_EQ(columnPaneClass(bundle), "QVCoreStackPaneCurves"); }

}  // namespace
