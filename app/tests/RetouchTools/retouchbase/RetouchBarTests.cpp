// The retouch brushes' own values and the blemish brush's and clone stamp's bars: each brush keeps
// its size, feather and opacity (stored, within its limits), each bar shows and sets only its own
// tool's, hears the emitter's brush keys only while ordered in, and sends nothing back when showing.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "HMConstants.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZSettings.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCOptionsBarRetouch.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "ZarvoCheckBox.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"
#include "ZarvoToolOptionsBar.h"

namespace {

constexpr int kBlemish = PCToolController::kToolBlemishBrush;
constexpr int kClone = PCToolController::kToolCloneStamp;
constexpr int kHeal = PCToolController::kToolHealingBrush;
constexpr int kErase = PCToolController::kToolEraseBrush;

class BarHost : public KTZHostTestBase {
 public:
  void setToolOptionsBar(ZarvoToolOptionsBar* bar) override { shown = bar; }
  ZarvoToolOptionsBar* shown = nullptr;
};

// One edit module over a small document; a second run reads the first's settings.
struct Edit {
  explicit Edit(KTZSettings* settings) {
    controller = QVRef<PCController>(new PCController(stack));
    ok = controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}) == 0;
    doc = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
    doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
    KTZRunInfo run;
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    run.settings = settings;
    ok = ok && controller->activate(&host, run, nullptr, false, doc.get(), false) == 0;
    tools = controller->pcToolController();
  }
  ~Edit() { controller->deactivate(false); }
  PCOptionsBarRetouch* pick(int tool) {
    tools->setCurrentTool(tool, false);
    return qobject_cast<PCOptionsBarRetouch*>(host.shown);
  }
  BarHost host;
  KTZUndoStack stack;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> doc;
  PCToolController* tools = nullptr;
  bool ok = false;
};

class RetouchBar : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    settings = std::make_unique<KTZSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("retouch"),
                                             QStringLiteral("edit"));
    edit = std::make_unique<Edit>(settings.get());
    ASSERT_TRUE(edit->ok);
  }
  void TearDown() override { edit.reset(); }
  QTemporaryDir dir;
  std::unique_ptr<KTZSettings> settings;
  std::unique_ptr<Edit> edit;
};

TEST_F(RetouchBar, EachBrushKeepsItsOwnValuesWithinItsLimitsAndTheNextRunHasThem) {
  PCToolController* tools = edit->tools;
  const struct {
    int tool;
    const char* sizeKey;
    int size, feather, opacity;  // from a fresh home
    int smallest, largest;
  } brushes[] = {{kBlemish, "RetouchToolSize", 150, 30, 100, 1, 500},
                 {kClone, "CloneStampToolSize", 125, 25, 100, 1, 1500},
                 {kHeal, "HealingBrushToolSize", 125, 25, 100, 10, 1500},
                 {kErase, "DovraEraserToolSize", 30, 25, 100, 1, 500}};
  for (const auto& b : brushes) {
    SCOPED_TRACE(b.sizeKey);
    EXPECT_EQ(tools->toolBrushSize(b.tool), b.size);
    EXPECT_EQ(tools->toolBrushFeatherSize(b.tool), b.feather);
    EXPECT_EQ(tools->toolBrushOpacity(b.tool), b.opacity);
    tools->setToolBrushSize(b.tool, 100000);
    EXPECT_EQ(tools->toolBrushSize(b.tool), b.largest);
    tools->setToolBrushSize(b.tool, 0);
    EXPECT_EQ(tools->toolBrushSize(b.tool), b.smallest);
    tools->setToolBrushOpacity(b.tool, 0);
    EXPECT_EQ(tools->toolBrushOpacity(b.tool), 1) << "a brush that paints nothing is not kept";
  }
  // One brush's change leaves the others' values as they were.
  tools->setToolBrushSize(kBlemish, 40);
  tools->setToolBrushFeatherSize(kBlemish, 55);
  tools->setToolBrushOpacity(kBlemish, 80);
  tools->setToolWacomPressureBrushSize(kBlemish, true);
  tools->setToolBrushSize(kClone, 260);
  tools->setToolBrushFeatherSize(kHeal, 5);
  EXPECT_EQ(tools->toolBrushSize(kHeal), 10);
  EXPECT_EQ(tools->toolBrushFeatherSize(kClone), 25);
  EXPECT_FALSE(tools->toolWacomPressureBrushSize(kClone));
  EXPECT_EQ(settings->value(QStringLiteral("RetouchToolSize")).toInt(), 40);
  // The next run of the module reads them back.
  edit.reset();
  Edit next(settings.get());
  ASSERT_TRUE(next.ok);
  EXPECT_EQ(next.tools->toolBrushSize(kBlemish), 40);
  EXPECT_EQ(next.tools->toolBrushFeatherSize(kBlemish), 55);
  EXPECT_EQ(next.tools->toolBrushOpacity(kBlemish), 80);
  EXPECT_TRUE(next.tools->toolWacomPressureBrushSize(kBlemish));
  EXPECT_EQ(next.tools->toolBrushSize(kClone), 260);
  EXPECT_EQ(next.tools->toolBrushFeatherSize(kHeal), 5);
  // Its bar shows them.
  PCOptionsBarRetouch* bar = next.pick(kBlemish);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->brushSizeWidget()->value(), 40);
  EXPECT_EQ(bar->brushFeatherWidget()->value(), 55);
  EXPECT_EQ(bar->brushOpacityWidget()->value(), 80);
  EXPECT_EQ(bar->brushSizeWacomCheckBox()->checkState(), Qt::Checked);
}

