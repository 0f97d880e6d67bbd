// The crop and canvas steps of the edit controller: a crop of a photo that was also turned undone
// orientation first (so the crop comes back in its own frame), a crop step undone and redone to
// the exact rectangle, the canvas change as one step "Resize Canvas" with its densities, and the
// canvas size dialog's answers; a crop that reaches past the photo filled as one step of the
// whole document, kept in the settings and undone to the settings before, and no fill for a crop that uncovers nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <QByteArray>

#include "KTZUndoStack.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCStackCmdBundleCrop.h"
#include "PCStackCmdBundleInsertRetouchFill.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStatics.h"
#include "QVQtCF.h"

namespace {

class CropCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    edit.start(QStringLiteral("Base"));
    if (HasFatalFailure()) return;
    stack = doc->targetStackCtrlr();
    ASSERT_NE(stack, nullptr);
  }
  void TearDown() override { edit.stop(); }
  QVCoreStackCropInfo Crop() const {
    QVCoreStackCropInfo info;
    stack->cropInfo(info);
    return info;
  }
  static QVCoreStackCropInfo Make(float x, float y, float w, float h, float angle) {
    QVCoreStackCropInfo info;
    info.applied = true;
    info.angle = angle;
    info.rect = {x, y, w, h};
    return info;
  }
  layeropssupport::EditOverOneLayer edit;
  KTZUndoStack& history = edit.stack;
  QVRef<PCController>& controller = edit.controller;
  QVRef<PCStackDocCtrlr>& doc = edit.doc;
  PCStackCtrlr* stack = nullptr;
};

