// The edit controller's settings road: copy of the open photo's settings, paste of the chosen parts
// back as one "Apply Settings" step that undo takes away, nothing pushed without a copy or when
// the chooser is cancelled, and the open photo turned a quarter in memory and back.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include "HMConstants.h"
#include "HMCopyPasteBuffer.h"
#include "HMHostConfig.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackSettingsFlags.h"
#include "QVCoreStatics.h"
#include "QVQtCF.h"

namespace {

// Drives a PCController through copy, paste and rotation on a document with a 60 by 40 canvas,
// then reads the outcome from the undo stack, one vibrance parameter and the crop. A copy travels
// through the shared HMCopyPasteBuffer, which has to be initialized before a test and is shut down
// after it. The askPasteParts callback plays the chooser: it receives the parts on offer as a bit
// mask and returns the parts wanted, or -1 to cancel.
class EditPaste : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    ASSERT_EQ(HMCopyPasteBuffer::initialize(), 0);
    controller = QVRef<PCController>(new PCController(stack));
    // The persona set up here is the one the run info names below, and both come before
    // activate().
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    docCtrlr = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
    docCtrlr->setCanvasRect100(_QVRectF{0, 0, 60, 40});
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    ASSERT_EQ(controller->activate(&host, run, nullptr, true, docCtrlr.get(), false), 0);
  }
  void TearDown() override {
    controller->deactivate(false);
    controller->cleanup(true);
    HMCopyPasteBuffer::shutdown();
  }
  QVCoreStackItem* Enhancer() {
    return controller->pcStackCtrlr()->colorToneBundle()->stackItemWithClassID("QVCoreFilterColorEnhancer");
  }
  // Writes straight to the filter item, so the edit adds no undo step and the stack counts only
  // what the controller pushes.
  void SetVibrance(float value) {
    QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberFloatType, &value));
    ASSERT_EQ(Enhancer()->setParamValue(CFSTR("ColorEnhancerVibrance"), number.get(), nullptr), 0);
  }
  float Vibrance() {
    QVQtCF::Ref<CFTypeRef> value(Enhancer()->createParamValue(CFSTR("ColorEnhancerVibrance")));
    float out = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(value.get()), kCFNumberFloatType, &out);
    return out;
  }
  // A crop counts only when the query succeeds, it is applied and its rectangle is not empty;
  // setting applied to false is enough to make this false.
  bool Cropped() {
    QVCoreStackCropInfo crop;
    return controller->pcStackCtrlr()->cropInfo(crop) == 0 && crop.applied && !crop.isEmpty();
  }
  // Members are destroyed in reverse order, so the undo stack, host and run info outlive the
  // controller that was handed them.
  KTZUndoStack stack;
  KTZHostTestBase host;
  KTZRunInfo run;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> docCtrlr;
};

TEST_F(EditPaste, ACopyPastedBackIsOneStepThatUndoTakesAway) {
  SetVibrance(0.5f);
  QVCoreStackCropInfo crop;
  crop.applied = true;
  crop.rect = _QVRectF{5, 5, 30, 20};
  ASSERT_EQ(controller->pcStackCtrlr()->setCropInfo(crop), 0);
  controller->copyPhotoSettings();
  ASSERT_TRUE(controller->canPastePhotoSettings());
  // The photo moves away from the copied state, 0.5 with a crop, to -0.2 without one, so each
  // pasted part shows up by itself.
  SetVibrance(-0.2f);
  crop.applied = false;
  ASSERT_EQ(controller->pcStackCtrlr()->setCropInfo(crop), 0);
  // A part left out keeps the photo's current value: develop alone gives 0.5 and no crop, crop
  // alone gives -0.2 and a crop.
  struct Case {
    int32_t parts;
    float vibrance;
    bool cropped;
  } cases[] = {{kQVSettingsDevelop, 0.5f, false},
               {kQVSettingsCrop, -0.2f, true},
               {kQVSettingsDevelop | kQVSettingsCrop, 0.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts);
    int offered = 0;
    // The callback captures this round's locals by reference, so it is installed anew in each
    // round.
    controller->askPasteParts = [&](int available) {
      offered = available;
      return c.parts;
    };
    // Each round ends with an undo, which moves the index back but keeps the step for redo, so the
    // index is compared and not the count.
    const int before = stack.index();
    controller->pastePhotoSettings();
    // The offer follows what the copy holds, both parts, whatever the case then picks.
    EXPECT_EQ(offered, kQVSettingsDevelop | kQVSettingsCrop);
    ASSERT_EQ(stack.index(), before + 1);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Apply Settings"));
    EXPECT_FLOAT_EQ(Vibrance(), c.vibrance);
    EXPECT_EQ(Cropped(), c.cropped);
    stack.undo();
    EXPECT_FLOAT_EQ(Vibrance(), -0.2f);
    EXPECT_FALSE(Cropped());
  }
}