TEST_F(RetouchBar, EachBarShowsAndSetsOnlyItsOwnToolsValues) {
  PCToolController* tools = edit->tools;
  PCOptionsBarRetouch* blemish = edit->pick(kBlemish);
  ASSERT_NE(blemish, nullptr);
  EXPECT_EQ(blemish->objectName(), QStringLiteral("P2bl"));
  EXPECT_EQ(blemish->toolNumber(), kBlemish);
  PCOptionsBarRetouch* clone = edit->pick(kClone);
  ASSERT_NE(clone, nullptr);
  ASSERT_NE(clone, blemish);
  EXPECT_EQ(clone->objectName(), QStringLiteral("P2cs"));
  EXPECT_EQ(clone->toolNumber(), kClone);
  // The size tables end at each tool's largest size; a caption's double click gives the default.
  EXPECT_EQ(blemish->brushSizeWidget()->steppedValues().back(), 500);
  EXPECT_EQ(clone->brushSizeWidget()->steppedValues().back(), 1500);
  EXPECT_EQ(clone->brushSizeWidget()->defaultValue(), 125);
  EXPECT_EQ(blemish->brushSizeWidget()->defaultValue(), 150);
  EXPECT_EQ(blemish->brushFeatherWidget()->defaultValue(), 30);
  EXPECT_EQ(clone->brushSizeWidget()->value(), 125) << "the default size shown as it is";
  // Every step of a drag and its end reach the bar's own tool only.
  emit clone->brushSizeChanging(200);
  EXPECT_EQ(tools->toolBrushSize(kClone), 200);
  emit clone->brushSizeChanged(220);
  emit clone->brushFeatherChanging(40);
  emit clone->brushOpacityChanged(60);
  EXPECT_EQ(tools->toolBrushSize(kClone), 220);
  EXPECT_EQ(tools->toolBrushFeatherSize(kClone), 40);
  EXPECT_EQ(tools->toolBrushOpacity(kClone), 60);
  EXPECT_EQ(tools->toolBrushSize(kBlemish), 150);
  EXPECT_EQ(tools->toolBrushFeatherSize(kBlemish), 30);
  EXPECT_EQ(blemish->brushSizeWidget()->value(), 150);
  // The controller's own change shows only on the bar of the current tool; showing a value sends
  // nothing back to the controller.
  blemish->updateToolSizeSlider(90);
  EXPECT_EQ(blemish->brushSizeWidget()->value(), 150) << "not the current tool's bar";
  clone->updateToolSizeSlider(90);
  EXPECT_EQ(clone->brushSizeWidget()->value(), 90);
  EXPECT_EQ(tools->toolBrushSize(kClone), 220);
  clone->setToMatchControllerState();
  EXPECT_EQ(clone->brushSizeWidget()->value(), 220);
  // Pen pressure counts only a full check; every dust state but unchecked shows the dust.
  const struct {
    Qt::CheckState state;
    bool pressure, dust;
  } states[] = {{Qt::Checked, true, true}, {Qt::PartiallyChecked, false, true}, {Qt::Unchecked, false, false}};
  for (const auto& s : states) {
    SCOPED_TRACE(int(s.state));
    clone->onBrushSizeWacomStateChanged(s.state);
    EXPECT_EQ(tools->toolWacomPressureBrushSize(kClone), s.pressure);
    EXPECT_FALSE(tools->toolWacomPressureBrushSize(kBlemish));
    clone->onVisualizeDustStateChanged(s.state);
    EXPECT_EQ(edit->controller->visualizeDust(), s.dust);
  }
  // The dust switch itself shows the dust and follows the module.
  clone->visualizeDustCheckBox()->setCheckState(Qt::Checked);
  EXPECT_TRUE(edit->controller->visualizeDust());
  edit->controller->setVisualizeDust(false);
  EXPECT_EQ(clone->visualizeDustCheckBox()->checkState(), Qt::Unchecked);
}

