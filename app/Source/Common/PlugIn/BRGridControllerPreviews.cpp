// The grid's side of the preview service's results: a finished preview goes to the thumbnail
// cache at each render context's size, a failed one marks its cell, and an entry handed back
// by the browse module is resized for the grid's own context.
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "QVPreviewSvcEntry.h"
#include "QVPreviewSvcInfo.h"

void BRGridController::onNewImageReady(const QVPreviewSvcInfo& info) {
  if (isShutdown() || !mModelAdaptor || !info.key.isValid()) return;
  mModelAdaptor->queuePreviewForResize(info.key);
}

void BRGridController::onPreviewError(const QVPreviewSvcInfo& info) {
  if (isShutdown() || !mModelAdaptor || !info.key.isValid()) return;
  mModelAdaptor->setDrawFailure(info.key, true);
}

void BRGridController::updateFromPreviewSvc(QVPreviewSvcEntry* entry, const std::string& settingsUuid, bool flag) {
  (void)flag;
  if (isShutdown() || !entry) return;
  queuePreviewForResize(entry, entry->key(), settingsUuid, displayProfile(), renderContext());
}
