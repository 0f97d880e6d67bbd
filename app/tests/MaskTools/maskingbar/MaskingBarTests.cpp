// The masking brush's bar and the tool controller both ways: each control sets the current
// masking tool's value, a value set on the tool controller shows on the bar without writing
// back, a caption's double click gives its default, and the smart brush's switch acts only for
// the masking family.
#include <gtest/gtest.h>

#include <functional>

#include <QLineEdit>
#include <QSignalSpy>

#include "HMConstants.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCMaskingBrushOptionsBar.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "ZarvoCheckBox.h"
#include "ZarvoLabel.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"
#include "ZarvoToolButton.h"
#include "ZarvoToolOptionsBar.h"

namespace {

class BarHost : public KTZHostTestBase {
 public:
  void setToolOptionsBar(ZarvoToolOptionsBar* bar) override { shown = bar; }
  void showDovraBrushExampleDialogIfAllowed() override { ++examples; }
  ZarvoToolOptionsBar* shown = nullptr;
  int examples = 0;
};

class MaskingBar : public testing::Test {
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
    tools->setCurrentTool(PCToolController::kToolMaskBrush, false);
    bar = qobject_cast<PCMaskingBrushOptionsBar*>(host.shown);
    ASSERT_NE(bar, nullptr);
  }
  void TearDown() override {
    if (controller) controller->deactivate(false);
  }
  BarHost host;
  KTZUndoStack stack;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> doc;
  PCToolController* tools = nullptr;
  PCMaskingBrushOptionsBar* bar = nullptr;
};

constexpr int kBrush = PCToolController::kToolMaskBrush;

TEST_F(MaskingBar, EachControlSetsTheBrushAndTheToolsValuesShowWithoutWritingBack) {
  EXPECT_EQ(bar->objectName(), QStringLiteral("PTm2"));
  struct Number {
    const char* name;
    ZarvoHSliderEditWidgetBase* slider;
    int value, again;
    std::function<int()> read;
    std::function<void(int)> write;
  } const numbers[] = {
      {"feather", bar->brushFeatherWidget(), 20, 70, [&] { return tools->toolBrushFeatherSize(kBrush); },
       [&](int v) { tools->setToolBrushFeatherSize(kBrush, v); }},
      {"opacity", bar->brushOpacityWidget(), 60, 35, [&] { return tools->toolBrushOpacity(kBrush); },
       [&](int v) { tools->setToolBrushOpacity(kBrush, v); }},
      {"flow", bar->brushFlowWidget(), 40, 90, [&] { return tools->toolBrushFlow(kBrush); },
       [&](int v) { tools->setToolBrushFlow(kBrush, v); }},
      {"angle", bar->brushAngleWidget(), -45, 120, [&] { return tools->toolBrushAngle(kBrush); },
       [&](int v) { tools->setToolBrushAngle(kBrush, v); }},
      {"spacing", bar->brushSpacingWidget(), 30, 75, [&] { return tools->toolBrushSpacing(kBrush); },
       [&](int v) { tools->setToolBrushSpacing(kBrush, v); }},
      {"smart threshold", bar->dovraBrushThresholdWidget(), 12, 20, [&] { return tools->smartBrushThreshold(); },
       [&](int v) { tools->setSmartBrushThreshold(v); }},
      {"smart transition", bar->dovraBrushTransitionWidget(), 25, 5, [&] { return tools->smartBrushTransition(); },
       [&](int v) { tools->setSmartBrushTransition(v); }},
  };
  for (const Number& n : numbers) {
    SCOPED_TRACE(n.name);
    n.slider->setValue(n.value);
    EXPECT_EQ(n.read(), n.value);
    // The other way: shown, no change signal.
    QSignalSpy changed(n.slider, &ZarvoHSliderEditWidgetBase::valueChanged);
    n.write(n.again);
    EXPECT_EQ(n.slider->value(), n.again);
    EXPECT_TRUE(changed.isEmpty());
  }
  // Size on its table of steps, both ways.
  bar->brushSizeWidget()->setValue(40);
  EXPECT_EQ(tools->toolBrushSize(kBrush), 40);
  tools->setToolBrushSize(kBrush, 350);
  EXPECT_EQ(bar->brushSizeWidget()->value(), 350);
  EXPECT_EQ(bar->brushSizeWidget()->lineEdit()->text(), QStringLiteral("350"));

  // Switches: spacing (which enables its slider), pen pressure on size and opacity.
  bar->brushSpacingCheckBox()->click();
  EXPECT_TRUE(tools->toolBrushSpacingEnabled(kBrush));
  EXPECT_TRUE(bar->brushSpacingWidget()->isEnabled());
  tools->setToolBrushSpacingEnabled(kBrush, false);
  EXPECT_FALSE(bar->brushSpacingCheckBox()->isChecked());
  EXPECT_FALSE(bar->brushSpacingWidget()->isEnabled());
  bar->brushSizeWacomCheckBox()->click();
  EXPECT_TRUE(tools->toolWacomPressureBrushSize(kBrush));
  bar->brushOpacityWacomCheckBox()->click();
  EXPECT_TRUE(tools->toolWacomPressureBrushOpacity(kBrush));
  tools->setToolWacomPressureBrushSize(kBrush, false);
  EXPECT_FALSE(bar->brushSizeWacomCheckBox()->isChecked());
  // The family shares them: the adjustment brush reads what the bar set.
  EXPECT_EQ(tools->toolBrushFlow(1), 90);

  // The mode buttons.
  bar->paintInButton()->click();
  EXPECT_EQ(tools->brushMode(kBrush), kQVBrushModePaintIn);
  tools->setToolBrushMode(kBrush, kQVBrushModePaintOut);
  EXPECT_TRUE(bar->paintOutButton()->isChecked());
  // Erase keeps the last paint mode shown.
  tools->setToolBrushMode(kBrush, kQVBrushModeErase);
  EXPECT_TRUE(bar->paintOutButton()->isChecked());
  EXPECT_FALSE(bar->eraseModeCheckBox()->isEnabled());
}

