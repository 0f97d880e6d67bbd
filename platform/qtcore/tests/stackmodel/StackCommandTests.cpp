// The undo commands on the module's undo stack: a change already made is pushed with the
// skip-first-redo flag and left as it is, undo and redo reload the settings before and after;
// inserted, deleted, reset and moved bundles and the layer commands go back and forth.
#include <gtest/gtest.h>

#include "KTZUndoStack.h"
#include "PCStackCmdBundleCrop.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCmdBundleDelete.h"
#include "QVCoreStackCmdBundleInsert.h"
#include "QVCoreStackCmdBundleMove.h"
#include "QVCoreStackCmdBundleReset.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackUndoCmdLayerDelete.h"
#include "QVCoreStackUndoCmdLayerInsert.h"
#include "QVCoreStackUndoCmdLayerMove.h"
#include "QVCoreStackUndoCmdLayerOrientation.h"
#include "QVCoreStatics.h"
#include "StackModelTestSupport.h"

using namespace stackmodeltest;

namespace {

TEST(StackCommands, ALiveChangePushedWithTheSkipFlagStaysThenUndoAndRedoRestore) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
  QVCoreStackItem* raw = RawFilter(stack);
  KTZUndoStack undo;

  CFDictionaryRef original = nullptr;
  tone->createInfoUndo(original);
  QVQtCF::Ref<CFDictionaryRef> keepOriginal(original);
  // The gesture: the command records the start, the live steps write the bundle, the last step
  // records the end and pushes with the flag.
  auto* command = new QVCoreStackCmdBundleChange(stack, QVCoreStackGroupFromBundle(tone), tone);
  command->loadOrigInfoFromBundle(tone);
  for (float v : {0.25f, 0.5f, 1.0f}) {
    raw->setParamFloat(Key("ToneEnhancerExposure"), v);
    stack->stackChanged(false);
  }
  command->loadInfoFromBundle(tone);
  CFDictionaryRef changed = nullptr;
  tone->createInfoUndo(changed);
  QVQtCF::Ref<CFDictionaryRef> keepChanged(changed);
  command->mSkipFirstRedo = true;
  const uint64_t before = stack->generation();
  undo.push(command);
  EXPECT_EQ(stack->generation(), before);  // the push's redo left the bundle as it was
  EXPECT_TRUE(tone->compareInfo(changed));
  undo.undo();
  EXPECT_TRUE(tone->compareInfo(original));
  undo.redo();
  EXPECT_TRUE(tone->compareInfo(changed));

  // +1 then back to 0 as two steps: undoing both gives the original settings.
  auto step = [&](float value) {
    auto* cmd = new QVCoreStackCmdBundleChange(stack, tone->group(), tone);
    cmd->loadOrigInfoFromBundle(tone);
    raw->setParamFloat(Key("ToneEnhancerExposure"), value);
    cmd->loadInfoFromBundle(tone);
    cmd->setSkipFirstRedo(true);
    undo.push(cmd);
  };
  step(2.0f);
  step(1.0f);
  undo.undo();
  EXPECT_FLOAT_EQ(raw->paramFloat(Key("ToneEnhancerExposure")), 2.0f);
  undo.undo();
  undo.undo();
  EXPECT_TRUE(tone->compareInfo(original));
  // A command pushed without the flag applies its settings on the push.
  auto* apply = new QVCoreStackCmdBundleChange(stack, tone->group(), tone);
  apply->setOrigInfo(original);
  apply->setInfo(changed);
  undo.push(apply);
  EXPECT_TRUE(tone->compareInfo(changed));
}

