// The tool controller's AI quick mask: its clicks on the preview, Escape, and its bar.
#include <QKeyEvent>
#include <QMouseEvent>

#include "HMAIQuickMaskToolCtrlr.h"
#include "HMToolManager.h"
#include "IQVModuleCtrlr.h"
#include "KTZHost.h"
#include "PCOptionsBarAIQuickMask.h"
#include "PCToolController.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

// Runs the AI quick mask from three sides: the switch to and from the tool, its options bar, and
// the preview's mouse and keys. Each entry point looks the tool up again and does nothing when
// there is none. Showing the tool wires it up and starts it, its changed callback then feeds the
// bar, and Done, Cancel and Escape all end in pan and zoom.
HMAIQuickMaskToolCtrlr* PCToolController::aiQuickMaskController() const {
  return previewTool<HMAIQuickMaskToolCtrlr>(kKTZPreviewerToolAIQuickMask);
}

void PCToolController::showAIQuickMaskTool(bool current) {
  HMAIQuickMaskToolCtrlr* tool = aiQuickMaskController();
  if (!tool) return;
  if (!current) {
    // Leaving the tool keeps what was picked.
    if (tool->running()) tool->finish(true);
    return;
  }
  QVCoreView* view = preview();
  tool->setEditController(fController);
  // With no preview the tool is given a null view controller, not left with one from an earlier
  // showing.
  tool->attachToView(view ? view->controller() : nullptr);
  // The bar is made at the first showing and reused, so its signals are connected once. Connecting
  // outside this block would add one more handler call per click with each showing.
  if (!fAIQuickMaskBar) {
    fAIQuickMaskBar = new PCOptionsBarAIQuickMask();
    fToolBars.append(fAIQuickMaskBar.data());
    PCOptionsBarAIQuickMask* bar = fAIQuickMaskBar.data();
    const auto with = [this](auto call) {
      return withTool<HMAIQuickMaskToolCtrlr>(kKTZPreviewerToolAIQuickMask, call);
    };
    connect(bar, &PCOptionsBarAIQuickMask::addingChosen, this,
            with([](HMAIQuickMaskToolCtrlr* t, bool adding) { t->setAdding(adding); }));
    connect(bar, &PCOptionsBarAIQuickMask::paintOutChosen, this,
            with([](HMAIQuickMaskToolCtrlr* t, bool out) { t->setPaintOut(out); }));
    connect(bar, &PCOptionsBarAIQuickMask::resetClicked, this, with([](HMAIQuickMaskToolCtrlr* t) { t->reset(); }));
    connect(bar, &PCOptionsBarAIQuickMask::doneClicked, this, with([](HMAIQuickMaskToolCtrlr* t) { t->done(); }));
    connect(bar, &PCOptionsBarAIQuickMask::cancelClicked, this, [this] {
      // Finish with false before switching tools: a tool still running when it is left is finished
      // with true, which would keep the picks.
      if (HMAIQuickMaskToolCtrlr* t = aiQuickMaskController()) t->finish(false);
      setCurrentTool(kToolPanZoom, false);
    });
  }
  tool->setOptionsBar(fAIQuickMaskBar.data());
  tool->changed = [this] { syncAIQuickMaskBar(); };
  // Done hands the preview back to the pan and zoom tool.
  tool->finished = [this] { setCurrentTool(kToolPanZoom, false); };
  if (KTZHost* host = fController ? fController->host() : nullptr) host->setToolOptionsBar(fAIQuickMaskBar);
  // Started last, so a change reported during the start already finds the bar and the callbacks in
  // place.
  tool->start();
}

void PCToolController::syncAIQuickMaskBar() {
  HMAIQuickMaskToolCtrlr* tool = aiQuickMaskController();
  if (!tool || !fAIQuickMaskBar) return;
  fAIQuickMaskBar->updateAIQuickMaskControls(tool->adding(), tool->running(), tool->canComplete(), tool->note());
  fAIQuickMaskBar->setPaintOut(tool->paintOut());
}

bool PCToolController::aiQuickMask(QEvent* event) {
  HMAIQuickMaskToolCtrlr* tool = aiQuickMaskController();
  if (!tool) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Other buttons return false and stay with the caller.
      if (mouse->button() != Qt::LeftButton) return false;
      return tool->mousePress(mouse->position(), mouse->modifiers());
    }
    case QEvent::KeyPress:
      // Escape gives the picked parts up: nothing is installed.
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
