// The crop tool over the edit controller: its drags and presets as rectangles, a session that lifts
// the crop while it is edited and puts it back exactly when given up, Apply as one "Crop" step
// whose undo brings the crop before back, the tool's own steps as the module's undo meanwhile, and
// a content-aware crop that reaches past the picture, applied as one fill step; the layer's
// repaints, shade and guides (mirrored, hidden until the crop is adjusted).
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainterPath>
#include <QToolButton>
#include <QTest>

#include <cmath>
#include <functional>
#include <string>

#include "CoordImage.h"
#include "HMCropOptionsBar.h"
#include "HMCropToolCtrlr2.h"
#include "HMImageDataProvider.h"
#include "HMSettings.h"
#include "KTZCropDimensionUnits.h"
#include "KTZCropOverlayType.h"
#include "KTZCropPresetIndex.h"
#include "KTZCropToolData.h"
#include "KTZUndoStack.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "PCUndoCmdCrop.h"
#include "QVCoreStackCropPresetInfo.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewCropLayer.h"
#include "QVImage.h"
#include "ToolPreviewSupport.h"

namespace {

std::string CropToolRect(const _QVRectF& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

QVCoreStackCropInfo CropToolMake(float x, float y, float w, float h, float angle) {
  QVCoreStackCropInfo info;
  info.applied = true;
  info.angle = angle;
  info.rect = {x, y, w, h};
  return info;
}

TEST(CropToolGeometry, DragsKeepTheRectangleInsideOfItsRatioAndNoSmallerThanItsLeast) {
  using H = HMCropToolCtrlr2;
  const _QVRectF bounds{0, 0, 60, 40};
  const _QVRectF start{10, 10, 20, 10};
  struct Row {
    const char* what;
    H::Handle handle;
    QPointF offset;
    float ratio;
    _QVRectF want;
  };
  const Row rows[] = {
      {"free corner", H::kBottomRight, {10, 5}, 0, {10, 10, 30, 15}},
      {"left edge past the picture", H::kLeft, {-50, 0}, 0, {0, 10, 30, 10}},
      {"right edge over the left one", H::kRight, {-40, 0}, 0, {10, 10, 8, 10}},
      {"inside past the corner", H::kInside, {100, 100}, 0, {40, 30, 20, 10}},
      {"ratio corner grows to the ratio", H::kBottomRight, {20, 0}, 2, {10, 10, 40, 20}},
      {"ratio corner shrunk to the room", H::kBottomRight, {60, 60}, 2, {10, 10, 50, 25}},
      {"ratio corner up and left, shrunk to the room", H::kTopLeft, {-5, -5}, 1, {10, 0, 20, 20}},
      {"ratio edge about its middle", H::kRight, {20, 0}, 2, {10, 5, 40, 20}},
      {"ratio edge cut by the room above and below", H::kRight, {40, 0}, 1, {10, 0, 30, 30}},
  };
  for (const Row& row : rows)
    EXPECT_EQ(CropToolRect(H::dragRect(start, row.handle, row.offset, bounds, row.ratio)), CropToolRect(row.want))
        << row.what;
  EXPECT_EQ(CropToolRect(H::fitRatio(bounds, 1)), CropToolRect(_QVRectF{10, 0, 40, 40}));
  EXPECT_EQ(CropToolRect(H::fitRatio(bounds, 3)), CropToolRect(_QVRectF{0, 10, 60, 20}));
}

TEST(CropToolGeometry, ATurnedCropIsShrunkAboutItsCentreUntilItsCornersLieInThePicture) {
  using H = HMCropToolCtrlr2;
  const _QVRectF bounds{0, 0, 60, 40};
  struct Row {
    const char* what;
    _QVRectF rect;
    float angle;
  };
  const Row rows[] = {{"the whole picture", bounds, 10},
                      {"the whole picture the other way", bounds, -30},
                      {"off the middle", {30, 0, 30, 20}, 5},
                      {"small inside", {20, 15, 20, 10}, 10}};
  for (const Row& row : rows) {
    const _QVRectF fit = H::fitTurned(row.rect, row.angle, bounds);
    EXPECT_TRUE(H::fitsTurned(fit, row.angle, bounds)) << row.what;
    EXPECT_NEAR(fit.x + fit.width / 2, row.rect.x + row.rect.width / 2, 1e-3) << row.what;
    EXPECT_NEAR(fit.y + fit.height / 2, row.rect.y + row.rect.height / 2, 1e-3) << row.what;
    EXPECT_NEAR(fit.width / fit.height, row.rect.width / row.rect.height, 1e-4) << row.what;
    // As large as fits: a hair larger would not.
    const _QVRectF larger{fit.x - 0.05f, fit.y - 0.05f * fit.height / fit.width, fit.width + 0.1f,
                          fit.height + 0.1f * fit.height / fit.width};
    if (fit.width < row.rect.width) EXPECT_FALSE(H::fitsTurned(larger, row.angle, bounds)) << row.what;
  }
  EXPECT_EQ(CropToolRect(H::fitTurned({20, 15, 20, 10}, 10, bounds)), CropToolRect(_QVRectF{20, 15, 20, 10}));
  EXPECT_FALSE(H::fitsTurned(bounds, 0.5f, bounds));
  EXPECT_TRUE(H::fitsTurned(bounds, 0, bounds));
}

// A preview (not shown) of a picture of the layer's size, which the tool maps its handles on.
using CropPreview = toolpreviewsupport::ToolPreview;

class CropTool : public ::testing::Test {
 protected:
  void SetUp() override {
    edit.start(QStringLiteral("Base"));
    if (HasFatalFailure()) return;
    stack = edit.doc->targetStackCtrlr();
    ASSERT_NE(stack, nullptr);
    tools = edit.controller->pcToolController();
    ASSERT_NE(tools, nullptr);
    tool = tools->cropToolController();
    ASSERT_NE(tool, nullptr);
  }
  void TearDown() override { edit.stop(); }
  QVCoreStackCropInfo Crop() const {
    QVCoreStackCropInfo info;
    stack->cropInfo(info);
    return info;
  }
  void ChooseCrop() { tools->setCurrentTool(IQVModuleToolCtrlr::kToolCrop, false); }
  layeropssupport::EditOverOneLayer edit;
  KTZUndoStack& history = edit.stack;
  PCStackCtrlr* stack = nullptr;
  PCToolController* tools = nullptr;
  HMCropToolCtrlr2* tool = nullptr;
};

TEST_F(CropTool, ASessionShowsTheWholePictureAndGivingItUpPutsTheCropBackExactly) {
  const QVCoreStackCropInfo before = CropToolMake(5.5f, 4.25f, 30, 20, 1.5f);
  ASSERT_EQ(stack->setCropInfo(before), 0);
  ChooseCrop();
  ASSERT_TRUE(tool->sessionActive());
  EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolCrop);
  // Lifted: the preview renders the whole picture, the overlay holds the crop.
  EXPECT_FALSE(Crop().applied);
  EXPECT_EQ(CropToolRect(stack->filteredImageRectAt100()), CropToolRect(_QVRectF{0, 0, 60, 40}));
  EXPECT_EQ(CropToolRect(tool->GetCropRect()), CropToolRect(before.rect));
  EXPECT_EQ(tool->GetCropAngle(), 1.5f);
  tool->SetCropRect({0, 0, 50, 40});
  // Another tool gives the crop up.
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolPanZoom, false);
  EXPECT_FALSE(tool->sessionActive());
  EXPECT_EQ(Crop(), before) << CropToolRect(Crop().rect);
  EXPECT_EQ(history.count(), 0);
  // So does Cancel, and another target layer.
  for (int way = 0; way < 2; ++way) {
    ChooseCrop();
    ASSERT_TRUE(tool->sessionActive());
    tool->SetCropRect({1, 1, 20, 20});
    if (way == 0)
      tool->cancel();
    else
      tools->targetStackChanged();
    EXPECT_FALSE(tool->sessionActive()) << way;
    EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolPanZoom) << way;
    EXPECT_EQ(Crop(), before) << way << " " << CropToolRect(Crop().rect);
  }
  EXPECT_EQ(history.count(), 0);
}

