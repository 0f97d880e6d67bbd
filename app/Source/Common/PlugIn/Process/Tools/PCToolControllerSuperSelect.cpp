// The tool controller's super select: the pointer's moves, clicks and context menu on the preview,
// Return and Escape, and its bar.
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "HMSuperSelectDiagnostics.h"
#include "HMSuperSelectFilterMenu.h"
#include "HMSuperSelectToolCtrlr.h"
#include "HMToolManager.h"
#include "IQVModuleCtrlr.h"
#include "KTZHost.h"
#include "PCSuperSelectOptionsBar.h"
#include "PCToolController.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

HMSuperSelectToolCtrlr* PCToolController::superSelectController() const {
  return previewTool<HMSuperSelectToolCtrlr>(kKTZPreviewerToolSuperSelect);
}

void PCToolController::showSuperSelectTool(bool current) {
  HMSuperSelectToolCtrlr* tool = superSelectController();
  if (!tool) return;
  if (!current) {
    // Leaving the tool never adds, and gives the preset browser back to the edit controller.
    if (tool->running()) tool->finish(false);
    if (fController && fSuperSelectBrowser) fController->setPresetBrowserListenerOverride(nullptr);
    fSuperSelectBrowser = false;
    return;
  }
  QVCoreView* view = preview();
  tool->setEditController(fController);
  tool->attachToView(view ? view->controller() : nullptr);
  if (!fSuperSelectBar) {
    fSuperSelectBar = new PCSuperSelectOptionsBar();
    fToolBars.append(fSuperSelectBar.data());
    PCSuperSelectOptionsBar* bar = fSuperSelectBar.data();
    const auto with = [this](auto call) {
      return withTool<HMSuperSelectToolCtrlr>(kKTZPreviewerToolSuperSelect, call);
    };
    connect(bar, &PCSuperSelectOptionsBar::addClicked, this, with([](HMSuperSelectToolCtrlr* t) { t->add(); }));
    connect(bar, &PCSuperSelectOptionsBar::doneClicked, this, with([](HMSuperSelectToolCtrlr* t) { t->done(); }));
    connect(bar, &PCSuperSelectOptionsBar::featherChanging, this,
            with([](HMSuperSelectToolCtrlr* t, int value) { t->startFeatherChange(value); }));
    connect(bar, &PCSuperSelectOptionsBar::featherChanged, this,
            with([](HMSuperSelectToolCtrlr* t, int value) { t->endFeatherChange(value); }));
    connect(bar, &PCSuperSelectOptionsBar::dumpSegmentsClicked, this,
            with([](HMSuperSelectToolCtrlr* t) { t->dumpSegmentInfo(); }));
    connect(bar, &PCSuperSelectOptionsBar::dumpMaskClicked, this,
            with([](HMSuperSelectToolCtrlr* t) { t->dumpRefineMask(); }));
    connect(bar, &PCSuperSelectOptionsBar::rebuildMaskClicked, this,
            with([](HMSuperSelectToolCtrlr* t) { t->rebuildAIQuickMask(); }));
    connect(bar, &PCSuperSelectOptionsBar::paintOutChosen, this,
            with([](HMSuperSelectToolCtrlr* t, bool out) { t->setPaintOut(out); }));
  }
  tool->setOptionsBar(fSuperSelectBar.data());
  // The filter menu made anew each time the tool is picked.
  fSuperSelectBar->setFilterMenu(tool->makeFilterMenu());
  tool->changed = [this] { syncSuperSelectBar(); };
  // Done hands the preview back to the pan and zoom tool.
  tool->finished = [this] { setCurrentTool(kToolPanZoom, false); };
  if (KTZHost* host = fController ? fController->host() : nullptr) host->setToolOptionsBar(fSuperSelectBar);
  if (view) view->setMouseTracking(true);
  // What the tool adds is an effect or a local adjustment: the effects' persona is shown, and the
  // preset browser's previews and clicks come to the tool.
  if (fController) {
    fController->switchToEffects();
    fController->setPresetBrowserListenerOverride(tool);
    fSuperSelectBrowser = true;
  }
  tool->start();
}

void PCToolController::syncSuperSelectBar() {
  HMSuperSelectToolCtrlr* tool = superSelectController();
  if (!tool || !fSuperSelectBar) return;
  fSuperSelectBar->updateSuperSelectControls(tool->running(), tool->canAdd(), int(tool->picked().size()),
                                             tool->paintOut(), tool->canEditFeather() ? tool->featherValue() : -1,
                                             tool->note());
  fSuperSelectBar->setApplyText(tool->applyText());
  const bool diagnostics = HMSuperSelectDiagnostics::segmentInfoShown();
  fSuperSelectBar->setDiagnostics(diagnostics, tool->canAdd(), diagnostics ? tool->segmentInfo() : QString(),
                                  tool->diagnosticsNote());
}

bool PCToolController::superSelect(QEvent* event) {
  HMSuperSelectToolCtrlr* tool = superSelectController();
  if (!tool) return false;
  switch (event->type()) {
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->buttons() == Qt::NoButton) tool->hover(mouse->position());
      return false;
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      return tool->running();
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton || !tool->running()) return false;
      tool->click(mouse->position());
      return true;
    }
    case QEvent::ContextMenu: {
      if (!tool->running() || tool->picked().empty()) return false;
      // Shown once the event is over (the menu runs its own loop), over the view.
      const QPoint global = static_cast<QContextMenuEvent*>(event)->globalPos();
      QPointer<QWidget> view = preview();
      QTimer::singleShot(0, this, [this, view, global] {
        if (HMSuperSelectToolCtrlr* t = superSelectController(); t && view) t->showContextMenu(view, global);
      });
      return true;
    }
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Return adds what is picked and starts afresh; Escape leaves without adding.
      if ((key == Qt::Key_Return || key == Qt::Key_Enter) && tool->running()) {
        tool->add();
        return true;
      }
      if (key == Qt::Key_Escape) {
        tool->done();
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}
