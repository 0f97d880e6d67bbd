// The edit controller's deletion of photos: the host strip's most selected photo or its
// selection handed to the trash, when the strip, the tool and the module's state allow it, and
// the file-operation service's undo and redo of it.
#include <QList>

#include "HMUtils.h"
#include "IQVModuleToolCtrlr.h"
#include "KTZHost.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCToolController.h"
#include "HMFileOpService.h"
#include "QVExploreKey.h"
#include "QVLog.h"

// Deletion is gated here and carried out by the filmstrip, which receives this controller's
// fUndoStack, while undo and redo of it go to the shared HMFileOpService. canDelete adds the
// loading, modal and text-tool conditions to canDeletePhotos; deletePhotos asks canDeletePhotos
// again itself, which also guarantees that the host and strip it then uses exist.
bool PCController::canDeletePhotos() const {
  KTZFilmstrip* strip = fHost ? fHost->filmstrip() : nullptr;
  if (!strip || !strip->isExpanded()) return false;
  if (fToolController && fToolController->currentTool() == IQVModuleToolCtrlr::kToolHealingBrush) return false;
  QVExploreKey most;
  QList<QVExploreKey> keys;
  strip->selectionKeys(most, keys);
  // When the selection names no primary photo, the strip's most selected one stands in, and the
  // answer is no if that is invalid too.
  if (!most.isValid()) most = strip->mostSelectedKey();
  if (!most.isValid()) return false;
  keys.append(most);
  // One cloud proxy blocks the whole deletion: with three keys and one proxy the answer is false,
  // even if the caller wants just the current photo deleted.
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

void PCController::onDelete() { deletePhotos(false); }

bool PCController::canUndoDelete() const {
  HMFileOpService* service = HMFileOpService::sharedInstance();
  return service && service->canUndo() && !fLoadingDoc && fModalState == KTZModalState(0);
}

bool PCController::canRedoDelete() const {
  HMFileOpService* service = HMFileOpService::sharedInstance();
  return service && service->canRedo() && !fLoadingDoc && fModalState == KTZModalState(0);
}

void PCController::onUndoDeleteMenuSlot() {
  if (!canUndoDelete()) return;
  // 1007 is the code this controller also returns when the user declines a question, so it is not
  // logged as a failure.
  if (const int err = HMFileOpService::sharedInstance()->undo(); err != 0 && err != 1007)
    QVLogEvent(err, __FILE__, __LINE__);
}

void PCController::onRedoDeleteMenuSlot() {
  if (!canRedoDelete()) return;
  if (const int err = HMFileOpService::sharedInstance()->redo(); err != 0 && err != 1007)
    QVLogEvent(err, __FILE__, __LINE__);
}
