// The edit controller as a listener of the document: the view's columns follow the bundles that
// enter, leave and change, and the current pane follows the target.
#include "KTZHost.h"
#include "PCController.h"
#include "PCView.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

void PCController::stackModelDidChange(QVCoreStackChangeMsg* message) {
  if (fUIUp) fView->stackModelDidChange(message);
  PresetPreviewDocChanged();
}

void PCController::didChangeTargetBundle(QVCoreStackBundle* bundle) {
  if (fUIUp) fView->didChangeTargetBundle(bundle);
}

void PCController::stackDidChange(bool final) {
  (void)final;
  needsImage();
}

void PCController::needsImage() {
  if (!fUIUp) return;
  // The module's preview controllers, else the host's (a view shown without the module object).
  QVCoreViewController* preview = coreViewController();
  if (!preview && fHost) preview = fHost->coreViewController();
  QVCoreViewController* navigator = coreViewControllerNav();
  if (!navigator && fHost) navigator = fHost->coreViewControllerNav();
  for (QVCoreViewController* controller : {preview, static_cast<QVCoreViewController*>(navigator)})
    if (controller && controller->view()) controller->view()->setNeedsDisplay(true);
}
