// The fill of what a crop uncovers as a step: the box of a turned crop, a fill without the area
// it covers doing nothing, the insert place kept from the first insertion, and a second fill
// replacing the first (undo bringing it back); a retouch stroke as a step of its kind's name; a
// text area's move handing its rectangles to the overlay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LayerOpsSupport.h"
#include "PCStackCmdBundleInsertRetouch.h"
#include "PCStackCmdBundleInsertRetouchFill.h"
#include "PCStackCmdBundleText.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStatics.h"
#include "QVGeometry.h"

namespace {

// Prints each number with the six decimals std::to_string gives a float, so {1, 2, 30, 20} reads
// "1.000000,2.000000 30.000000x20.000000". The text move test compares these strings exactly, so a
// change of format here must be made in its cases too.
std::string RectText(const _QVRectF& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

QVCoreStackCropInfo Make(float x, float y, float w, float h, float angle) {
  QVCoreStackCropInfo info;
  info.applied = true;
  info.angle = angle;
  info.rect = {x, y, w, h};
  return info;
}

TEST(RetouchFillBounds, AreTheTurnedCropsBoxUnitedWithThePhoto) {
  const _QVRectF photo{0, 0, 60, 40};
  const struct {
    const char* what;
    QVCoreStackCropInfo crop;
    _QVRectF bounds;
  } cases[] = {
      {"inside, straight", Make(10, 5, 40, 30, 0), photo},
      {"enlarged past every edge", Make(-10, -5, 80, 50, 0), {-10, -5, 80, 50}},
      {"past the right edge only", Make(20, 10, 50, 20, 0), {0, 0, 70, 40}},
      // 60 cos 10 + 40 sin 10 by 60 sin 10 + 40 cos 10 about the photo's centre.
      {"the whole photo turned 10 degrees", Make(0, 0, 60, 40, 10), {-3.0168f, -4.9055f, 66.0337f, 49.8111f}},
      {"turned the other way: the same box", Make(0, 0, 60, 40, -10), {-3.0168f, -4.9055f, 66.0337f, 49.8111f}},
      // A turned crop shrunk to fit stays inside: no box past the photo.
      {"turned and fitted inside", Make(20, 12, 20, 16, 20), photo},
  };
  for (const auto& c : cases) {
    const _QVRectF b = PCStackCmdBundleInsertRetouchFill::calcCropBounds(c.crop, photo);
    // The expected boxes are rounded to four decimals, hence a tolerance instead of equality.
    EXPECT_TRUE(QVRectFEqual2(b, c.bounds, 0.001f)) << c.what << ": " << RectText(b);
  }
}

class RetouchFill : public ::testing::Test {
 protected:
  void SetUp() override {
    edit.start(QStringLiteral("Base"));
    // A fatal assertion inside start() returns from start() alone; without this check SetUp would
    // go on to use a document that may not be there.
    if (HasFatalFailure()) return;
    stack = edit.doc->targetStackCtrlr();
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->makeRetouchGroup(group), 0);
  }
  // The commands were built on plain pointers to the stack and group, so they are destroyed before
  // the edit these came from is stopped.
  void TearDown() override {
    commands.clear();
    edit.stop();
  }
  // The reference kept in bundles holds the bundle for the whole test, also while an undo has it
  // out of the group, so the plain pointer returned stays usable. A failed creation is recorded
  // but does not stop the test.
  QVCoreStackBundle* NewBundle(const QString& kind) {
    QVCoreStackBundle* made = nullptr;
    EXPECT_EQ(stack->createBundleInstance(kind, made), 0);
    bundles.emplace_back(made);
    return made;
  }
  // The area after is the 60 x 40 photo grown by 5 on each side. Without it the command is left in
  // the state in which redo has nothing to do. The pointer returned stays good as more fills are
  // made, since the vector moves only the unique_ptrs.
  PCStackCmdBundleInsertRetouchFill* NewFill(bool withArea = true) {
    auto command =
        std::make_unique<PCStackCmdBundleInsertRetouchFill>(stack, group, NewBundle(PCModel::kBundleRetouchFill));
    command->setBeforeArea({0, 0, 60, 40});
    if (withArea) command->setAfterArea({-5, -5, 70, 50});
    commands.push_back(std::move(command));
    return commands.back().get();
  }
  layeropssupport::EditOverOneLayer edit;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackGroup* group = nullptr;
  std::vector<QVRef<QVCoreStackBundle>> bundles;
  std::vector<std::unique_ptr<PCStackCmdBundleInsertRetouchFill>> commands;
};

TEST_F(RetouchFill, ARedoWithoutTheAreaAfterDoesNothingAndSetsNoText) {
  PCStackCmdBundleInsertRetouchFill* fill = NewFill(false);
  fill->redo();
  EXPECT_EQ(fill->bundle()->parent(), nullptr);
  EXPECT_FALSE(stack->fillsUncovered());
  EXPECT_TRUE(fill->text().isEmpty());
}

TEST_F(RetouchFill, TheFirstInsertionFixesWhereLaterRedosPutTheFill) {
  // A bundle already at 0 makes the fill's place 1, which can be told from both the initial -1
  // (append) and a default of 0.
  ASSERT_EQ(stack->insertBundleAtIndex(group, NewBundle(PCModel::kBundleEmpty), -1), 0);
  PCStackCmdBundleInsertRetouchFill* fill = NewFill();
  ASSERT_EQ(fill->index(), -1);
  fill->redo();
  EXPECT_EQ(fill->index(), 1);
  EXPECT_EQ(group->indexOfBundle(fill->bundle()), 1);
  EXPECT_TRUE(stack->fillsUncovered());
  EXPECT_EQ(fill->text(), fill->bundle()->displayName() + QStringLiteral(" Stroke"));
  fill->undo();
  EXPECT_EQ(fill->bundle()->parent(), nullptr);
  EXPECT_FALSE(stack->fillsUncovered());
  // Another bundle appended meanwhile: the fill goes back to its own place, not to the end.
  ASSERT_EQ(stack->insertBundleAtIndex(group, NewBundle(PCModel::kBundleEmpty), -1), 0);
  fill->redo();
  // The two empty bundles now take 0 and 1, so appending again would have given 2.
  EXPECT_EQ(group->indexOfBundle(fill->bundle()), 1);
}

TEST_F(RetouchFill, ASecondFillReplacesTheFirstAndItsUndoBringsItBack) {
  PCStackCmdBundleInsertRetouchFill* first = NewFill();
  first->redo();
  PCStackCmdBundleInsertRetouchFill* second = NewFill();
  second->redo();
  EXPECT_EQ(second->beforeFill(), first->bundle());
  EXPECT_EQ(first->bundle()->parent(), nullptr);
  EXPECT_EQ(stack->retouchFillBundle(), second->bundle());
  // Counting over the group shows that the first fill really left it, which the lookup of the
  // current fill alone would not.
  int fills = 0;
  for (int i = 0; i < group->numBundles(); ++i)
    fills += group->bundleAtIndex(i)->classID() == PCModel::kBundleRetouchFill;
  EXPECT_EQ(fills, 1);
  second->undo();
  EXPECT_EQ(stack->retouchFillBundle(), first->bundle());
  EXPECT_EQ(second->bundle()->parent(), nullptr);
  second->redo();
  EXPECT_EQ(stack->retouchFillBundle(), second->bundle());
}

TEST_F(RetouchFill, AStrokeIsOneStepNamedByItsKindAndWithoutItsAreaDoesNothing) {
  const struct {
    QString kind;
    const char* text;
  } kinds[] = {{PCModel::kBundleRetouchHeal, "Heal Stroke"},
               {PCModel::kBundleRetouchBlemish, "Blemish Stroke"},
               {PCModel::kBundleRetouchClone, "Clone Stroke"},
               {PCModel::kBundleRetouchErase, "Erase Stroke"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.text);
    QVCoreStackBundle* bundle = NewBundle(k.kind);
    // The same bundle serves both commands: this one leaves it without a parent, so the stroke
    // below can still insert it.
    PCStackCmdBundleInsertRetouch arealess(stack, group, bundle);
    arealess.redo();
    EXPECT_EQ(bundle->parent(), nullptr);
    EXPECT_TRUE(arealess.text().isEmpty());

    // Each turn ends with its stroke redone and left in the group, so the next kind is appended
    // one place further on.
    const int before = group->numBundles();
    PCStackCmdBundleInsertRetouch stroke(stack, group, bundle);
    stroke.setBeforeArea({10, 10, 20, 20});
    stroke.setAfterArea({10, 10, 20, 20});
    ASSERT_TRUE(stroke.firstRedo());
    stroke.redo();
    EXPECT_FALSE(stroke.firstRedo());
    EXPECT_EQ(stroke.text(), QString::fromLatin1(k.text));
    EXPECT_EQ(stroke.index(), before);
    EXPECT_EQ(group->indexOfBundle(bundle), before);
    stroke.undo();
    EXPECT_EQ(bundle->parent(), nullptr);
    EXPECT_EQ(group->numBundles(), before);
    stroke.redo();
    EXPECT_EQ(group->indexOfBundle(bundle), before);
  }
}

TEST_F(RetouchFill, ATextMoveHandsItsAreasToTheOverlayAndItsSettingsToTheBundle) {
  QVCoreStackBundle* bundle = NewBundle(PCModel::kBundleRetouchHeal);
  ASSERT_EQ(stack->insertBundleAtIndex(group, bundle, -1), 0);
  QVCoreStackItem* item = bundle->stackItemAtIndex(0);
  const struct {
    const char* what;
    _QVRectF before, after;
    bool callable;
    // An undo hands over the area before and a redo the one after; an empty rectangle is not
    // handed over, so "no area before" expects just the redo's.
    std::vector<std::string> shown;  // the overlay's rectangles: first redo, undo, redo
  } cases[] = {
      {"both areas",
       {1, 2, 30, 20},
       {5, 6, 30, 20},
       true,
       {"1.000000,2.000000 30.000000x20.000000", "5.000000,6.000000 30.000000x20.000000"}},
      {"no area before", {0, 0, 0, 0}, {5, 6, 30, 20}, true, {"5.000000,6.000000 30.000000x20.000000"}},
      {"no area after", {1, 2, 30, 20}, {0, 0, 0, 0}, true, {"1.000000,2.000000 30.000000x20.000000"}},
      {"no overlay to set", {1, 2, 30, 20}, {5, 6, 30, 20}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The item is shared by the cases and the last redo left it at 40, so the start value is set
    // again.
    item->setParamFloat(CFSTR("RetouchRadius"), 10.0f);
    PCStackCmdBundleText move(stack, group, bundle);
    std::vector<std::string> shown;
    // Left unset in the last case, where undo and redo must still restore the radius.
    if (c.callable) move.setArea = [&shown](const _QVRectF& r) { shown.push_back(RectText(r)); };
    // Must come before the radius changes: this takes the 10 that undo restores, and
    // loadInfoFromBundle below takes the 40 that redo sets.
    ASSERT_EQ(move.loadOrigInfoFromBundle(bundle), 0);
    move.areaBefore = c.before;
    move.setSkipFirstRedo(true);
    // The tool moves the area and its text; then the step is complete and pushed.
    item->setParamFloat(CFSTR("RetouchRadius"), 40.0f);
    move.areaAfter = c.after;
    ASSERT_EQ(move.loadInfoFromBundle(bundle), 0);
    move.redo();  // the push: nothing moves again
    EXPECT_EQ(move.text(), QStringLiteral("Text Move"));
    EXPECT_TRUE(shown.empty());
    move.undo();
    EXPECT_FLOAT_EQ(item->paramFloat(CFSTR("RetouchRadius")), 10.0f);
    move.redo();
    EXPECT_FLOAT_EQ(item->paramFloat(CFSTR("RetouchRadius")), 40.0f);
    EXPECT_EQ(shown, c.shown);
  }
}

}  // namespace
