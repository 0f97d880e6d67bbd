// The tone and colour pane's grey dropper over a real raw: a press sets a custom white from the
// point as one step, a point outside the photo or a release without a press changes nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QProcess>
#include <QTemporaryDir>

#include "KTZUndoStack.h"
#include "PaneTestSupport.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneColorTone.h"

using panetest::Key;

namespace {

// A 96 x 64 raw of one flat colour under a green-heavy as-shot neutral.
QString FlatRaw() {
  static QTemporaryDir* dir = new QTemporaryDir();  // lives for the binary
  const QString path = dir->path() + QStringLiteral("/flat.dng");
  if (QFile::exists(path)) return path;
  const int status = QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                       {QStringLiteral(DNG_FIXTURE_SCRIPT), QStringLiteral("cfa"), path, QStringLiteral("--size"),
                                        QStringLiteral("96x64"), QStringLiteral("--fill"), QStringLiteral("flat:0.2,0.3,0.25"),
                                        QStringLiteral("--neutral"), QStringLiteral("0.5,1,0.8")});
  EXPECT_EQ(status, 0);
  return path;
}

class WhiteBalanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QVCoreStackDocBuilder builder;
    ASSERT_EQ(builder.loadDoc(FlatRaw()), 0);
    PCStackDocCtrlr* made = nullptr;
    ASSERT_EQ(builder.createDocCtrlr(made), 0);
    doc = QVRef<PCStackDocCtrlr>(made);
    stack = doc->targetStackCtrlr();
    ASSERT_EQ(stack->configureForEditing(nullptr, 0.25f), 0);
    tone = stack->colorToneBundle();
    raw = tone->stackItemWithClassID(QStringLiteral("QVCoreFilterRAWDecodeStage2"));
    pane = QVRef<QVCoreStackPaneColorTone>(new QVCoreStackPaneColorTone());
    _QVCoreStackPaneParams params;
    params.bundle = tone;
    params.stackCtrlr = stack;
    params.undoStack = &undo;
    ASSERT_EQ(pane->initialize(params), 0);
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
