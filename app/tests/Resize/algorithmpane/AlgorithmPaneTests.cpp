// The resize module's Algorithm pane over the settings stack of a photo: the methods listed and
// their numbers, the sliders each shows, one undo step an edit (a drag of the smoothness one),
// the caption's reset, the method remembered for new photos, and undo leaving the size alone.
#include <gtest/gtest.h>

#include "GDPaneAlgorithm.h"
#include "GDStackBundleDocumentSize.h"
#include "ResizeModuleSupport.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidget.h"

namespace {

class AlgorithmPane : public resizetest::ModuleFixture {
 protected:
  GDPaneAlgorithm* Pane() const { return view->algorithmPane(); }
  GDBundleDocumentSize& Size() { return controller.bundle(); }
};

TEST_F(AlgorithmPane, ListsOurMethodsThenOrbanelThenBicubic) {
  Open(1200, 800);
  ZarvoComboBox* combo = Pane()->methodCombo();
  ASSERT_EQ(combo->count(), 4);
  const char* texts[] = {"Resize AI 2023 (Standard)", "Resize AI 2023 (Faithful)", "Orbanel", "Bicubic"};
  const ResizeAlgorithm numbers[] = {255, 256, 0, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(combo->itemText(i), QString::fromLatin1(texts[i])) << i;
    EXPECT_EQ(Pane()->indexToAlgorithm(i), numbers[i]) << i;
    EXPECT_EQ(Pane()->algorithmToIndex(numbers[i]), i) << i;
  }
  EXPECT_EQ(Pane()->indexToAlgorithm(9), 255);
  EXPECT_EQ(Pane()->algorithmToIndex(77), 0);
  EXPECT_EQ(GDPaneAlgorithm::createUiResizeMethodName(QVResizeAIBlitter::EResizeMethod(7)),
            QStringLiteral("Resize AI 2023 ()"));
  // The tool tip says what the two methods are.
  EXPECT_TRUE(combo->toolTip().contains(QStringLiteral("no learned model")));
}

TEST_F(AlgorithmPane, EachMethodShowsItsSlidersAndIsOneStep) {
  Open(1200, 800);
  struct Case {
    int index;
    ResizeAlgorithm algorithm;
    bool fractal, ai;
  } const cases[] = {{3, 1, false, false}, {2, 0, true, false}, {1, 256, false, true}, {0, 255, false, true}};
  KTZUndoStack* undo = controller.undoStack();
  for (const Case& c : cases) {
    const int steps = undo->count();
    Pane()->methodCombo()->setCurrentIndex(c.index);
    EXPECT_EQ(Size().algorithm(), c.algorithm) << c.index;
    EXPECT_EQ(undo->count(), steps + 1) << c.index;
    EXPECT_EQ(Pane()->fractalGroup()->isVisibleTo(Pane()), c.fractal) << c.index;
    EXPECT_EQ(Pane()->aiGroup()->isVisibleTo(Pane()), c.ai) << c.index;
  }
  // The entry already chosen pushes nothing.
  const int steps = undo->count();
  Pane()->onAlgorithmChosen(0);
  EXPECT_EQ(undo->count(), steps);
}

TEST_F(AlgorithmPane, UndoPutsTheMethodBackAndLeavesTheSize) {
  Open(1200, 800);
  pane->setValue(0, 2400);
  const int width = controller.outputWidth(), height = controller.outputHeight();
  ASSERT_EQ(width, 2400);
  Pane()->methodCombo()->setCurrentIndex(3);  // Bicubic
  Pane()->onThresholdChanged(40);
  controller.undoStack()->undo();
  controller.undoStack()->undo();
  EXPECT_EQ(Size().algorithm(), 255);
  EXPECT_EQ(Pane()->methodCombo()->currentIndex(), 0);  // shown again after the undo
  EXPECT_EQ(controller.outputWidth(), width);
  EXPECT_EQ(controller.outputHeight(), height);
  controller.undoStack()->redo();
  EXPECT_EQ(Size().algorithm(), 1);
  EXPECT_EQ(Pane()->methodCombo()->currentIndex(), 3);
}

TEST_F(AlgorithmPane, ADragOfTheSmoothnessIsOneStepFromItsStart) {
  Open(1200, 800);
  ZarvoHSliderEditWidget* slider = Pane()->aiSmoothnessSlider();
  KTZUndoStack* undo = controller.undoStack();
  const int steps = undo->count();
  for (int value = 5; value <= 60; value += 5) {
    emit slider->valueChanging(value);
    EXPECT_EQ(Size().smoothness(), value);  // the preview follows the drag
  }
  EXPECT_EQ(undo->count(), steps);
  emit slider->valueChanged(60);
  EXPECT_EQ(undo->count(), steps + 1);
  undo->undo();
  EXPECT_EQ(Size().smoothness(), 0);
  // A release without a drag is a step of its own.
  emit slider->valueChanged(30);
  EXPECT_EQ(undo->count(), steps + 1);  // the redo step was replaced
  EXPECT_EQ(Size().smoothness(), 30);
}

TEST_F(AlgorithmPane, ACaptionDoubleClickedPutsItsValueBackInOneStep) {
  Open(1200, 800);
  Pane()->methodCombo()->setCurrentIndex(2);  // Orbanel
  KTZUndoStack* undo = controller.undoStack();
  struct Case {
    ZarvoHSliderEditWidget* slider;
    int (GDBundleDocumentSize::*value)() const;
    int reset;
  } const cases[] = {{Pane()->thresholdSlider(), &GDBundleDocumentSize::threshold, 25},
                     {Pane()->textureSlider(), &GDBundleDocumentSize::biasY, 3},
                     {Pane()->smoothnessSlider(), &GDBundleDocumentSize::smoothness, 0}};
  for (const Case& c : cases) {
    const int steps = undo->count();
    emit c.slider->labelDoubleClicked();  // already at its reset value: still one step
    EXPECT_EQ((Size().*c.value)(), c.reset);
    EXPECT_EQ(undo->count(), steps + 1);
  }
}

TEST_F(AlgorithmPane, TheMethodChosenIsTheOneNewPhotosTake) {
  Open(1200, 800);
  Pane()->methodCombo()->setCurrentIndex(3);  // Bicubic
  EXPECT_EQ(GDBundleDocumentSize::defaultAlgorithmSettings().algorithm, 1);
  EXPECT_EQ(GDPaneAlgorithm::defaultAlgorithm(), 1);
  controller.cancel();
  Open(600, 400, QStringLiteral("another"));
  EXPECT_EQ(Size().algorithm(), 1);
  EXPECT_EQ(Pane()->methodCombo()->currentIndex(), 3);
  GDPaneAlgorithm::setDefaultAlgorithm(255);
}

}  // namespace
