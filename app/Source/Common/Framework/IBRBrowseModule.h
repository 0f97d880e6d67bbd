// The browse module as the grid, the sources panes and their commands ask it: its undo stack, the
// window over it, the undo step of a paste the file-operation service started.
#pragma once

class QUndoCommand;
class QWidget;

class IBRBrowseModule {
 public:
  // The browse module, made on the first call as BRPlugin::sharedInstance() makes it (a test's
  // own module in its place); defined with the module.
  static IBRBrowseModule* shared();

  virtual void pushUndoAction(QUndoCommand* command) = 0;
  // Clears the undo stack from the event loop, after the command being run has returned to it.
  virtual void clearUndoStackLater() = 0;
  // The window of the module's host, or null.
  virtual QWidget* hostWindow() const = 0;
  virtual void addFileOpServiceUndoProxy() = 0;

 protected:
  // Never deleted through the interface.
  ~IBRBrowseModule() = default;
};
