// The edit controller's mask tools on a local adjustment. Mask bugs: a change of the bugs is one
// step that undo takes back, an edit that changes nothing or is given up leaves none, places on the photo
// map to the canvas and back; the tool adds six bugs at most, its bar's edits are steps on the
// selected bug or settings of the next one, and its presets are recognised by all but the centre.
// The quick mask from strokes: refined only from both kinds of mark, installed as one step, given
// up without one.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cmath>

#include "HMEmitter.h"
#include "HMMaskBugToolCtrlr2.h"
#include "KTZUndoStack.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackMaskGroup.h"
#include "QVPreviewBugModel.h"

namespace {

class MaskToolEdits : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    edit.start(QStringLiteral("Base"));
    if (HasFatalFailure()) return;
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(qRgb(120, 120, 120));
    const QString path = dir.filePath("grey.png");
    ASSERT_TRUE(picture.save(path, "PNG"));
    ASSERT_EQ(edit.controller->insertLayerFiles(-1, {path}), 0);
    PCStackCtrlr* stack = edit.doc->targetLayer()->stackCtrlr();
    ASSERT_TRUE(stack);
    QVCoreStackGroup* group = nullptr;
    ASSERT_EQ(stack->makeAdjustmentGroup(group), 0);
    QVCoreStackBundle* made = nullptr;
    ASSERT_EQ(stack->createBundleInstance(stack->newAdjustmentBundleID(), made), 0);
    bundle = QVRef<QVCoreStackBundle>(made);
    ASSERT_EQ(stack->insertBundleAtIndex(group, bundle.get(), -1), 0);
    ASSERT_EQ(edit.doc->setTargetBundle(bundle.get()), 0);
    ASSERT_EQ(edit.controller->maskPixelsBundle(), bundle.get());
  }
  void TearDown() override { edit.stop(); }
  static QVPreviewBugModelHolder BugAt(float x, float y) {
    QVPreviewBugModelHolder bug(QVPreviewBugModelCreate());
    QVPreviewBugModelSetBugCenterRI(bug.get(), _QVPointF{x, y});
    return bug;
  }

  QTemporaryDir dir;
  layeropssupport::EditOverOneLayer edit;
  QVRef<QVCoreStackBundle> bundle;
};

TEST_F(MaskToolEdits, AChangeIsOneStepThatUndoTakesBack) {
  PCController* controller = edit.controller.get();
  KTZUndoStack& stack = edit.stack;
  EXPECT_EQ(controller->maskBugPhoto(), QSize(60, 40));
  const int first = stack.count();
  ASSERT_EQ(controller->setTargetMaskBugs({BugAt(0.25f, 0.5f)}, QStringLiteral("Mask Bug")), 0);
  ASSERT_EQ(stack.count(), first + 1);
  EXPECT_EQ(stack.text(stack.count() - 1), QStringLiteral("Mask Bug"));
  ASSERT_EQ(controller->targetMaskBugs().size(), 1u);
  EXPECT_TRUE(QVPreviewBugModelEqual(controller->targetMaskBugs()[0].get(), BugAt(0.25f, 0.5f).get()));
  stack.undo();
  EXPECT_TRUE(controller->targetMaskBugs().empty());
  stack.redo();
  EXPECT_EQ(controller->targetMaskBugs().size(), 1u);

  // A drag that ends where it began leaves no step; one given up puts the bugs back.
  ASSERT_EQ(controller->beginMaskBugEdit(), 0);
  controller->showMaskBugs({BugAt(0.8f, 0.2f)});
  controller->showMaskBugs({BugAt(0.25f, 0.5f)});
  controller->endMaskBugEdit(QStringLiteral("Mask Bug"));
  EXPECT_EQ(stack.count(), first + 1);
  ASSERT_EQ(controller->beginMaskBugEdit(), 0);
  controller->showMaskBugs({BugAt(0.8f, 0.2f), BugAt(0.1f, 0.1f)});
  EXPECT_EQ(controller->targetMaskBugs().size(), 2u) << "shown as it goes";
  controller->cancelMaskBugEdit();
  ASSERT_EQ(controller->targetMaskBugs().size(), 1u);
  EXPECT_TRUE(QVPreviewBugModelEqual(controller->targetMaskBugs()[0].get(), BugAt(0.25f, 0.5f).get()));
  EXPECT_EQ(stack.count(), first + 1);

  // Without a bundle whose mask keeps pixels there is nothing to place bugs on.
  ASSERT_EQ(edit.doc->setTargetBundle(nullptr), 0);
  EXPECT_EQ(controller->beginMaskBugEdit(), 1026);
  EXPECT_TRUE(controller->maskBugPhoto().isEmpty());
}

