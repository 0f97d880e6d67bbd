// Placeholder for the secondary display's window controller until browse lands: made from a
// browse controller and the dual-mode button, it keeps whether it shows, full screen, and the
// visibility callback it was given.
#pragma once

#include <functional>

class BRController;
class QAbstractButton;

class BRSecondaryWindowController {
 public:
  BRSecondaryWindowController(BRController* browse, QAbstractButton* dualModeButton)
      : fBrowse(browse), fButton(dualModeButton) {}
  void show() { setVisible(true); }
  void hide() { setVisible(false); }
  bool isVisible() const { return fVisible; }
  void setFullScreen(bool on) { fFullScreen = on; }
  bool isFullScreen() const { return fFullScreen; }
  void setVisibilityChangedCB(std::function<void(bool)> callback) { fCallback = std::move(callback); }
  BRController* browseController() const { return fBrowse; }
  QAbstractButton* dualModeButton() const { return fButton; }

 private:
  void setVisible(bool on) {
    fVisible = on;
    if (fCallback) fCallback(on);
  }
  BRController* fBrowse;
  QAbstractButton* fButton;
  bool fVisible = false;
  bool fFullScreen = false;
  std::function<void(bool)> fCallback;
};
