// The edit controller's mask tools on a local adjustment. Mask bugs: a change of the bugs is one
// step that undo takes back, an edit that changes nothing or is given up leaves none, places on the photo
// map to the canvas and back; the tool adds six bugs at most, its bar's edits are steps on the
// selected bug or settings of the next one, and its presets are recognised by all but the centre.
// The quick mask from strokes: refined only from both kinds of mark, installed as one step, given
// up without one. Line shapes: replaced as one step, joined into the mask with the bugs, drawn
// filled, feathered and faded; their stored form refuses what is not a shape; the line mask tool's
// cursor over the view says what a press there does; its edits are steps of its own history and
// undoing Done gives the shape back. A view that goes before the mask tools leaves them none. The
// AI quick mask: the part clicked picked and installed as one step, given up without one, its
// picks steps of its own history. Mask bug presets: read from the shipped files, stamped only with
// the switch on, as a user copy that shadows them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFNumber.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "HMAIQuickMaskToolCtrlr.h"
#include "HMCursorChanger.h"
#include "HMEmitter.h"
#include "HMMaskBugPreset.h"
#include "HMSettings.h"
#include "HMLineMaskToolCtrlr.h"
#include "HMMaskBugToolCtrlr2.h"
#include "HMQuickMaskToolCtrlr2.h"
#include "KTZUndoStack.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackMaskBundleColor.h"
#include "QVCoreStackMaskBundleLine.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVLineMaskShape.h"
#include "QVQtCF.h"
#include "QVPreviewBugModel.h"

