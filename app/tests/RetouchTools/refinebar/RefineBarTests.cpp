// The refine brush and its bar: the tool made current with its bar, every size of a drag kept for
// it, in and out handed to the brush and its strokes, pen pressure from the module's settings,
// the emitter's brush keys reaching the bar only while it is ordered in.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "HMConstants.h"
#include "HMRefineBrushToolCtrlr2.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZSettings.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCRefineBrushOptionsBar.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "ZarvoCheckBox.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"
#include "ZarvoToolButton.h"
#include "ZarvoToolOptionsBar.h"

namespace {

constexpr int kRefine = PCToolController::kToolRefineBrush;

class BarHost : public KTZHostTestBase {
 public:
  void setToolOptionsBar(ZarvoToolOptionsBar* bar) override { shown = bar; }
  ZarvoToolOptionsBar* shown = nullptr;
};

class RefineBar : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    settings = std::make_unique<KTZSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("refine"),
                                             QStringLiteral("edit"));
    controller = QVRef<PCController>(new PCController(stack));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    doc = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
    doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
    KTZRunInfo run;
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    run.settings = settings.get();
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    tools = controller->pcToolController();
  }
  void TearDown() override {
    if (controller) controller->deactivate(false);
  }
  PCRefineBrushOptionsBar* pick() {
    tools->setCurrentTool(kRefine, false);
    return qobject_cast<PCRefineBrushOptionsBar*>(host.shown);
  }
  QTemporaryDir dir;
  std::unique_ptr<KTZSettings> settings;
  BarHost host;
  KTZUndoStack stack;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> doc;
  PCToolController* tools = nullptr;
};

TEST_F(RefineBar, TheToolComesWithItsBarAndKeepsEverySizeOfADrag) {
  PCRefineBrushOptionsBar* bar = pick();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->objectName(), QStringLiteral("P2rf"));
  EXPECT_EQ(tools->currentTool(), kRefine);
  HMRefineBrushToolCtrlr2* refine = tools->refineBrushController();
  ASSERT_NE(refine, nullptr);
  // In until another mode is chosen; pressure off without the module's setting.
  EXPECT_EQ(tools->brushMode(kRefine), kQVBrushModePaintIn);
  EXPECT_TRUE(bar->refineInButton()->isChecked());
  EXPECT_FALSE(bar->refineOutButton()->isChecked());
  EXPECT_EQ(bar->brushSizeWacomCheckBox()->checkState(), Qt::Unchecked);
  // Every step of a drag is kept for the refine brush, and the brush follows.
  std::vector<int> kept;
  for (int size : {30, 45, 60}) {
    emit bar->brushSizeChanging(size);
    kept.push_back(tools->toolBrushSize(kRefine));
  }
  emit bar->brushSizeChanged(70);
  kept.push_back(tools->toolBrushSize(kRefine));
  EXPECT_EQ(kept, (std::vector<int>{30, 45, 60, 70}));
  EXPECT_EQ(refine->brushSize(), 70);
  EXPECT_EQ(bar->brushSizeWidget()->value(), 70);
  // Pen pressure for the size, for the refine brush alone.
  bar->brushSizeWacomCheckBox()->setCheckState(Qt::Checked);
  EXPECT_TRUE(tools->toolWacomPressureBrushSize(kRefine));
  EXPECT_FALSE(tools->toolWacomPressureBrushSize(PCToolController::kToolChiselBrush));
}

