// Single results added to the grid after its listing: the key joins the shown result in the
// model's sort order and the grid's scene is made again from it.
#include <shared_mutex>

#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "QVExploreBaseItem.h"
#include "QVExploreResultView.h"
#include "QVExploreSortParams.h"
#include "ZarvoBrowserControllerScene.h"

int BRGridController::addResult(QVExploreBaseItem* item, bool last) {
  if (!item) return 1005;
  const QVExploreKey key = item->key();
  QList<QVExploreKey> keys;
  {
    std::unique_lock<std::shared_mutex> lock(mResultViewLock);
    QVExploreResultView* view = mResultView.load();
    if (!view) {
      view = new QVExploreResultView();
      mResultView.store(view);
    }
    if (!view->contains(key)) {
      view->add(key);
      if (mModelAdaptor) {
        QVExploreSortParams* sort = mModelAdaptor->createSortParams(currentContainerKey());
        if (sort) {
          view->sort(sort);
          sort->Release();
        }
      }
    }
    if (last) keys = view->keys();
  }
  if (!last || keys == this->keys()) return 0;
  ZarvoBrowserControllerScene* scene = nullptr;
  const int rc = createSceneHelper(keys, scene);
  if (rc == 0 && scene) setScene(scene, false);
  if (scene) scene->Release();
  updateVisibleKeyCache();
  return rc;
}
