// The second display's compare view: made over the window's compare page and controls.
#include "BRSecondaryCompareController.h"

#include "BRSecondaryWindow.h"

BRSecondaryCompareController::BRSecondaryCompareController(IBRController* controller, BRSecondaryWindow* window,
                                                           BRSecondaryWindowController* windowController)
    : BRCompareController(controller, window ? window->compareView() : nullptr,
                          window ? window->compareViewLockPanAndZoomCheckBox() : nullptr,
                          window ? window->compareViewMatchAllButton() : nullptr),
      mWindow(window),
      mWindowController(windowController) {}