namespace {

// The edit's photo on a view of its own, as large as the view lets it (60 x 40 at 8x), and the
// view points of places on it.
struct PhotoView {
  explicit PhotoView(layeropssupport::EditOverOneLayer& edit) {
    window.resize(600, 400);
    view = new QVCoreView(&window);
    view->setGeometry(0, 0, 600, 400);
    ctrlr.setView(view);
    attached = ctrlr.setDataProvider(edit.doc.get()) == 0;
    window.show();
    ctrlr.zoomToMag(8.0f, false);
    photo = view->controller()->photoRectInView();
  }
  bool ready() const { return attached && photo.width() > 200; }
  QPointF at(double u, double v) const { return {photo.x() + u * photo.width(), photo.y() + v * photo.height()}; }
  QWidget window;
  QVCoreView* view = nullptr;
  QVCoreViewController ctrlr;
  QRectF photo;
  bool attached = false;
};

class MaskToolEdits : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    edit.start(QStringLiteral("Base"));
    if (HasFatalFailure()) return;
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(qRgb(120, 120, 120));
    const QString path = dir.filePath("grey.png");
    edit.addPhotoWithAdjustment(picture, path);
    if (HasFatalFailure()) return;
    bundle = edit.bundle;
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
  tool.SetCurrentPreset(kKTZMaskBugPresetVignette);
  EXPECT_EQ(tool.CurrentPreset(), kKTZMaskBugPresetVignette);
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

// A picture under eight pixels a side is too small to refine: the keep strokes are the mask as they
// are (a keep stroke alone too), and it installs as one step.
TEST_F(MaskToolEdits, ARefineOfAPictureUnderEightPixelsIsTheStrokes) {
  PCController* controller = edit.controller.get();
  QImage tiny(6, 5, QImage::Format_RGB32);
  tiny.fill(qRgb(200, 40, 40));
  const QString path = dir.filePath("tiny.png");
  ASSERT_TRUE(tiny.save(path, "PNG"));
  ASSERT_EQ(controller->insertLayerFiles(-1, {path}), 0);
  PCStackCtrlr* stack = edit.doc->targetLayer()->stackCtrlr();
  ASSERT_TRUE(stack);
  QVCoreStackGroup* group = nullptr;
  ASSERT_EQ(stack->makeAdjustmentGroup(group), 0);
  QVCoreStackBundle* made = nullptr;
  ASSERT_EQ(stack->createBundleInstance(stack->newAdjustmentBundleID(), made), 0);
  QVRef<QVCoreStackBundle> small(made);
  ASSERT_EQ(stack->insertBundleAtIndex(group, small.get(), -1), 0);
  ASSERT_EQ(edit.doc->setTargetBundle(small.get()), 0);
  ASSERT_EQ(controller->beginQuickMaskStrokes(), 0);
  const QSize picture = controller->quickMaskPictureSize();
  ASSERT_TRUE(picture.width() < 8 || picture.height() < 8) << picture.width() << " x " << picture.height();
  QImage marks(picture, QImage::Format_Grayscale8);
  marks.fill(128);
  marks.scanLine(1)[1] = marks.scanLine(1)[2] = 255;
  QImage mask;
  ASSERT_EQ(controller->refineQuickMaskStrokes(marks, mask), 0) << "a keep stroke alone";
  marks.scanLine(picture.height() - 1)[picture.width() - 1] = 0;
  ASSERT_EQ(controller->refineQuickMaskStrokes(marks, mask), 0);
  ASSERT_EQ(mask.size(), picture);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      EXPECT_EQ(mask.constScanLine(y)[x], marks.constScanLine(y)[x] == 255 ? 255 : 0) << x << ", " << y;
  const int first = edit.stack.count();
  ASSERT_EQ(controller->installQuickMaskStrokes(mask, false), 0);
  EXPECT_EQ(edit.stack.count(), first + 1);
  EXPECT_TRUE(small->maskGroup()->hasPixels());
}

// The quick mask tool's strokes and resets are steps of its own history while it runs: undo puts
// the marks before back, redo those after; left, the photo's history is in front again.
TEST_F(MaskToolEdits, TheQuickMasksStrokesAndResetsAreStepsOfItsOwnHistory) {
  PhotoView shown(edit);
  ASSERT_TRUE(shown.ready());
  HMQuickMaskToolCtrlr2 tool;
  tool.setEditController(edit.controller.get());
  tool.attachToView(shown.view->controller());
  ASSERT_EQ(tool.start(), 0);
  KTZUndoStack* own = tool.undoStack();
  ASSERT_TRUE(own);
  EXPECT_EQ(edit.controller->undoStack(), own);
  const QImage blank = tool.marks();
  const auto stroke = [&](double y, bool keep) {
    tool.setKeep(keep);
    ASSERT_TRUE(tool.mousePress(shown.at(0.2, y), Qt::NoModifier));
    tool.mouseMove(shown.at(0.5, y));
    ASSERT_TRUE(tool.mouseRelease(shown.at(0.8, y)));
  };
  stroke(0.3, true);
  stroke(0.7, false);
  ASSERT_EQ(own->count(), 2);
  EXPECT_EQ(own->text(0), QStringLiteral("Keep Stroke"));
  EXPECT_EQ(own->text(1), QStringLiteral("Drop Stroke"));
  const QImage both = tool.marks();
  EXPECT_EQ(qGray(both.pixel(30, 12)), 255);
  EXPECT_EQ(qGray(both.pixel(30, 28)), 0);
  own->undo();
  EXPECT_EQ(qGray(tool.marks().pixel(30, 28)), 128) << "the drop stroke undone";
  EXPECT_EQ(qGray(tool.marks().pixel(30, 12)), 255);
  own->redo();
  EXPECT_EQ(tool.marks(), both);
  tool.reset();
  ASSERT_EQ(own->count(), 3);
  EXPECT_EQ(own->text(2), QStringLiteral("Reset Quick Mask"));
  EXPECT_EQ(tool.marks(), blank);
  own->undo();
  EXPECT_EQ(tool.marks(), both) << "the reset undone";
  tool.finish(false);
  EXPECT_FALSE(tool.undoStack());
  EXPECT_EQ(edit.controller->undoStack(), &edit.stack);
}

// Done after Apply installs a colour mask of the refined strokes that keeps the keep and drop
// strokes and whether its edge was refined; undone, the mask before.
TEST_F(MaskToolEdits, TheQuickMasksDoneInstallsAColourMaskOfItsStrokes) {
  PhotoView shown(edit);
  ASSERT_TRUE(shown.ready());
  HMQuickMaskToolCtrlr2 tool;
  tool.setEditController(edit.controller.get());
  tool.attachToView(shown.view->controller());
  for (bool refine : {true, false}) {
    SCOPED_TRACE(refine ? "edge refined" : "edge as cut");
    tool.setRefineEdge(refine);
    ASSERT_EQ(tool.start(), 0);
    const auto stroke = [&](double y, bool keep) {
      tool.setKeep(keep);
      ASSERT_TRUE(tool.mousePress(shown.at(0.2, y), Qt::NoModifier));
      ASSERT_TRUE(tool.mouseRelease(shown.at(0.8, y)));
    };
    stroke(0.3, true);
    stroke(0.7, false);
    ASSERT_TRUE(tool.canApply());
    tool.apply();
    ASSERT_TRUE(tool.canComplete());
    const int first = edit.stack.index();
    tool.done();
    ASSERT_EQ(edit.stack.index(), first + 1) << "one step";
    QVCoreStackMaskBundleColor color;
    ASSERT_TRUE(bundle->maskGroup()->colorBundle(color));
    EXPECT_EQ(color.kind(), QVCoreStackMaskBundleColor::Kind::kPixels);
    EXPECT_EQ(color.refineEdge(), refine);
    ASSERT_EQ(color.keepBrushMask().size(), QSize(60, 40)) << "the strokes at the picture's size";
    EXPECT_EQ(qGray(color.keepBrushMask().pixel(30, 12)), 255);
    EXPECT_EQ(qGray(color.keepBrushMask().pixel(30, 28)), 0);
    EXPECT_EQ(qGray(color.dropBrushMask().pixel(30, 28)), 255);
    EXPECT_EQ(qGray(color.dropBrushMask().pixel(30, 12)), 0);
    EXPECT_TRUE(color.aiQuickMaskSelection().empty());
    edit.stack.undo();
    EXPECT_FALSE(bundle->maskGroup()->hasColorBundle()) << "the mask before: none";
  }
}

// A view controller that goes before the mask tools leaves them without one: the quick mask that
// runs on it refuses strokes and is given up without a step, and none of the tools touches the
// view's controller when let go.
TEST_F(MaskToolEdits, TheQuickMasksViewMayGoFirstAndSoMayTheOtherMaskToolsViews) {
  auto shown = std::make_unique<PhotoView>(edit);
  ASSERT_TRUE(shown->ready());
  QVCoreViewController* view = shown->view->controller();
  auto quick = std::make_unique<HMQuickMaskToolCtrlr2>();
  quick->setEditController(edit.controller.get());
  quick->attachToView(view);
  ASSERT_EQ(quick->start(), 0);
  const QPointF at = shown->at(0.5, 0.5);
  ASSERT_TRUE(quick->mousePress(at, Qt::NoModifier));
  ASSERT_TRUE(quick->mouseRelease(at));
  auto bug = std::make_unique<HMMaskBugToolCtrlr2>();
  bug->attachToView(view);
  auto line = std::make_unique<HMLineMaskToolCtrlr>();
  line->attachToView(view);
  auto ai = std::make_unique<HMAIQuickMaskToolCtrlr>();
  ai->attachToView(view);
  const int steps = edit.stack.count();
  shown.reset();
  EXPECT_FALSE(quick->mousePress(at, Qt::NoModifier)) << "no view to stroke on";
  EXPECT_FALSE(quick->mouseMove(at));
  quick->finish(false);
  EXPECT_EQ(edit.stack.count(), steps);
  quick.reset();
  bug.reset();
  line.reset();
  ai.reset();
}

TEST_F(MaskToolEdits, AnAIQuickMaskOfThePartsPickedIsOneStepAndGivenUpNone) {
  HMAIQuickMaskToolCtrlr tool;
  tool.setEditController(edit.controller.get());
  KTZUndoStack& stack = edit.stack;
  const int first = stack.count();
  ASSERT_EQ(tool.start(), 0);
  EXPECT_TRUE(tool.note().isEmpty());
  EXPECT_FALSE(tool.canComplete()) << "nothing picked yet";
  EXPECT_FALSE(tool.pickAt({-1, 5}, true)) << "outside the picture";
  ASSERT_TRUE(tool.pickAt({30, 20}, true));
  ASSERT_EQ(tool.picked().size(), 1u);
  EXPECT_TRUE(tool.pickAt({10, 10}, true)) << "the grey photo is one part: picked already";
  EXPECT_EQ(tool.picked().size(), 1u);
  EXPECT_TRUE(tool.pickAt({10, 10}, false));
  EXPECT_TRUE(tool.picked().empty()) << "dropped again";
  ASSERT_TRUE(tool.pickAt({30, 20}, true));
  int finished = 0;
  tool.finished = [&] { ++finished; };
  tool.done();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(tool.running());
  ASSERT_EQ(stack.count(), first + 1);
  EXPECT_EQ(stack.text(stack.count() - 1), QStringLiteral("AI Quick Mask"));
  EXPECT_TRUE(bundle->maskGroup()->hasPixels());
  EXPECT_FALSE(edit.controller->quickMaskStrokesRunning());

  // Picked, then given up: no step, the overlay gone.
  ASSERT_EQ(tool.start(), 0);
  ASSERT_TRUE(tool.pickAt({30, 20}, true));
  tool.finish(false);
  EXPECT_EQ(stack.count(), first + 1);
  EXPECT_FALSE(edit.controller->quickMaskStrokesRunning());
  // Without a bundle whose mask keeps pixels the tool says so and does nothing.
  ASSERT_EQ(edit.doc->setTargetBundle(nullptr), 0);
  EXPECT_EQ(tool.start(), 1026);
  EXPECT_FALSE(tool.note().isEmpty());
  EXPECT_FALSE(tool.pickAt({30, 20}, true));
}

// While the tool runs each pick, drop and reset is a step of its own history, in front of the
// photo's; Done hands the photo's history back with one step on it.
TEST_F(MaskToolEdits, TheAIQuickMasksPicksAreStepsOfItsOwnHistoryWhileItRuns) {
  HMAIQuickMaskToolCtrlr tool;
  tool.setEditController(edit.controller.get());
  const int first = edit.stack.count();
  ASSERT_EQ(tool.start(), 0);
  KTZUndoStack* own = tool.undoStack();
  ASSERT_TRUE(own);
  EXPECT_EQ(edit.controller->undoStack(), own);
  ASSERT_TRUE(tool.pickAt({30, 20}, true));
  ASSERT_TRUE(tool.pickAt({10, 10}, true));  // the same (only) part: nothing changes, no step
  ASSERT_EQ(own->count(), 1);
  EXPECT_EQ(own->text(0), QStringLiteral("Select Part"));
  const std::vector<uint16_t> picked = tool.picked();
  own->undo();
  EXPECT_TRUE(tool.picked().empty());
  own->redo();
  EXPECT_EQ(tool.picked(), picked);
  tool.reset();
  ASSERT_EQ(own->count(), 2);
  EXPECT_EQ(own->text(1), QStringLiteral("Reset AI Quick Mask"));
  EXPECT_TRUE(tool.picked().empty());
  own->undo();
  EXPECT_EQ(tool.picked(), picked) << "the reset undone";
  ASSERT_TRUE(tool.pickAt({30, 20}, false));
  EXPECT_EQ(own->text(own->count() - 1), QStringLiteral("Deselect Part"));
  own->undo();
  EXPECT_EQ(edit.stack.count(), first) << "the tool's steps are not the photo's";
  tool.done();
  EXPECT_FALSE(tool.undoStack());
  EXPECT_EQ(edit.controller->undoStack(), &edit.stack);
  ASSERT_EQ(edit.stack.count(), first + 1);
  EXPECT_EQ(edit.stack.text(first), QStringLiteral("AI Quick Mask"));
}

// The mode is the stored "AIQuickMaskBrushMode": painted in, the mask is the parts picked;
// painted out, all but them.
TEST_F(MaskToolEdits, TheAIQuickMasksModeInstallsThePartsOrAllButThem) {
  HMAIQuickMaskToolCtrlr tool;
  tool.setEditController(edit.controller.get());
  const struct {
    bool paintOut;
    QVBrushMode stored;
    int grey;  // the mask at the photo's middle (the grey photo is one part)
  } cases[] = {{false, kQVBrushModePaintIn, 255}, {true, kQVBrushModePaintOut, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paintOut);
    tool.setPaintOut(c.paintOut);
    EXPECT_EQ(HMSettings::sharedInstance()->aiQuickMaskBrushMode(), c.stored);
    EXPECT_EQ(tool.paintOut(), c.paintOut);
    ASSERT_EQ(tool.start(), 0);
    ASSERT_TRUE(tool.pickAt({30, 20}, true));
    tool.done();
    const QImage pixels = bundle->maskGroup()->pixels().convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(pixels.isNull());
    EXPECT_NEAR(qGray(pixels.pixel(pixels.width() / 2, pixels.height() / 2)), c.grey, 2);
    // A colour mask of the parts picked, painted in or out, made of segments rather than categories.
    QVCoreStackMaskBundleColor color;
    ASSERT_TRUE(bundle->maskGroup()->colorBundle(color));
    EXPECT_EQ(color.kind(), QVCoreStackMaskBundleColor::Kind::kPixels);
    EXPECT_EQ(color.aiQuickMaskSelection().size(), 1u);
    EXPECT_EQ(color.inverted(), c.paintOut);
    EXPECT_EQ(color.aiQuickMaskCategoryBits(), 0u);
  }
}

QVLineMaskShape Square(double left, double top, double right, double bottom, int feather = 0, int opacity = 100) {
  return QVLineMaskShape{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}, false, feather, opacity};
}