std::string RectText(const _QVRectF& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

TEST_F(CropCanvas, ACropThatTurnedThePhotoIsUndoneOrientationFirst) {
  const QVCoreStackCropInfo before = Make(5, 4, 30, 20, 0);
  ASSERT_EQ(stack->setCropInfo(before), 0);
  QVCoreStackBundle* bundle = stack->cropBundle();
  ASSERT_NE(bundle, nullptr);
  // The crop tool's road: the command made before the change, completed after it, pushed with
  // the change on screen.
  auto* command = new PCStackCmdBundleCrop(stack, bundle->group(), bundle);
  command->mOrientationBefore = stack->orientation();
  command->loadOrigInfoFromBundle(bundle);
  command->setDocCtrlr(doc.get());
  ASSERT_EQ(doc->rotate(6, false, true), 0);
  const QVCoreStackCropInfo after = Make(2, 3, 25, 30, 1.5f);
  ASSERT_EQ(stack->setCropInfo(after), 0);
  command->mOrientationAfter = stack->orientation();
  command->loadInfoFromBundle(bundle);
  command->setSkipFirstRedo(true);
  history.pushCommand(command);
  ASSERT_EQ(history.index(), 1);
  EXPECT_EQ(history.text(0), QStringLiteral("Crop"));

  history.undo();
  EXPECT_EQ(stack->orientation(), 1);
  // Restored after the turn back: a crop restored first would have been turned with the photo.
  EXPECT_EQ(Crop(), before) << RectText(Crop().rect);
  EXPECT_EQ(doc->canvasRect100().width, 60.0f);
  history.redo();
  EXPECT_EQ(stack->orientation(), 6);
  EXPECT_EQ(Crop(), after) << RectText(Crop().rect);
}

TEST_F(CropCanvas, ACropStepComesBackExactlyOnUndoAndRedo) {
  const QVCoreStackCropInfo first = Make(10, 5, 40, 30, 0), second = Make(12.25f, 7.5f, 33.5f, 21.75f, -2.5f);
  ASSERT_EQ(controller->applyCrop(first), 0);
  ASSERT_EQ(controller->applyCrop(second), 0);
  ASSERT_EQ(history.index(), 2);
  EXPECT_EQ(history.text(1), QStringLiteral("Crop"));
  EXPECT_EQ(Crop(), second);
  history.undo();
  EXPECT_EQ(Crop(), first) << RectText(Crop().rect);
  history.redo();
  EXPECT_EQ(Crop(), second) << RectText(Crop().rect);
  history.undo();
  history.undo();
  EXPECT_FALSE(Crop().applied);
  // A crop empty inside the picture is refused and leaves no step.
  EXPECT_EQ(controller->applyCrop(Make(70, 50, 10, 10, 0)), 1005);
  EXPECT_EQ(history.count(), 2);
}

TEST_F(CropCanvas, ACanvasChangeIsOneStepNamedResizeCanvas) {
  const QVCoreStackCropInfo crop = Make(10, 5, 40, 30, 0);
  ASSERT_EQ(controller->applyCrop(crop), 0);
  const _QVRectF larger{-10, -20, 80, 80};
  ASSERT_EQ(controller->resizeCanvasStep(larger, 300, 1, 300, 1), 0);
  ASSERT_EQ(history.count(), 2);
  EXPECT_EQ(history.text(1), QStringLiteral("Resize Canvas"));
  EXPECT_TRUE(doc->canvasChanged());
  EXPECT_EQ(RectText(doc->canvasRect100()), RectText(larger));
  // The crop after covers the whole picture.
  EXPECT_TRUE(Crop().applied);
  EXPECT_EQ(RectText(Crop().rect), RectText(_QVRectF{0, 0, 60, 40}));
  history.undo();
  EXPECT_EQ(RectText(doc->canvasRect100()), RectText(_QVRectF{0, 0, 60, 40}));
  EXPECT_EQ(Crop(), crop);
  history.redo();
  EXPECT_EQ(RectText(doc->canvasRect100()), RectText(larger));
  EXPECT_EQ(RectText(Crop().rect), RectText(_QVRectF{0, 0, 60, 40}));
  // An empty canvas is refused before any change.
  EXPECT_EQ(controller->resizeCanvasStep(_QVRectF{0, 0, 0, 10}, 300, 1, 300, 1), 1005);
  EXPECT_EQ(history.count(), 2);
}

TEST_F(CropCanvas, TheCanvasDensityIsStoredPerItsUnit) {
  struct Row {
    double before;
    int unitBefore;
    double after;
    int unitAfter;
    double storedBefore, storedAfter;
  };
  const Row rows[] = {{300, 1, 240, 1, 300, 240}, {72, 1, 254, 2, 72, 100}, {127, 2, 300, 1, 50, 300}};
  for (const Row& row : rows) {
    ASSERT_EQ(
        controller->resizeCanvasStep(_QVRectF{0, 0, 90, 50}, row.before, row.unitBefore, row.after, row.unitAfter), 0);
    EXPECT_NEAR(doc->docResolutionX(), row.storedAfter, 1e-9) << row.after << " unit " << row.unitAfter;
    EXPECT_EQ(doc->docDensityUnits(), row.unitAfter);
    history.undo();
    EXPECT_NEAR(doc->docResolutionX(), row.storedBefore, 1e-9) << row.before << " unit " << row.unitBefore;
    EXPECT_EQ(doc->docDensityUnits(), row.unitBefore);
  }
}

TEST_F(CropCanvas, TheCanvasSizeDialogsAnswerIsTheNewCanvasAtTheTopLeft) {
  _QVRectF shown{0, 0, 0, 0};
  controller->askCanvasSize = [&](const _QVRectF& canvas) {
    shown = canvas;
    return PCController::CanvasSizeAnswer{};
  };
  controller->onCanvasSize();
  EXPECT_EQ(RectText(shown), RectText(_QVRectF{0, 0, 60, 40}));
  EXPECT_EQ(history.count(), 0);
  controller->askCanvasSize = [](const _QVRectF&) {
    PCController::CanvasSizeAnswer answer;
    answer.accepted = true;
    answer.width = 100;
    answer.height = 70;
    return answer;
  };
  controller->onCanvasSize();
  ASSERT_EQ(history.count(), 1);
  EXPECT_EQ(history.text(0), QStringLiteral("Resize Canvas"));
  EXPECT_EQ(RectText(doc->canvasRect100()), RectText(_QVRectF{0, 0, 100, 70}));
}

TEST_F(CropCanvas, AFilledCropIsOneStepNamedAfterTheFillAndUndoesWhole) {
  const QVCoreStackCropInfo before = Make(10, 5, 40, 30, 0);
  ASSERT_EQ(controller->applyCrop(before), 0);
  // Straightened without shrinking: the turned corners reach past the photo.
  const QVCoreStackCropInfo turned = Make(0, 0, 60, 40, 4.0f);
  ASSERT_EQ(controller->applyCrop(turned, true), 0);
  ASSERT_EQ(history.count(), 2);
  EXPECT_EQ(history.text(1), QStringLiteral("Content-Aware Fill"));
  EXPECT_EQ(Crop(), turned) << RectText(Crop().rect);
  ASSERT_TRUE(stack->fillsUncovered());
  history.undo();
  EXPECT_EQ(stack->retouchFillBundle(), nullptr);
  EXPECT_EQ(Crop(), before) << RectText(Crop().rect);
  history.redo();
  EXPECT_TRUE(stack->fillsUncovered());
  EXPECT_EQ(Crop(), turned) << RectText(Crop().rect);
  // Enlarged past the photo over the first fill; undo brings the turned crop and its fill back.
  const QVCoreStackCropInfo enlarged = Make(-10, -8, 80, 56, 0);
  ASSERT_EQ(controller->applyCrop(enlarged, true), 0);
  EXPECT_EQ(Crop(), enlarged) << RectText(Crop().rect);
  EXPECT_NE(stack->retouchFillBundle(), nullptr);
  history.undo();
  EXPECT_EQ(Crop(), turned) << RectText(Crop().rect);
  EXPECT_TRUE(stack->fillsUncovered());
}

TEST_F(CropCanvas, AFilledCropIsKeptInTheSettings) {
  const QVCoreStackCropInfo enlarged = Make(-10, -8, 80, 56, 0);
  ASSERT_EQ(controller->applyCrop(enlarged, true), 0);
  CFDataRef archive = nullptr;
  ASSERT_EQ(stack->createArchive(archive), 0);
  QVQtCF::Ref<CFDataRef> held(archive);
  history.undo();
  ASSERT_FALSE(stack->fillsUncovered());
  ASSERT_EQ(stack->loadArchive(held.get()), 0);
  EXPECT_TRUE(stack->fillsUncovered());
  EXPECT_EQ(Crop(), enlarged) << RectText(Crop().rect);
}

TEST_F(CropCanvas, UndoingAFilledCropGivesBackTheSettingsAsTheyWere) {
  const auto settings = [&] {
    CFDataRef archive = nullptr;
    EXPECT_EQ(stack->createArchive(archive), 0);
    QVQtCF::Ref<CFDataRef> held(archive);
    return archive ? QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(archive)), int(CFDataGetLength(archive)))
                   : QByteArray();
  };
  const QByteArray before = settings();
  ASSERT_FALSE(before.isEmpty());
  ASSERT_EQ(controller->applyCrop(Make(-10, -8, 80, 56, 0), true), 0);
  ASSERT_NE(settings(), before);
  history.undo();
  EXPECT_EQ(stack->groupWithClassID(int(PCModel::kGroupRetouch)), nullptr) << "no empty retouch group";
  EXPECT_EQ(settings(), before);
}

