// The single-photo view's document of the shown photo and the pan-and-zoom tool over the
// viewer: made at each load, attached while no slideshow runs, current at 100 % only, closed
// through the document manager when the photo goes.
#include <QThread>

#include "BRDetailViewController.h"
#include "BRFullscreenPreviewController.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMPanZoomToolCtrlr.h"
#include "HMToolManager.h"

void BRDetailViewController::makeDoc() {
  Q_ASSERT(QThread::currentThread() == thread());
  releaseDoc();
  if (mShutdown) return;
  mDoc = new HMDoc();
  mDoc->init(mView);
  // Shown in the window's own previewer: the window's masks act on it.
  mDoc->setPreviewType(kKTZPreviewerMain);
  mDoc->setViewController(mViewController);
  BRFullscreenPreviewController* fullscreen = BRFullscreenPreviewController::sharedInstance();
  if (fullscreen && fullscreen->slideshowRunning()) return;
  slideshowStopped();  // looks the tool up and attaches it
}

void BRDetailViewController::slideshowStarted() {
  // The slideshow changes slides itself: no zooming or panning over them.
  detachPanZoomTool(mPanZoomTool);
  mPanZoomTool = nullptr;
}

void BRDetailViewController::slideshowStopped() {
  if (mPanZoomTool || !mDoc) return;
  if (HMToolManager* tools = mDoc->toolManager()) {
    mPanZoomTool = qobject_cast<HMPanZoomToolCtrlr*>(tools->GetTool(kKTZPreviewerToolPanZoom));
    attachPanZoomTool(mPanZoomTool);
  }
}

void BRDetailViewController::releaseDoc() {
  if (!mDoc) return;
  // The document manager closes the photo's document as its current one, then has its own
  // current document back. A document it does not list is not closed through it: its close
  // would make another listed document current and announce that.
  HMDocMgr* manager = HMDocMgr::sharedInstance();
  HMDoc* previous = manager->current();
  manager->setCurrent(mDoc, false);
  if (manager->indexForDoc(mDoc) >= 0) manager->unloadCurrentDocFromAnyThread();
  if (previous != mDoc)
    manager->setCurrent(previous, false);
  else if (manager->current() == mDoc)
    manager->setCurrent(nullptr, false);
  detachPanZoomTool(mPanZoomTool);
  mPanZoomTool = nullptr;
  mDoc->setViewController(nullptr);
  mDoc->Release();
  mDoc = nullptr;
}

void BRDetailViewController::attachPanZoomTool(HMPanZoomToolCtrlr*) {
  if (!mPanZoomTool) return;
  connect(mPanZoomTool, &HMPanZoomToolCtrlr::didZoomToMagSignal, this, &BRDetailViewController::onZoomChanged,
          Qt::UniqueConnection);
  mPanZoomTool->setZoomPanState(mImageState == kStateNone || mImageState == kStateFit
                                     ? HMPanZoomToolCtrlr::kPanZoomFit
                                     : HMPanZoomToolCtrlr::kPanZoom100OrMore);
  mPanZoomTool->SetEnabled(mActive);
  mPanZoomTool->SetVisible(mActive);
}

void BRDetailViewController::detachPanZoomTool(HMPanZoomToolCtrlr*) {
  if (!mPanZoomTool) return;
  mPanZoomTool->SetEnabled(false);
  disconnect(mPanZoomTool, &HMPanZoomToolCtrlr::didZoomToMagSignal, this, &BRDetailViewController::onZoomChanged);
}

void BRDetailViewController::setCurrentTool(bool panZoom) {
  if (HMToolManager* tools = mDoc ? mDoc->toolManager() : nullptr)
    tools->SetCurrentTool(panZoom ? kKTZPreviewerToolPanZoom : kKTZPreviewerToolUnknown, 0);
  if (!mPanZoomTool) return;
  // At the fit no tool is current, yet a click on the photo still zooms it to 100 %: the tool
  // stays shown and enabled over the viewer either way.
  mPanZoomTool->SetEnabled(mActive);
  mPanZoomTool->SetVisible(mActive);
  mPanZoomTool->setZoomPanState(panZoom ? HMPanZoomToolCtrlr::kPanZoom100OrMore : HMPanZoomToolCtrlr::kPanZoomFit);
}
