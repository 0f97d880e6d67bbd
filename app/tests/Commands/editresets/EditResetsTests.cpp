// The resets of photo settings: each part one undo step named "Reset <part>", undo and redo
// giving back the settings bytes, the develop reset leaving the crop and the crop reset leaving
// the develop settings, Reset All asking on a photo of one layer and resetting the target layer
// of a layered document without a question.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "PCUndoCmdResetPhotoSettings.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackLayer.h"
#include "QVQtCF.h"

namespace {

// Runs the controller's resets on a document that Edit() has given a vibrance of 0.5 and a crop.
// Results are judged by whether the color tone bundle is at its defaults, whether a crop is
// applied, and the bytes of the whole document archive. The controller pushes its steps on the
// fixture's undo stack, while Edit() changes the settings directly, so tests call Edit() first and
// take their step count after it.
class ResetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    controller = QVRef<PCController>(new PCController(stack));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    docCtrlr = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
    docCtrlr->setCanvasRect100(_QVRectF{0, 0, 60, 40});
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    ASSERT_EQ(controller->activate(&host, run, nullptr, true, docCtrlr.get(), false), 0);
  }
  void TearDown() override {
    controller->deactivate(false);
    controller->cleanup(true);
  }
  // The edit stack of the open photo, not to be confused with the member named stack, which is the
  // undo history.
  PCStackCtrlr* Stack() { return controller->pcStackCtrlr(); }
  // Vibrance away from its default, and a crop.
  void Edit() {
    QVCoreStackItem* item = Stack()->colorToneBundle()->stackItemWithClassID("QVCoreFilterColorEnhancer");
    ASSERT_NE(item, nullptr);
    const float half = 0.5f;
    QVQtCF::Ref<CFNumberRef> value(CFNumberCreate(nullptr, kCFNumberFloatType, &half));
    ASSERT_EQ(item->setParamValue(CFSTR("ColorEnhancerVibrance"), value.get(), nullptr), 0);
    QVCoreStackCropInfo crop;
    crop.applied = true;
    crop.rect = _QVRectF{5, 5, 30, 20};
    ASSERT_EQ(Stack()->setCropInfo(crop), 0);
  }
  // Looks at the whole bundle, so a setting other than vibrance left off its default would also
  // make this false.
  bool DevelopDefault() { return Stack()->colorToneBundle()->isDefault(); }
  bool Cropped() {
    QVCoreStackCropInfo crop;
    return Stack()->cropInfo(crop) == 0 && crop.applied && !crop.isEmpty();
  }
  // Serializes the document so that two states can be compared byte for byte. The bytes are copied
  // into the QByteArray before the CFData, owned by the caller, is released; a failed archive
  // gives an empty array.
  QByteArray Archive() {
    CFDataRef data = nullptr;
    if (docCtrlr->createArchive(data) != 0 || !data) return {};
    QByteArray bytes(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), int(CFDataGetLength(data)));
    CFRelease(data);
    return bytes;
  }
  // Declared ahead of the controller so that the history, host and run info are destroyed after
  // it.
  KTZUndoStack stack;
  KTZHostTestBase host;
  KTZRunInfo run;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> docCtrlr;
};

TEST_F(ResetsTest, EachPartIsOneNamedUndoStep) {
  // Edit() touches only vibrance and the crop, so the rows from effects down expect both to
  // survive: developAfter false, croppedAfter true. Those resets must still push their named step
  // although Edit() set nothing in their part.
  struct Case {
    void (PCController::*reset)();
    QString history;
    bool developAfter;  // whether the develop settings are back at their defaults
    bool croppedAfter;
  } cases[] = {
      {&PCController::resetDevelop, "Reset Develop Settings", true, true},
      {&PCController::resetCrop, "Reset Crop", false, false},
      {&PCController::resetEffects, "Reset Effects Settings", false, true},
      {&PCController::resetRetouch, "Reset All Retouching Tools", false, true},
      {&PCController::resetLocalAdjustments, "Reset Local Adjustments", false, true},
      {&PCController::resetPortrait, "Reset Portrait AI Settings", false, true},
      {&PCController::resetSky, "Reset Sky Settings", false, true},
      {&PCController::resetLiquify, "Reset Liquify Tool", false, true},
      {&PCController::resetText, "Reset Text", false, true},
  };
  for (const Case& c : cases) {
    // The previous round ended with a redo, which leaves its reset in force, so the edits are made
    // again before the next one.
    Edit();
    const QByteArray before = Archive();
    // Because each round ends redone, no undone step is waiting to be replaced and the count grows
    // by exactly one per reset.
    const int count = stack.count();
    (controller.get()->*c.reset)();
    ASSERT_EQ(stack.count(), count + 1) << c.history.toStdString();
    EXPECT_EQ(stack.text(stack.count() - 1), c.history);
    EXPECT_EQ(DevelopDefault(), c.developAfter) << c.history.toStdString();
    EXPECT_EQ(Cropped(), c.croppedAfter) << c.history.toStdString();
    // Taken before the undo, as the state that redo has to reproduce.
    const QByteArray after = Archive();
    stack.undo();
    EXPECT_EQ(Archive(), before) << "undo gives back the settings: " << c.history.toStdString();
    stack.redo();
    EXPECT_EQ(Archive(), after) << c.history.toStdString();
  }
  // The persona's reset is the develop one; a text reset may carry a history text of its own.
  controller->reset();
  EXPECT_EQ(stack.text(stack.count() - 1), "Reset Develop Settings");
  controller->resetTextWithTextForHistory("Remove Text");
  EXPECT_EQ(stack.text(stack.count() - 1), "Remove Text");
}

TEST_F(ResetsTest, ResetAllAsksOnAPhotoOfOneLayer) {
  int asked = 0;
  // The callback reads this by reference, so changing it later turns the same callback from
  // declining to accepting.
  bool answer = false;
  controller->confirmResetAll = [&] {
    ++asked;
    return answer;
  };
  Edit();
  const int count = stack.count();
  controller->resetAll();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(stack.count(), count) << "declined: nothing pushed";
  EXPECT_FALSE(DevelopDefault());
  answer = true;
  // Makes the crop tool current first, so that the return to pan and zoom checked at the end is a
  // visible effect of the accepted reset.
  controller->pcToolController()->setCurrentTool(PCToolController::kToolCrop, false);
  controller->resetAll();
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(stack.count(), count + 1);
  EXPECT_EQ(stack.text(stack.count() - 1), "Reset All Settings");
  EXPECT_TRUE(DevelopDefault());
  EXPECT_FALSE(Cropped());
  EXPECT_EQ(controller->pcToolController()->currentTool(), PCToolController::kToolPanZoom);
}

TEST_F(ResetsTest, ResetAllOnALayeredDocumentResetsTheTargetLayer) {
  int asked = 0;
  // Would accept if called; asked staying at 0 shows that the question was skipped, not answered.
  controller->confirmResetAll = [&] {
    ++asked;
    return true;
  };
  Edit();
  QVCoreStackLayer* copy = nullptr;
  ASSERT_EQ(docCtrlr->layerAtIndex(0)->createCopy(copy), 0);
  docCtrlr->addLayer(copy, -1);
  // Drops the reference received from createCopy(); the layer is used from here on only through
  // the document.
  copy->Release();
  ASSERT_GE(docCtrlr->numLayers(), 2);
  controller->resetAll();
  EXPECT_EQ(asked, 0);
  // With two or more layers the step carries a different name from the "Reset All Settings" of a
  // single layer, which shows which path was taken.
  EXPECT_EQ(stack.text(stack.count() - 1), "Reset Layer");
}

}  // namespace
