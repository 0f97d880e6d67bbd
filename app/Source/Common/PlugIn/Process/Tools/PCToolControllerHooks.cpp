// The tool controller's zoom commands (a current tool that refuses zoom is told by a beep), the
// pan-and-zoom tool's zooms passed on, and the hooks its bars call back: the dust view, the
// retouch bars' sync, the clone stamp's ask.
#include <QApplication>
#include <QMetaObject>

#include <algorithm>

#include "HMHostConfig.h"
#include "HMPanZoomToolCtrlr.h"
#include "HMToolManager.h"
#include "HMToolZoomTrace.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "KTZPreviewerToolName.h"
#include "KTZToolCtrlrBase.h"
#include "PCOptionsBarDovraEraser.h"
#include "PCOptionsBarRetouch.h"
#include "PCOptionsBarRetouchHeal.h"
#include "PCPanAndZoomOptionsBar.h"
#include "PCToolController.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

// Sends zoom commands to the pan-and-zoom tool if the tool manager has one, else straight to the
// view's controller, and carries dust view, bar and clone stamp notices between the controller,
// the bars and the user. The stepping and magnification commands ask this refusal test first,
// where no manager or no current tool counts as consent. Zoom changes reported back go out through
// one signal, didZoomToMagSignal.
bool PCToolController::zoomRefused() {
  KTZToolCtrlrBase* tool = fToolManager ? fToolManager->CurrentTool() : nullptr;
  return tool && !tool->SupportsZoom();
}

void PCToolController::zoomIn() { zoomStep(true); }

void PCToolController::zoomOut() { zoomStep(false); }

void PCToolController::zoomStep(bool in) {
  if (zoomRefused()) {
    QApplication::beep();
    return;
  }
  // Comes before fToolManager is tested, so a manager attached by this call already serves this
  // step. If the tool is missing or of another class, the cast gives null and the view's
  // controller zooms instead.
  attachToolManager();
  if (auto* panZoom = fToolManager ? qobject_cast<HMPanZoomToolCtrlr*>(fToolManager->GetTool(kKTZPreviewerToolPanZoom))
                                   : nullptr) {
    in ? panZoom->ZoomIn() : panZoom->ZoomOut();
    return;
  }
  if (QVCoreView* view = preview())
    if (QVCoreViewController* controller = view->controller()) in ? controller->zoomIn(false) : controller->zoomOut(false);
}

// 0 means there is no view or controller to ask, not a real magnification.
float PCToolController::currentZoom() {
  QVCoreView* view = preview();
  return view && view->controller() ? view->controller()->effectiveMag() : 0.0f;
}

QVPreviewZoomStop PCToolController::zoomStopFromMag(float magnification) {
  QVCoreView* view = preview();
  return HMToolZoomTrace::stopFromMag(view ? view->controller() : nullptr, magnification);
}

void PCToolController::setZoomByMag(bool quiet, float magnification) {
  // A refusal implies a tool manager with a current tool, which is why fToolManager is used below
  // without a null check.
  if (zoomRefused()) {
    // The crop tool refuses while a grip is held; a window resizing asks quietly.
    if (!quiet && fToolManager->currentTool() != kKTZPreviewerToolCrop2) QApplication::beep();
    return;
  }
  zoomToMag(magnification);
}

// Makes no refusal test of its own; setZoomByMag does that first. On the direct path zero or less
// means fit, while the pan-and-zoom tool gets negatives raised to 0, so -1 arrives there as 0.
void PCToolController::zoomToMag(float magnification) {
  QVCoreView* view = preview();
  if (!view || !view->controller()) return;
  attachToolManager();
  if (auto* panZoom = fToolManager ? qobject_cast<HMPanZoomToolCtrlr*>(fToolManager->GetTool(kKTZPreviewerToolPanZoom))
                                   : nullptr) {
    panZoom->ZoomToMag(std::max(magnification, 0.0f));
    return;
  }
  if (magnification <= 0.0f)
    view->controller()->zoomToFit(false);
  else
    view->controller()->zoomToMag(magnification, false);
}

void PCToolController::onZoomInOutChanged() { emit didZoomToMagSignal(fController ? fController->viewMag() : 0.0f); }

void PCToolController::onZoomMagChanged(float magnification) { emit didZoomToMagSignal(magnification); }

// Unlike the other zoom commands this has no fallback: without the pan-and-zoom tool a double
// click does nothing.
void PCToolController::zoomDoubleClicked() {
  attachToolManager();
  if (auto* panZoom = fToolManager ? qobject_cast<HMPanZoomToolCtrlr*>(fToolManager->GetTool(kKTZPreviewerToolPanZoom))
                                   : nullptr)
    panZoom->ZoomIconToggle();
}

void PCToolController::updateZoomOptionsBar() {
  if (fPanZoomBar) fPanZoomBar->updateZoomValue();
}

bool PCToolController::visualizeDust() const { return fController && fController->visualizeDust(); }

void PCToolController::setVisualizeDust(bool on) {
  if (fController) fController->setVisualizeDust(on);
}

// The new value goes only to the trace; the bars are synced without being handed it.
void PCToolController::didChangeVisualizeDust(bool on) {
  syncRetouchBars();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: visualize dust %1").arg(on ? 1 : 0));
}

void PCToolController::syncRetouchBars(toolEnumerations tool) {
  // A negative tool stands for all the bars. Each is checked for null, so a bar that does not
  // exist is passed over.
  const bool all = tool < 0;
  if (fBlemishBar && (all || tool == kToolBlemishBrush)) fBlemishBar->setToMatchControllerState();
  if (fCloneBar && (all || tool == kToolCloneStamp)) fCloneBar->setToMatchControllerState();
  if (fHealBar && (all || tool == kToolHealingBrush)) fHealBar->sync();
  if (fEraseBar && (all || tool == kToolEraseBrush)) fEraseBar->sync();
}

void PCToolController::askCloneSource() {
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: retouch clone needs a source"));
  // After the press has been handled: the box's own event loop does not run inside the filter.
  // The click named with this platform's key, as the clone stamp's bar names it.
  const QString text = tr("The clone stamp copies from a source you pick: %1 the spot to copy from first.")
                           .arg(PCOptionsBarRetouch::sourceClickText());
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: notice ") + text);
  // The text is captured by value because this method has returned by the time the box opens. With
  // this as the context object, Qt drops the queued call if the tool controller is destroyed
  // first.
  QMetaObject::invokeMethod(
      this,
      [text] {
        ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), HMHostConfig::sharedInstance()->productName(), text,
                                 ZarvoMessageBox::Ok, ZarvoMessageBox::NoButton);
      },
      Qt::QueuedConnection);
}
