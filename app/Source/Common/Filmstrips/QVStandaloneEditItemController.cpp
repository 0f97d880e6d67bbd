// The list of the photos opened for editing, a record each.
#include "QVStandaloneEditItemController.h"

#include "BRModelAdaptor.h"
#include "QVExploreResultView.h"
#include "QVImageCacheParams.h"
#include "QVStandaloneDiskCache.h"

// Keeps the opened photos as two parallel lists, where the key at an index belongs to the record
// at the same index, so every change must touch both. Each change ends in rebuild(), which
// replaces the result view with a new one made from the keys. load() appends and update() puts a
// photo in front; both accept a photo only when its record loaded and is valid.
QVStandaloneEditItemController::QVStandaloneEditItemController()
    : fAdaptor(std::make_unique<BRModelAdaptor>()), fResultView(new QVExploreResultView()) {
  fAdaptor->setIsBrowser(true);
  // The adaptor copies the parameters (null when the cache folder cannot be made).
  std::unique_ptr<QVImageCacheParams> params(QVStandaloneDiskCache::createParams());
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
    // Also catches repeats within the request, since accepted keys are already in the list: A, A,
    // B gives A, B.
    if (fKeys.contains(key)) continue;
    QVStandaloneEditItem item;
    const int result = key.isValid() ? item.load(key) : 1005;
    if (result != 0 || !item.isValid()) {
      // Keeps the first failure only: results 0, 1005, 1036 return 1005. A record that loaded with
      // 0 but is incomplete counts as 1016.
      if (first == 0) first = result != 0 ? result : 1016;
      continue;
    }
    fKeys.append(key);
    fItems.append(item);
  }
  rebuild();
  return first;
}

int QVStandaloneEditItemController::update(const QVExploreKey& key, bool& changed) {
  changed = false;
  if (fKeys.contains(key)) return 0;
  QVStandaloneEditItem item;
  const int result = key.isValid() ? item.load(key) : 1005;
  if (result != 0 || !item.isValid()) return result != 0 ? result : 1016;
  fKeys.prepend(key);
  fItems.prepend(item);
  changed = true;
  rebuild();
  return 0;
}

void QVStandaloneEditItemController::removeItem(const QVExploreKey& key) {
  const qsizetype index = fKeys.indexOf(key);
  if (index >= 0) {
    fKeys.removeAt(index);
    fItems.removeAt(index);
  }
  rebuild();
}

void QVStandaloneEditItemController::removeItem(const QString& path) {
  for (qsizetype i = 0; i < fItems.size(); ++i)
    if (fItems.at(i).path().path() == path) {
      fKeys.removeAt(i);
      fItems.removeAt(i);
      // Stopping here limits the removal to one item and avoids walking on with shifted indexes.
      break;
    }
  rebuild();
}

void QVStandaloneEditItemController::removeLastItem() {
  if (fItems.isEmpty()) return;
  fKeys.removeLast();
  fItems.removeLast();
  rebuild();
}

QString QVStandaloneEditItemController::itemPath(const QVExploreKey& key) const {
  const qsizetype index = fKeys.indexOf(key);
  return index >= 0 ? fItems.at(index).path().path() : QString();
}

void QVStandaloneEditItemController::rebuild() {
  auto* view = new QVExploreResultView();
  for (const QVExploreKey& key : std::as_const(fKeys)) view->add(key);
  // Drops only this list's reference. A holder with its own reference keeps the old view and its
  // old keys until it is given the new one.
  if (fResultView) fResultView->Release();
  fResultView = view;
}