int GreyAt(const std::shared_ptr<const QVStackMaskPixels>& pixels, double u, double v) {
  const int x = std::clamp(int(u * pixels->width), 0, pixels->width - 1);
  const int y = std::clamp(int(v * pixels->height), 0, pixels->height - 1);
  return pixels->grey[size_t(y) * size_t(pixels->width) + size_t(x)];
}

TEST_F(MaskToolEdits, ALineShapeIsOneStepJoinedIntoTheMaskWithTheBugs) {
  PCController* controller = edit.controller.get();
  KTZUndoStack& stack = edit.stack;
  const int first = stack.count();
  ASSERT_EQ(controller->setTargetMaskLines({Square(0.1, 0.1, 0.4, 0.9)}, QStringLiteral("Line Mask")), 0);
  ASSERT_EQ(stack.count(), first + 1);
  EXPECT_EQ(stack.text(stack.count() - 1), QStringLiteral("Line Mask"));
  ASSERT_EQ(controller->targetMaskLines().size(), 1u);
  EXPECT_EQ(controller->targetMaskLines()[0], Square(0.1, 0.1, 0.4, 0.9));
  std::shared_ptr<const QVStackMaskPixels> mask = bundle->maskGroup()->renderPixels();
  ASSERT_TRUE(mask);
  EXPECT_EQ(GreyAt(mask, 0.25, 0.5), 255) << "inside the shape";
  EXPECT_EQ(GreyAt(mask, 0.8, 0.5), 0) << "a mask of shapes alone covers nothing else";
  // The same shapes again change nothing and leave no step.
  ASSERT_EQ(controller->setTargetMaskLines(controller->targetMaskLines(), QStringLiteral("Line Mask")), 0);
  EXPECT_EQ(stack.count(), first + 1);
  // A bug on the right joins them: both parts covered.
  ASSERT_EQ(controller->setTargetMaskBugs({BugAt(0.8f, 0.5f)}, QStringLiteral("Mask Bug")), 0);
  mask = bundle->maskGroup()->renderPixels();
  EXPECT_EQ(GreyAt(mask, 0.25, 0.5), 255);
  EXPECT_GT(GreyAt(mask, 0.8, 0.5), 200);
  stack.undo();
  stack.undo();
  EXPECT_TRUE(controller->targetMaskLines().empty());
  EXPECT_FALSE(bundle->maskGroup()->renderPixels()) << "back to the whole photo";
  stack.redo();
  EXPECT_EQ(controller->targetMaskLines().size(), 1u);
  // Without a bundle to mask nothing is changed.
  ASSERT_EQ(edit.doc->setTargetBundle(nullptr), 0);
  EXPECT_EQ(controller->setTargetMaskLines({Square(0, 0, 1, 1)}, QStringLiteral("Line Mask")), 1026);
}