// The paste has to create the effects group as well as fill it, so undo must remove the group and
// redo must bring it back; the effects bit of availableSettings() goes on, off and on again.
TEST_F(EditPaste, EffectsPastedOntoAPhotoWithoutEffectsAreTakenOutAgainByUndo) {
  PCStackCtrlr* layer = controller->pcStackCtrlr();
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(layer->makeEffectsGroup(effects), 0);
  QVRef<QVCoreStackBundle> curves(QVCoreStackBundle::createWithClassID(PCModel::kBundleCurves));
  ASSERT_EQ(layer->insertBundleAtIndex(effects, curves.get(), 0), 0);
  const float opacity = 0.4f;
  QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberFloatType, &opacity));
  ASSERT_EQ(curves->stackItemWithClassID("blending_options")
                ->setParamValue(CFSTR("BlendingOptionsOpacity"), number.get(), nullptr),
            0);
  controller->copyPhotoSettings();
  // The open photo without an effects group of its own.
  ASSERT_EQ(layer->removeGroup(effects), 0);
  ASSERT_EQ(layer->effectsGroup(), nullptr);
  controller->askPasteParts = [](int) { return int(kQVSettingsEffects); };
  controller->pastePhotoSettings();
  ASSERT_EQ(stack.undoText(), QStringLiteral("Apply Settings"));
  EXPECT_NE(docCtrlr->availableSettings(0) & kQVSettingsEffects, 0);
  stack.undo();
  EXPECT_EQ(docCtrlr->availableSettings(0) & kQVSettingsEffects, 0);
  stack.redo();
  EXPECT_NE(docCtrlr->availableSettings(0) & kQVSettingsEffects, 0);
}

TEST_F(EditPaste, NothingIsPushedWithoutACopyOrWhenTheChooserIsCancelled) {
  // The cancelling answer stays in place for both pastes: the first runs with the buffer emptied,
  // the second with a valid copy.
  controller->askPasteParts = [](int) { return -1; };
  HMCopyPasteBuffer::sharedInstance()->setCopyOfSettings(nullptr);
  controller->pastePhotoSettings();
  EXPECT_EQ(stack.count(), 0);
  SetVibrance(0.5f);
  controller->copyPhotoSettings();
  controller->pastePhotoSettings();
  EXPECT_EQ(stack.count(), 0);
  // Without a filmstrip selection a sync has no photo to send to.
  controller->syncPhotoSettingsImpl(true);
  EXPECT_EQ(stack.count(), 0);
}

TEST_F(EditPaste, TheOpenPhotoTurnsInMemoryAndBack) {
  // Orientations are the EXIF values: 1 is upright, 6 a quarter turn clockwise, 8 a quarter turn
  // counterclockwise. The canvas swaps its sides with the turn, 60 by 40 becoming 40 by 60, and
  // undo has to restore both.
  ASSERT_EQ(docCtrlr->orientation(), 1);
  controller->rotate90CW();
  ASSERT_EQ(stack.count(), 1);
  EXPECT_EQ(stack.undoText(), QStringLiteral("Rotate"));
  EXPECT_EQ(docCtrlr->orientation(), 6);
  EXPECT_EQ(docCtrlr->canvasRect100().width, 40);
  EXPECT_EQ(docCtrlr->canvasRect100().height, 60);
  stack.undo();
  EXPECT_EQ(docCtrlr->orientation(), 1);
  EXPECT_EQ(docCtrlr->canvasRect100().width, 60);
  controller->rotate90CCW();
  EXPECT_EQ(docCtrlr->orientation(), 8);
}

}  // namespace