TEST_F(CropTool, ApplyIsOneCropStepWhoseUndoBringsTheCropBefore) {
  struct Row {
    const char* what;
    bool croppedBefore;
  };
  for (const Row row : {Row{"uncropped", false}, Row{"cropped", true}}) {
    const QVCoreStackCropInfo before = CropToolMake(5, 4, 30, 20, 0);
    if (row.croppedBefore) ASSERT_EQ(stack->setCropInfo(before), 0);
    const QVCoreStackCropInfo start = Crop();
    const int steps = history.count();
    ChooseCrop();
    ASSERT_TRUE(tool->sessionActive()) << row.what;
    tool->SetCropRect({12, 6, 36, 24});
    tool->Apply();
    EXPECT_FALSE(tool->sessionActive());
    EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolPanZoom);
    EXPECT_EQ(edit.controller->overrideUndoStack(), nullptr);
    ASSERT_EQ(history.count(), steps + 1) << row.what;
    EXPECT_EQ(history.text(steps), QStringLiteral("Crop"));
    EXPECT_EQ(Crop(), CropToolMake(12, 6, 36, 24, 0)) << row.what << " " << CropToolRect(Crop().rect);
    EXPECT_EQ(CropToolRect(stack->filteredImageRectAt100()), CropToolRect(_QVRectF{0, 0, 36, 24}));
    edit.controller->onUndoMenuSlot();
    EXPECT_EQ(Crop(), start) << row.what << " " << CropToolRect(Crop().rect);
    edit.controller->onRedoMenuSlot();
    EXPECT_EQ(Crop(), CropToolMake(12, 6, 36, 24, 0)) << row.what;
    // The crop the session began with, applied again, is no step.
    ChooseCrop();
    tool->Apply();
    EXPECT_EQ(history.count(), steps + 1) << row.what;
    EXPECT_EQ(Crop(), CropToolMake(12, 6, 36, 24, 0)) << row.what;
    history.clear();
    stack->setCropInfo(QVCoreStackCropInfo{false, 0, {0, 0, 60, 40}});
  }
  // The whole picture, uncropped before, is no step either.
  ChooseCrop();
  tool->Apply();
  EXPECT_EQ(history.count(), 0);
}

TEST_F(CropTool, StraighteningIsAToolStepAndIsAppliedWithTheCrop) {
  ChooseCrop();
  ASSERT_TRUE(tool->sessionActive());
  tool->straighten(5.5f);
  EXPECT_EQ(tool->undoStack()->count(), 1);
  EXPECT_EQ(tool->GetCropAngle(), 5.5f);
  EXPECT_TRUE(HMCropToolCtrlr2::fitsTurned(tool->GetCropRect(), 5.5f, tool->imageBounds()));
  tool->straighten(80);  // beyond the largest turn
  EXPECT_EQ(tool->GetCropAngle(), HMCropToolCtrlr2::kLargestAngle);
  edit.controller->onUndoMenuSlot();
  EXPECT_EQ(tool->GetCropAngle(), 5.5f);
  const _QVRectF shown = tool->GetCropRect();
  tool->Apply();
  ASSERT_EQ(history.count(), 1);
  EXPECT_EQ(Crop().angle, 5.5f);
  EXPECT_EQ(CropToolRect(Crop().rect), CropToolRect(shown));
  edit.controller->onUndoMenuSlot();
  EXPECT_FALSE(Crop().applied);
  EXPECT_EQ(Crop().angle, 0.0f);
}

TEST_F(CropTool, AContentAwareCropReachesPastThePictureAndIsAppliedWithItsFill) {
  ChooseCrop();
  ASSERT_TRUE(tool->sessionActive());
  tool->SetContentAware(true);
  // Straightened, the whole picture stays the crop; dragged out, its edge passes the picture's.
  tool->straighten(4.0f);
  EXPECT_EQ(CropToolRect(tool->GetCropRect()), CropToolRect(_QVRectF{0, 0, 60, 40}));
  EXPECT_EQ(CropToolRect(HMCropToolCtrlr2::dragRect(tool->GetCropRect(), HMCropToolCtrlr2::kLeft, {-500, 0},
                                                    tool->cropReach(), 0)),
            CropToolRect(_QVRectF{-60, 0, 120, 40}));
  tool->Apply();
  ASSERT_EQ(history.count(), 1);
  EXPECT_EQ(history.text(0), QStringLiteral("Content-Aware Fill"));
  EXPECT_TRUE(stack->fillsUncovered());
  EXPECT_EQ(Crop(), CropToolMake(0, 0, 60, 40, 4.0f)) << CropToolRect(Crop().rect);
  // The next session starts filling, the stored crop reaching past the picture; turned off, the
  // crop is pulled back inside.
  ChooseCrop();
  ASSERT_TRUE(tool->sessionActive());
  EXPECT_TRUE(tool->GetContentAware());
  tool->SetContentAware(false);
  EXPECT_TRUE(HMCropToolCtrlr2::fitsTurned(tool->GetCropRect(), 4.0f, tool->imageBounds()));
  tool->cancel();
  edit.controller->onUndoMenuSlot();
  EXPECT_FALSE(stack->fillsUncovered());
  EXPECT_FALSE(Crop().applied);
}

