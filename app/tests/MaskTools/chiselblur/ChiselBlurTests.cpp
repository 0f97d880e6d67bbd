// The chisel and blur brushes: their amounts as the model's strengths, the blur modes' paint
// modes, their bars acting only while their tool is current, and their strokes' brushes.
#include <gtest/gtest.h>

#include <QComboBox>

#include "HMBlurBrushToolCtrlr2.h"
#include "HMChiselBrushToolCtrlr2.h"
#include "HMConstants.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCBlurBrushOptionsBar.h"
#include "PCChiselBrushOptionsBar.h"
#include "PCController.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"
#include "ZarvoToolOptionsBar.h"

namespace {

// The chisel rows all lie on one line, 0.1 + 0.199 * amount, so 50 gives 0.1 + 9.95 = 10.05. The
// blur rows step up twice instead: 0.1 + 0.095 * amount fits up to 20, which gives 2.0, then 21
// starts at 3.0 and 51 jumps from 22.0 to 34.0. The table holds both sides of each jump, so a
// boundary moved by one fails here.
TEST(ChiselBlur, AmountsBecomeTheModelsStrengths) {
  const struct {
    int amount;
    float chisel, blur;
  } cases[] = {{0, 0.1f, 0.1f},    {5, 1.095f, 0.575f}, {10, 2.09f, 1.05f}, {20, 4.08f, 2.0f},
               {21, 4.279f, 3.0f}, {50, 10.05f, 22.0f}, {51, 10.249f, 34.0f}, {100, 20.0f, 100.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_NEAR(HMChiselBrushToolCtrlr2::scaledChiselAmount(c.amount), c.chisel, 1e-4);
    EXPECT_NEAR(HMBlurBrushToolCtrlr2::rampedBlurAmount(c.amount), c.blur, 1e-4);
  }
  EXPECT_EQ(HMBlurBrushToolCtrlr2::paintModeOf(kQVBrushModePaintIn), 1);
  EXPECT_EQ(HMBlurBrushToolCtrlr2::paintModeOf(kQVBrushModePaintOut), 0);
  EXPECT_EQ(HMBlurBrushToolCtrlr2::paintModeOf(kQVBrushModeErase), 2);
  // A mode outside the three known ones falls back to 0, the same paint mode as painting out.
  EXPECT_EQ(HMBlurBrushToolCtrlr2::paintModeOf(QVBrushMode(12345)), 0);
}

class BarHost : public KTZHostTestBase {
 public:
  // Keeps the bar last handed to the host, without owning it. The tests have no window, so this is
  // how they reach the bar of the current tool.
  void setToolOptionsBar(ZarvoToolOptionsBar* bar) override { shown = bar; }
  ZarvoToolOptionsBar* shown = nullptr;
};

// Brings up a controller active on a small document, with the brush settings at known values. The
// settings object is shared by the whole process, so each test sets its starting point here and
// doesn't rely on what an earlier one left.
class ChiselBlurBars : public testing::Test {
 protected:
  void SetUp() override {
    controller = QVRef<PCController>(new PCController(stack));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    doc = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
    doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
    KTZRunInfo run;
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    tools = controller->pcToolController();
    HMSettings* settings = HMSettings::sharedInstance();
    // These starting values differ from what the bar test picks later, so each pick is a real
    // change; a combo box set to the index it already has sends no change signal.
    settings->setChiselBrushMode(kQVBrushModePaintOut);
    settings->setChiselBrushAmount(10);
    settings->setBlurBrushMode(kQVBrushModeErase);
    settings->setBlurBrushAmount(30);
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp has failed, hence the check. Deactivating here
    // comes before any member is destroyed, while the host, stack and document still exist.
    if (controller) controller->deactivate(false);
  }
  BarHost host;
  KTZUndoStack stack;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> doc;
  PCToolController* tools = nullptr;
};

TEST_F(ChiselBlurBars, EachBarSetsItsBrushOnlyWhileItsToolIsCurrent) {
  tools->setCurrentTool(PCToolController::kToolChiselBrush, false);
  // Making the tool current has handed its bar to the host; the cast also proves that it is the
  // chisel's.
  auto* chiselBar = qobject_cast<PCChiselBrushOptionsBar*>(host.shown);
  ASSERT_NE(chiselBar, nullptr);
  EXPECT_EQ(chiselBar->objectName(), QStringLiteral("P2ch"));
  auto* chisel = qobject_cast<HMChiselBrushToolCtrlr2*>(tools->strokeToolController(PCToolController::kToolChiselBrush));
  ASSERT_NE(chisel, nullptr);
  chiselBar->modeComboBox()->setCurrentIndex(1);
  EXPECT_EQ(HMSettings::sharedInstance()->chiselBrushMode(), kQVBrushModePaintIn);
  EXPECT_EQ(chisel->brushMode(), kQVBrushModePaintIn);
  chiselBar->brushSizeWidget()->setValue(80);
  // The size is kept per tool in the tool controller and must reach the stroke's controller as
  // well.
  EXPECT_EQ(tools->toolBrushSize(PCToolController::kToolChiselBrush), 80);
  EXPECT_EQ(chisel->brushSize(), 80);
  chiselBar->amountWidget()->setValue(2);
  EXPECT_EQ(chiselBar->amountWidget()->value(), 5) << "the amount stops at 5";
  EXPECT_EQ(HMSettings::sharedInstance()->chiselBrushAmount(), 5);
  // The stroke: the scaled amount, restore painting in, flow and smart left at their defaults.
  const QVCoreStackMaskStroke::Brush brush = chisel->strokeBrush(chisel->dabAt({10, 10}, Qt::NoModifier));
  EXPECT_EQ(brush.kind, QVCoreStackMaskStroke::kChisel);
  // The amount held at 5 gives 0.1 + 0.995 = 1.095; the 2 asked for would have given 0.498.
  EXPECT_NEAR(brush.amount, 1.095f, 1e-4);
  EXPECT_TRUE(brush.paintIn);
  EXPECT_FLOAT_EQ(brush.flow, 1.0f);
  EXPECT_FALSE(brush.smart);

  tools->setCurrentTool(PCToolController::kToolBlurBrush, false);
  auto* blurBar = qobject_cast<PCBlurBrushOptionsBar*>(host.shown);
  ASSERT_NE(blurBar, nullptr);
  EXPECT_EQ(blurBar->objectName(), QStringLiteral("P2bb"));
  EXPECT_EQ(blurBar->modeComboBox()->currentIndex(), 2) << "'eras' shows as the third entry";
  EXPECT_EQ(blurBar->amountWidget()->value(), 30);
  // The chisel's bar does nothing now.
  chiselBar->amountWidget()->setValue(60);
  // Both values differ from the stored 5 and paint-in, so a bar still connected to the settings
  // would show up in the next two checks.
  chiselBar->modeComboBox()->setCurrentIndex(0);
  EXPECT_EQ(HMSettings::sharedInstance()->chiselBrushAmount(), 5);
  EXPECT_EQ(HMSettings::sharedInstance()->chiselBrushMode(), kQVBrushModePaintIn);
  blurBar->modeComboBox()->setCurrentIndex(0);
  EXPECT_EQ(HMSettings::sharedInstance()->blurBrushMode(), kQVBrushModePaintOut);
  blurBar->amountWidget()->setValue(50);
  auto* blur = qobject_cast<HMBlurBrushToolCtrlr2*>(tools->strokeToolController(PCToolController::kToolBlurBrush));
  ASSERT_NE(blur, nullptr);
  const QVCoreStackMaskStroke::Brush blurred = blur->strokeBrush(blur->dabAt({10, 10}, Qt::NoModifier));
  EXPECT_EQ(blurred.kind, QVCoreStackMaskStroke::kBlur);
  // 50 is the last amount before the second jump, so the stroke carries 22.0.
  EXPECT_NEAR(blurred.amount, 22.0f, 1e-4);
  EXPECT_EQ(blurred.blurMode, 0);
  // The size set on the tool controller shows on the bar.
  tools->setToolBrushSize(PCToolController::kToolBlurBrush, 120);
  EXPECT_EQ(blurBar->brushSizeWidget()->value(), 120);
  EXPECT_EQ(blur->brushSize(), 120);
}

TEST_F(ChiselBlurBars, TheWholeMaskWithoutATargetMaskMakesNoStep) {
  // No target bundle with a painted mask: no step, the tool made current.
  const int before = stack.index();
  // A non-zero result reports that nothing was applied, yet the tool still changes; the unchanged
  // undo index shows that neither call left a step.
  EXPECT_NE(tools->chiselEntireMask(), 0);
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolChiselBrush);
  EXPECT_NE(tools->blurEntireMask(), 0);
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolBlurBrush);
  EXPECT_EQ(stack.index(), before);
}

}  // namespace