TEST_F(MaskToolEdits, PlacesOnThePhotoMapToTheCanvasAndBack) {
  PCController* controller = edit.controller.get();
  const struct {
    QPointF canvas, place;
  } cases[] = {{{30, 20}, {0.5, 0.5}}, {{0, 0}, {0, 0}}, {{15, 30}, {0.25, 0.75}}, {{90, 20}, {1.5, 0.5}}};
  for (const auto& c : cases) {
    QPointF place, canvas;
    ASSERT_TRUE(controller->maskBugPlaceOfCanvas(c.canvas, place));
    EXPECT_NEAR(place.x(), c.place.x(), 1e-3) << c.canvas.x();
    EXPECT_NEAR(place.y(), c.place.y(), 1e-3) << c.canvas.y();
    ASSERT_TRUE(controller->canvasOfMaskBugPlace(c.place, canvas));
    EXPECT_NEAR(canvas.x(), c.canvas.x(), 0.05);
    EXPECT_NEAR(canvas.y(), c.canvas.y(), 0.05);
  }
}

TEST_F(MaskToolEdits, TheToolAddsSixBugsAtMostAndTheBarsEditsAreSteps) {
  HMMaskBugToolCtrlr2 tool;
  tool.setEditController(edit.controller.get());
  int warnings = 0, told = 0;
  QObject::connect(HMEmitter::getSharedInstance(), &HMEmitter::warnOfMaxMaskBugs, &tool, [&] { ++warnings; });
  tool.changed = [&] { ++told; };
  const int first = edit.stack.count();
  for (int i = 0; i < 7; ++i) tool.addBugAtCentre();
  EXPECT_EQ(tool.bugCount(), HMMaskBugToolCtrlr2::kMaximumMaskBugsAllowed);
  EXPECT_EQ(warnings, 1) << "the seventh is refused with the warning";
  EXPECT_EQ(edit.stack.count(), first + 6);
  EXPECT_GE(told, 6);
  // The last one added is selected: the bar's edits change it alone, each one step.
  EXPECT_EQ(tool.selectedBug(), 5);
  // A slider's drag: shown as it goes, one step when it settles.
  for (int value : {80, 60, 50}) tool.setMaskOpacity(value, false);
  EXPECT_FLOAT_EQ(QVPreviewBugModelGetMaskOpacityPercent(edit.controller->targetMaskBugs()[5].get()), 0.5f);
  EXPECT_EQ(edit.stack.count(), first + 6);
  tool.setMaskOpacity(40);
  tool.setShape(kQVPreviewBugShapeLinear);
  EXPECT_EQ(edit.stack.count(), first + 8);
  EXPECT_EQ(tool.maskOpacity(), 40);
  EXPECT_EQ(tool.shape(), kQVPreviewBugShapeLinear);
  const std::vector<QVPreviewBugModelHolder> bugs = edit.controller->targetMaskBugs();
  EXPECT_FLOAT_EQ(QVPreviewBugModelGetMaskOpacityPercent(bugs[0].get()), 1.0f);
  tool.setPreset(1);
  EXPECT_EQ(tool.currentPreset(), 1);
  // Inverted, the bug takes the other side: the centre of a vignette then, its rim not.
  const float rim = QVPreviewBugModelWeightAt(tool.currentBug().get(), 0.5, 0.02, 60, 40);
  tool.invertBug();
  EXPECT_TRUE(QVPreviewBugModelGetInverted(tool.currentBug().get()));
  EXPECT_NEAR(QVPreviewBugModelWeightAt(tool.currentBug().get(), 0.5, 0.02, 60, 40), 1.0f - rim, 1e-5);
  tool.invertBug();
  tool.deleteSelectedBug();
  EXPECT_EQ(tool.bugCount(), 5);
  EXPECT_EQ(tool.selectedBug(), -1);
  // With none selected the bar sets the template the next bug takes.
  tool.setFeatherSize(10);
  EXPECT_EQ(edit.stack.count(), first + 12);
  EXPECT_EQ(tool.featherSize(), 10);
  tool.resetBugs();
  EXPECT_EQ(tool.bugCount(), 0);
  EXPECT_EQ(edit.stack.text(edit.stack.count() - 1), QStringLiteral("Reset Mask Bugs"));
  tool.addBugAtCentre();
  EXPECT_FLOAT_EQ(QVPreviewBugModelGetFeatherAmountPercent(edit.controller->targetMaskBugs()[0].get()), 0.1f);
}

