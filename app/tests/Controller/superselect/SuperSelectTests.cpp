// Super select over a layer of two colours, left and right: the hover highlights the part under
// the pointer and changes nothing while it stays on it; clicks pick and drop parts as steps of the
// tool's own undo only; Add makes the parts the mask of a new local adjustment as one step and
// starts afresh; painted out it masks all but them; Add with nothing picked, leaving and Done add
// nothing; the feather of the added adjustment's mask, one drag one step.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <vector>

#include "HMEmitterTypes.h"
#include "HMSettings.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackMaskBundleColor.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStatics.h"
#include "SuperSelectFixture.h"

namespace {

using SuperSelect = superselecttest::Halves;

TEST_F(SuperSelect, TheHoverFollowsThePartsAndClicksAreTheToolsOwnSteps) {
  KTZUndoStack& document = edit.stack;
  const int first = document.count();
  ASSERT_EQ(tool.start(), 0) << "no target bundle is needed";
  EXPECT_TRUE(tool.note().isEmpty());
  EXPECT_FALSE(tool.canAdd());
  // Over the left part: highlighted; elsewhere on it: nothing drawn again.
  EXPECT_TRUE(tool.hoverAt(At(0.2, 0.5)));
  const uint16_t left = tool.hovered();
  ASSERT_NE(left, 0);
  EXPECT_FALSE(tool.hoverAt(At(0.1, 0.2)));
  EXPECT_TRUE(tool.hoverAt(At(0.8, 0.5)));
  const uint16_t right = tool.hovered();
  ASSERT_NE(right, 0);
  ASSERT_NE(right, left);
  EXPECT_FALSE(tool.clickAt(QPointF(-3, 2))) << "outside the picture";
  EXPECT_EQ(tool.undoStack(), nullptr) << "no click yet: the document's undo";
  EXPECT_EQ(edit.controller->modal(), kKTZModalNone);

  // Pick left, pick right, drop right: three steps of the tool's undo, none of the document's.
  ASSERT_TRUE(tool.clickAt(At(0.2, 0.5)));
  ASSERT_NE(tool.undoStack(), nullptr);
  EXPECT_EQ(edit.controller->undoStack(), tool.undoStack()) << "the Edit menu's undo is the tool's";
  // While parts are picked the module is modal: its menus and export are off.
  EXPECT_EQ(edit.controller->modal(), kKTZModalRightPageOff);
  EXPECT_FALSE(edit.controller->menusEnabled());
  EXPECT_FALSE(edit.controller->exportButtonEnabled());
  ASSERT_TRUE(tool.clickAt(At(0.8, 0.5)));
  EXPECT_EQ(tool.picked(), (std::vector<uint16_t>{left, right}));
  ASSERT_TRUE(tool.clickAt(At(0.9, 0.1)));
  EXPECT_EQ(tool.picked(), (std::vector<uint16_t>{left})) << "a second click drops it";
  EXPECT_EQ(tool.undoStack()->count(), 3);
  EXPECT_EQ(document.count(), first);
  tool.undoStack()->undo();
  EXPECT_EQ(tool.picked(), (std::vector<uint16_t>{left, right}));
  tool.undoStack()->undo();
  EXPECT_EQ(tool.picked(), (std::vector<uint16_t>{left}));
  tool.undoStack()->redo();
  EXPECT_EQ(tool.picked(), (std::vector<uint16_t>{left, right}));
  tool.undoStack()->undo();
  EXPECT_TRUE(tool.canAdd());

  // Add: one step, a new adjustment whose mask is the left part only, made the target; the tool
  // starts afresh, its undo gone.
  tool.add();
  ASSERT_EQ(document.count(), first + 1);
  EXPECT_EQ(document.text(document.count() - 1), QStringLiteral("Super Select"));
  EXPECT_EQ(edit.controller->undoStack(), &document);
  EXPECT_EQ(edit.controller->modal(), kKTZModalNone) << "Add ends the modal state";
  EXPECT_TRUE(edit.controller->menusEnabled());
  EXPECT_TRUE(tool.running());
  EXPECT_TRUE(tool.picked().empty());
  QVCoreStackGroup* adjustments = Stack()->groupWithClassID(int(PCModel::kGroupAdjustment));
  ASSERT_NE(adjustments, nullptr);
  ASSERT_EQ(adjustments->numBundles(), 1);
  QVCoreStackBundle* added = adjustments->bundleAtIndex(0);
  EXPECT_EQ(added->classID(), PCModel::kBundleAdjustmentNew);
  EXPECT_EQ(Stack()->targetBundle(), added);
  ASSERT_TRUE(added->maskGroup() && added->maskGroup()->hasPixels());
  const QImage mask = added->maskGroup()->pixels().convertToFormat(QImage::Format_Grayscale8);
  ASSERT_FALSE(mask.isNull());
  EXPECT_GT(qGray(mask.pixel(mask.width() / 5, mask.height() / 2)), 200);
  EXPECT_LT(qGray(mask.pixel(mask.width() * 4 / 5, mask.height() / 2)), 50);
  // A colour mask of the one part picked, painted in, made of segments rather than categories.
  QVCoreStackMaskBundleColor color;
  ASSERT_TRUE(added->maskGroup()->colorBundle(color));
  EXPECT_EQ(color.kind(), QVCoreStackMaskBundleColor::Kind::kPixels);
  EXPECT_EQ(color.aiQuickMaskSelection().size(), 1u);
  EXPECT_FALSE(color.inverted());
  EXPECT_EQ(color.aiQuickMaskCategoryBits(), 0u);
  document.undo();
  EXPECT_EQ(adjustments->numBundles(), 0) << "undo takes the adjustment away";
  document.redo();
  EXPECT_EQ(adjustments->numBundles(), 1);

  // Add with nothing picked adds nothing; picked then left, or Done, neither.
  tool.add();
  EXPECT_EQ(document.count(), first + 1);
  ASSERT_TRUE(tool.clickAt(At(0.8, 0.5)));
  tool.finish(false);
  EXPECT_EQ(document.count(), first + 1);
  EXPECT_EQ(edit.controller->undoStack(), &document);
  EXPECT_EQ(edit.controller->modal(), kKTZModalNone) << "so does leaving without adding";
  EXPECT_TRUE(edit.controller->menusEnabled());
  EXPECT_FALSE(edit.controller->quickMaskStrokesRunning());
  int finished = 0;
  tool.finished = [&] { ++finished; };
  ASSERT_EQ(tool.start(), 0);
  ASSERT_TRUE(tool.clickAt(At(0.2, 0.5)));
  tool.done();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(edit.controller->modal(), kKTZModalNone);
  EXPECT_FALSE(tool.running());
  EXPECT_EQ(document.count(), first + 1);
  EXPECT_FALSE(tool.clickAt(At(0.2, 0.5))) << "not running";
}

// Painted out, Add masks all but the parts picked; each selection starts painted in again.
TEST_F(SuperSelect, PaintedOutTheNewAdjustmentIsOnAllButTheParts) {
  HMSettings::sharedInstance()->setSuperSelectBrushMode(kQVBrushModePaintOut);
  ASSERT_EQ(tool.start(), 0);
  EXPECT_FALSE(tool.paintOut()) << "a selection starts painted in";
  tool.setPaintOut(true);
  EXPECT_EQ(HMSettings::sharedInstance()->superSelectBrushMode(), kQVBrushModePaintOut);
  ASSERT_TRUE(tool.clickAt(At(0.2, 0.5)));
  tool.add();
  QVCoreStackGroup* adjustments = Stack()->groupWithClassID(int(PCModel::kGroupAdjustment));
  ASSERT_NE(adjustments, nullptr);
  ASSERT_EQ(adjustments->numBundles(), 1);
  const QImage mask = adjustments->bundleAtIndex(0)->maskGroup()->pixels().convertToFormat(QImage::Format_Grayscale8);
  ASSERT_FALSE(mask.isNull());
  EXPECT_LT(qGray(mask.pixel(mask.width() / 5, mask.height() / 2)), 50);
  EXPECT_GT(qGray(mask.pixel(mask.width() * 4 / 5, mask.height() / 2)), 200);
  QVCoreStackMaskBundleColor color;
  ASSERT_TRUE(adjustments->bundleAtIndex(0)->maskGroup()->colorBundle(color));
  EXPECT_TRUE(color.inverted()) << "the colour mask says it was painted out";
  EXPECT_EQ(color.aiQuickMaskSelection().size(), 1u);
  EXPECT_FALSE(tool.paintOut()) << "the fresh selection after Add is painted in";
}

// After Add, with nothing picked, the feather edits the new adjustment's mask: the drag's values
// go into the mask as it moves, its release is one step whose undo gives back the feather before
// the drag; a drag that ends where it began is none; while parts are picked it is not editable.
TEST_F(SuperSelect, TheFeatherOfTheAddedAdjustmentsMaskIsOneStepPerDrag) {
  KTZUndoStack& document = edit.stack;
  ASSERT_EQ(tool.start(), 0);
  ASSERT_TRUE(tool.clickAt(At(0.2, 0.5)));
  EXPECT_FALSE(tool.canEditFeather()) << "parts picked";
  tool.startFeatherChange(40);
  tool.add();
  const int added = document.count();
  QVCoreStackGroup* adjustments = Stack()->groupWithClassID(int(PCModel::kGroupAdjustment));
  ASSERT_TRUE(adjustments && adjustments->numBundles() == 1);
  QVCoreStackMaskGroup* mask = adjustments->bundleAtIndex(0)->maskGroup();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->feather(), 0) << "nothing changed while parts were picked";
  ASSERT_TRUE(tool.canEditFeather());
  EXPECT_EQ(tool.featherValue(), 0);

