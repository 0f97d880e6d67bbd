// The transform tool over the edit controller: a drag moves the target layer at once and Apply
// makes it one "Transform" step whose undo and redo give the layer its transforms exactly; the
// keys nudge, turn, cancel and apply; flips; leaving the tool applies a pending change; the grips'
// arithmetic (size, ratio, about the middle, turn, landing on whole pixels, fill), the bar, and
// the drag, box and fill on a straightened crop.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QTest>
#include <QToolButton>

#include <cmath>

#include "HMEmitter.h"
#include "HMTransformGeometry.h"
#include "HMTransformOptionsBar2.h"
#include "HMTransformToolCtrlr2.h"
#include "KTZUndoStack.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackLayer.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "ToolPreviewSupport.h"
#include "ZarvoButton.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"
#include "ZarvoTransformButtons.h"
#include "ZarvoWidthHeightWidget.h"

namespace {

using T = HMTransformToolCtrlr2;
namespace G = HMTransformGeometry;

QVOrientation Scaled(float sx, float sy, float angle = 0) { return QVOrientation{0, 0, sx, sy, 0, 0, angle}; }

TEST(TransformGeometry, AGripStepSizesMovesAndTurnsTheLayerAsItsSideOrMiddleStaysPut) {
  // A layer of 60 x 40 whose middle lies at (30, 20); steps in canvas pixels at 100 %.
  const QSizeF size(60, 40);
  const QPointF middle(30, 20);
  struct Row {
    const char* what;
    QVOrientation from;
    uint32_t gripper;
    QPointF step;
    bool shift, option;
    float tx, ty, width, height, angle;
  };
  const Row rows[] = {
      {"right edge: the left edge stays", Scaled(1, 1), G::kRight, {10, 0}, false, false, 5, 0, 70, 40, 0},
      {"right edge with Alt: about the middle", Scaled(1, 1), G::kRight, {10, 0}, false, true, 0, 0, 80, 40, 0},
      {"left edge to the left widens", Scaled(1, 1), G::kLeft, {-10, 0}, false, false, -5, 0, 70, 40, 0},
      {"top-left corner up and left", Scaled(1, 1), G::kTopLeft, {-10, -10}, false, false, -5, -5, 70, 50, 0},
      {"bottom edge, the top stays", Scaled(1, 1), G::kBottom, {3, 8}, false, false, 0, 4, 60, 48, 0},
      {"right edge with Shift: the height in proportion, centred", Scaled(1, 1), G::kRight, {15, 0}, true, false,
       7.5f, 0, 75, 50, 0},
      {"corner with Shift keeps the ratio", Scaled(1, 1), G::kBottomRight, {12, 2}, true, false, 0, 0, 0, 0, 0},
      {"turned a quarter: the right grip runs down the screen", Scaled(1, 1, 90), G::kRight, {0, 10}, false, false,
       0, 5, 70, 40, 90},
      {"the body moves it", Scaled(2, 2), G::kBody, {7, -4}, false, false, 7, -4, 120, 80, 0},
      {"the body with Alt still moves it", Scaled(1, 1), G::kBody, {7, -4}, false, true, 7, -4, 60, 40, 0},
      {"an edge past the other mirrors it", Scaled(1, 1), G::kRight, {-80, 0}, false, false, -40, 0, -20, 40, 0},
  };
  for (const Row& row : rows) {
    const QPointF start(60, 20);
    const QVOrientation o = G::dragStep(row.from, size, middle, row.gripper, start, start + row.step, row.shift,
                                        row.option);
    if (row.gripper == G::kBottomRight && row.shift) {
      EXPECT_NEAR(double(o.scaleX) * 60 / (double(o.scaleY) * 40), 1.5, 1e-5) << row.what;
      EXPECT_GT(o.scaleX, 1.0f) << row.what;
      EXPECT_NEAR(o.translationX, (o.scaleX - 1) * 30, 1e-4) << row.what << ": the top-left corner stays";
      continue;
    }
    EXPECT_NEAR(o.translationX, row.tx, 1e-4) << row.what;
    EXPECT_NEAR(o.translationY, row.ty, 1e-4) << row.what;
    EXPECT_NEAR(o.scaleX * 60, row.width, 1e-3) << row.what;
    EXPECT_NEAR(o.scaleY * 40, row.height, 1e-3) << row.what;
    EXPECT_EQ(o.angle, row.angle) << row.what;
  }
}

TEST(TransformGeometry, TheRotationGripTurnsByTheDraggedAngleAboutTheMiddleAndWraps) {
  const QSizeF size(60, 40);
  const QPointF middle(30, 20);
  struct Row {
    float from;
    QPointF start, current;
    float angle;
  };
  // The middle at (30, 20) moved by (10, 0): (40, 20).
  const Row rows[] = {
      {0, {40, -80}, {140, 20}, 90},     // a quarter clockwise on the screen
      {0, {140, 20}, {40, -80}, -90},    // and back
      {350, {40, -80}, {140, 20}, 80},   // 440 wraps by 360
      {-350, {140, 20}, {40, -80}, -80}, // -440 likewise
      {12, {40, 20}, {140, 20}, 12},     // pressed on the middle: no turn
  };
  for (const Row& row : rows) {
    QVOrientation from = Scaled(1, 1, row.from);
    from.translationX = 10;
    const QVOrientation o = G::dragStep(from, size, middle, G::kRotate, row.start, row.current, false, false);
    EXPECT_NEAR(o.angle, row.angle, 1e-3) << row.from;
    EXPECT_EQ(o.translationX, 10.0f);
    EXPECT_EQ(o.scaleX, 1.0f);
  }
}

TEST(TransformGeometry, AReleaseLandsOnWholePixelsAndFillCovers) {
  QVOrientation o{3.7f, -2.2f, 61.3f / 60, -40.6f / 40, 0, 0, 10};
  const QVOrientation s = G::snapped(o, QSizeF(60, 40));
  EXPECT_EQ(s.translationX, 3.0f);
  EXPECT_EQ(s.translationY, -3.0f);
  EXPECT_NEAR(s.scaleX * 60, 61, 1e-4);
  EXPECT_NEAR(s.scaleY * 40, -41, 1e-4) << "the flip kept";
  EXPECT_EQ(s.angle, 10.0f);
  // Halves go away from zero: 2.5 shown pixels of 4 become 3.
  EXPECT_EQ(G::snapped(Scaled(0.625f, -0.625f), QSizeF(4, 4)).scaleX, 0.75f);
  EXPECT_EQ(G::snapped(Scaled(0.625f, -0.625f), QSizeF(4, 4)).scaleY, -0.75f);
  // A whole number a float's noise under stays.
  EXPECT_EQ(G::snapped(QVOrientation{11.99999f, 0, 1, 1, 0, 0, 0}, QSizeF(60, 40)).translationX, 12.0f);
  // A 1000 x 500 layer on a 2000 x 2000 canvas covers it at 4, centred; turned a quarter, too.
  for (const float angle : {0.0f, 90.0f}) {
    const QVOrientation f = G::filled(QVOrientation{5, 5, -1, 1, 0, 0, angle}, QSizeF(1000, 500), QPointF(0, 0),
                                      QRectF(0, 0, 2000, 2000));
    EXPECT_NEAR(f.scaleX, -4, 1e-4) << angle;
    EXPECT_NEAR(f.scaleY, 4, 1e-4) << angle;
    EXPECT_EQ(f.translationX, 500.0f) << angle;
    EXPECT_EQ(f.translationY, 750.0f) << angle;
    EXPECT_EQ(f.angle, angle);
  }
  // Turned by 45 the canvas's diagonal has to be covered.
  const QVOrientation d =
      G::filled(Scaled(1, 1, 45), QSizeF(1000, 1000), QPointF(0, 0), QRectF(0, 0, 1000, 1000));
  EXPECT_NEAR(d.scaleX, std::sqrt(2.0), 1e-4);
}

class TransformTool : public ::testing::Test {
 protected:
  void SetUp() override {
    edit.start(QStringLiteral("Base"));
    if (HasFatalFailure()) return;
    // A preview (not shown) of a picture of the layer's size.
    ASSERT_TRUE(shown.ready);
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
  toolpreviewsupport::ToolPreview shown;
  QVCoreView& preview = shown.view;
  QVCoreViewController& previewController = shown.controller;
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

TEST_F(TransformTool, TheGripsOnThePreviewSizeAndTurnTheLayerAndTheReleaseLandsOnWholePixels) {
  // The grips where the box's corners and sides are on the screen.
  const QPolygonF box = tool->outline();
  ASSERT_EQ(box.size(), 4);
  EXPECT_EQ(tool->gripperAt(box[2]), uint32_t(G::kBottomRight));
  EXPECT_EQ(tool->gripperAt((box[1] + box[2]) / 2), uint32_t(G::kRight));
  EXPECT_EQ(tool->gripperAt((box[0] + box[2]) / 2), uint32_t(G::kBody));
  EXPECT_EQ(tool->gripperAt(box[2] + QPointF(40, 40)), uint32_t(G::kRotate)) << "outside the box turns it";
  // Hovering says what a press will do.
  tool->mouseMove(box[2]);
  EXPECT_EQ(preview.cursor().shape(), Qt::SizeFDiagCursor);
  tool->mouseMove((box[1] + box[2]) / 2);
  EXPECT_EQ(preview.cursor().shape(), Qt::SizeHorCursor);
  // The bottom-right corner with Shift: 60 x 40 grows in its ratio, the top-left corner stays.
  const QPointF corner = box[2];
  const QPointF to = previewController.world100ToLocal(QPointF(60 + 13.3, 40 + 4));
  ASSERT_TRUE(tool->mousePress(corner));
  tool->mouseMove((corner + to) / 2, Qt::ShiftModifier);
  tool->mouseRelease(to, Qt::ShiftModifier);
  const QVOrientation sized = layer->transform();
  const double w = sized.scaleX * 60, h = sized.scaleY * 40;
  EXPECT_EQ(w, std::round(w)) << "whole pixels after the release";
  EXPECT_EQ(h, std::round(h));
  EXPECT_NEAR(w / h, 1.5, 0.03);
  EXPECT_GT(w, 65);
  EXPECT_EQ(sized.translationX, std::floor(sized.translationX));
  EXPECT_NEAR(30 + sized.translationX - w / 2, 0, 1.0) << "the left edge stayed";
  // The rotation handle stands off the top; a quarter turn of it about the middle turns the layer.
  const QPointF handle = tool->gripperPoint(G::kRotate);
  EXPECT_EQ(tool->gripperAt(handle), uint32_t(G::kRotate));
  const QPointF centre = (tool->outline()[0] + tool->outline()[2]) / 2;
  const QPointF arm = handle - centre;
  ASSERT_TRUE(tool->mousePress(handle));
  tool->mouseRelease(centre + QPointF(-arm.y(), arm.x()));
  EXPECT_NEAR(layer->transform().angle, 90, 0.01);
  EXPECT_EQ(history.count(), 0);
  tool->apply();
  EXPECT_EQ(history.count(), 1) << "sized and turned: one step";
}

TEST_F(TransformTool, TheBarShowsTheTransformAndItsFieldsAndButtonsSetIt) {
  HMTransformOptionsBar2* bar = tool->transformBar();
  ASSERT_NE(bar, nullptr);
  // At half size the scale reads 50 from the last apply; 60 of it is 0.3, read as 30.
  tool->setTransform(Scaled(0.5f, 0.5f));
  tool->apply();
  bar->onResetBaseScale();
  bar->updateControls();
  EXPECT_EQ(bar->scaleWidget()->value(), 50);
  EXPECT_FALSE(bar->applyButton()->isEnabled()) << "nothing to apply";
  EXPECT_FALSE(bar->cancelButton()->isEnabled());
  bar->onResetBaseScale();
  bar->onScaleSliderChanging(60);
  EXPECT_FLOAT_EQ(layer->transform().scaleX, 0.3f);
  EXPECT_FLOAT_EQ(layer->transform().scaleY, 0.3f);
  EXPECT_EQ(bar->scaleWidget()->value(), 30);
  EXPECT_TRUE(bar->applyButton()->isEnabled());
  EXPECT_TRUE(bar->cancelButton()->isEnabled());
  // Unevenly scaled: 100 and the slider changes nothing.
  tool->setTransform(Scaled(0.5f, 0.25f));
  EXPECT_EQ(bar->scaleWidget()->value(), 100);
  bar->onScaleSliderChanging(80);
  EXPECT_FLOAT_EQ(layer->transform().scaleX, 0.5f);
  // The angle shown in -180 … 180.
  for (const auto& [angle, shown] : {std::pair{270.0f, -90}, {-200.0f, 160}, {180.0f, 180}, {-180.5f, -180}}) {
    tool->setTransform(Scaled(1, 1, angle));
    EXPECT_EQ(bar->rotationWidget()->value(), shown) << angle;
  }
  // Quarter turns stay in 0 … 360.
  for (const auto& [from, clockwise, to] : {std::tuple{300.0f, true, 30.0f}, {30.0f, false, 300.0f}, {0.0f, false, 270.0f}}) {
    tool->setTransform(Scaled(1, 1, from));
    if (clockwise)
      bar->onRotateClockwiseClicked();
    else
      bar->onRotateCounterClockwiseClicked();
    EXPECT_EQ(layer->transform().angle, to) << from;
  }
  bar->onRotationSliderChanging(-30);
  EXPECT_EQ(layer->transform().angle, -30.0f);
  // A typed width keeps the height and a flip; a width of nothing is refused.
  tool->setTransform(Scaled(-1, 1));
  bar->sizeWidget()->widthField()->setValue(90);
  EXPECT_FLOAT_EQ(layer->transform().scaleX, -1.5f);
  EXPECT_FLOAT_EQ(layer->transform().scaleY, 1.0f);
  EXPECT_EQ(bar->sizeWidget()->widthField()->value(), 90);
  EXPECT_EQ(bar->sizeWidget()->heightField()->value(), 40);
  bar->sizeWidget()->widthField()->setValue(0);
  EXPECT_FLOAT_EQ(layer->transform().scaleX, -1.5f);
  EXPECT_EQ(bar->sizeWidget()->widthField()->value(), 90) << "the last good width shown again";
  bar->sizeWidget()->heightField()->setValue(20);
  EXPECT_FLOAT_EQ(layer->transform().scaleY, 0.5f);
  // Cancel goes back to the last apply; Apply makes the next one step.
  bar->onCancelClicked();
  EXPECT_TRUE(T::sameTransform(layer->transform(), Scaled(0.5f, 0.5f)));
  EXPECT_FALSE(bar->applyButton()->isEnabled());
  bar->onRotateClockwiseClicked();
  bar->onApplyClicked();
  EXPECT_EQ(history.count(), 2);
  EXPECT_EQ(layer->transform().angle, 90.0f);
}

TEST_F(TransformTool, TheBarsRowOfTransformButtonsTurnsFlipsAndFillsTheLayer) {
  HMTransformOptionsBar2* bar = tool->transformBar();
  ASSERT_NE(bar, nullptr);
  ZarvoTransformButtons* buttons = bar->transformButtons();
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->objectName(), QStringLiteral("mTransformButtonsWidget"));
  EXPECT_GE(buttons->minimumHeight(), 28);
  EXPECT_EQ(buttons->parentWidget(), bar);
  const struct {
    const char* what;
    QToolButton* button;
    QVOrientation from;
    float sx, sy, angle;
  } rows[] = {
      {"clockwise", buttons->rotateCWButton(), Scaled(1, 1, 300), 1, 1, 30},
      {"counter-clockwise", buttons->rotateCCWButton(), Scaled(1, 1, 0), 1, 1, 270},
      {"left to right", buttons->flipHorizontalButton(), Scaled(0.5f, 0.5f), -0.5f, 0.5f, 0},
      {"top to bottom", buttons->flipVerticalButton(), Scaled(0.5f, 0.5f), 0.5f, -0.5f, 0},
  };
  for (const auto& row : rows) {
    tool->setTransform(row.from);
    row.button->click();
    EXPECT_FLOAT_EQ(layer->transform().scaleX, row.sx) << row.what;
    EXPECT_FLOAT_EQ(layer->transform().scaleY, row.sy) << row.what;
    EXPECT_FLOAT_EQ(layer->transform().angle, row.angle) << row.what;
    EXPECT_TRUE(bar->applyButton()->isEnabled()) << row.what;
  }
  // The buttons' changes are applied as one step.
  const int steps = history.count();
  bar->onApplyClicked();
  EXPECT_EQ(history.count(), steps + 1);
  // Fill: the layer at half size covers the canvas again.
  tool->setTransform(Scaled(0.5f, 0.5f));
  buttons->fillButton()->click();
  EXPECT_GE(std::fabs(layer->transform().scaleX), 1.0f - 1e-4f);
  EXPECT_GE(std::fabs(layer->transform().scaleY), 1.0f - 1e-4f);
  // A pane that has no use for some hides them.
  buttons->setFillButtonVisible(false);
  buttons->setRotateCounterClockwiseVisible(false);
  EXPECT_TRUE(buttons->fillButton()->isHidden());
  EXPECT_TRUE(buttons->rotateCCWButton()->isHidden());
  EXPECT_FALSE(buttons->rotateCWButton()->isHidden());
  buttons->setFillButtonVisible(true);
  EXPECT_FALSE(buttons->fillButton()->isHidden());
}

TEST_F(TransformTool, TheBarFollowsTheHubsTransformGripAndCommitButtonSignals) {
  HMTransformOptionsBar2* bar = tool->transformBar();
  ASSERT_NE(bar, nullptr);
  HMEmitter* hub = HMEmitter::getSharedInstance();
  // A transform changed elsewhere: the controls show the tool's again.
  tool->setTransform(Scaled(1, 1, 40));
  bar->rotationWidget()->setValueAndBlockSignals(7);
  hub->emitTransformChanged(layer->transform());
  EXPECT_EQ(bar->rotationWidget()->value(), 40);
  // A grip that sized the layer: the scale slider's 100 % is the size now.
  tool->setTransform(Scaled(0.5f, 0.5f));
  EXPECT_EQ(bar->scaleWidget()->value(), 50);
  hub->emitTransformGripperChangedSize();
  bar->onScaleSliderChanging(50);
  EXPECT_FLOAT_EQ(layer->transform().scaleX, 0.25f) << "half of the size at the grip's word";
  // The commit buttons as the hub says.
  ASSERT_TRUE(bar->applyButton()->isEnabled());
  hub->emitHideToolbarCommitWidget();
  EXPECT_FALSE(bar->applyButton()->isEnabled());
  EXPECT_FALSE(bar->cancelButton()->isEnabled());
  hub->emitShowToolbarCommitWidget();
  EXPECT_TRUE(bar->applyButton()->isEnabled());
  EXPECT_TRUE(bar->cancelButton()->isEnabled());
  // A bar gone hears nothing more.
  auto* gone = new HMTransformOptionsBar2();
  gone->setTool(tool);
  delete gone;
  hub->emitTransformChanged(layer->transform());
  hub->emitHideToolbarCommitWidget();
  EXPECT_FALSE(bar->applyButton()->isEnabled());
}

TEST_F(TransformTool, AnUndoWhileTheToolIsCurrentIsWhereCancelGoesBack) {
  Drag(QPointF(8, 0));
  tool->apply();
  ASSERT_EQ(history.count(), 1);
  history.undo();
  EXPECT_TRUE(T::sameTransform(layer->transform(), T::kIdentity));
  EXPECT_FALSE(tool->hasTransformChanged()) << "the undone state is the last apply";
  EXPECT_FALSE(tool->transformBar()->applyButton()->isEnabled());
  tool->cancel();
  EXPECT_TRUE(T::sameTransform(layer->transform(), T::kIdentity)) << "Cancel keeps the undo";
  history.redo();
  EXPECT_FLOAT_EQ(layer->transform().translationX, 8.0f);
  tool->apply();
  EXPECT_EQ(history.count(), 1) << "the redone state is nothing new to apply";
  EXPECT_EQ(history.index(), 1);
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

TEST_F(TransformTool, OnAStraightenedCropTheDragTheBoxAndFillFollowTheScreen) {
  // Cropped and turned by 10 degrees: the preview shows the straightened crop and the layer's
  // transform is laid in that frame, so the tool works on what is shown, not on the photo as shot.
  tools->setCurrentTool(PCToolController::kToolPanZoom, false);
  QVCoreStackCropInfo crop;
  crop.applied = true;
  crop.angle = 10;
  crop.rect = _QVRectF{12, 8, 36, 24};
  ASSERT_EQ(edit.controller->applyCrop(crop), 0);
  const int steps = history.count();
  tools->setCurrentTool(PCToolController::kToolTransform, false);
  tool = tools->transformToolController();
  ASSERT_TRUE(tool->valid());
  const _QVRectF b = layer->stackCtrlr()->filteredImageRectAt100();
  ASSERT_NEAR(b.width, 36, 1) << "the straightened crop";
  ASSERT_NEAR(b.height, 24, 1);
  // The box lies level on the screen, around the crop as shown.
  const QPolygonF box = tool->outline();
  ASSERT_EQ(box.size(), 4);
  EXPECT_NEAR(box[0].y(), box[1].y(), 1e-4);
  EXPECT_NEAR(box[0].x(), box[3].x(), 1e-4);
  const QPointF shownTopLeft = previewController.world100ToLocal(QPointF(b.x, b.y));
  EXPECT_NEAR(box[0].x(), shownTopLeft.x(), 0.5);
  EXPECT_NEAR(box[0].y(), shownTopLeft.y(), 0.5);
  // A drag to the right on the screen moves the layer to the right, not along the turned photo.
  Drag(QPointF(12, 0));
  EXPECT_FLOAT_EQ(layer->transform().translationX, 12.0f);
  EXPECT_FLOAT_EQ(layer->transform().translationY, 0.0f);
  const QPolygonF moved = tool->outline();
  const QPointF step = previewController.world100ToLocal(QPointF(12, 0)) - previewController.world100ToLocal(QPointF(0, 0));
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(moved[i].x() - box[i].x(), step.x(), 1e-3) << i;
    EXPECT_NEAR(moved[i].y() - box[i].y(), 0, 1e-3) << i;
  }
  // Fill turned by 10 more degrees covers the crop as shown, every corner of it.
  tool->setTransform(QVOrientation{0, 0, 1, 1, 0, 0, 10});
  tool->fill();
  const QPolygonF filled = tool->outline();
  for (const QPointF corner : {QPointF(b.x, b.y), QPointF(b.x + b.width, b.y), QPointF(b.x + b.width, b.y + b.height),
                               QPointF(b.x, b.y + b.height)})
    EXPECT_TRUE(filled.containsPoint(previewController.world100ToLocal(corner), Qt::OddEvenFill))
        << corner.x() << " " << corner.y();
  tool->apply();
  EXPECT_EQ(history.count(), steps + 1) << "one step";
}

}  // namespace