TEST_F(CropTool, ItsOwnStepsAreTheModulesUndoWhileItRunsAndComeBackExactly) {
  ChooseCrop();
  ASSERT_TRUE(tool->sessionActive());
  EXPECT_EQ(edit.controller->undoStack(), tool->undoStack());
  // A preset: the largest rectangle of its ratio in the one shown.
  ASSERT_GT(tool->presetRatio(KTZCropPresetIndex{QStringLiteral("Ratio"), 0, false}), 0.0f);
  tool->SetPreset(KTZCropPresetIndex{QStringLiteral("Ratio"), 0, false});  // "1 x 1"
  EXPECT_EQ(CropToolRect(tool->GetCropRect()), CropToolRect(_QVRectF{10, 0, 40, 40}));
  EXPECT_EQ(tool->presetRatio(KTZCropPresetIndex{QStringLiteral("Ratio"), 1, false}), 1.5f);  // "2 x 3", the longer side across a square
  EXPECT_EQ(tool->presetRatio(KTZCropPresetIndex{QStringLiteral("Freeform"), 0, false}), 0.0f);  // "Freeform"
  // A step made by hand: the state when it was first redone is what redo brings back.
  auto* step = new PCUndoCmdCrop(tool);
  tool->SetCropRect({12.5f, 3.25f, 20, 30});
  tool->SetCropAngle(-2.5f);
  tool->SetCropPresetData(KTZCropPresetIndex{QStringLiteral("Ratio"), 2, false});
  tool->undoStack()->push(step);
  EXPECT_TRUE(step->hasAfterState());
  tool->SetCropRect({1, 1, 9, 9});  // not a step
  edit.controller->onUndoMenuSlot();
  EXPECT_EQ(CropToolRect(tool->GetCropRect()), CropToolRect(_QVRectF{10, 0, 40, 40}));
  EXPECT_EQ(tool->GetCropAngle(), 0.0f);
  EXPECT_EQ(tool->GetCropPresetData(), (KTZCropPresetIndex{QStringLiteral("Ratio"), 0, false}));
  edit.controller->onRedoMenuSlot();
  EXPECT_EQ(CropToolRect(tool->GetCropRect()), CropToolRect(_QVRectF{12.5f, 3.25f, 20, 30}));
  EXPECT_EQ(tool->GetCropAngle(), -2.5f);
  EXPECT_EQ(tool->GetCropPresetData(), (KTZCropPresetIndex{QStringLiteral("Ratio"), 2, false}));
  edit.controller->onUndoMenuSlot();
  edit.controller->onUndoMenuSlot();
  EXPECT_EQ(CropToolRect(tool->GetCropRect()), CropToolRect(_QVRectF{0, 0, 60, 40}));
  // None of it reached the document's history, and leaving the tool hands the undo back.
  EXPECT_EQ(history.count(), 0);
  tool->cancel();
  EXPECT_EQ(edit.controller->undoStack(), &history);
  EXPECT_EQ(tool->undoStack()->count(), 0);
}

TEST_F(CropTool, ThePreviewZoomsExceptWhileAHandleIsHeld) {
  // A preview on the screen showing a picture of the layer's size, which the tool maps its handles on.
  QVCoreView preview;
  QVCoreViewController previewController;
  previewController.setView(&preview);
  preview.resize(600, 400);
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  QVImageRef image = zelktest::MakeCoordImage(60, 40);
  QVRef<HMImageDataProvider> provider(new HMImageDataProvider);
  provider->setImage(image);
  provider->setOriginalRect({0, 0, 60, 40});
  QVImageRelease(image);
  ASSERT_EQ(previewController.setDataProvider(provider.get()), 0);
  tools->setPreviewForTesting(&preview);
  EXPECT_TRUE(edit.controller->canZoom()) << "another tool";
  ChooseCrop();
  ASSERT_TRUE(tool->sessionActive());
  EXPECT_TRUE(edit.controller->canZoom()) << "the crop tool, nothing held";
  QVCoreView* view = &preview;
  const _QVRectF r = tool->GetCropRect();
  const QPointF corner = view->controller()->world100ToLocal(QPointF(r.x + r.width, r.y + r.height));
  const QPointF inside = view->controller()->world100ToLocal(QPointF(r.x + r.width / 2, r.y + r.height / 2));
  for (QPointF press : {corner, inside}) {
    ASSERT_NE(tool->testHit(press), HMCropToolCtrlr2::kNone);
    tool->mousePress(press);
    EXPECT_FALSE(tool->SupportsZoom());
    EXPECT_FALSE(edit.controller->canZoom()) << "held";
    tool->mouseRelease(press);
    EXPECT_TRUE(edit.controller->canZoom()) << "let go";
  }
  tool->cancel();
  EXPECT_TRUE(edit.controller->canZoom());
  tools->setPreviewForTesting(nullptr);
}