TEST_F(RetouchBar, TheEmittersBrushKeysReachTheBarOnlyWhileItsToolIsCurrent) {
  PCToolController* tools = edit->tools;
  PCEmitter* hub = edit->controller->emitter();
  PCOptionsBarRetouch* clone = edit->pick(kClone);
  PCOptionsBarRetouch* blemish = edit->pick(kBlemish);
  ASSERT_NE(clone, nullptr);
  ASSERT_NE(blemish, nullptr);
  // The size key while the blemish brush is current: its size a fifth larger, its bar shows it;
  // the clone's bar (ordered out) hears nothing.
  tools->setToolBrushSize(kBlemish, 100);
  clone->setBrushSizeAndBlockSignals(20);
  emit hub->brushSizeLarger();
  EXPECT_EQ(tools->toolBrushSize(kBlemish), 120);
  EXPECT_EQ(blemish->brushSizeWidget()->value(), 120);
  EXPECT_EQ(tools->toolBrushSize(kClone), 125);
  EXPECT_EQ(clone->brushSizeWidget()->value(), 20);
  // A value shown otherwise comes back with the emitter's feather and opacity keys.
  blemish->setBrushFeatherAndBlockSignals(90);
  blemish->setBrushOpacityAndBlockSignals(10);
  emit hub->brushFeatherHarder();
  emit hub->brushOpacity50();
  EXPECT_EQ(blemish->brushFeatherWidget()->value(), tools->toolBrushFeatherSize(kBlemish));
  EXPECT_EQ(blemish->brushOpacityWidget()->value(), tools->toolBrushOpacity(kBlemish));
  // Ordered out, deaf.
  blemish->orderOut();
  blemish->setBrushSizeAndBlockSignals(20);
  emit hub->brushSizeChanged();
  EXPECT_EQ(blemish->brushSizeWidget()->value(), 20);
}

TEST(RetouchBarAlone, WithoutAModuleEveryControlDoesNothing) {
  PCOptionsBarRetouch bar(nullptr);
  EXPECT_EQ(bar.toolNumber(), PCToolController::kToolBlemishBrush);
  emit bar.brushSizeChanged(50);
  emit bar.brushFeatherChanged(50);
  bar.brushSizeWacomCheckBox()->setCheckState(Qt::Checked);
  bar.visualizeDustCheckBox()->setCheckState(Qt::Checked);
  bar.orderIn();
  bar.setToMatchControllerState();
  bar.orderOut();
  EXPECT_EQ(bar.visualizeDustCheckBox()->checkState(), Qt::Unchecked);
}

}  // namespace
