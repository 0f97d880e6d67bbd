// The tool controller's quick mask: its strokes on the preview, Escape, its bar and panel.
#include <QKeyEvent>
#include <QMouseEvent>

#include "HMQuickMaskToolCtrlr2.h"
#include "HMSettings.h"
#include "HMToolManager.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "KTZHost.h"
#include "KTZSettings.h"
#include "PCQuickMaskOptionsBar.h"
#include "PCToolBrushSettings.h"
#include "PCToolController.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "ZarvoToolButton.h"

HMQuickMaskToolCtrlr2* PCToolController::quickMaskController() const {
  return previewTool<HMQuickMaskToolCtrlr2>(kKTZPreviewerToolQuickMask2);
}

void PCToolController::showQuickMaskTool(bool current) {
  HMQuickMaskToolCtrlr2* tool = quickMaskController();
  if (!tool) return;
  if (!current) {
    // Leaving the tool keeps what it made.
    if (tool->running() || tool->hud()) tool->finish(true);
    return;
  }
  QVCoreView* view = preview();
  tool->setEditController(fController);
  tool->attachToView(view ? view->controller() : nullptr);
  if (!fQuickMaskBar) {
    fQuickMaskBar = new PCQuickMaskOptionsBar();
    fToolBars.append(fQuickMaskBar.data());
    PCQuickMaskOptionsBar* bar = fQuickMaskBar.data();
    const auto with = [this](auto call) { return withTool<HMQuickMaskToolCtrlr2>(kKTZPreviewerToolQuickMask2, call); };
    // The mode and the size are the quick mask's brush values (tool 5), which the brush keys
    // change too; the size follows the control on every step of a drag, not only where it settles.
    connect(bar, &PCQuickMaskOptionsBar::brushModeChanged, this,
            [this](quint32 mode) { setToolBrushMode(kToolQuickMask, static_cast<QVBrushMode>(mode)); });
    connect(bar, &PCQuickMaskOptionsBar::brushSizeChanging, this,
            [this](int size) { setToolBrushSize(kToolQuickMask, size); });
    connect(bar, &PCQuickMaskOptionsBar::brushSizeChanged, this,
            [this](int size) { setToolBrushSize(kToolQuickMask, size); });
    connect(bar->applyButton(), &ZarvoToolButton::clicked, this,
            with([](HMQuickMaskToolCtrlr2* t, bool) { t->apply(); }));
    connect(bar->doneButton(), &ZarvoToolButton::clicked, this,
            with([](HMQuickMaskToolCtrlr2* t, bool) { t->done(); }));
    connect(bar->resetButton(), &ZarvoToolButton::clicked, this,
            with([](HMQuickMaskToolCtrlr2* t, bool) { t->reset(); }));
    // The overlay recoloured at once as its slider moves.
    const auto opacity = [this](int value) {
      HMSettings::sharedInstance()->setQuickMaskOverlayOpacity(float(value) / 100.0f);
      syncQuickMaskBar();
    };
    connect(bar, &PCQuickMaskOptionsBar::overlayOpacityChanging, this, opacity);
    connect(bar, &PCQuickMaskOptionsBar::overlayOpacityChanged, this, opacity);
    connect(bar, &PCQuickMaskOptionsBar::refineEdgeStateChanged, this, [this](int state) {
      HMSettings::sharedInstance()->setQuickMaskRefineEdge(state == Qt::Checked);
      syncQuickMaskBar();
    });
    connect(bar, &PCQuickMaskOptionsBar::showHUDStateChanged, this,
            with([](HMQuickMaskToolCtrlr2* t, int state) { t->setShowHUD(state == Qt::Checked); }));
    connect(bar, &PCQuickMaskOptionsBar::brushSizeWacomStateChanged, this,
            [this](int state) { setToolWacomPressureBrushSize(kToolQuickMask, state == Qt::Checked); });
    // The module's "MaskingBrushWacomSize", where it is set, starts the pen switch; otherwise the
    // switch stays as the user last left it (off in a fresh home).
    if (KTZSettings* settings = fController ? fController->settings() : nullptr;
        settings && settings->contains(QStringLiteral("MaskingBrushWacomSize")))
      setToolWacomPressureBrushSize(kToolQuickMask, settings->value(QStringLiteral("MaskingBrushWacomSize")).toBool());
    traceQuickMaskPen();
  }
  tool->setOptionsBar(fQuickMaskBar.data());
  tool->changed = [this] { syncQuickMaskBar(); };
  syncQuickMaskBrush();
  // Done hands the mask made to the refine brush, to touch up its edge.
  tool->finished = [this] { selectRefineTool(); };
  if (KTZHost* host = fController ? fController->host() : nullptr) host->setToolOptionsBar(fQuickMaskBar);
  tool->start();
}

void PCToolController::syncQuickMaskBrush() {
  HMQuickMaskToolCtrlr2* tool = quickMaskController();
  if (!tool) return;
  const PCToolBrushSettings::Entry& brush = fBrushes.entry(kToolQuickMask);
  tool->setBrushSize(brush.size);
  // Painting out is the drop strokes; any other mode (none yet in a fresh home) keeps.
  tool->setKeep(brush.mode != kQVBrushModePaintOut);
}

void PCToolController::syncQuickMaskBar() {
  HMQuickMaskToolCtrlr2* tool = quickMaskController();
  if (!tool || !fQuickMaskBar) return;
  HMSettings* settings = HMSettings::sharedInstance();
  fQuickMaskBar->updateQuickMaskControls(tool->keep(), tool->brushSize(), tool->canApply(), tool->canComplete(),
                                         tool->canReset(), int(settings->quickMaskOverlayOpacity() * 100.0f + 0.5f),
                                         settings->quickMaskRefineEdge(), settings->showQuickMaskHUD(), tool->note());
  fQuickMaskBar->setBrushSizeWacomStateAndBlockSignals(fBrushes.entry(kToolQuickMask).pressureSize ? Qt::Checked
                                                                                                   : Qt::Unchecked);
}

void PCToolController::traceQuickMaskPen() const {
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("edit: quick mask bar pressure size %1")
            .arg(fBrushes.entry(kToolQuickMask).pressureSize ? QStringLiteral("on") : QStringLiteral("off")));
}

bool PCToolController::quickMask(QEvent* event) {
  HMQuickMaskToolCtrlr2* tool = quickMaskController();
  if (!tool) return false;
  // A pen: its pressure noted; Qt then makes the mouse events the stroke is drawn by.
  if (fQuickMaskPen.note(event, tool->stroking())) return false;
  // Under a pen with the bar's "Pressure Adjusts Size", each point's size is the pressure there.
  const auto width = [this] {
    return fQuickMaskPen.pen() && fBrushes.entry(kToolQuickMask).pressureSize ? fQuickMaskPen.pressure() : 1.0;
  };
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      fQuickMaskPen.mousePressed();
      return tool->mousePress(mouse->position(), mouse->modifiers(), width());
    }
    case QEvent::MouseMove:
      return tool->mouseMove(static_cast<QMouseEvent*>(event)->position(), width());
    case QEvent::MouseButtonRelease: {
      const bool taken = tool->mouseRelease(static_cast<QMouseEvent*>(event)->position(), width());
      if (taken) fQuickMaskPen.strokeEnded();
      return taken;
    }
    case QEvent::KeyPress:
      // Escape gives the strokes up: nothing is installed.
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && tool->running()) {
        tool->finish(false);
        setCurrentTool(kToolPanZoom, false);
        return true;
      }
      return false;
    default:
      return false;
  }
}
