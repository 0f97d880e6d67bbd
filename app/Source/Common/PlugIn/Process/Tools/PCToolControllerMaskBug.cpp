// The tool controller's mask bug: its events on the preview, its overlay and its bar.
#include <QKeyEvent>
#include <QMouseEvent>

#include "HMMaskBugToolCtrlr2.h"
#include "HMToolManager.h"
#include "IQVModuleCtrlr.h"
#include "KTZHost.h"
#include "PCMaskBugOptionsBar.h"
#include "PCToolController.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

// Passes the preview's mouse and key events to the mask bug tool and sets that tool up when it
// becomes current. The tool is looked up through the tool manager on each call, so with no manager
// or no tool the event handler returns false and the other entry points do nothing. The tool's own
// return value tells the caller whether an event was taken.
KTZToolCtrlrBase* PCToolController::previewToolOf(KTZPreviewerToolName code) const {
  return fToolManager ? fToolManager->GetTool(code) : nullptr;
}

HMMaskBugToolCtrlr2* PCToolController::maskBugController() const {
  return previewTool<HMMaskBugToolCtrlr2>(kKTZPreviewerToolMaskBug2);
}

void PCToolController::showMaskBugTool(bool current) {
  HMMaskBugToolCtrlr2* tool = maskBugController();
  if (!tool) return;
  if (!current) {
    // Only the overlay goes; the bar stays linked and is reused at the next pick.
    tool->setShown(false);
    return;
  }
  QVCoreView* view = preview();
  tool->setEditController(fController);
  tool->attachToView(view ? view->controller() : nullptr);
  KTZHost* host = fController ? fController->host() : nullptr;
  if (!fMaskBugBar) {
    // The bar hands its controls' changes to the tool it is linked to.
    fMaskBugBar = new PCMaskBugOptionsBar(fController);
    fToolBars.append(fMaskBugBar.data());
  }
  tool->setShown(true);
  // Linked after it shows: the colour range is offered only while the overlay is.
  tool->setTOB(fMaskBugBar.data());
  if (host) host->setToolOptionsBar(fMaskBugBar);
}

bool PCToolController::maskBug(QEvent* event) {
  HMMaskBugToolCtrlr2* tool = maskBugController();
  if (!tool) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      QVCoreView* view = preview();
      // Attached again at each press, so a drag works on the controller the preview has now, even
      // if that changed since the tool was shown.
      tool->attachToView(view ? view->controller() : nullptr);
      return tool->mousePress(mouse->position(), mouse->modifiers());
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Moves and releases are passed on whatever the button, so telling a drag from other
      // movement is left to the tool.
      return tool->mouseMove(mouse->position(), mouse->modifiers());
    }
    case QEvent::MouseButtonRelease:
      return tool->mouseRelease(static_cast<QMouseEvent*>(event)->position());
    case QEvent::KeyPress:
      return tool->keyPress(static_cast<QKeyEvent*>(event)->key());
    default:
      return false;
  }
}

void PCToolController::maskBugTargetChanged() {
  HMMaskBugToolCtrlr2* tool = maskBugController();
  if (!tool) return;
  tool->targetChanged();
}
