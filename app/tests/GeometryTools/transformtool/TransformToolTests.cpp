// The transform tool over the edit controller: a drag moves the target layer at once and Apply
// makes it one "Transform" step whose undo and redo give the layer its transforms exactly; the
// keys nudge, turn, cancel and apply; flips; leaving the tool applies a pending change.
#include <gtest/gtest.h>

#include <QTest>

#include "CoordImage.h"
#include "HMImageDataProvider.h"
#include "HMTransformToolCtrlr2.h"
#include "KTZUndoStack.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "QVCoreStackLayer.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVImage.h"

namespace {

using T = HMTransformToolCtrlr2;

class TransformTool : public ::testing::Test {
 protected:
  void SetUp() override {
    edit.start(QStringLiteral("Base"));
    if (HasFatalFailure()) return;
    // A preview (not shown) of a picture of the layer's size.
    previewController.setView(&preview);
    preview.resize(600, 400);
    QVImageRef image = zelktest::MakeCoordImage(60, 40);
    provider->setImage(image);
    provider->setOriginalRect({0, 0, 60, 40});
    QVImageRelease(image);
    ASSERT_EQ(previewController.setDataProvider(provider.get()), 0);
    tools = edit.controller->pcToolController();
    ASSERT_NE(tools, nullptr);
    tools->setPreviewForTesting(&preview);
    layer = edit.doc->targetLayer();
    ASSERT_NE(layer, nullptr);
    tools->setCurrentTool(PCToolController::kToolTransform, false);
    tool = tools->transformToolController();
    ASSERT_TRUE(tool->valid());
  }
  void TearDown() override {
    if (tools) {
      tools->setCurrentTool(PCToolController::kToolPanZoom, false);
      tools->setPreviewForTesting(nullptr);
    }
    edit.stop();
  }
  // A drag on the preview by an offset in the picture's pixels.
  void Drag(QPointF by) {
    const QPointF from = previewController.world100ToLocal(QPointF(30, 20));
    const QPointF to = previewController.world100ToLocal(QPointF(30, 20) + by);
    tool->mousePress(from);
    tool->mouseMove((from + to) / 2);
    tool->mouseRelease(to);
  }
  layeropssupport::EditOverOneLayer edit;
  KTZUndoStack& history = edit.stack;
  QVCoreView preview;
  QVCoreViewController previewController;
  QVRef<HMImageDataProvider> provider{new HMImageDataProvider};
  PCToolController* tools = nullptr;
  HMTransformToolCtrlr2* tool = nullptr;
  QVCoreStackLayer* layer = nullptr;
};

TEST_F(TransformTool, ADragMovesTheLayerAtOnceAndApplyMakesItOneStepThatUndoesExactly) {
  Drag(QPointF(12, -3));
  EXPECT_FLOAT_EQ(layer->transform().translationX, 12.0f);
  EXPECT_FLOAT_EQ(layer->transform().translationY, -3.0f);
  EXPECT_EQ(history.count(), 0) << "no step before it is applied";
  QTest::keyClick(&preview, Qt::Key_Return);
  ASSERT_EQ(history.count(), 1);
  EXPECT_EQ(history.text(0), QStringLiteral("Transform"));
  // Applying again with no change makes none.
  tool->apply();
  EXPECT_EQ(history.count(), 1);
  history.undo();
  EXPECT_TRUE(T::sameTransform(layer->transform(), T::kIdentity));
  history.redo();
  EXPECT_FLOAT_EQ(layer->transform().translationX, 12.0f);
  EXPECT_FLOAT_EQ(layer->transform().translationY, -3.0f);
}

TEST_F(TransformTool, TheKeysNudgeTurnAndEscapeTakesBackToTheLastApply) {
  struct Row {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    float x, y, angle;
  };
  // An arrow moves the layer a point of the screen (x and y count them), at any magnification.
  previewController.setMagnification(2.0f);
  const QPointF o = previewController.localToWorld100(QPointF(0, 0));
  const double step = previewController.localToWorld100(QPointF(1, 0)).x() - o.x();
  ASSERT_NEAR(step, 0.5, 1e-6);
  const Row rows[] = {{Qt::Key_Right, Qt::NoModifier, 1, 0, 0},     {Qt::Key_Down, Qt::NoModifier, 1, 1, 0},
                      {Qt::Key_Left, Qt::NoModifier, 0, 1, 0},      {Qt::Key_Up, Qt::NoModifier, 0, 0, 0},
                      {Qt::Key_Right, Qt::AltModifier, 0, 0, 1.0f}, {Qt::Key_Left, Qt::AltModifier, 0, 0, 0},
                      {Qt::Key_Left, Qt::AltModifier, 0, 0, -1.0f}, {Qt::Key_Up, Qt::ControlModifier, 0, 0, -1.0f}};
  for (const Row& row : rows) {
    QTest::keyClick(&preview, row.key, row.modifiers);
    EXPECT_NEAR(layer->transform().translationX, row.x * step, 1e-5) << row.key << " " << row.modifiers;
    EXPECT_NEAR(layer->transform().translationY, row.y * step, 1e-5) << row.key << " " << row.modifiers;
    EXPECT_EQ(layer->transform().angle, row.angle) << row.key << " " << row.modifiers;
  }
  QTest::keyClick(&preview, Qt::Key_Escape);
  EXPECT_TRUE(T::sameTransform(layer->transform(), T::kIdentity));
  QTest::keyClick(&preview, Qt::Key_Return);
  EXPECT_EQ(history.count(), 0) << "nothing to apply after Escape";
}

TEST_F(TransformTool, FlippingTwiceGivesTheTransformBackExactly) {
  tool->nudge(QPointF(3, 4));
  const QVOrientation moved = layer->transform();
  tool->flipHorizontal();
  EXPECT_EQ(layer->transform().scaleX, -1.0f);
  tool->flipVertical();
  EXPECT_EQ(layer->transform().scaleY, -1.0f);
  tool->flipHorizontal();
  tool->flipVertical();
  EXPECT_TRUE(T::sameTransform(layer->transform(), moved));
}

TEST_F(TransformTool, LeavingTheToolAppliesAPendingChangeAsOneStep) {
  Drag(QPointF(5, 0));
  tools->setCurrentTool(PCToolController::kToolPanZoom, false);
  EXPECT_FALSE(tool->valid());
  ASSERT_EQ(history.count(), 1);
  EXPECT_FLOAT_EQ(layer->transform().translationX, 5.0f);
  // Back in the tool, the last apply is where Escape goes.
  tools->setCurrentTool(PCToolController::kToolTransform, false);
  ASSERT_TRUE(tool->valid());
  tool->nudge(QPointF(1, 0));
  tool->cancel();
  EXPECT_FLOAT_EQ(layer->transform().translationX, 5.0f);
  EXPECT_EQ(history.count(), 1);
}

}  // namespace
