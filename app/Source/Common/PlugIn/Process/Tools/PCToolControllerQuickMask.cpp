// The tool controller's quick mask: its strokes on the preview, Escape, its bar and panel.
#include <QKeyEvent>
#include <QMouseEvent>

#include "HMQuickMaskToolCtrlr2.h"
#include "HMSettings.h"
#include "HMToolManager.h"
#include "IQVModuleCtrlr.h"
#include "KTZHost.h"
#include "PCQuickMaskOptionsBar.h"
#include "PCToolController.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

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
    connect(bar, &PCQuickMaskOptionsBar::keepChosen, this,
            with([](HMQuickMaskToolCtrlr2* t, bool k) { t->setKeep(k); }));
    connect(bar, &PCQuickMaskOptionsBar::sizeChanged, this,
            with([](HMQuickMaskToolCtrlr2* t, int v) { t->setBrushSize(v); }));
    connect(bar, &PCQuickMaskOptionsBar::applyClicked, this, with([](HMQuickMaskToolCtrlr2* t) { t->apply(); }));
    connect(bar, &PCQuickMaskOptionsBar::doneClicked, this, with([](HMQuickMaskToolCtrlr2* t) { t->done(); }));
    connect(bar, &PCQuickMaskOptionsBar::resetClicked, this, with([](HMQuickMaskToolCtrlr2* t) { t->reset(); }));
    connect(bar, &PCQuickMaskOptionsBar::opacityChanged, this, [this](int value) {
      HMSettings::sharedInstance()->setQuickMaskOverlayOpacity(float(value) / 100.0f);
      syncQuickMaskBar();
    });
    connect(bar, &PCQuickMaskOptionsBar::refineEdgeChanged, this, [this](bool on) {
      HMSettings::sharedInstance()->setQuickMaskRefineEdge(on);
      syncQuickMaskBar();
    });
    connect(bar, &PCQuickMaskOptionsBar::showHUDChanged, this,
            with([](HMQuickMaskToolCtrlr2* t, bool on) { t->setShowHUD(on); }));
  }
  tool->setOptionsBar(fQuickMaskBar.data());
  tool->changed = [this] { syncQuickMaskBar(); };
  // Done hands the preview back to the pan and zoom tool.
  tool->finished = [this] { setCurrentTool(kToolPanZoom, false); };
  if (KTZHost* host = fController ? fController->host() : nullptr) host->setToolOptionsBar(fQuickMaskBar);
  tool->start();
}

void PCToolController::syncQuickMaskBar() {
  HMQuickMaskToolCtrlr2* tool = quickMaskController();
  if (!tool || !fQuickMaskBar) return;
  HMSettings* settings = HMSettings::sharedInstance();
  fQuickMaskBar->updateQuickMaskControls(tool->keep(), tool->brushSize(), tool->canApply(), tool->canComplete(),
                                         tool->canReset(), int(settings->quickMaskOverlayOpacity() * 100.0f + 0.5f),
                                         settings->quickMaskRefineEdge(), settings->showQuickMaskHUD(), tool->note());
}

bool PCToolController::quickMask(QEvent* event) {
  HMQuickMaskToolCtrlr2* tool = quickMaskController();
  if (!tool) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      return tool->mousePress(mouse->position(), mouse->modifiers());
    }
    case QEvent::MouseMove:
      return tool->mouseMove(static_cast<QMouseEvent*>(event)->position());
    case QEvent::MouseButtonRelease:
      return tool->mouseRelease(static_cast<QMouseEvent*>(event)->position());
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
