// The edit controller as a listener of the document: the view's columns follow the bundles that
// enter, leave and change, and the current pane follows the target.
#include "PCController.h"
#include "PCView.h"

void PCController::stackModelDidChange(QVCoreStackChangeMsg* message) {
  if (fUIUp) fView->stackModelDidChange(message);
}

void PCController::didChangeTargetBundle(QVCoreStackBundle* bundle) {
  if (fUIUp) fView->didChangeTargetBundle(bundle);
}