TEST_F(CropTool, TheArrowsNudgeTheCropAPixelTenWithShiftAndStopAtThePhotosEdgeAltTurnsIt) {
  CropPreview shown;
  ASSERT_TRUE(shown.ready);
  QVCoreView& preview = shown.view;
  tools->setPreviewForTesting(&preview);
  ChooseCrop();
  ASSERT_TRUE(tool->sessionActive());
  tool->SetCropRect({10, 10, 20, 10});
  struct Row {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    _QVRectF want;
    int steps;
  };
  const Row rows[] = {
      {Qt::Key_Right, Qt::NoModifier, {11, 10, 20, 10}, 1},
      {Qt::Key_Left, Qt::ShiftModifier, {1, 10, 20, 10}, 2},
      {Qt::Key_Left, Qt::ShiftModifier, {0, 10, 20, 10}, 3},  // stops at the edge
      {Qt::Key_Left, Qt::NoModifier, {0, 10, 20, 10}, 3},     // no further, and no step
      {Qt::Key_Down, Qt::ShiftModifier, {0, 20, 20, 10}, 4},
      {Qt::Key_Down, Qt::ShiftModifier, {0, 30, 20, 10}, 5},
      {Qt::Key_Up, Qt::ControlModifier, {0, 30, 20, 10}, 5},  // another modifier is not a nudge
  };
  for (const Row& row : rows) {
    QTest::keyClick(&preview, row.key, row.modifiers);
    EXPECT_EQ(CropToolRect(tool->GetCropRect()), CropToolRect(row.want)) << row.key << " " << row.modifiers;
    EXPECT_EQ(tool->undoStack()->count(), row.steps) << row.key;
  }
  // Alt with Left or Right turns the crop a degree, one step each.
  QTest::keyClick(&preview, Qt::Key_Right, Qt::AltModifier);
  QTest::keyClick(&preview, Qt::Key_Right, Qt::AltModifier);
  QTest::keyClick(&preview, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(tool->GetCropAngle(), 1.0f);
  EXPECT_EQ(tool->undoStack()->count(), 8);
  EXPECT_TRUE(HMCropToolCtrlr2::fitsTurned(tool->GetCropRect(), 1, {0, 0, 60, 40}));
  // Straightened, a nudge keeps the turned corners inside.
  tool->straighten(10);
  for (int i = 0; i < 40; ++i) QTest::keyClick(&preview, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_TRUE(HMCropToolCtrlr2::fitsTurned(tool->GetCropRect(), 10, {0, 0, 60, 40}));
  EXPECT_GT(tool->GetCropRect().x, 30.0f);
  tool->cancel();
  tools->setPreviewForTesting(nullptr);
}

TEST_F(CropTool, ALineDrawnWithStraightenTurnsTheCropOnceAndAClickDoesNothing) {
  CropPreview shown;
  ASSERT_TRUE(shown.ready);
  QVCoreView& preview = shown.view;
  tools->setPreviewForTesting(&preview);
  ChooseCrop();
  ASSERT_TRUE(tool->sessionActive());
  const _QVRectF whole = tool->GetCropRect();
  // A click while Straighten is on: no turn, no step, and Straighten is off again.
  tool->SetLevelling(true);
  tool->mousePress({100, 100});
  tool->mouseRelease({101, 101});
  EXPECT_EQ(tool->GetCropAngle(), 0.0f);
  EXPECT_EQ(tool->undoStack()->count(), 0);
  EXPECT_FALSE(tool->levelling());
  // A line falling 10 degrees to the right: the crop turns with it, shrunk to fit, one step.
  tool->SetLevelling(true);
  const double fall = 200.0 * std::tan(10.0 * 3.14159265358979323846 / 180.0);
  tool->mousePress({100, 100});
  tool->mouseMove({200, 100 + fall / 2});
  tool->mouseRelease({300, 100 + fall});
  EXPECT_NEAR(tool->GetCropAngle(), 10.0f, 1e-3);
  EXPECT_EQ(tool->undoStack()->count(), 1);
  EXPECT_FALSE(tool->levelling());
  EXPECT_TRUE(HMCropToolCtrlr2::fitsTurned(tool->GetCropRect(), 10, whole));
  // With Straighten off the same drag is the crop's own again (here, outside it: a turn).
  tool->mousePress({1, 1});
  tool->mouseRelease({50, 50});
  EXPECT_EQ(tool->undoStack()->count(), 2);
  EXPECT_NE(tool->GetCropAngle(), 10.0f);
  tool->cancel();
  tools->setPreviewForTesting(nullptr);
}

TEST_F(CropTool, UndoingATypedSizeTakesItsLockBackToo) {
  ChooseCrop();
  ASSERT_TRUE(tool->sessionActive());
  ASSERT_TRUE(tool->lockSize().isEmpty());
  tool->SetWidth(30);
  EXPECT_EQ(tool->lockSize(), QSizeF(30, 40));
  EXPECT_EQ(tool->heldRatio(), 0.75f);
  tool->undoStack()->undo();
  EXPECT_TRUE(tool->lockSize().isEmpty()) << "the fields and the drags free again";
  EXPECT_EQ(tool->GetWidth(), tool->GetCropRect().width);
  EXPECT_EQ(tool->heldRatio(), 0.0f);
  tool->undoStack()->redo();
  EXPECT_EQ(tool->lockSize(), QSizeF(30, 40));
  tool->cancel();
}

TEST_F(CropTool, TheOriginalRatioAndATypedSizeAsCustomAreOfferedAndTheAppliedSizeComesBack) {
  HMSettings* settings = HMSettings::sharedInstance();
  ChooseCrop();
  ASSERT_TRUE(tool->sessionActive());
  // The photo's own ratio (60 x 40), kept along the photo even on an upright crop.
  const KTZCropPresetIndex original = HMCropToolCtrlr2::originalRatioPreset();
  tool->SetCropRect({0, 0, 30, 36});
  EXPECT_EQ(tool->presetRatio(original), 1.5f);
  tool->SetPreset(original);
  EXPECT_EQ(CropToolRect(tool->GetCropRect()), CropToolRect(_QVRectF{0, 8, 30, 20}));
  EXPECT_EQ(tool->undoStack()->text(tool->undoStack()->count() - 1), QStringLiteral("Crop Preset Original Ratio"));
  tool->SetPreset(KTZCropPresetIndex{QStringLiteral("Ratio"), 0, false});
  EXPECT_EQ(tool->undoStack()->text(tool->undoStack()->count() - 1), QStringLiteral("Crop Preset 1 x 1"));
  // A width typed (pixels): the preset is "Custom" with that size; undone, the preset before.
  tool->SetCropRect({0, 0, 30, 20});
  tool->SetWidth(24);
  EXPECT_EQ(tool->GetCropPresetData(), HMCropToolCtrlr2::customPreset());
  EXPECT_EQ(tool->customSize(), QSizeF(24, 20));
  EXPECT_EQ(tool->customUnits(), kKTZCropUnitsPixels);
  tool->undoStack()->undo();
  EXPECT_EQ(tool->GetCropPresetData(), (KTZCropPresetIndex{QStringLiteral("Ratio"), 0, false}));
  tool->undoStack()->redo();
  EXPECT_EQ(tool->GetCropPresetData(), HMCropToolCtrlr2::customPreset());
  // Applied, it is remembered with its units, and a photo not cropped starts with it again.
  tool->Apply();
  EXPECT_EQ(settings->cropCurrentPresetNameV2(), QStringLiteral("Custom"));
  EXPECT_EQ(settings->cropCurrentPresetCategoryV2(), QStringLiteral("Custom"));
  EXPECT_EQ(settings->cropCurrentPresetWidthV2(), 24.0);
  EXPECT_EQ(settings->cropCurrentPresetHeightV2(), 20.0);
  EXPECT_EQ(settings->cropCurrenPresetDimUnits(), kKTZCropUnitsPixels);
  edit.controller->onUndoMenuSlot();
  ASSERT_FALSE(Crop().applied);
  settings->setCropCurrentPresetWidthV2(50);
  settings->setCropCurrentPresetHeightV2(25);
  settings->setCropCurrentPresetDimUnits(kKTZCropUnitsPercent);
  ChooseCrop();
  EXPECT_EQ(tool->GetCropPresetData(), HMCropToolCtrlr2::customPreset());
  EXPECT_EQ(tool->customSize(), QSizeF(50, 25));
  EXPECT_EQ(tool->lockSize(), QSizeF(30, 10)) << "half the width, a quarter of the height";
  tool->cancel();
  // A remembered size that gives no crop is not taken.
  settings->setCropCurrentPresetWidthV2(-3);
  ChooseCrop();
  EXPECT_EQ(tool->customSize(), QSizeF(50, 25)) << "the size typed last in this run stays";
  tool->cancel();
}

TEST_F(CropTool, TheLastAppliedPresetIsReadBackByItsCategoryAndNameWithNoStep) {
  HMSettings* settings = HMSettings::sharedInstance();
  const struct {
    const char* category;  // as stored; empty: a record older than the categories
    const char* name;
    KTZCropPresetIndex starts;
  } rows[] = {
      {"Ratio", "2 x 3", {QStringLiteral("Ratio"), 1, false}},
      {"", "1 x 1", {QStringLiteral("Ratio"), 0, false}},
      {"Size", "1 x 1", {QStringLiteral("Freeform"), 0, false}},  // the name in another category
      {"Ratio", "Gone", {QStringLiteral("Freeform"), 0, false}},
      {"Manage Custom Sizes", "Manage Custom Sizes...", {QStringLiteral("Freeform"), 0, false}},
  };
  for (const auto& row : rows) {
    settings->setCropCurrentPresetCategoryV2(QString::fromLatin1(row.category));
    settings->setCropCurrentPresetNameV2(QString::fromLatin1(row.name));
    ChooseCrop();
    ASSERT_TRUE(tool->sessionActive());
    EXPECT_EQ(tool->GetCropPresetData().category, row.starts.category) << row.category << " " << row.name;
    EXPECT_EQ(tool->GetCropPresetData().index, row.starts.index) << row.category << " " << row.name;
    EXPECT_EQ(tool->undoStack()->count(), 0) << "no step";
    if (row.starts.category == QLatin1String("Ratio")) {
      const float ratio = row.starts.index == 0 ? 1.0f : 1.5f;
      EXPECT_NEAR(tool->GetCropRect().width / tool->GetCropRect().height, ratio, 1e-3) << row.name;
      EXPECT_EQ(tool->cropOptionsBar()->currentPresetText(), QLatin1String(row.name));
    }
    tool->cancel();
  }
}

TEST_F(CropTool, ACroppedPhotoStartsWithThePresetItsCropWasMadeWith) {
  // The preset last applied (which an uncropped photo starts with) is left as none for the cases after.
  HMSettings* settings = HMSettings::sharedInstance();
  struct Forget {
    HMSettings* settings;
    void operator()() const {
      settings->setCropCurrentPresetCategoryV2(QString());
      settings->setCropCurrentPresetNameV2(QString());
    }
    ~Forget() { (*this)(); }
  } forget{settings};
  forget();
  // Applied with "1 x 1": the crop is stored with its preset, in the same one step.
  ChooseCrop();
  ASSERT_TRUE(tool->sessionActive());
  const KTZCropPresetIndex square{QStringLiteral("Ratio"), 0, false};
  tool->SetPreset(square);
  const _QVRectF made = tool->GetCropRect();
  tool->Apply();
  ASSERT_EQ(history.count(), 1);
  QVCoreStackCropPresetInfo stored;
  stack->cropPresetInfo(stored);
  EXPECT_EQ(stored.category, QStringLiteral("Ratio"));
  EXPECT_EQ(stored.index, 0);
  EXPECT_EQ(stored.name, QStringLiteral("1 x 1"));
  EXPECT_EQ(stored.cropMode, KTZCropToolData::kCropModeRatio);
  // Opened again: "1 x 1" checked in the menu and held, the crop as it was, no step; a drag keeps it square.
  ChooseCrop();
  EXPECT_EQ(tool->GetCropPresetData(), square);
  EXPECT_EQ(tool->cropOptionsBar()->currentPresetText(), QStringLiteral("1 x 1"));
  EXPECT_TRUE(tool->IsCropLocked());
  EXPECT_EQ(CropToolRect(tool->GetCropRect()), CropToolRect(made));
  EXPECT_EQ(tool->undoStack()->count(), 0);
  tool->Apply();
  EXPECT_EQ(history.count(), 1) << "nothing changed: no step";
  // The step's undo takes the preset away with the crop.
  edit.controller->onUndoMenuSlot();
  stack->cropPresetInfo(stored);
  EXPECT_TRUE(stored.isEmpty());

  // Crops stored by hand: an older record, presets still in the menu or not, a crop off its ratio.
  auto record = [](const char* category, int index, const char* name, float h, float v, int units, int mode) {
    QVCoreStackCropPresetInfo i;
    i.category = QString::fromLatin1(category);
    i.index = index;
    i.name = QString::fromLatin1(name);
    i.horizontalValue = h;
    i.verticalValue = v;
    i.dimensionUnits = units;
    i.cropMode = mode;
    return i;
  };
  const int ratio = KTZCropToolData::kCropModeRatio, size = KTZCropToolData::kCropModeDimensions;
  const struct {
    const char* what;
    bool withPreset;
    QVCoreStackCropPresetInfo preset;
    _QVRectF rect;
    KTZCropPresetIndex starts;
    const char* text;
  } rows[] = {
      {"an older record", false, {}, {6, 4, 30, 20}, {}, "Freeform"},
      {"2 x 3", true, record("Ratio", 1, "2 x 3", 2, 3, kKTZCropUnitsRatio, ratio), {6, 4, 30, 20},
       {QStringLiteral("Ratio"), 1, false}, "2 x 3"},
      {"2 x 3 upright", true, record("Ratio", 1, "2 x 3", 2, 3, kKTZCropUnitsRatio, ratio), {6, 4, 20, 30},
       {QStringLiteral("Ratio"), 1, false}, "2 x 3"},
      {"1 x 1 on a crop no longer square", true, record("Ratio", 0, "1 x 1", 1, 1, kKTZCropUnitsRatio, ratio),
       {6, 4, 30, 20}, {}, "Freeform"},
      {"a preset gone", true, record("User", 3, "Poster", 8, 11, kKTZCropUnitsInches, size), {6, 4, 30, 20}, {},
       "Freeform"},
      {"a typed size", true, record("Custom", 0, "Custom", 24, 20, kKTZCropUnitsPixels, size), {6, 4, 24, 20},
       HMCropToolCtrlr2::customPreset(), nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    history.clear();
    QVCoreStackCropInfo crop = CropToolMake(row.rect.x, row.rect.y, row.rect.width, row.rect.height, 0);
    ASSERT_EQ(row.withPreset ? stack->setCropAndPresetInfo(crop, row.preset) : stack->setCropInfo(crop), 0);
    ChooseCrop();
    ASSERT_TRUE(tool->sessionActive());
    EXPECT_EQ(tool->GetCropPresetData(), row.starts) << tool->GetCropPresetData().category.toStdString();
    if (row.text) EXPECT_EQ(tool->cropOptionsBar()->currentPresetText(), QLatin1String(row.text));
    EXPECT_EQ(CropToolRect(tool->GetCropRect()), CropToolRect(row.rect));
    EXPECT_EQ(tool->undoStack()->count(), 0);
    if (row.starts == HMCropToolCtrlr2::customPreset()) {
      EXPECT_EQ(tool->customSize(), QSizeF(24, 20));
      EXPECT_EQ(tool->lockSize(), QSizeF(24, 20));
    }
    tool->cancel();
    EXPECT_EQ(Crop(), crop);
    stack->setCropInfo(QVCoreStackCropInfo{false, 0, {0, 0, 60, 40}});
  }

  // A fixed size exchanged comes back exchanged.
  history.clear();
  ChooseCrop();
  const KTZCropPresetIndex print{QStringLiteral("Size"), 0, false};
  tool->SetPreset(print);
  tool->ToggleWidthHeight();
  const QSizeF lock = tool->lockSize();
  const _QVRectF upright = tool->GetCropRect();
  ASSERT_LT(upright.width, upright.height);
  tool->Apply();
  ChooseCrop();
  EXPECT_EQ(tool->GetCropPresetData(), print);
  EXPECT_TRUE(tool->GetCropPresetData().swapped);
  EXPECT_EQ(tool->lockSize(), lock);
  EXPECT_NEAR(tool->GetCropRect().x, upright.x, 1e-4);
  EXPECT_NEAR(tool->GetCropRect().width, upright.width, 1e-4);
  EXPECT_NEAR(tool->GetCropRect().height, upright.height, 1e-4);
  tool->cancel();
}

TEST(CropToolGeometry, ADragTurnsByItsAngleAboutTheCentreClockwiseOnTheScreen) {
  struct Row {
    const char* what;
    QPointF from, to;
    float want;
  };
  const QPointF c(100, 100);
  const Row rows[] = {{"right to below: a quarter clockwise", {150, 100}, {100, 150}, 90},
                      {"right to above: a quarter counter-clockwise", {150, 100}, {100, 40}, -90},
                      {"along the same ray", {150, 100}, {300, 100}, 0},
                      {"an eighth", {150, 100}, {200, 200}, 45},
                      {"from the centre itself", {100, 100}, {100, 150}, 0}};
  for (const Row& row : rows) EXPECT_NEAR(HMCropToolCtrlr2::dragAngle(c, row.from, row.to), row.want, 1e-4) << row.what;
}

TEST_F(CropTool, ADragOutsideTurnsTheCropShrunkToFitAndGrownBackAsTheTurnReturns) {
  CropPreview shown;
  ASSERT_TRUE(shown.ready);
  QVCoreView& preview = shown.view;
  tools->setPreviewForTesting(&preview);
  ChooseCrop();
  ASSERT_TRUE(tool->sessionActive());
  const _QVRectF whole{0, 0, 60, 40};
  tool->SetCropRect({20, 2, 20, 36});
  QVCoreViewController* view = preview.controller();
  // Beside the crop's right edge (past a grip's reach), on its middle line; the centre is at (30, 20).
  const QPointF from = view->world100ToLocal(QPointF(55, 20));
  ASSERT_EQ(tool->testHit(from), HMCropToolCtrlr2::kRotate);
  tool->mousePress(from);
  EXPECT_TRUE(tool->detailedGridShown());
  tool->mouseMove(view->world100ToLocal(QPointF(55, 20 + 25 * std::tan(20 * 3.14159265358979323846 / 180))));
  EXPECT_NEAR(tool->GetCropAngle(), 20.0f, 1e-3);
  EXPECT_TRUE(HMCropToolCtrlr2::fitsTurned(tool->GetCropRect(), 20, whole));
  EXPECT_LT(tool->GetCropRect().width, 20.0f) << "shrunk to fit the turned photo";
  // Far round: held at the largest turn.
  tool->mouseMove(view->world100ToLocal(QPointF(30, 39)));
  EXPECT_EQ(tool->GetCropAngle(), HMCropToolCtrlr2::kLargestAngle);
  // Back to where it was pressed: the size at the press again.
  tool->mouseMove(view->world100ToLocal(QPointF(58, 20)));
  EXPECT_NEAR(tool->GetCropAngle(), 0.0f, 1e-3);
  EXPECT_NEAR(tool->GetCropRect().height, 36.0f, 1e-3);
  tool->mouseMove(view->world100ToLocal(QPointF(55, 7.5)));
  tool->mouseRelease(view->world100ToLocal(QPointF(55, 7.5)));
  EXPECT_FALSE(tool->detailedGridShown());
  EXPECT_NEAR(tool->GetCropAngle(), -26.565f, 1e-2);
  ASSERT_EQ(tool->undoStack()->count(), 1);
  EXPECT_EQ(tool->undoStack()->text(0).left(12), QStringLiteral("Crop Rotate "));
  // Undone, the crop stands straight and whole again.
  tool->undoStack()->undo();
  EXPECT_EQ(tool->GetCropAngle(), 0.0f);
  EXPECT_EQ(CropToolRect(tool->GetCropRect()), CropToolRect(_QVRectF{20, 2, 20, 36}));
  tool->cancel();
  tools->setPreviewForTesting(nullptr);
}

TEST_F(CropTool, TheOKeyCyclesTheGuidesWhichAreRemembered) {
  CropPreview shown;
  ASSERT_TRUE(shown.ready);
  QVCoreView& preview = shown.view;
  tools->setPreviewForTesting(&preview);
  ChooseCrop();
  ASSERT_TRUE(tool->sessionActive());
  const int start = tool->overlayType();
  QTest::keyClick(&preview, Qt::Key_O);
  EXPECT_EQ(tool->overlayType(), (start + 1) % kKTZCropOverlayCount);
  EXPECT_EQ(HMSettings::sharedInstance()->cropOverlayType(), tool->overlayType());
  for (int i = 1; i < kKTZCropOverlayCount; ++i) QTest::keyClick(&preview, Qt::Key_O);
  EXPECT_EQ(tool->overlayType(), start) << "seven presses come round";
  EXPECT_EQ(tool->undoStack()->count(), 0) << "guides are no step";
  // A stored type out of range is the thirds.
  tool->SetOverlayType(kKTZCropOverlayGoldenSpiral);
  tool->cancel();
  HMSettings::sharedInstance()->setCropOverlayType(42);
  ChooseCrop();
  EXPECT_EQ(tool->overlayType(), kKTZCropOverlayThirds);
  tool->cancel();
  tools->setPreviewForTesting(nullptr);
}

// A mouse event on the preview with the modifiers held, as the window system gives it.
void CropToolMouse(QVCoreView& view, QEvent::Type type, QPointF at, Qt::KeyboardModifiers held) {
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, view.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    buttons, held);
  QCoreApplication::sendEvent(&view, &event);
}

TEST_F(CropTool, ShiftHeldKeepsTheCropsRatioUntilLetGoAndAltHeldShowsTheFineGrid) {
  CropPreview shown;
  ASSERT_TRUE(shown.ready);
  QVCoreView& preview = shown.view;
  tools->setPreviewForTesting(&preview);
  ChooseCrop();
  ASSERT_TRUE(tool->sessionActive());
  QVCoreViewCropLayer* layer = nullptr;
  for (QVCoreViewLayer* each : preview.controller()->toolLayers())
    if (preview.controller()->toolLayerName(each) == QLatin1String(HMCropToolCtrlr2::kLayerName))
      layer = dynamic_cast<QVCoreViewCropLayer*>(each);
  ASSERT_NE(layer, nullptr);
  tool->SetCropRect({6, 4, 30, 20});  // 3 : 2
  QVCoreViewController& map = *preview.controller();
  map.setMagnification(4.0f);  // four view points a pixel: the grips well apart
  ASSERT_FLOAT_EQ(map.effectiveMag(), 4.0f);
  const auto rightEdge = [&] {
    const _QVRectF r = tool->GetCropRect();
    return map.world100ToLocal(QPointF(r.x + r.width, r.y + r.height / 2));
  };
  // Shift pressed: the ratio is held (the lock shows it), no step.
  QTest::keyPress(&preview, Qt::Key_Shift);
  EXPECT_TRUE(tool->shiftLocked());
  EXPECT_TRUE(tool->IsCropLocked());
  EXPECT_TRUE(tool->cropOptionsBar()->cropLockButton()->isChecked());
  EXPECT_FLOAT_EQ(tool->heldRatio(), 1.5f);
  EXPECT_EQ(tool->undoStack()->count(), 0);
  // The right edge dragged in keeps 3 : 2: one step.
  QPointF at = rightEdge();
  ASSERT_EQ(tool->testHit(at), HMCropToolCtrlr2::kRight);
  CropToolMouse(preview, QEvent::MouseButtonPress, at, Qt::ShiftModifier);
  CropToolMouse(preview, QEvent::MouseMove, at - QPointF(24, 0), Qt::ShiftModifier);
  CropToolMouse(preview, QEvent::MouseButtonRelease, at - QPointF(24, 0), Qt::ShiftModifier);
  _QVRectF r = tool->GetCropRect();
  EXPECT_LT(r.width, 30.0f);
  EXPECT_NEAR(r.width / r.height, 1.5, 1e-3) << CropToolRect(r);
  EXPECT_EQ(tool->undoStack()->count(), 1);
  // Let go: the crop is freeform again; the edge moves alone.
  QTest::keyRelease(&preview, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_FALSE(tool->shiftLocked());
  EXPECT_FALSE(tool->IsCropLocked());
  EXPECT_FALSE(tool->cropOptionsBar()->cropLockButton()->isChecked());
  const float height = r.height;
  at = rightEdge();
  CropToolMouse(preview, QEvent::MouseButtonPress, at, Qt::NoModifier);
  CropToolMouse(preview, QEvent::MouseMove, at - QPointF(16, 0), Qt::NoModifier);
  CropToolMouse(preview, QEvent::MouseButtonRelease, at - QPointF(16, 0), Qt::NoModifier);
  EXPECT_EQ(tool->GetCropRect().height, height);
  EXPECT_LT(tool->GetCropRect().width, r.width);
  // The steps keep no lock of Shift's: undone, the crop is as freeform as it was.
  tool->undoStack()->undo();
  tool->undoStack()->undo();
  EXPECT_FALSE(tool->IsCropLocked());
  EXPECT_EQ(CropToolRect(tool->GetCropRect()), CropToolRect({6, 4, 30, 20}));
  // Shift coming while a grip is held (its key to another widget: the mouse tells it): the drag
  // goes on from there at the ratio the crop has then.
  at = rightEdge();
  CropToolMouse(preview, QEvent::MouseButtonPress, at, Qt::NoModifier);
  CropToolMouse(preview, QEvent::MouseMove, at + QPointF(-20, 0), Qt::NoModifier);
  const _QVRectF then = tool->GetCropRect();
  EXPECT_EQ(then.height, 20.0f);
  CropToolMouse(preview, QEvent::MouseMove, at + QPointF(-40, 0), Qt::ShiftModifier);
  CropToolMouse(preview, QEvent::MouseButtonRelease, at + QPointF(-40, 0), Qt::ShiftModifier);
  r = tool->GetCropRect();
  EXPECT_LT(r.width, then.width);
  EXPECT_NEAR(r.width / r.height, then.width / then.height, 1e-3) << CropToolRect(r);
  EXPECT_EQ(tool->undoStack()->count(), 1) << "the drag is one step";
  CropToolMouse(preview, QEvent::MouseMove, at, Qt::NoModifier);
  EXPECT_FALSE(tool->shiftLocked()) << "let go as the mouse tells it";
  // A crop held to a preset's ratio keeps its own under Shift.
  tool->SetPreset(KTZCropPresetIndex{QStringLiteral("Ratio"), 0, false});  // "1 x 1"
  ASSERT_FLOAT_EQ(tool->heldRatio(), 1.0f);
  QTest::keyPress(&preview, Qt::Key_Shift);
  EXPECT_FALSE(tool->shiftLocked());
  EXPECT_FLOAT_EQ(tool->heldRatio(), 1.0f);
  QTest::keyRelease(&preview, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_FLOAT_EQ(tool->heldRatio(), 1.0f);
  // Alt held: the fine grid on the layer, gone with Alt.
  ASSERT_FALSE(layer->detailedGrid());
  QTest::keyPress(&preview, Qt::Key_Alt);
  EXPECT_TRUE(tool->detailedGridShown());
  EXPECT_TRUE(layer->detailedGrid());
  QTest::keyRelease(&preview, Qt::Key_Alt, Qt::AltModifier);
  EXPECT_FALSE(tool->detailedGridShown());
  EXPECT_FALSE(layer->detailedGrid());
  const int steps = tool->undoStack()->count();
  // Held when the session ends, neither outlives it.
  QTest::keyPress(&preview, Qt::Key_Alt);
  QTest::keyPress(&preview, Qt::Key_Shift, Qt::AltModifier);
  tool->cancel();
  EXPECT_FALSE(tool->detailedGridShown());
  EXPECT_FALSE(tool->shiftLocked());
  EXPECT_EQ(steps, 2) << "the drag and the preset: Shift and Alt made none";
  tools->setPreviewForTesting(nullptr);
}

TEST_F(CropTool, AQuarterTurnIsOneRotateStepAndTheCropBeginsAgainOnTheTurnedPhoto) {
  CropPreview shown;
  ASSERT_TRUE(shown.ready);
  tools->setPreviewForTesting(&shown.view);
  ChooseCrop();
  ASSERT_TRUE(tool->sessionActive());
  tool->SetCropRect({10, 10, 20, 10});
  const int before = history.count();
  tool->RotateDocument(90);
  EXPECT_TRUE(tool->sessionActive());
  EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolCrop);
  EXPECT_EQ(history.count(), before + 1);
  EXPECT_EQ(history.text(history.count() - 1), QStringLiteral("Rotate"));
  EXPECT_EQ(CropToolRect(tool->GetCropRect()), CropToolRect(_QVRectF{0, 0, 40, 60})) << "the whole turned photo";
  EXPECT_EQ(edit.controller->undoStack(), tool->undoStack()) << "the crop's steps are the module's again";
  // Counter-clockwise back: upright again, two steps.
  tool->RotateDocument(-90);
  EXPECT_EQ(history.count(), before + 2);
  EXPECT_EQ(CropToolRect(tool->GetCropRect()), CropToolRect(_QVRectF{0, 0, 60, 40}));
  tool->cancel();
  tools->setPreviewForTesting(nullptr);
}

}  // namespace

// A change of an upright crop repaints only where the overlay moved: every pixel that differs
// between the whole view drawn before and after lies in the region painted, which is a small
// part of the view for a grip's step; a turned crop repaints the view whole.
TEST(CropToolPaint, AChangeRepaintsEveryPixelItMovesAndNoMoreThanTheBandsAboutIt) {
  CropPreview preview(600, 400);
  ASSERT_TRUE(preview.ready);
  QRegion painted;
  int paints = 0;
  struct Watch : QObject {
    QRegion* region;
    int* count;
    Watch(QRegion* r, int* c) : region(r), count(c) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) {
        *region += static_cast<QPaintEvent*>(event)->region();
        ++*count;
      }
      return false;
    }
  } watch(&painted, &paints);
  preview.view.installEventFilter(&watch);
  preview.view.show();
  const auto settle = [&] {
    for (int i = 0; i < 400 && !(preview.view.frameIsCurrent() && paints > 0); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QTest::qWait(5);
    }
  };
  settle();
  ASSERT_TRUE(preview.view.frameIsCurrent());
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, 600, 400});
  ASSERT_EQ(doc->initializeWithEmptyLayer(), 0);
  HMCropToolCtrlr2 crop;
  crop.attach(&preview.controller);
  ASSERT_EQ(crop.begin(doc->targetStackCtrlr()), 0);
  paints = 0;
  settle();
  struct Row {
    const char* what;
    std::function<void()> change;
    bool small;  // the painted region is under a quarter of the view
  };
  const QPointF grip = preview.controller.world100ToLocal(QPointF(600, 400)) - QPointF(1, 1);
  const auto cropCentre = [&] {
    const _QVRectF r = crop.GetCropRect();
    return preview.controller.world100ToLocal(QPointF(r.x + r.width / 2, r.y + r.height / 2));
  };
  const Row rows[] = {
      {"a grip's first step", [&] { crop.mousePress(grip), crop.mouseMove(grip - QPointF(9, 6)); }, true},
      {"its next step", [&] { crop.mouseMove(grip - QPointF(20, 11)); }, true},
      {"the grid", [&] { crop.SetOverlayType(kKTZCropOverlayGrid); }, true},
      {"the golden spiral", [&] { crop.SetOverlayType(kKTZCropOverlayGoldenSpiral); }, false},
      {"a step under the spiral", [&] { crop.mouseMove(grip - QPointF(31, 17)); }, false},
      {"the thirds again (the spiral goes), a step", [&] {
         crop.SetOverlayType(kKTZCropOverlayThirds);
         crop.mouseMove(grip - QPointF(12, 40));
       }, false},
      {"a step under the thirds", [&] { crop.mouseMove(grip - QPointF(12, 41)); }, true},
      {"turned", [&] { crop.SetCropAngle(4), crop.mouseMove(grip - QPointF(13, 41)); }, false},
      {"the triangle", [&] { crop.SetOverlayType(kKTZCropOverlayTriangle); }, false},
      {"mirrored left to right", [&] { crop.SetOverlayFlipHorizontal(true); }, false},
      {"mirrored top to bottom", [&] { crop.SetOverlayFlipVertical(true); }, false},
      {"hidden once the drag ends", [&] {
         crop.mouseRelease(grip - QPointF(13, 41));
         crop.SetOverlayAutoHide(true);
       }, false},
      {"shown while the crop is pressed", [&] { crop.mousePress(cropCentre()); }, false},
      {"the session's end", [&] { crop.mouseRelease(cropCentre()), crop.cancel(); }, false},
  };
  const QRect whole = preview.view.rect();
  for (const Row& row : rows) {
    const QImage before = preview.view.grab().toImage();
    painted = QRegion();
    paints = 0;
    row.change();
    settle();
    ASSERT_GT(paints, 0) << row.what;
    // (A grab paints the view whole itself.)
    const QRegion shown = painted;
    const QImage after = preview.view.grab().toImage();
    ASSERT_EQ(before.size(), after.size());
    int outside = 0, changed = 0;
    for (int y = 0; y < after.height(); ++y)
      for (int x = 0; x < after.width(); ++x)
        if (before.pixel(x, y) != after.pixel(x, y)) {
          ++changed;
          if (!shown.contains(QPoint(x, y))) ++outside;
        }
    EXPECT_GT(changed, 0) << row.what;
    EXPECT_EQ(outside, 0) << row.what << ": " << outside << " changed pixels outside the painted region";
    int64_t area = 0;
    for (const QRect& r : shown.intersected(whole)) area += int64_t(r.width()) * r.height();
    if (row.small)
      EXPECT_LT(area * 4, int64_t(whole.width()) * whole.height()) << row.what;
  }
  crop.attach(nullptr);
}

