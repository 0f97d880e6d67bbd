// The browse module as the grid, the sources panes, the filmstrip and their commands ask it: its
// undo stack, the window over it, the undo step of a paste the file-operation service started,
// its browse controller.
#pragma once

class IBRController;
class QUndoCommand;
class QUndoStack;
class QWidget;

class IBRBrowseModule {
 public:
  // The browse module, made on the first call as BRPlugin::sharedInstance() makes it (a test's
  // own module in its place); defined with the module.
  static IBRBrowseModule* shared();
  // The browse module when it has been made (a test's own module in its place), else null; never
  // makes one. Defined with the module.
  static IBRBrowseModule* existing();

  virtual void pushUndoAction(QUndoCommand* command) = 0;
  // The module's undo stack (windows over the browse, such as find-similar's, undo and redo on it).
  virtual QUndoStack* undoStack() = 0;
  // Clears the undo stack from the event loop, after the command being run has returned to it.
  virtual void clearUndoStackLater() = 0;
  // The window of the module's host, or null.
  virtual QWidget* hostWindow() const = 0;
  virtual void addFileOpServiceUndoProxy() = 0;
  // The browse controller (the module's, or a test's in its place); null without one.
  virtual IBRController* currentController() const = 0;

 protected:
  // Never deleted through the interface.
  ~IBRBrowseModule() = default;
};
