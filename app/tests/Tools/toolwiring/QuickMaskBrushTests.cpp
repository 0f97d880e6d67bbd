// The quick mask's brush is its own (tool 5): from a fresh home 200 across, the bar's size, the
// brush keys and the mode key change it and not the masking brush's, the bar shows each change, a
// size past the largest is kept at it, and Keep and Drop are one mode that the key turns over;
// the bar's switches, overlay and buttons act on the quick mask and show its state.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QCheckBox>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <utility>

#include "HMQuickMaskToolCtrlr2.h"
#include "HMSettings.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCQuickMaskOptionsBar.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "PenStrokeSupport.h"
#include "QVCoreStackBundleQuickMaskOverlay.h"
#include "QVCoreViewLayerQuickMask.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackLayer.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoToolButton.h"

namespace {

class QuickBrushHost : public penstroke::PenHost {
 public:
  void setToolOptionsBar(ZarvoToolOptionsBar* bar) override { shown = bar; }
  ZarvoToolOptionsBar* shown = nullptr;
};

// A photo with a local adjustment open in the module, shown on a view, the quick mask current.
class QuickMaskBrush : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    edit.start(QStringLiteral("Base"));
    if (HasFatalFailure()) return;
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(qRgb(30, 40, 120));
    edit.addPhotoWithAdjustment(picture, dir.filePath("ground.png"));
    if (HasFatalFailure()) return;
    tools = edit.controller->pcToolController();
    hub = edit.controller->emitter();
    ASSERT_NE(hub, nullptr);
    tools->activate();
    ASSERT_TRUE(shown.open(edit.doc.get(), tools));
    tools->setCurrentTool(PCToolController::kToolQuickMask, false);
    tool = tools->quickMaskController();
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->running()) << tool->note().toStdString();
    bar = qobject_cast<PCQuickMaskOptionsBar*>(edit.host.shown);
    ASSERT_NE(bar, nullptr);
  }
  void TearDown() override {
    if (tools) tools->setCurrentTool(PCToolController::kToolPanZoom, false);
    if (tool) tool->attachToView(nullptr);
    edit.stop();
  }
  QTemporaryDir dir;
  layeropssupport::EditOverOneLayerIn<QuickBrushHost> edit;
  penstroke::ToolView shown;
  PCToolController* tools = nullptr;
  PCEmitter* hub = nullptr;
  HMQuickMaskToolCtrlr2* tool = nullptr;
  PCQuickMaskOptionsBar* bar = nullptr;
};