QVLineMaskShape Taken(QVLineMaskShape shape) {
  shape.subtract = true;
  return shape;
}

TEST_F(MaskToolEdits, ASubtractingLineShapeTakesItsInsideFromTheWholeMask) {
  PCController* controller = edit.controller.get();
  const auto maskOf = [&](const std::vector<QVLineMaskShape>& shapes) {
    EXPECT_EQ(controller->setTargetMaskLines(shapes, QStringLiteral("Line Mask")), 0);
    return bundle->maskGroup()->renderPixels();
  };
  // Alone: the whole photo but the shape.
  std::shared_ptr<const QVStackMaskPixels> mask = maskOf({Taken(Square(0.4, 0.4, 0.6, 0.6))});
  ASSERT_TRUE(mask);
  EXPECT_EQ(GreyAt(mask, 0.5, 0.5), 0);
  EXPECT_EQ(GreyAt(mask, 0.2, 0.5), 255);
  // From an adding shape, in either order: a hole in it; faded, half of it taken.
  for (const bool takenFirst : {false, true}) {
    const QVLineMaskShape ring = Square(0.1, 0.1, 0.9, 0.9), hole = Taken(Square(0.4, 0.4, 0.6, 0.6));
    mask = maskOf(takenFirst ? std::vector<QVLineMaskShape>{hole, ring} : std::vector<QVLineMaskShape>{ring, hole});
    ASSERT_TRUE(mask);
    EXPECT_EQ(GreyAt(mask, 0.5, 0.5), 0) << takenFirst;
    EXPECT_EQ(GreyAt(mask, 0.2, 0.5), 255) << takenFirst;
    EXPECT_EQ(GreyAt(mask, 0.95, 0.5), 0) << takenFirst;
  }
  mask = maskOf({Square(0.1, 0.1, 0.9, 0.9), Taken(Square(0.4, 0.4, 0.6, 0.6, 0, 50))});
  EXPECT_NEAR(GreyAt(mask, 0.5, 0.5), 127, 1);
  // From a bug too: its middle taken, its side left.
  ASSERT_EQ(controller->setTargetMaskBugs({BugAt(0.8f, 0.5f)}, QStringLiteral("Mask Bug")), 0);
  mask = maskOf({Taken(Square(0.75, 0.45, 0.85, 0.55))});
  EXPECT_EQ(GreyAt(mask, 0.8, 0.5), 0);
  const std::shared_ptr<const QVStackMaskPixels> bugOnly = maskOf({});
  ASSERT_TRUE(bugOnly);
  EXPECT_GT(GreyAt(bugOnly, 0.8, 0.5), 200);
  mask = maskOf({Taken(Square(0.75, 0.45, 0.85, 0.55))});
  EXPECT_EQ(GreyAt(mask, 0.72, 0.5), GreyAt(bugOnly, 0.72, 0.5)) << "outside the shape the bug's own value";
  EXPECT_EQ(GreyAt(mask, 0.2, 0.5), GreyAt(bugOnly, 0.2, 0.5)) << "with a bug that adds, the whole photo is not the base";
}

