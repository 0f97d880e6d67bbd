// The main window as full-screen preview borrows from it: the widget the preview replaces, the
// previewer and tool options it takes and gives back, its full screen, menu bar and core view.
#pragma once

class QVCoreViewController;
class QWidget;

class IBRFullscreenWindow {
 public:
  virtual QWidget* fullscreenReplacedWidget() const = 0;
  virtual QWidget* fullscreenPreviewer() = 0;
  // The area above the preview that holds the tool options, and putting its page back.
  virtual QWidget* fullscreenToolbar() const = 0;
  virtual void restoreFullscreenToolbar() = 0;
  virtual bool fullscreenShown() = 0;
  virtual QWidget* fullscreenMenuBar() const = 0;
  virtual void toggleFullScreenPreview() = 0;
  virtual QVCoreViewController* fullscreenCoreView() = 0;

 protected:
  // Never deleted through the interface.
  ~IBRFullscreenWindow() = default;
};