TEST_F(MaskToolEdits, TheColourRangeIsOfferedForAnAdjustmentAndEachChangeIsOneStep) {
  PCController* controller = edit.controller.get();
  ASSERT_TRUE(controller->maskBugColorRangeOffered());
  HMMaskBugToolCtrlr2 tool;
  tool.setEditController(controller);
  EXPECT_FALSE(tool.colorRangeEnabled());
  const int first = edit.stack.count();
  tool.setColorRangeEnabled(true);
  EXPECT_TRUE(tool.colorRangeEnabled());
  ASSERT_EQ(edit.stack.count(), first + 1);
  // A tolerance drag: its steps shown as it goes, one step when it settles.
  for (int value : {45, 50, 55}) tool.colorRangeValueChanging(value);
  EXPECT_EQ(tool.colorRangeValue(), 55);
  tool.colorRangeValueChanged(60);
  EXPECT_EQ(edit.stack.count(), first + 2);
  EXPECT_EQ(tool.colorRangeValue(), 60);
  // Off keeps the colour; the step's undo brings the range back in force.
  QColor colour;
  bool inForce = true;
  int tolerance = 0;
  ASSERT_EQ(controller->beginMaskBugEdit(), 0);
  const QColor red(200, 10, 20);
  controller->showMaskColorRange(true, &red, 60);
  controller->endMaskBugEdit(QStringLiteral("Mask Color Range"));
  tool.setColorRangeEnabled(false);
  ASSERT_TRUE(controller->targetMaskColorRange(colour, inForce, tolerance));
  EXPECT_FALSE(inForce);
  EXPECT_EQ(colour, red);
  edit.stack.undo();
  ASSERT_TRUE(controller->targetMaskColorRange(colour, inForce, tolerance));
  EXPECT_TRUE(inForce);
}

TEST_F(MaskToolEdits, AQuickMaskFromStrokesIsOneStepAndGivenUpNone) {
  PCController* controller = edit.controller.get();
  KTZUndoStack& stack = edit.stack;
  ASSERT_EQ(controller->beginQuickMaskStrokes(), 0);
  const QSize picture = controller->quickMaskPictureSize();
  ASSERT_EQ(picture, QSize(60, 40)) << "the layer's render, small enough already";
  double scale = 0;
  EXPECT_EQ(controller->quickMaskPictureOfCanvas({30, 20}, scale), QPointF(30, 20));
  QImage marks(picture, QImage::Format_Grayscale8);
  marks.fill(128);
  for (int x = 10; x < 20; ++x) marks.scanLine(20)[x] = 255;
  QImage made;
  EXPECT_EQ(controller->refineQuickMaskStrokes(marks, made), 1005) << "keep marks alone";
  for (int x = 40; x < 55; ++x) marks.scanLine(5)[x] = 0;
  controller->showQuickMaskStrokes(marks, QImage());
  ASSERT_EQ(controller->refineQuickMaskStrokes(marks, made), 0);
  ASSERT_EQ(made.size(), picture);
  const int first = stack.count();
  ASSERT_EQ(controller->installQuickMaskStrokes(made, true), 0);
  EXPECT_FALSE(controller->quickMaskStrokesRunning());
  ASSERT_EQ(stack.count(), first + 1);
  EXPECT_EQ(stack.text(stack.count() - 1), QStringLiteral("Quick Mask"));
  EXPECT_TRUE(bundle->maskGroup()->hasPixels());
  stack.undo();
  EXPECT_FALSE(bundle->maskGroup()->hasPixels());

  // Begun and ended: nothing changes.
  ASSERT_EQ(controller->beginQuickMaskStrokes(), 0);
  controller->endQuickMaskStrokes();
  EXPECT_EQ(stack.count(), first + 1);
  EXPECT_EQ(controller->installQuickMaskStrokes(made, false), 1026) << "not begun";
  ASSERT_EQ(edit.doc->setTargetBundle(nullptr), 0);
  EXPECT_EQ(controller->beginQuickMaskStrokes(), 1026) << "no bundle whose mask keeps pixels";
}

TEST(MaskBugPresets, EachIsRecognisedWhereverItStandsAndADefaultBugIsNone) {
  QVPreviewBugModelHolder bug(QVPreviewBugModelCreate());
  EXPECT_EQ(HMMaskBugToolCtrlr2::presetOf(bug.get()), 0) << "a default bug is no preset";
  for (int preset = 1; preset <= HMMaskBugToolCtrlr2::kPresetCount; ++preset) {
    ASSERT_TRUE(HMMaskBugToolCtrlr2::applyPreset(preset, bug.get()));
    QVPreviewBugModelSetBugCenterRI(bug.get(), _QVPointF{0.1f * float(preset), 0.3f});
    EXPECT_EQ(HMMaskBugToolCtrlr2::presetOf(bug.get()), preset) << HMMaskBugToolCtrlr2::presetName(preset);
    QVPreviewBugModelSetMaskOpacityPercent(bug.get(), 0.5f);
    EXPECT_EQ(HMMaskBugToolCtrlr2::presetOf(bug.get()), 0) << "an opacity change is no preset any more";
  }
  EXPECT_FALSE(HMMaskBugToolCtrlr2::applyPreset(7, bug.get()));
  EXPECT_STREQ(HMMaskBugToolCtrlr2::presetName(3), "LinearTop");
}

}  // namespace
