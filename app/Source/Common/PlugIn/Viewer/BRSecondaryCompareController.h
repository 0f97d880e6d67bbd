// The second display's compare view: the browse module's compare controller over the window's
// compare page and its lock and match controls.
#pragma once

#include "BRCompareController.h"

class BRSecondaryWindow;
class BRSecondaryWindowController;

class BRSecondaryCompareController : public BRCompareController {
  Q_OBJECT

 public:
  BRSecondaryCompareController(IBRController* controller, BRSecondaryWindow* window,
                               BRSecondaryWindowController* windowController);

  BRSecondaryWindow* window() const { return mWindow; }
  BRSecondaryWindowController* windowController() const { return mWindowController; }

 private:
  BRSecondaryWindow* mWindow = nullptr;
  BRSecondaryWindowController* mWindowController = nullptr;
};