// The shade dims the view outside the crop and leaves the photo inside it as it was, upright (where
// it is filled as bands about the crop) and turned (a path), with no guides drawn.
TEST(CropToolPaint, TheShadeDimsOnlyOutsideTheCropUprightAndTurned) {
  CropPreview preview(600, 400);
  ASSERT_TRUE(preview.ready);
  preview.view.show();
  const auto settle = [&] {
    for (int i = 0; i < 400 && !preview.view.frameIsCurrent(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QTest::qWait(5);
    }
    QCoreApplication::processEvents();
  };
  settle();
  ASSERT_TRUE(preview.view.frameIsCurrent());
  const QImage plain = preview.view.grab().toImage();
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, 600, 400});
  ASSERT_EQ(doc->initializeWithEmptyLayer(), 0);
  HMCropToolCtrlr2 crop;
  crop.attach(&preview.controller);
  ASSERT_EQ(crop.begin(doc->targetStackCtrlr()), 0);
  crop.SetOverlayType(kKTZCropOverlayNone);
  const _QVRectF rect{150, 100, 300, 200};
  const QPointF centre = preview.controller.world100ToLocal(QPointF(300, 200));
  for (const float angle : {0.0f, 10.0f}) {
    crop.SetCropRect(rect);
    crop.SetCropAngle(angle);
    crop.UpdateView();
    settle();
    const QImage shaded = preview.view.grab().toImage();
    ASSERT_EQ(shaded.size(), plain.size());
    // Well inside the crop (its middle half) and well outside it (the view's edge bands).
    const QPointF a = preview.controller.world100ToLocal(QPointF(150, 100));
    const double halfW = (centre.x() - a.x()) / 2, halfH = (centre.y() - a.y()) / 2;
    int inside = 0, outside = 0;
    for (int y = 0; y < shaded.height(); y += 7)
      for (int x = 0; x < shaded.width(); x += 7) {
        const QColor before = plain.pixelColor(x, y), after = shaded.pixelColor(x, y);
        if (std::fabs(x - centre.x()) < halfW && std::fabs(y - centre.y()) < halfH) {
          ++inside;
          EXPECT_EQ(after, before) << angle << " inside at " << x << "," << y;
        } else if (x < 20 || y < 20 || x >= shaded.width() - 20 || y >= shaded.height() - 20) {
          ++outside;
          const int dimmed = before.red() * (255 - 150) / 255;
          EXPECT_NEAR(after.red(), dimmed, 2) << angle << " outside at " << x << "," << y;
        }
      }
    EXPECT_GT(inside, 100) << angle;
    EXPECT_GT(outside, 100) << angle;
  }
  crop.cancel();
  crop.attach(nullptr);
}