TEST_F(MaskToolEdits, TheToolMakesNoStepWithoutTwoPointsAndGivesAShapeUpOnCancel) {
  HMLineMaskToolCtrlr tool;
  tool.setEditController(edit.controller.get());
  const int first = edit.stack.count();
  EXPECT_FALSE(tool.canComplete());
  tool.done();
  tool.cancel();
  EXPECT_EQ(edit.stack.count(), first);
  // The settings outlast a Done: the next shape takes them, kept in range.
  tool.setFeather(140);
  tool.setOpacity(35);
  tool.setCurved(true);
  EXPECT_EQ(tool.paintMode(), 1) << "a shape adds at first";
  tool.setPaintMode(0);
  tool.done();
  EXPECT_EQ(tool.feather(), 100);
  EXPECT_EQ(tool.opacity(), 35);
  EXPECT_TRUE(tool.curved());
  EXPECT_EQ(tool.paintMode(), 0);
  EXPECT_TRUE(tool.shape().subtract);
  tool.setPaintMode(1);
  EXPECT_FALSE(tool.shape().subtract);
  EXPECT_FALSE(tool.mousePress({10, 10})) << "no view: the press is not the tool's";
  EXPECT_EQ(edit.stack.count(), first);
}

// Over a view of the photo, the line mask tool's cursor on the view: the line mask cursor where a
// press adds a point, the add-point cursor on a side of the shape under way, the arrow on a point a
// press drags (the shape's under way, or a finished one's while none is under way).
TEST_F(MaskToolEdits, TheLineMaskCursorSaysWhatAPressThereDoes) {
  PhotoView pv(edit);
  ASSERT_TRUE(pv.ready());
  QVCoreView* view = pv.view;
  const auto at = [&](double u, double v) { return pv.at(u, v); };
  HMCursorChanger cursors;
  ASSERT_EQ(cursors.init(view), 0);
  // The cursors as the changer makes them, to tell the view's apart.
  QWidget other;
  HMCursorChanger made;
  ASSERT_EQ(made.init(&other), 0);
  made.setLineMaskCursor();
  const QImage lineMask = made.cursor().pixmap().toImage();
  made.setLineMaskCursorAddPoint();
  const QImage addPoint = made.cursor().pixmap().toImage();
  ASSERT_NE(lineMask, addPoint);
  const auto shown = [&] {
    const QCursor c = view->cursor();
    if (c.shape() == Qt::ArrowCursor) return QStringLiteral("arrow");
    if (c.shape() != Qt::BitmapCursor) return QStringLiteral("other");
    const QImage image = c.pixmap().toImage();
    return image == lineMask ? QStringLiteral("line mask") : image == addPoint ? QStringLiteral("add point")
                                                                               : QStringLiteral("other");
  };

  HMLineMaskToolCtrlr tool;
  tool.setEditController(edit.controller.get());
  tool.attachToView(view->controller());
  ASSERT_EQ(tool.Init(&cursors, nullptr, view->controller()), 0);
  tool.setShown(true);
  EXPECT_FALSE(tool.mouseMove(at(0.5, 0.5))) << "a move without a drag is not the tool's";
  EXPECT_EQ(shown(), QStringLiteral("line mask"));
  for (QPointF p : {at(0.2, 0.2), at(0.8, 0.2), at(0.8, 0.8)}) {
    ASSERT_TRUE(tool.mousePress(p));
    EXPECT_EQ(shown(), QStringLiteral("arrow")) << "the point added is dragged";
    ASSERT_TRUE(tool.mouseRelease(p));
  }
  const struct {
    const char* what;
    QPointF pointer;
    const char* cursor;
  } underWay[] = {
      {"on a point", at(0.2, 0.2) + QPointF(3, 2), "arrow"},
      {"on a side", at(0.5, 0.2) + QPointF(0, 3), "add point"},
      {"on the closing side", at(0.5, 0.5), "add point"},
      {"inside, off the sides", at(0.7, 0.45), "line mask"},
      {"outside", at(0.1, 0.9), "line mask"},
  };
  for (const auto& c : underWay) {
    tool.mouseMove(c.pointer);
    EXPECT_EQ(shown(), QString::fromLatin1(c.cursor)) << c.what;
  }
  tool.done();
  ASSERT_EQ(edit.controller->targetMaskLines().size(), 1u);
  const struct {
    const char* what;
    QPointF pointer;
    const char* cursor;
  } finished[] = {
      {"on a finished shape's point", at(0.8, 0.8), "arrow"},
      {"on its side: a press there starts a new shape", at(0.5, 0.2), "line mask"},
  };
  for (const auto& c : finished) {
    tool.mouseMove(c.pointer);
    EXPECT_EQ(shown(), QString::fromLatin1(c.cursor)) << c.what;
  }
}

