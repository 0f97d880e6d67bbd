// Stand-in of the browse menus' controller until the selection and quick-edit commands are built:
// made at the first activation, its menus added at every activation and removed at every
// deactivation (journalled; results a test may force). It puts no menu in the window, so no menu
// item is shown that does nothing.
#pragma once

#include "CBaseCore.h"

class BRController;

class BRMenuController : public CBaseCore {
 public:
  explicit BRMenuController(BRController* controller);
  // 0; the menus are built once.
  int initializeMenus();
  // The results forced for "BRMenuController::addMenus" and "BRMenuController::removeMenus"
  // (0 when none is).
  int addMenus();
  int removeMenus();
  void destroyMenus();
  // An undo command was pushed on the browse undo stack (the menus' undo items follow it).
  void onUndoOrRedo() { ++fUndoChanges; }
  bool menusAdded() const { return fAdded; }
  int undoChanges() const { return fUndoChanges; }

 protected:
  ~BRMenuController() override = default;

 private:
  bool fBuilt = false;
  bool fAdded = false;
  int fUndoChanges = 0;
};
