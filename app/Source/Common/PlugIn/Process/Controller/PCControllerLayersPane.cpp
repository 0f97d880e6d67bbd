// The edit controller's layers pane commands: the Window menu folds, unfolds, shows and hides the
// edit view's layers section.
#include "PCController.h"

#include "IPCEditView.h"

void PCController::toggleLayersPaneSlot() {
  if (!fView) return;
  if (!fView->layersPaneVisible()) {
    setLayersPaneVisible(true);
    return;
  }
  fView->setLayersPaneExpanded(!fView->layersPaneExpanded());
}

bool PCController::layersPaneVisible() const { return fView && fView->layersPaneVisible(); }

bool PCController::layersPaneExpanded() const { return fView && fView->layersPaneExpanded(); }

void PCController::setLayersPaneVisible(bool visible) {
  if (!fView) return;
  fView->setLayersPaneVisible(visible);
  if (visible && !fView->layersPaneExpanded()) fView->setLayersPaneExpanded(true);
}