TEST_F(CropCanvas, ACropThatUncoversNothingMakesNoFill) {
  const struct {
    const char* what;
    QVCoreStackCropInfo crop;
  } cases[] = {
      {"inside", Make(10, 5, 40, 30, 0)},
      {"the whole photo", Make(0, 0, 60, 40, 0)},
      {"past the edge by less than 0.1 pixel", Make(-0.05f, 0, 60.05f, 40, 0)},
  };
  for (const auto& c : cases) {
    std::unique_ptr<PCStackCmdBundleInsertRetouchFill> fill(controller->createRetouchFillCmd(c.crop, Crop(), nullptr));
    EXPECT_EQ(fill, nullptr) << c.what;
  }
  // Past it by more, it is a fill of the box the crop reaches.
  std::unique_ptr<PCStackCmdBundleInsertRetouchFill> fill(
      controller->createRetouchFillCmd(Make(-0.5f, 0, 60.5f, 40, 0), Crop(), nullptr));
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(RectText(fill->afterArea()), RectText(_QVRectF{-0.5f, 0, 60.5f, 40}));
  EXPECT_EQ(RectText(fill->beforeArea()), RectText(_QVRectF{0, 0, 60, 40}));
  // A crop with fill that uncovers nothing is a plain crop step.
  ASSERT_EQ(controller->applyCrop(Make(10, 5, 40, 30, 0), true), 0);
  ASSERT_EQ(history.count(), 1);
  EXPECT_EQ(history.text(0), QStringLiteral("Crop"));
  EXPECT_EQ(stack->retouchFillBundle(), nullptr);
}

}  // namespace