TEST_F(MaskingBar, ACaptionsDoubleClickGivesItsDefault) {
  struct Default {
    ZarvoPopupSliderEditWidget* slider;
    int set, wanted;
  } const defaults[] = {{bar->dovraBrushTransitionWidget(), 50, 10},
                        {bar->dovraBrushThresholdWidget(), 50, 4},
                        {bar->brushSpacingWidget(), 90, 50},
                        {bar->brushFeatherWidget(), 80, 50},
                        {bar->brushFlowWidget(), 10, 100}};
  for (const Default& d : defaults) {
    SCOPED_TRACE(d.slider->objectName().toStdString());
    d.slider->setValue(d.set);
    emit d.slider->label()->doubleClicked();
    EXPECT_EQ(d.slider->value(), d.wanted);
  }
  EXPECT_EQ(tools->smartBrushTransition(), 10);
  EXPECT_EQ(tools->smartBrushThreshold(), 4);
  EXPECT_EQ(tools->toolBrushSpacing(kBrush), 50);
  tools->setToolBrushSize(kBrush, 30);
  emit bar->brushSizeWidget()->labelDoubleClicked();
  EXPECT_EQ(tools->toolBrushSize(kBrush), 200);
}

TEST_F(MaskingBar, TheSmartBrushActsForTheMaskingFamilyOnly) {
  bar->dovraBrushCheckBox()->click();
  EXPECT_TRUE(tools->smartBrushEnabled());
  EXPECT_EQ(host.examples, 1) << "turned on, the host offers its example";
  bar->dovraBrushCheckBox()->click();
  EXPECT_FALSE(tools->smartBrushEnabled());
  EXPECT_EQ(host.examples, 1);
  tools->setSmartBrushEnabled(true);
  EXPECT_TRUE(bar->dovraBrushCheckBox()->isChecked());
  // Another tool current: false and 0, the setters keep nothing.
  tools->setCurrentTool(PCToolController::kToolPanZoom, false);
  EXPECT_FALSE(tools->smartBrushEnabled());
  EXPECT_EQ(tools->smartBrushThreshold(), 0);
  tools->setSmartBrushThreshold(77);
  tools->setCurrentTool(PCToolController::kToolMaskBrush, false);
  EXPECT_TRUE(tools->smartBrushEnabled());
  EXPECT_EQ(tools->smartBrushThreshold(), 4);
}

}  // namespace
