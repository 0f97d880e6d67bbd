// The tool controller's quick mask: its strokes on the preview, Escape, its bar and panel.
#include <QKeyEvent>
#include <QMouseEvent>

#include "HMQuickMaskToolCtrlr2.h"
#include "HMToolManager.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "KTZHost.h"
#include "PCQuickMaskOptionsBar.h"
#include "PCToolBrushSettings.h"
#include "PCToolController.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

HMQuickMaskToolCtrlr2* PCToolController::quickMaskController() const {
  return previewTool<HMQuickMaskToolCtrlr2>(kKTZPreviewerToolQuickMask2);
}

void PCToolController::showQuickMaskTool(bool current) {
  if (!current && fQuickMaskBar) fQuickMaskBar->orderOut();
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
    // The bar binds itself to the quick mask and to its brush values (tool 5).
    fQuickMaskBar = new PCQuickMaskOptionsBar(fController);
    fQuickMaskBar->setQuickMaskLookup([this]() -> IPCQuickMask* { return quickMaskController(); });
    fToolBars.append(fQuickMaskBar.data());
    traceQuickMaskPen();
  }
  tool->setOptionsBar(fQuickMaskBar.data());
  tool->changed = [this] { syncQuickMaskBar(); };
  syncQuickMaskBrush();
  // Done hands the mask made to the refine brush, to touch up its edge.
  tool->finished = [this] { selectRefineTool(); };
  fQuickMaskBar->orderIn();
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
  if (fQuickMaskBar) fQuickMaskBar->updateControls();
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