  for (int value : {60, 140, 250}) {
    tool.startFeatherChange(value);
    EXPECT_EQ(mask->feather(), value) << "the drag's value in the mask";
  }
  EXPECT_EQ(document.count(), added) << "no step while dragging";
  tool.endFeatherChange(250);
  ASSERT_EQ(document.count(), added + 1);
  EXPECT_EQ(document.text(document.count() - 1), QStringLiteral("Mask Feather 250"));
  EXPECT_EQ(tool.featherValue(), 250);
  document.undo();
  EXPECT_EQ(mask->feather(), 0) << "undo: the feather before the drag";
  document.redo();
  EXPECT_EQ(mask->feather(), 250);

  // Dragged away and back: no step. A value typed (no drag): one step.
  tool.startFeatherChange(500);
  tool.endFeatherChange(250);
  EXPECT_EQ(document.count(), added + 1);
  EXPECT_EQ(mask->feather(), 250);
  tool.endFeatherChange(80);
  EXPECT_EQ(document.count(), added + 2);
  EXPECT_EQ(mask->feather(), 80);

  // Parts picked again: not editable, and a drag changes nothing.
  ASSERT_TRUE(tool.clickAt(At(0.8, 0.5)));
  EXPECT_FALSE(tool.canEditFeather());
  EXPECT_EQ(tool.featherValue(), 0);
  tool.startFeatherChange(300);
  tool.endFeatherChange(300);
  EXPECT_EQ(mask->feather(), 80);
}

TEST(SuperSelectWithoutPhoto, SaysSoAndDoesNothing) {
  layeropssupport::EditOverOneLayer edit;
  edit.start(QStringLiteral("Empty"));
  if (::testing::Test::HasFatalFailure()) return;
  HMSuperSelectToolCtrlr tool;
  tool.setEditController(edit.controller.get());
  EXPECT_EQ(tool.start(), 1026);
  EXPECT_FALSE(tool.running());
  EXPECT_FALSE(tool.note().isEmpty());
  EXPECT_FALSE(tool.hoverAt(QPointF(5, 5)));
  EXPECT_FALSE(tool.clickAt(QPointF(5, 5)));
  tool.add();
  EXPECT_EQ(edit.stack.count(), 0);
  edit.stop();
}

}  // namespace
