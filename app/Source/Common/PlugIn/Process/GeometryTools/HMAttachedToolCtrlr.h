// The base of the geometry tools that put their own layer (and widgets) onto a preview with
// attach: Init moves them onto the controller's preview, where they start hidden and disabled.
#pragma once

#include "KTZToolCtrlrBase.h"

class HMAttachedToolCtrlr : public KTZToolCtrlrBase {
  Q_OBJECT

 public:
  // The base's, then attach(controller) when the tool is not on that preview yet, hidden and
  // disabled there; the base's code when it fails.
  int Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) override;
  // Puts the tool's layer on a preview (off the one before); null takes it off.
  virtual void attach(QVCoreViewController* controller) = 0;
  // The preview the tool's layer is on (none: null).
  virtual QVCoreViewController* attachedController() const = 0;

  // Its place in the tool manager: shown and enabled as the manager sets it.
  bool IsEnabled() const override { return fEnabled; }
  bool IsVisible() const override { return fVisible; }
  void SetEnabled(bool enabled) override { fEnabled = enabled; }
  void SetVisible(bool visible) override { fVisible = visible; }

 protected:
  bool fEnabled = false;
  bool fVisible = false;
};
