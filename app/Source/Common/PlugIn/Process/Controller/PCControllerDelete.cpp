// The edit controller's deletion of photos: the host strip's most selected photo or its
// selection handed to the trash, when the strip, the tool and the module's state allow it.
#include <QList>

#include "HMUtils.h"
#include "IQVModuleToolCtrlr.h"
#include "KTZHost.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCToolController.h"
#include "QVExploreKey.h"

bool PCController::canDeletePhotos() const {
  KTZFilmstrip* strip = fHost ? fHost->filmstrip() : nullptr;
  if (!strip || !strip->isExpanded()) return false;
  if (fToolController && fToolController->currentTool() == IQVModuleToolCtrlr::kToolHealingBrush) return false;
  QVExploreKey most;
  QList<QVExploreKey> keys;
  strip->selectionKeys(most, keys);
  if (!most.isValid()) most = strip->mostSelectedKey();
  if (!most.isValid()) return false;
  keys.append(most);
  for (const QVExploreKey& key : keys)
    if (HMUtils::isCloudProxy(key)) return false;
  return true;
}

bool PCController::canDelete() const {
  if (fLoadingDoc || fModalState != KTZModalState(0)) return false;
  if (fToolController && fToolController->currentTool() == IQVModuleToolCtrlr::kToolText) return false;
  return canDeletePhotos();
}

int PCController::deletePhotos(bool currentOnly) {
  if (!canDeletePhotos()) return 0;
  return fHost->filmstrip()->deleteSelection(&fUndoStack, currentOnly);
}
