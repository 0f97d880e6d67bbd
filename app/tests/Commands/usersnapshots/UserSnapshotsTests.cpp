// Applying a user snapshot to the open document as one undo step: the chosen parts replace the
// layer's, undo gives back the layer and canvas whole (the crop too when it was kept), redo
// applies the snapshot again; a command without a document or a snapshot is refused.
#include <gtest/gtest.h>

#include "KTZUndoStack.h"
#include "PCScratchDoc.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCStackUndoCmdApplyUserSnapshot.h"
#include "PCStackUserSnapshot.h"
#include "PCStackUserSnapshotMgr.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackLayer.h"

namespace {

// Takes item 0 of the colour tone bundle as the tone item. The tests write and read its contrast
// to tell the snapshot's state from the later one.
QVCoreStackItem* ToneItem(PCStackCtrlr* stack) { return stack->colorToneBundle()->stackItemAtIndex(0); }

float SnapshotContrast(PCStackCtrlr* stack) { return ToneItem(stack)->paramFloat(CFSTR("ToneEnhancerContrast")); }

// The document's bytes as PCScratchDocBytes writes them, so that two states compare as a whole.
// EXPECT is used because gtest's ASSERT macros can't stand in a function that returns a value.
QByteArray DocBytes(PCStackDocCtrlr* doc) {
  QByteArray bytes;
  EXPECT_EQ(PCScratchDocBytes(doc, bytes), 0);
  return bytes;
}

TEST(UserSnapshots, ApplyingIsOneStepThatUndoTakesBackWhole) {
  QVCoreStackCropInfo snapCrop;
  snapCrop.applied = true;
  snapCrop.rect = _QVRectF{4, 4, 40, 30};
  QVCoreStackCropInfo laterCrop;
  laterCrop.applied = true;
  laterCrop.angle = 9.0f;
  laterCrop.rect = _QVRectF{10, 8, 30, 20};
  const struct {
    const char* name;
    PCUserSnapshotApplyInfo info;
  } cases[] = {
      {"every part", {}},
      {"the crop kept", {true, true, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QVRef<PCStackDocCtrlr> doc;
    ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, QByteArray(), doc), 0);
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    ToneItem(stack)->setParamFloat(CFSTR("ToneEnhancerContrast"), 0.5f);
    ASSERT_EQ(stack->setCropInfo(snapCrop), 0);
    ASSERT_EQ(doc->makeUserSnapshot(0, QStringLiteral("Start")), 0);
    PCStackUserSnapshot* snapshot = doc->targetLayer()->userSnapshotMgr().snapshotAtIndex(0);
    // Contrast and crop move away from the snapshot (0.5 to 0.2, snapCrop to laterCrop) before the
    // bytes are taken. Undo therefore has to return to this later state, not to the moment of the
    // snapshot.
    ToneItem(stack)->setParamFloat(CFSTR("ToneEnhancerContrast"), 0.2f);
    ASSERT_EQ(stack->setCropInfo(laterCrop), 0);
    const QByteArray before = DocBytes(doc.get());

    // Declared after doc, so it is destroyed first and its commands go while the document still
    // exists.
    KTZUndoStack history;
    auto* command = new PCStackUndoCmdApplyUserSnapshot();
    ASSERT_EQ(command->initialize(doc.get(), 0, c.info, snapshot), 0);
    command->setText(QStringLiteral("Load Snapshot - Start"));
    // Pushing runs the command: the result and the contrast are checked next without a redo()
    // call. The stack owns the command from here, so the test doesn't delete it.
    history.pushCommand(command);
    EXPECT_EQ(command->result(), 0);
    EXPECT_FLOAT_EQ(SnapshotContrast(stack), 0.5f);
    QVCoreStackCropInfo crop;
    stack->cropInfo(crop);
    // With the crop applied, the rect is {4, 4, 40, 30}; with it kept, {10, 8, 30, 20} at angle 9
    // stays, although the contrast goes back to 0.5 in both cases.
    EXPECT_TRUE(crop == (c.info.crop ? snapCrop : laterCrop));
    history.undo();
    EXPECT_EQ(DocBytes(doc.get()), before) << "undo gives back the layer, its crop included";
    history.redo();
    EXPECT_FLOAT_EQ(SnapshotContrast(stack), 0.5f);
    EXPECT_EQ(doc->targetLayer()->userSnapshotMgr().count(), 1) << "applying keeps the snapshot";
  }
}

TEST(UserSnapshots, ACommandWithoutADocumentOrASnapshotIsRefused) {
  QVRef<PCStackDocCtrlr> doc;
  ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, QByteArray(), doc), 0);
  ASSERT_EQ(doc->makeUserSnapshot(0, QStringLiteral("One")), 0);
  PCStackUserSnapshot* snapshot = doc->targetLayer()->userSnapshotMgr().snapshotAtIndex(0);
  PCStackUndoCmdApplyUserSnapshot withoutDoc;
  EXPECT_EQ(withoutDoc.initialize(nullptr, 0, {}, snapshot), 1026);
  PCStackUndoCmdApplyUserSnapshot withoutSnapshot;
  EXPECT_EQ(withoutSnapshot.initialize(doc.get(), 0, {}, nullptr), 1026);
  const QByteArray before = DocBytes(doc.get());
  // Running a command whose initialize failed must do nothing: the result stays 1026 and the
  // document's bytes don't change.
  withoutSnapshot.redo();
  EXPECT_EQ(withoutSnapshot.result(), 1026);
  EXPECT_EQ(DocBytes(doc.get()), before);
  PCStackUndoCmdApplyUserSnapshot otherLayer;
  // Both document and snapshot are given here, but layer 4 doesn't match the layer 0 the snapshot
  // was made on. The answer is 1005, not the 1026 of a null argument.
  EXPECT_EQ(otherLayer.initialize(doc.get(), 4, {}, snapshot), 1005);
}

}  // namespace
