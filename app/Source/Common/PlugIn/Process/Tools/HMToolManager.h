// Placeholder for a document's tool manager until the tool framework lands: the plug-in
// framework's tool manager whose removal of every tool is passed to an observer that tests
// install (the journal of a module switch); it keeps the host, the view controller and the
// current tool's code, answers the pan-and-zoom tool, and sets Qt's busy cursor only where a
// QGuiApplication exists.
#pragma once

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>

#include <functional>
#include <memory>

#include "HMPanZoomToolCtrlr.h"
#include "HMSettingsBrushKeys.h"
#include "KTZHost.h"
#include "QVCoreViewController.h"

class HMToolManager : public KTZToolManager {
 public:
  // Keeps the host (none without a main window); 0.
  int init(KTZHost* host) {
    fHost = host;
    return 0;
  }
  KTZHost* host() const { return fHost; }
  void setViewController(QVCoreViewController* controller) {
    fViewController = controller;
    if (fPanZoom) fPanZoom->setViewController(controller);
  }
  QVCoreViewController* viewController() const { return fViewController; }

  // Removes every tool of the document.
  void RemoveAllTools() {
    if (observer()) observer()(this);
  }
  // The tool of a code: 'PTpz' the pan-and-zoom tool (made on first ask, over the view
  // controller), null for any other.
  HMPanZoomToolCtrlr* GetTool(KTZPreviewerToolName tool) {
    if (tool != KTZPreviewerToolName(HMFourCC("PTpz"))) return nullptr;
    if (!fPanZoom) {
      fPanZoom = std::make_unique<HMPanZoomToolCtrlr>();
      fPanZoom->setViewController(fViewController);
    }
    return fPanZoom.get();
  }
  // The current tool's code ('PTun' none); the flags are accepted.
  void SetCurrentTool(KTZPreviewerToolName tool, uint32_t /*flags*/) { fCurrentTool = tool; }
  KTZPreviewerToolName currentTool() const { return fCurrentTool; }

  // Puts every tool of the document back to its first state; counted.
  void ResetAllTools() { ++resetAllCount; }
  int resetAllCount = 0;

  // The busy cursor: shown until stopped; a locked cursor ignores both.
  void startBusyWaitCursor(int) {
    if (fLocked || fBusy) return;
    fBusy = true;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  void setBusyWaitCursorLocked(bool locked) { fLocked = locked; }
  void stopBusyWaitCursor() {
    if (fLocked || !fBusy) return;
    fBusy = false;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::restoreOverrideCursor();
  }
  bool busy() const { return fBusy; }

  // The host's tool manager as this class; null for none or another kind.
  static HMToolManager* fromHost(KTZToolManager* manager) { return dynamic_cast<HMToolManager*>(manager); }

  using Observer = std::function<void(HMToolManager*)>;
  static Observer& observer() {
    static Observer sObserver;
    return sObserver;
  }

 private:
  KTZHost* fHost = nullptr;
  QPointer<QVCoreViewController> fViewController;
  bool fBusy = false;
  bool fLocked = false;
  std::unique_ptr<HMPanZoomToolCtrlr> fPanZoom;
  KTZPreviewerToolName fCurrentTool = kKTZPreviewerToolUnknown;
};
