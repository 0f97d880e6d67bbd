// The cross process pane over a real stack: its colour list holds the six cross process presets,
// a new bundle's curves match none, choosing one makes its four curves the bundle's as one step
// (undone by one undo), the list follows the bundle, and the effects column makes this
// pane.
#include <gtest/gtest.h>

#include <QComboBox>

#include "KindPaneTestSupport.h"
#include "QVCoreStackBundleCurvesData.h"
#include "QVCoreStackPaneCrossProcess.h"

namespace {

class CrossProcessPaneTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override {
    bundle = Open("cross_process", new QVCoreStackPaneCrossProcess());
    ASSERT_NE(bundle, nullptr);
    ASSERT_NE(bundle->curvesData(), nullptr);
    list = pane->findChild<QComboBox*>(QStringLiteral("colorComboBox"));
    ASSERT_NE(list, nullptr);
  }
  QVCoreStackBundle* bundle = nullptr;
  QComboBox* list = nullptr;
};

TEST_F(CrossProcessPaneTest, APresetsCurvesBecomeTheBundlesAsOneStepAndTheListFollows) {
  EXPECT_EQ(pane->windowTitle(), "Cross Process");
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
  EXPECT_EQ(texts, QStringList({"Blue", "Blue Strong", "Green", "Green Strong", "Yellow", "Yellow Strong"}));
  EXPECT_TRUE(bundle->curvesData()->curvesAreIdentity());
  EXPECT_EQ(list->currentIndex(), -1) << "a new bundle's curves match no preset";
  const int steps = undo.count();
  list->setCurrentIndex(2);
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(steps), "Color Green");
  EXPECT_FALSE(bundle->curvesData()->curvesAreIdentity());
  undo.undo();
  EXPECT_TRUE(bundle->curvesData()->curvesAreIdentity());
  pane->reload();
  EXPECT_EQ(list->currentIndex(), -1);
  undo.redo();
  pane->reload();
  EXPECT_EQ(list->currentIndex(), 2) << "the list shows the preset the bundle holds";
}

TEST_F(CrossProcessPaneTest, TheEffectsColumnMakesTheCrossProcessPane) {
  EXPECT_EQ(columnPaneClass(bundle), "QVCoreStackPaneCrossProcess");
}

}  // namespace