// A shape's edits are steps of the tool's own history while it is under way; undoing its first
// point ends it. Done is one step of the photo's history whose undo takes the shape out of the
// mask and gives it back to edit; given up again, the photo's redo puts it back in.
TEST_F(MaskToolEdits, ALineShapesEditsAreToolStepsAndUndoingDoneGivesItBack) {
  PhotoView shown(edit);
  ASSERT_TRUE(shown.ready());
  const auto at = [&](double u, double v) { return shown.at(u, v); };
  HMLineMaskToolCtrlr tool;
  tool.setEditController(edit.controller.get());
  tool.attachToView(shown.view->controller());
  tool.setShown(true);
  const auto click = [&](QPointF p) {
    ASSERT_TRUE(tool.mousePress(p));
    ASSERT_TRUE(tool.mouseRelease(p));
  };
  KTZUndoStack& photoSteps = edit.stack;
  const int first = photoSteps.count();
  for (QPointF p : {at(0.2, 0.2), at(0.8, 0.2), at(0.8, 0.8)}) click(p);
  KTZUndoStack* own = tool.undoStack();
  ASSERT_TRUE(own);
  EXPECT_EQ(edit.controller->undoStack(), own);
  EXPECT_EQ(own->count(), 3) << "a step per point";
  // A drag of a point is one step, whatever its moves.
  ASSERT_TRUE(tool.mousePress(at(0.8, 0.8)));
  tool.mouseMove(at(0.7, 0.85));
  ASSERT_TRUE(tool.mouseRelease(at(0.6, 0.9)));
  EXPECT_EQ(own->count(), 4);
  const QVLineMaskShape dragged = tool.shape();
  own->undo();
  EXPECT_NEAR(tool.shape().points[2].x(), 0.8, 0.02) << "the drag undone";
  own->redo();
  EXPECT_EQ(tool.shape(), dragged);
  tool.deletePoint();
  EXPECT_EQ(tool.shape().points.size(), 2u);
  own->undo();
  EXPECT_EQ(tool.shape(), dragged) << "the point deleted comes back";
  while (own->canUndo()) own->undo();
  EXPECT_FALSE(tool.editing()) << "the first point undone: no shape under way";
  EXPECT_EQ(edit.controller->undoStack(), &photoSteps) << "the photo's history in front again";
  EXPECT_EQ(photoSteps.count(), first);

  for (QPointF p : {at(0.2, 0.2), at(0.8, 0.2), at(0.8, 0.8)}) click(p);
  const QVLineMaskShape shape = tool.shape();
  tool.done();
  EXPECT_EQ(edit.controller->undoStack(), &photoSteps);
  ASSERT_EQ(photoSteps.count(), first + 1);
  EXPECT_EQ(photoSteps.text(first), QStringLiteral("Line Mask"));
  ASSERT_EQ(edit.controller->targetMaskLines().size(), 1u);
  photoSteps.undo();
  EXPECT_TRUE(edit.controller->targetMaskLines().empty()) << "out of the mask";
  EXPECT_EQ(tool.shape(), shape) << "given back to edit";
  EXPECT_EQ(edit.controller->undoStack(), tool.undoStack());
  // Given up, the photo's redo puts the shape in again and the tool stays idle.
  tool.cancel();
  EXPECT_EQ(edit.controller->undoStack(), &photoSteps);
  photoSteps.redo();
  EXPECT_EQ(edit.controller->targetMaskLines().size(), 1u);
  EXPECT_FALSE(tool.editing());
  // Given back and redone untouched: the shape's edit ends with it.
  photoSteps.undo();
  ASSERT_TRUE(tool.editing());
  edit.controller->setOverrideUndoStack(nullptr);  // as the Edit menu would reach the photo's redo
  photoSteps.redo();
  EXPECT_FALSE(tool.editing());
  EXPECT_EQ(edit.controller->targetMaskLines().size(), 1u);
  // Hidden (another tool picked) the tool takes nothing back.
  tool.setShown(false);
  photoSteps.undo();
  EXPECT_FALSE(tool.editing());
  EXPECT_TRUE(edit.controller->targetMaskLines().empty());
}