TEST_F(QuickMaskBrush, TheBarAndTheBrushKeysSetTheQuickMasksOwnSizeAndMode) {
  const int masking = tools->toolBrushSize(PCToolController::kToolMaskBrush);
  EXPECT_EQ(tool->brushSize(), PCQuickMaskOptionsBar::kDefaultSize) << "a fresh home";
  EXPECT_TRUE(tool->keep());
  EXPECT_TRUE(bar->keepButton()->isChecked());

  const struct {
    const char* what;
    std::function<void()> act;
    int size;
    bool keep;
  } cases[] = {
      {"] larger by a fifth", [&] { emit hub->brushSizeLarger(); }, 240, true},
      {"[ smaller by a sixth", [&] { emit hub->brushSizeSmaller(); }, 200, true},
      {"[ again", [&] { emit hub->brushSizeSmaller(); }, 166, true},
      {"the bar's size", [&] { bar->brushSizeWidget()->slider()->setValue(90); }, 90, true},
      {"a size past the largest", [&] { tools->setToolBrushSize(PCToolController::kToolQuickMask, 900); },
       HMQuickMaskToolCtrlr2::kSizeMax, true},
      {"] at the largest", [&] { emit hub->brushSizeLarger(); }, HMQuickMaskToolCtrlr2::kSizeMax, true},
      {"the mode key: drop", [&] { emit hub->toggleBrushMode(); }, HMQuickMaskToolCtrlr2::kSizeMax, false},
      {"the mode key: keep", [&] { emit hub->toggleBrushMode(); }, HMQuickMaskToolCtrlr2::kSizeMax, true},
      {"the bar's Drop", [&] { bar->dropButton()->click(); }, HMQuickMaskToolCtrlr2::kSizeMax, false},
      {"the bar's Keep", [&] { bar->keepButton()->click(); }, HMQuickMaskToolCtrlr2::kSizeMax, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(tool->brushSize(), c.size);
    EXPECT_EQ(tools->toolBrushSize(PCToolController::kToolQuickMask), c.size);
    EXPECT_EQ(bar->brushSizeWidget()->slider()->value(), c.size);
    EXPECT_EQ(tool->keep(), c.keep);
    EXPECT_EQ(bar->keepButton()->isChecked(), c.keep);
    EXPECT_EQ(bar->dropButton()->isChecked(), !c.keep);
    EXPECT_EQ(tools->toolBrushSize(PCToolController::kToolMaskBrush), masking) << "the masking brush's own";
  }

  // The mode key's drop is what the next stroke paints.
  emit hub->toggleBrushMode();
  ASSERT_FALSE(tool->keep());
  tools->setToolBrushSize(PCToolController::kToolQuickMask, 30);
  penstroke::Stroke(&shown.view, {QPointF(200, 200), QPointF(400, 200)}, false, {1, 1});
  const QImage marks = tool->marks();
  bool dropped = false, kept = false;
  for (int y = 0; y < marks.height(); ++y)
    for (int x = 0; x < marks.width(); ++x) {
      dropped = dropped || marks.constScanLine(y)[x] == 0;
      kept = kept || marks.constScanLine(y)[x] == 255;
    }
  EXPECT_TRUE(dropped);
  EXPECT_FALSE(kept);
  // Left and picked again, the tool has the quick mask's brush as it was left.
  tools->setCurrentTool(PCToolController::kToolPanZoom, false);
  tools->setCurrentTool(PCToolController::kToolQuickMask, false);
  EXPECT_EQ(tool->brushSize(), 30);
  EXPECT_FALSE(tool->keep());
}

// The bar binds itself to the quick mask: its switches and the overlay reach the tool and the
// settings (the overlay's tint at once), its buttons act and are enabled as the tool can act, the
// tool's state shows on it without a signal, and the brush keys reach it only while it is current.
TEST_F(QuickMaskBrush, TheBarActsOnTheQuickMaskAndShowsItsState) {
  const PCStackCtrlr* stack = edit.doc->targetStackCtrlr();
  ASSERT_NE(stack, nullptr);
  ASSERT_NE(stack->quickMaskStrokeOverlay(), nullptr);
  // A fresh home: half strength, both switches on, nothing to act on yet.
  EXPECT_EQ(bar->overlayOpacitySlider()->slider()->value(), 50);
  EXPECT_TRUE(bar->refineEdgeCheckbox()->isChecked());
  EXPECT_TRUE(bar->showHUDCheckbox()->isChecked());
  EXPECT_FLOAT_EQ(stack->quickMaskStrokeOverlay()->opacity(), 0.5f);
  const auto buttonsAsTheToolCan = [&] {
    EXPECT_EQ(bar->applyButton()->isEnabled(), tool->canApply());
    EXPECT_EQ(bar->doneButton()->isEnabled(), tool->canComplete());
    EXPECT_EQ(bar->resetButton()->isEnabled(), tool->canReset());
  };
  buttonsAsTheToolCan();
  EXPECT_FALSE(bar->resetButton()->isEnabled());

  const struct {
    const char* what;
    std::function<void()> act;
    std::function<bool()> holds;
  } cases[] = {
      {"refine edge off", [&] { bar->refineEdgeCheckbox()->click(); },
       [&] { return !tool->refineEdge() && !HMSettings::sharedInstance()->quickMaskRefineEdge(); }},
      {"refine edge on", [&] { bar->refineEdgeCheckbox()->click(); }, [&] { return tool->refineEdge(); }},
      {"the panel off", [&] { bar->showHUDCheckbox()->click(); },
       [&] { return !tool->showHUD() && (!tool->hud() || tool->hud()->isHidden()); }},
      {"the panel on", [&] { bar->showHUDCheckbox()->click(); }, [&] { return tool->showHUD(); }},
      {"the overlay at 30: the tint at once", [&] { bar->overlayOpacitySlider()->slider()->setValue(30); },
       [&] {
         return std::abs(tool->overlayOpacity() - 0.3f) < 1e-4f &&
                std::abs(stack->quickMaskStrokeOverlay()->opacity() - 0.3f) < 1e-4f;
       }},
      {"a drag step of the overlay", [&] {
         QSlider* slider = bar->overlayOpacitySlider()->slider();
         slider->setSliderDown(true);
         slider->setValue(70);
       },
       [&] { return std::abs(stack->quickMaskStrokeOverlay()->opacity() - 0.7f) < 1e-4f; }},
      {"a keep stroke: Reset can act", [&] {
         bar->overlayOpacitySlider()->slider()->setSliderDown(false);
         penstroke::Stroke(&shown.view, {QPointF(200, 200), QPointF(300, 200)}, false, {1, 1});
       },
       [&] { return bar->resetButton()->isEnabled() && !bar->applyButton()->isEnabled(); }},
      {"a drop stroke: Apply can act", [&] {
         bar->dropButton()->click();
         penstroke::Stroke(&shown.view, {QPointF(200, 320), QPointF(300, 320)}, false, {1, 1});
       },
       [&] { return bar->applyButton()->isEnabled(); }},
      {"Reset", [&] { bar->resetButton()->click(); },
       [&] { return !tool->canReset() && !bar->resetButton()->isEnabled() && !bar->applyButton()->isEnabled(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_TRUE(c.holds());
    buttonsAsTheToolCan();
  }

  // The tool's state shown without a signal: the overlay's whole percents truncated.
  QSignalSpy told(bar, &PCQuickMaskOptionsBar::overlayOpacityChanged),
      toldRefine(bar, &PCQuickMaskOptionsBar::refineEdgeStateChanged);
  for (const auto& [opacity, shownAs] : {std::pair{0.375f, 37}, {0.35f, 35}, {1.0f, 100}}) {
    tool->setOverlayOpacity(opacity);
    EXPECT_EQ(bar->overlayOpacitySlider()->slider()->value(), shownAs) << opacity;
  }
  tool->setRefineEdge(false);
  EXPECT_FALSE(bar->refineEdgeCheckbox()->isChecked());
  tool->setRefineEdge(true);
  EXPECT_EQ(told.count() + toldRefine.count(), 0);

  // Left and picked again, the bar shows the size given meanwhile and the switches as left.
  const int size = bar->brushSizeWidget()->slider()->value();
  bar->refineEdgeCheckbox()->click();
  tools->setCurrentTool(PCToolController::kToolPanZoom, false);
  tools->setToolBrushSize(PCToolController::kToolQuickMask, size / 2);
  tools->setCurrentTool(PCToolController::kToolQuickMask, false);
  EXPECT_EQ(qobject_cast<PCQuickMaskOptionsBar*>(edit.host.shown), bar) << "one bar";
  EXPECT_EQ(bar->brushSizeWidget()->slider()->value(), size / 2);
  EXPECT_FALSE(bar->refineEdgeCheckbox()->isChecked());
  EXPECT_EQ(bar->overlayOpacitySlider()->slider()->value(), 100);
}

// The quick mask's layer on the view outlines its brush where the pointer is: half the size across
// its radius, green for keep strokes and red for drop strokes, nothing before the pointer came.
TEST_F(QuickMaskBrush, ItsLayerOutlinesTheBrushAtThePointer) {
  QVCoreViewLayerQuickMask* layer = tool->overlay();
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->visible());
  EXPECT_FALSE(layer->brushShown());
  const auto drawn = [&] {
    QImage picture(400, 300, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    layer->draw(painter, nullptr);
    return picture;
  };
  EXPECT_EQ(qAlpha(drawn().pixel(200 + 100, 150)), 0) << "no outline before the pointer came";
  tools->setToolBrushSize(PCToolController::kToolQuickMask, 120);
  tool->mouseMove(QPointF(200, 150));
  EXPECT_DOUBLE_EQ(layer->outerRadius(), 60.0);
  EXPECT_EQ(layer->brushCenter(), QPointF(200, 150));
  const struct {
    bool keep;
    int mode;
    bool green;
  } cases[] = {{true, QVCoreViewLayerQuickMask::kModePaintIn, true},
               {false, QVCoreViewLayerQuickMask::kModePaintOut, false}};
  for (const auto& c : cases) {
    tools->setToolBrushMode(PCToolController::kToolQuickMask, c.keep ? kQVBrushModePaintIn : kQVBrushModePaintOut);
    EXPECT_EQ(layer->roundBrushMode(), c.mode);
    const QImage picture = drawn();
    // On the circle (a light line over a dark rim), nothing at its centre or far outside it.
    const QRgb on = picture.pixel(260, 150);
    EXPECT_GT(qAlpha(on), 0) << c.keep;
    EXPECT_EQ(qGreen(on) > qRed(on), c.green) << c.keep;
    EXPECT_EQ(qAlpha(picture.pixel(200, 150)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(300, 150)), 0);
  }
}

}  // namespace
