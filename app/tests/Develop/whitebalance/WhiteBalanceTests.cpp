// The tone and colour pane's grey dropper over a real raw: a press sets a custom white from the
// point as one step, a point outside the photo or a release without a press changes nothing.
#include <gtest/gtest.h>

#include <QComboBox>

#include "DevelopPaneTestSupport.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneColorTone.h"

using panetest::Key;

namespace {

class WhiteBalanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = developtest::OpenForEditing(developtest::FlatRaw(QStringLiteral("flat"), QStringLiteral("flat:0.2,0.3,0.25")));
    ASSERT_TRUE(doc);
    stack = doc->targetStackCtrlr();
    tone = stack->colorToneBundle();
    raw = tone->stackItemWithClassID(QStringLiteral("QVCoreFilterRAWDecodeStage2"));
    pane = developtest::BindPane<QVCoreStackPaneColorTone>(tone, stack, &undo);
  }

  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundleColorTone* tone = nullptr;
  QVCoreStackItem* raw = nullptr;
  KTZUndoStack undo;
  QVRef<QVCoreStackPaneColorTone> pane;
};

TEST_F(WhiteBalanceTest, AGreyPointIsOneCustomStepAndUndoBringsThePresetBack) {
  ASSERT_TRUE(stack->isRaw());
  // A drag: the white follows the point while the button is down, one step for the press.
  pane->centerPointChanging(0.25f, 0.25f);
  pane->centerPointChanging(0.5f, 0.5f);
  EXPECT_EQ(undo.count(), 0);
  pane->centerPointChanged(0.5f, 0.5f);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "WB Custom");
  EXPECT_EQ(tone->whiteBalance(), QVCoreStackBundleColorTone::kWhiteBalanceCustom);
  EXPECT_TRUE(raw->paramBool(Key("RAWDecodePickKey")));
  EXPECT_EQ(pane->findChild<QComboBox*>("whiteBalanceComboBox")->currentText(), "Custom");
  undo.undo();
  EXPECT_EQ(tone->whiteBalance(), QVCoreStackBundleColorTone::kWhiteBalanceAsShot);
  EXPECT_FALSE(raw->paramBool(Key("RAWDecodePickKey")));
}

TEST_F(WhiteBalanceTest, APointOutsideThePhotoOrAReleaseAloneChangesNothing) {
  for (const auto& [x, y] : {std::pair{1.5f, 0.5f}, std::pair{0.5f, -0.1f}, std::pair{std::nanf(""), 0.5f}}) {
    pane->centerPointChanging(x, y);
    pane->centerPointChanged(x, y);
  }
  pane->centerPointChanged(0.5f, 0.5f);
  EXPECT_EQ(undo.count(), 0);
  EXPECT_EQ(tone->whiteBalance(), QVCoreStackBundleColorTone::kWhiteBalanceAsShot);
  EXPECT_FALSE(raw->paramBool(Key("RAWDecodePickKey")));
}

TEST_F(WhiteBalanceTest, WithoutTheEditModuleTheDropperIsNotOffered) {
  EXPECT_TRUE(pane->findChild<QWidget*>("grayDropperButton")->isHidden());
}

}  // namespace