// The guides mirror left to right and top to bottom as asked, and with auto-hide show only while
// the crop is adjusted (the fine grid of a turn shows all the same).
TEST(CropToolGuides, TheyAreMirroredAsAskedAndHiddenUntilTheCropIsAdjusted) {
  QVRef<QVCoreViewCropLayer> layer(new QVCoreViewCropLayer());
  layer->setCropRect(_QVRectF{0, 0, 300, 200});
  layer->setOverlayType(QVCoreViewCropLayer::kTriangle);
  const struct {
    bool horizontal, vertical;
    QPointF from, to;  // the triangle's diagonal
  } rows[] = {{false, false, {0, 0}, {300, 200}},
              {true, false, {300, 0}, {0, 200}},
              {false, true, {0, 200}, {300, 0}},
              {true, true, {300, 200}, {0, 0}}};
  for (const auto& row : rows) {
    layer->setOverlayFlip(row.horizontal, row.vertical);
    const QPainterPath path = layer->shownGuides();
    ASSERT_GE(path.elementCount(), 2);
    EXPECT_EQ(QPointF(path.elementAt(0).x, path.elementAt(0).y), row.from) << row.horizontal << row.vertical;
    EXPECT_EQ(QPointF(path.elementAt(1).x, path.elementAt(1).y), row.to) << row.horizontal << row.vertical;
  }
  layer->setOverlayFlip(false, false);
  const int all = layer->shownGuides().elementCount();
  layer->setOverlayAutoHide(true);
  EXPECT_EQ(layer->shownGuides().elementCount(), 0);
  layer->setAdjusting(true);
  EXPECT_EQ(layer->shownGuides().elementCount(), all);
  layer->setAdjusting(false);
  layer->setDetailedGrid(true);
  EXPECT_GT(layer->shownGuides().elementCount(), 0);
}
