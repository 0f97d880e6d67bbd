// The list of the photos opened for editing, a record each.
#include "QVStandaloneEditItemController.h"

#include "BLCtrlr.h"
#include "BRModelAdaptor.h"
#include "QVExploreResultView.h"
#include "QVImageCacheParams.h"

QVStandaloneEditItemController::QVStandaloneEditItemController()
    : fAdaptor(std::make_unique<BRModelAdaptor>()), fResultView(new QVExploreResultView()) {
  fAdaptor->setIsBrowser(true);
  // The adaptor copies the parameters (null when the cache folder cannot be made).
  std::unique_ptr<QVImageCacheParams> params(BLCtrlr::createStandaloneDiskCacheParams());
  fAdaptor->setDiskCacheParams(params.get());
}

QVStandaloneEditItemController::~QVStandaloneEditItemController() {
  if (fResultView) fResultView->Release();
}

void QVStandaloneEditItemController::clearItems() {
  fCalls.append(QStringLiteral("clearItems"));
  fKeys.clear();
  fItems.clear();
  rebuild();
}

int QVStandaloneEditItemController::load(const QList<QVExploreKey>& keys) {
  fCalls.append(QStringLiteral("load %1").arg(keys.size()));
  int first = 0;
  for (const QVExploreKey& key : keys) {
    if (fKeys.contains(key)) continue;
    QVStandaloneEditItem item;
    const int result = key.isValid() ? item.load(key) : 1005;
    if (result != 0 || !item.isValid()) {
      if (first == 0) first = result != 0 ? result : 1016;
      continue;
    }
    fKeys.append(key);
    fItems.append(item);
  }
  rebuild();
  return first;
}

void QVStandaloneEditItemController::rebuild() {
  auto* view = new QVExploreResultView();
  for (const QVExploreKey& key : std::as_const(fKeys)) view->add(key);
  if (fResultView) fResultView->Release();
  fResultView = view;
}