TEST(StackCommands, BundleInsertDeleteResetAndMoveGoBackAndForth) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  KTZUndoStack undo;
  QVCoreStackBundle* first = nullptr;
  QVCoreStackBundle* second = nullptr;
  ASSERT_EQ(stack->createBundleInstance(PCModel::kBundleCurves, first), 0);
  ASSERT_EQ(stack->createBundleInstance(PCModel::kBundleTransform, second), 0);
  QVRef<QVCoreStackBundle> keepFirst(first), keepSecond(second);
  undo.push(new QVCoreStackCmdBundleInsert(stack, effects, first));
  undo.push(new QVCoreStackCmdBundleInsert(stack, effects, second));
  ASSERT_EQ(effects->numBundles(), 2);
  undo.push(new QVCoreStackCmdBundleMove(stack, effects, 0, 1));
  EXPECT_EQ(effects->bundleAtIndex(0), second);
  undo.undo();
  EXPECT_EQ(effects->bundleAtIndex(0), first);
  undo.push(new QVCoreStackCmdBundleDelete(stack, effects, first));
  EXPECT_EQ(effects->numBundles(), 1);
  undo.undo();
  EXPECT_EQ(effects->bundleAtIndex(0), first);
  // Reset: the settings before come back on undo.
  QVCoreStackItem* rotation = second->stackItemAtIndex(1);
  rotation->setParamFloat(Key("RotationAngle"), 3.0f);
  undo.push(new QVCoreStackCmdBundleReset(stack, effects, second));
  EXPECT_FLOAT_EQ(rotation->paramFloat(Key("RotationAngle")), 0.0f);
  undo.undo();
  EXPECT_FLOAT_EQ(rotation->paramFloat(Key("RotationAngle")), 3.0f);
  undo.undo();  // the insert of the second
  undo.undo();  // the insert of the first
  EXPECT_EQ(effects->numBundles(), 0);
  EXPECT_EQ(first->parent(), nullptr);
  undo.redo();
  EXPECT_EQ(effects->bundleAtIndex(0), first);
}

TEST(StackCommands, LayerCommandsAndTheCropCommandRestoreTheDocument) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc(600, 400);
  KTZUndoStack undo;
  QVRef<PCStackCtrlr> stack(new PCStackCtrlr());
  stack->configureModel();
  QVRef<QVCoreStackLayer> layer(new QVCoreStackLayer(stack.get()));
  undo.push(new QVCoreStackUndoCmdLayerInsert(doc.get(), layer.get(), -1));
  ASSERT_EQ(doc->numLayers(), 2);
  undo.push(new QVCoreStackUndoCmdLayerMove(doc.get(), 1, 0));
  EXPECT_EQ(doc->layerAtIndex(0), layer.get());
  undo.undo();
  EXPECT_EQ(doc->layerAtIndex(1), layer.get());
  undo.push(new QVCoreStackUndoCmdLayerDelete(doc.get(), 1));
  EXPECT_EQ(doc->numLayers(), 1);
  undo.undo();
  EXPECT_EQ(doc->layerAtIndex(1), layer.get());
  undo.undo();
  EXPECT_EQ(doc->numLayers(), 1);

  // A crop committed with a quarter turn: undo turns back and restores the crop record.
  PCStackCtrlr* target = doc->targetStackCtrlr();
  QVCoreStackBundle* crop = nullptr;
  ASSERT_EQ(target->makeCropBundle(crop), 0);
  auto* command = new PCStackCmdBundleCrop(target, crop->group(), crop);
  command->setDocCtrlr(doc.get());
  command->loadOrigInfoFromBundle(crop);
  QVCoreStackCropInfo info;
  info.applied = true;
  info.rect = {10, 20, 200, 100};
  ASSERT_EQ(target->setCropInfo(info), 0);
  ASSERT_EQ(doc->rotate(6, false, true), 0);
  command->mOrientationAfter = 6;
  command->loadInfoFromBundle(crop);
  command->mSkipFirstRedo = true;
  undo.push(command);
  EXPECT_EQ(doc->orientation(), 6);
  undo.undo();
  EXPECT_EQ(doc->orientation(), 1);
  QVCoreStackCropInfo back;
  target->cropInfo(back);
  EXPECT_FALSE(back.applied);
  undo.redo();
  EXPECT_EQ(doc->orientation(), 6);
  target->cropInfo(back);
  EXPECT_TRUE(back.applied);
  EXPECT_FLOAT_EQ(back.rect.width, 100.0f);  // the turned record: the sides swapped
  // The layer turn on its own.
  undo.push(new QVCoreStackUndoCmdLayerOrientation(doc.get(), 6, 3));
  EXPECT_EQ(doc->orientation(), 3);
  undo.undo();
  EXPECT_EQ(doc->orientation(), 6);
}

}  // namespace