TEST_F(RefineBar, InAndOutReachTheBrushAndItsStrokes) {
  PCRefineBrushOptionsBar* bar = pick();
  ASSERT_NE(bar, nullptr);
  HMRefineBrushToolCtrlr2* refine = tools->refineBrushController();
  ASSERT_NE(refine, nullptr);
  struct ModeCase {
    const char* name;
    ZarvoToolButton* button;
    QVBrushMode mode;
    int flags;
    int side, altSide;  // the stroke's side without and with Alt
  } cases[] = {{"out", bar->refineOutButton(), kQVBrushModePaintOut, 2, 0, 1},
               {"in", bar->refineInButton(), kQVBrushModePaintIn, 1, 1, 0}};
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.button->click();
    EXPECT_EQ(tools->brushMode(kRefine), c.mode);
    EXPECT_EQ(refine->brushMode(), c.mode);
    EXPECT_EQ(refine->flags(), c.flags);
    const QVCoreStackMaskStroke::Brush brush = refine->strokeBrush(refine->dabAt({10, 10}, Qt::NoModifier));
    EXPECT_EQ(brush.kind, QVCoreStackMaskStroke::kRefine);
    EXPECT_EQ(brush.blurMode, c.side);
    EXPECT_FALSE(brush.smart) << "the refine takes its guide without the smart brush's threshold";
    EXPECT_EQ(refine->strokeBrush(refine->dabAt({10, 10}, Qt::AltModifier)).blurMode, c.altSide);
  }
  // Any other mode refines both ways.
  refine->setBrushMode(kQVBrushModeErase);
  EXPECT_EQ(refine->flags(), 0);
  EXPECT_EQ(refine->strokeBrush(refine->dabAt({10, 10}, Qt::NoModifier)).blurMode, 2);
  // The mode key turns in into out, and the bar shows it.
  tools->setToolBrushMode(kRefine, kQVBrushModePaintIn);
  emit controller->emitter()->toggleBrushMode();
  EXPECT_EQ(tools->brushMode(kRefine), kQVBrushModePaintOut);
  EXPECT_TRUE(bar->refineOutButton()->isChecked());
  EXPECT_FALSE(bar->refineInButton()->isChecked());
}

TEST_F(RefineBar, TheEmittersKeysReachTheBarOnlyWhileOrderedIn) {
  PCRefineBrushOptionsBar* bar = pick();
  ASSERT_NE(bar, nullptr);
  // Sizes on the slider's steps (tens from 100), which it shows as they are.
  tools->setToolBrushSize(kRefine, 100);
  // A value shown differently (as a slider drag under way would) comes back with the emitter's
  // size signal while the bar is ordered in, without being sent back.
  bar->setBrushSizeAndBlockSignals(20);
  emit controller->emitter()->brushSizeChanged();
  EXPECT_EQ(bar->brushSizeWidget()->value(), 100);
  EXPECT_EQ(tools->toolBrushSize(kRefine), 100);
  // The size key while the refine brush is current.
  emit controller->emitter()->brushSizeLarger();
  const int larger = tools->toolBrushSize(kRefine);
  EXPECT_EQ(larger, 120) << "a fifth larger";
  EXPECT_EQ(bar->brushSizeWidget()->value(), larger);
  // Another tool taken: the bar is ordered out and hears nothing.
  tools->setCurrentTool(PCToolController::kToolChiselBrush, false);
  bar->setBrushSizeAndBlockSignals(20);
  emit controller->emitter()->brushSizeChanged();
  emit controller->emitter()->brushModeChanged();
  EXPECT_EQ(bar->brushSizeWidget()->value(), 20);
  // Back again: in once however often it was ordered in.
  ASSERT_EQ(pick(), bar);
  bar->orderIn();
  bar->setBrushSizeAndBlockSignals(20);
  emit controller->emitter()->brushSizeChanged();
  EXPECT_EQ(bar->brushSizeWidget()->value(), larger);
}

TEST_F(RefineBar, PenPressureStartsFromTheModulesSetting) {
  ASSERT_EQ(controller->settings(), settings.get());
  settings->setValue(QStringLiteral("MaskingBrushWacomSize"), true);
  PCRefineBrushOptionsBar checked(controller.get());
  EXPECT_TRUE(tools->toolWacomPressureBrushSize(kRefine));
  EXPECT_EQ(checked.brushSizeWacomCheckBox()->checkState(), Qt::Checked);
  settings->remove(QStringLiteral("MaskingBrushWacomSize"));
  PCRefineBrushOptionsBar unchecked(controller.get());
  EXPECT_FALSE(tools->toolWacomPressureBrushSize(kRefine));
  EXPECT_EQ(unchecked.brushSizeWacomCheckBox()->checkState(), Qt::Unchecked);
}

TEST(RefineBarAlone, WithoutAModuleEveryControlDoesNothing) {
  PCRefineBrushOptionsBar bar(nullptr);
  EXPECT_EQ(bar.objectName(), QStringLiteral("P2rf"));
  emit bar.brushSizeChanged(50);
  bar.refineOutButton()->click();
  bar.brushSizeWacomCheckBox()->setCheckState(Qt::Checked);
  bar.orderIn();
  bar.updateControls();
  bar.orderOut();
  // The mode shown stays the one clicked: nothing read it back.
  EXPECT_TRUE(bar.refineOutButton()->isChecked());
}

}  // namespace