TEST(LineMaskShapes, FilledFeatheredAndFadedAsDrawn) {
  const QSize grid(200, 100);
  const struct {
    const char* what;
    QVLineMaskShape shape;
    double u, v;
    int low, high;
  } cases[] = {
      {"inside", Square(0.25, 0.25, 0.75, 0.75), 0.5, 0.5, 255, 255},
      {"outside", Square(0.25, 0.25, 0.75, 0.75), 0.1, 0.5, 0, 0},
      {"faded inside", Square(0.25, 0.25, 0.75, 0.75, 0, 50), 0.5, 0.5, 126, 129},
      {"feathered on the side", Square(0.25, 0.25, 0.75, 0.75, 50), 0.25, 0.5, 100, 155},
      {"feathered just outside", Square(0.25, 0.25, 0.75, 0.75, 50), 0.2, 0.5, 10, 110},
      {"feathered far outside", Square(0.25, 0.25, 0.75, 0.75, 50), 0.02, 0.5, 0, 5},
      // A curve through a diamond's corners bulges past its straight sides.
      {"straight diamond beside a side",
       QVLineMaskShape{{{0.5, 0.1}, {0.8, 0.5}, {0.5, 0.9}, {0.2, 0.5}}, false, 0, 100}, 0.68, 0.28, 0, 0},
      {"curved diamond beside a side",
       QVLineMaskShape{{{0.5, 0.1}, {0.8, 0.5}, {0.5, 0.9}, {0.2, 0.5}}, true, 0, 100}, 0.68, 0.28, 255, 255},
      {"one point covers nothing", QVLineMaskShape{{{0.5, 0.5}}, false, 0, 100}, 0.5, 0.5, 0, 0},
  };
  for (const auto& c : cases) {
    const QImage drawn = QVCoreStackMaskBundleLine::drawOne(c.shape, grid);
    ASSERT_EQ(drawn.size(), grid) << c.what;
    const int at = drawn.pixelColor(int(c.u * grid.width()), int(c.v * grid.height())).red();
    EXPECT_GE(at, c.low) << c.what;
    EXPECT_LE(at, c.high) << c.what;
  }
  // Two shapes: the larger value counts where they overlap.
  const QImage both = QVCoreStackMaskBundleLine::draw(
      {Square(0.1, 0.1, 0.6, 0.9, 0, 40), Square(0.4, 0.1, 0.9, 0.9, 0, 80)}, grid);
  EXPECT_NEAR(both.pixelColor(100, 50).red(), 204, 1);
  EXPECT_NEAR(both.pixelColor(40, 50).red(), 102, 1);
}

TEST(LineMaskShapes, TheStoredFormKeepsAShapeAndRefusesWhatIsNotOne) {
  const QVLineMaskShape shape{{{0.1, 0.2}, {0.9, 0.3}, {0.5, 1.2}}, true, 30, 70};
  QVQtCF::Ref<CFDictionaryRef> form(shape.createDictionary());
  ASSERT_TRUE(form.get());
  QVLineMaskShape read;
  ASSERT_TRUE(QVLineMaskShape::fromDictionary(form.get(), read));
  EXPECT_EQ(read, shape);
  const QVLineMaskShape onePoint{{{0.5, 0.5}}, false, 0, 100};
  const QVQtCF::Ref<CFDictionaryRef> none(onePoint.createDictionary());
  EXPECT_FALSE(none.get()) << "one point is no shape";
  // A stored form with an odd count of coordinates, one that is not finite, or too many points.
  const auto formOf = [](std::vector<double> coordinates) {
    CFMutableDictionaryRef made =
        CFDictionaryCreateMutableCopy(nullptr, 0, QVQtCF::Ref<CFDictionaryRef>(
                                                      QVLineMaskShape{{{0, 0}, {1, 1}}, false, 0, 100}.createDictionary())
                                                      .get());
    CFMutableArrayRef list = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (double value : coordinates) {
      CFNumberRef number = CFNumberCreate(nullptr, kCFNumberDoubleType, &value);
      CFArrayAppendValue(list, number);
      CFRelease(number);
    }
    CFDictionarySetValue(made, CFSTR("Points"), list);
    CFRelease(list);
    return QVQtCF::Ref<CFDictionaryRef>(made);
  };
  EXPECT_TRUE(QVLineMaskShape::fromDictionary(formOf({0, 0, 1, 1}).get(), read));
  EXPECT_FALSE(read.subtract) << "a form kept without the flag adds";
  // A subtracting shape keeps its flag; a flag that is not a number is no form.
  const QVLineMaskShape taken{{{0.1, 0.2}, {0.9, 0.3}, {0.5, 0.8}}, false, 10, 60, true};
  QVQtCF::Ref<CFDictionaryRef> takenForm(taken.createDictionary());
  ASSERT_TRUE(QVLineMaskShape::fromDictionary(takenForm.get(), read));
  EXPECT_EQ(read, taken);
  CFMutableDictionaryRef odd = CFDictionaryCreateMutableCopy(nullptr, 0, takenForm.get());
  CFDictionarySetValue(odd, CFSTR("Subtract"), CFSTR("yes"));
  EXPECT_FALSE(QVLineMaskShape::fromDictionary(odd, read));
  CFRelease(odd);
  EXPECT_FALSE(QVLineMaskShape::fromDictionary(formOf({0, 0, 1}).get(), read));
  EXPECT_FALSE(QVLineMaskShape::fromDictionary(formOf({0, 0, NAN, 1}).get(), read));
  const std::vector<double> tooMany(2 * QVLineMaskShape::kMaxPoints + 2, 0.5);
  EXPECT_FALSE(QVLineMaskShape::fromDictionary(formOf(tooMany).get(), read));
  EXPECT_FALSE(QVLineMaskShape::fromDictionary(nullptr, read));
}

