// The stand-in list of the photos of a single edit.
#include "QVStandaloneEditItemController.h"

#include "BLCtrlr.h"
#include "BRModelAdaptor.h"
#include "QVExploreResultView.h"
#include "QVExploreService.h"
#include "QVImageCacheParams.h"
#include "QVLog.h"

// Keeps a list of photo keys and mirrors it in a result view that is replaced, not edited, after
// each load or clear. Keys pass through the explore service first, so those it cannot name never
// reach the list or the view.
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
  rebuild();
}

// Adds to the keys already held; call clearItems first to start a new list.
int QVStandaloneEditItemController::load(const QList<QVExploreKey>& keys) {
  fCalls.append(QStringLiteral("load %1").arg(keys.size()));
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  int first = 0;
  for (const QVExploreKey& key : keys) {
    int result = key.isValid() ? 0 : 1005;
    QVQtPath path;
    if (result == 0) result = service ? service->pathFromKey(key, &path) : 1036;
    if (result == 0 && path.isEmpty()) result = 1016;
    if (result != 0) {
      QV_LOG_EVENT(result);
      // Only the first failure is kept: results 0, 1016, 1005 return 1016, with the first key
      // loaded.
      if (first == 0) first = result;
      continue;
    }
    if (!fKeys.contains(key)) fKeys.append(key);
  }
  if (service) service->Release();
  rebuild();
  return first;
}

void QVStandaloneEditItemController::rebuild() {
  auto* view = new QVExploreResultView();
  for (const QVExploreKey& key : std::as_const(fKeys)) view->add(key);
  // Drops the list's reference to the old view, so a pointer lent earlier by resultView() may
  // dangle.
  if (fResultView) fResultView->Release();
  fResultView = view;
}
