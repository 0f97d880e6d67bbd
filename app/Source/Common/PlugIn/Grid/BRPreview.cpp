// The Return-key action over the grid's selection.
#include "BRPreview.h"

#include "BRGridController.h"
#include "IBRController.h"

// Turns the Return key into one of two controller calls, chosen by comparing the whole selection
// with the part of it that is not containers.
BRPreview::BRPreview(IBRController* controller, BRGridController* grid)
    : mController(controller), mGridController(grid) {}

QList<QVExploreKey> BRPreview::supportedSelectionKeys() const {
  QList<QVExploreKey> keys;
  if (!mGridController) return keys;
  for (const QVExploreKey& key : mGridController->selectionKeys())
    if (!mGridController->isContainer(key)) keys.append(key);
  return keys;
}

void BRPreview::onReturnKey() {
  if (!mController || !mGridController) return;
  const QList<QVExploreKey> supported = supportedSelectionKeys();
  const QList<QVExploreKey> selected = mGridController->selectionKeys();
  // Example: one folder gives 1 selected and 0 supported and opens; a folder and a photo give 2
  // and 1 and go to the detail view; two folders give 2 and 0 and do nothing.
  if (selected.size() == 1 && supported.isEmpty()) {
    mController->openFolder(selected.first(), true, {}, QVExploreKey());
    return;
  }
  if (!supported.isEmpty()) mController->openDetailView();
}
