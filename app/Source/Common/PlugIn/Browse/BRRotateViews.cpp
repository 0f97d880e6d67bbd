// The browse views' side of a rotate.
#include "BRRotateViews.h"

#include "BRController.h"
#include "BRDetailViewController.h"
#include "BRGridControllerBase.h"
#include "BRModelAdaptor.h"
#include "PCUndoCmdRotateItem.h"

BRRotateViews::BRRotateViews(BRController* controller) : fController(controller) {}

// The detail view keeps no photos of its own in this build: no preview documents to load.
QList<QVExploreKey> BRRotateViews::detailViewKeys() { return {}; }

// The browse model watches no files itself: the catalogue's watcher sees only the catalogue's
// writes, which a rotate makes under its own change context.
void BRRotateViews::setPauseFSWatcher(bool) {}

int BRRotateViews::makeSerial(const QString& guid) {
  BRModelAdaptor* model = fController ? fController->browseModel() : nullptr;
  return model ? model->makeSerial(guid) : -1;
}

void BRRotateViews::invalidatePreview(const QVExploreKey& key) {
  if (fController) fController->invalidatePreviewImpl(key, true, false, false);
}

void BRRotateViews::updateOrientation(const QList<PCUndoCmdRotateItem>& items) {
  if (!fController) return;
  BRDetailViewController* detail = fController->detailViewController();
  for (const PCUndoCmdRotateItem& item : items) {
    // A picture handed in before the turn lies the old way.
    fController->dropPictureSetByHand(item.key);
    fController->invalidatePreviewImpl(item.key, false, false, true);
    // The photo on the single-photo view's screen turns there at once; another drops its cached picture.
    if (detail) detail->updateOrientation(item.key, item.oldOrientation, item.newOrientation);
  }
  fController->updatePresetBrowserOrientation(items);
}