TEST(MaskBugPresets, EachIsRecognisedWhereverItStandsAndADefaultBugIsNone) {
  QVPreviewBugModelHolder bug(QVPreviewBugModelCreate());
  EXPECT_EQ(HMMaskBugToolCtrlr2::MaskBugPresetFromBugModel(bug.get()), kKTZMaskBugPresetNone)
      << "a default bug is no preset";
  for (int number = 1; number <= kKTZMaskBugPresetCount; ++number) {
    const auto preset = KTZMaskBugPreset(number);
    ASSERT_TRUE(HMMaskBugToolCtrlr2::LoadMaskBugPreset(preset, bug.get()));
    QVPreviewBugModelSetBugCenterRI(bug.get(), _QVPointF{0.1f * float(preset), 0.3f});
    EXPECT_EQ(HMMaskBugToolCtrlr2::MaskBugPresetFromBugModel(bug.get()), preset)
        << HMMaskBugToolCtrlr2::presetName(preset);
    QVPreviewBugModelSetMaskOpacityPercent(bug.get(), 0.5f);
    EXPECT_EQ(HMMaskBugToolCtrlr2::MaskBugPresetFromBugModel(bug.get()), kKTZMaskBugPresetNone)
        << "an opacity change is no preset any more";
  }
  EXPECT_FALSE(HMMaskBugToolCtrlr2::LoadMaskBugPreset(KTZMaskBugPreset(7), bug.get()));
  EXPECT_STREQ(HMMaskBugToolCtrlr2::presetName(kKTZMaskBugPresetLinearTop), "LinearTop");
}

}  // namespace

namespace {
TEST(MaskBugPresets, AStampWritesAUserCopyOnlyWithTheSwitchOnAndNeverThroughALink) {
  const QString home = qEnvironmentVariable("ZELK_HOME");
  ASSERT_FALSE(home.isEmpty()) << "tests run under a home of their own";
  const QString folder = HMMaskBugPreset::userFolder();
  ASSERT_TRUE(folder.startsWith(home)) << folder.toStdString();
  QDir(folder).removeRecursively();
  HMSettings* settings = HMSettings::sharedInstance();
  const bool before = settings->isMaskingBugStampPresetButtonVisible();
  QVPreviewBugModelHolder bug(QVPreviewBugModelCreate());
  ASSERT_TRUE(HMMaskBugPreset::load(1, bug.get()));
  QVPreviewBugModelSetFeatherAmountPercent(bug.get(), 0.25f);

  settings->setMaskingBugStampPresetButtonVisible(false);
  EXPECT_EQ(HMMaskBugPreset::stamp(1, bug.get()), 1026);
  EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing written with the switch off";

  settings->setMaskingBugStampPresetButtonVisible(true);
  EXPECT_EQ(HMMaskBugPreset::stamp(0, bug.get()), 1005);
  EXPECT_EQ(HMMaskBugPreset::stamp(1, nullptr), 1005);
  ASSERT_EQ(HMMaskBugPreset::stamp(1, bug.get()), 0);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"Vignette.QVEffects"}) << "one new file";
  EXPECT_EQ(QFileInfo(folder + "/Vignette.QVEffects").permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
            QFileDevice::Permissions());
  // The user's copy shadows the shipped one, which is as it was.
  QVPreviewBugModelHolder read(QVPreviewBugModelCreate());
  ASSERT_TRUE(HMMaskBugPreset::load(1, read.get()));
  EXPECT_FLOAT_EQ(QVPreviewBugModelGetFeatherAmountPercent(read.get()), 0.25f);
  QFile shipped(":/MaskBugPresets/Vignette.QVEffects");
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  EXPECT_FALSE(shipped.readAll().contains("0.25")) << "the shipped preset keeps its own feather";
  EXPECT_FALSE(QFileInfo(shipped.fileName()).isWritable());

  // A link where a copy would go is refused, and what it points at is left alone.
  const QString elsewhere = home + "/elsewhere.txt";
  QFile aside(elsewhere);
  ASSERT_TRUE(aside.open(QIODevice::WriteOnly));
  aside.write("mine");
  aside.close();
  ASSERT_TRUE(QFile::link(elsewhere, folder + "/LinearTop.QVEffects"));
  EXPECT_EQ(HMMaskBugPreset::stamp(3, bug.get()), 1006);
  ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
  EXPECT_EQ(aside.readAll(), QByteArray("mine"));
  QVPreviewBugModelHolder linear(QVPreviewBugModelCreate());
  ASSERT_TRUE(HMMaskBugPreset::load(3, linear.get())) << "the shipped preset, not the link";
  EXPECT_EQ(QVPreviewBugModelGetBugShape(linear.get()), kQVPreviewBugShapeLinear);
  settings->setMaskingBugStampPresetButtonVisible(before);
  QDir(folder).removeRecursively();
}
}  // namespace
