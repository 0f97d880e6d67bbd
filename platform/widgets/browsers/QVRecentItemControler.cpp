// The recent photos' list.
#include "QVRecentItemControler.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

#include "QVExploreResultView.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtPath.h"
#include "QVRecentPreviewAdaptor.h"

// Keeps a short list of photo keys with their file paths, and keeps the watcher, the thumbnail
// source and a result view in step with it. An item comes in through loadItem, which asks the
// explore service for the path, and then watch; it leaves through removeAt, which takes it off the
// list before unwatch. Changes of membership end in rebuild, which replaces the view, so a holder
// of the earlier view needs a reference of its own.
QVRecentItemControler::QVRecentItemControler(QFileSystemWatcher* watcher)
    : fWatcher(watcher), fResultView(new QVExploreResultView()), fAdaptor(std::make_unique<QVRecentPreviewAdaptor>()) {}

QVRecentItemControler::~QVRecentItemControler() {
  for (const Item& item : std::as_const(fItems)) unwatch(item);
  if (fResultView) fResultView->Release();
}

int QVRecentItemControler::loadItem(const QVExploreKey& key, Item& item) const {
  if (!key.isValid()) return 1005;
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return 1036;
  QVQtPath path;
  const int result = service->pathFromKey(key, &path);
  // Given back before the result is looked at, so that none of the returns below leaks the
  // reference.
  service->Release();
  if (result != 0) return result;
  if (path.isEmpty()) return 1016;
  // Written only on success: after a failure the caller's item is as it was.
  item.key = key;
  item.path = path.path();
  return 0;
}

void QVRecentItemControler::watch(const Item& item) {
  fAdaptor->setPath(item.key, item.path);
  // A file that is already gone cannot be watched; the next check of the list drops it.
  if (fWatcher && QFileInfo::exists(item.path)) fWatcher->addPath(item.path);
}

// item may be an element of the list or, from removeAt, a copy already taken out. The address test
// below keeps a listed element from counting as another user of its own file.
void QVRecentItemControler::unwatch(const Item& item) {
  fAdaptor->forget(item.key);
  if (!fWatcher) return;
  // Another item may name the same file (a photo's key changed while both were listed).
  for (const Item& other : std::as_const(fItems))
    if (&other != &item && other.path == item.path) return;
  fWatcher->removePath(item.path);
}

int QVRecentItemControler::load(const QList<QVExploreKey>& keys) {
  for (const Item& item : std::as_const(fItems)) unwatch(item);
  fItems.clear();
  int first = 0;
  for (const QVExploreKey& key : keys) {
    // Looks only at the items still held, so a key pushed off the end earlier in this call can
    // come in again.
    bool listed = false;
    for (const Item& item : std::as_const(fItems)) listed = listed || item.key == key;
    if (listed) continue;
    Item item;
    const int result = loadItem(key, item);
    // A key that fails costs only itself: with results 0, 1016 and 1005 the loop runs to its end
    // and 1016 is returned.
    if (result != 0) {
      QV_LOG_EVENT(result);
      if (first == 0) first = result;
      continue;
    }
    // Past ten, each further key takes the last place; the place goes before the file is looked
    // at, so a key whose file is gone still pushes the last item out.
    if (fItems.size() >= kMaxItems) removeAt(static_cast<int>(fItems.size()) - 1);
    if (!QFileInfo::exists(item.path)) continue;
    fItems.append(item);
    watch(item);
  }
  rebuild();
  return first;
}

bool QVRecentItemControler::followPath(const QVExploreKey& key) {
  for (int i = 0; i < fItems.size(); ++i) {
    if (fItems[i].key != key) continue;
    Item moved;
    if (loadItem(key, moved) != 0 || moved.path == fItems[i].path || !QFileInfo::exists(moved.path)) return false;
    // unwatch needs the old path to take it off the watcher, so it runs before the path changes.
    // The view holds keys only and needs no rebuild here.
    unwatch(fItems[i]);
    fItems[i].path = moved.path;
    watch(fItems[i]);
    return true;
  }
  return false;
}

bool QVRecentItemControler::rekey(const QVExploreKey& from, const QVExploreKey& to) {
  for (int i = 0; i < fItems.size(); ++i) {
    if (fItems[i].key != from) continue;
    unwatch(fItems[i]);
    fItems[i].key = to;
    watch(fItems[i]);
    // Finds the item by its new key, so it follows the change of key; when it returns false the
    // item keeps its stored path.
    followPath(to);
    rebuild();
    return true;
  }
  return false;
}

int QVRecentItemControler::update(const QVExploreKey& key, bool& changed) {
  changed = false;
  for (const Item& item : std::as_const(fItems))
    if (item.key == key) return 0;
  // Loaded before a place is freed, so a key that fails leaves a full list untouched.
  Item item;
  const int result = loadItem(key, item);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  if (fItems.size() >= kMaxItems) removeAt(static_cast<int>(fItems.size()) - 1);
  fItems.prepend(item);
  watch(item);
  rebuild();
  changed = true;
  return 0;
}

// Leaves the view as it was: callers rebuild once their removals are done.
void QVRecentItemControler::removeAt(int index) {
  const Item item = fItems.takeAt(index);
  unwatch(item);
}

void QVRecentItemControler::removeItem(const QString& path) {
  for (int i = 0; i < fItems.size(); ++i)
    if (fItems[i].path == path) {
      removeAt(i);
      rebuild();
      return;
    }
}

void QVRecentItemControler::removeItem(const QVExploreKey& key) {
  for (int i = 0; i < fItems.size(); ++i)
    if (fItems[i].key == key) {
      removeAt(i);
      break;
    }
  // The view is made again even when no item had the key.
  rebuild();
}

bool QVRecentItemControler::updateItems() {
  bool removed = false;
  // Runs backwards, so a removal does not shift the items still to be checked.
  for (int i = static_cast<int>(fItems.size()) - 1; i >= 0; --i)
    if (!QFileInfo::exists(fItems[i].path)) {
      removeAt(i);
      removed = true;
    }
  if (removed) rebuild();
  return removed;
}

QString QVRecentItemControler::itemPath(const QVExploreKey& key) const {
  for (const Item& item : fItems)
    if (item.key == key) return item.path;
  return {};
}

QList<QVExploreKey> QVRecentItemControler::keys() const {
  QList<QVExploreKey> keys;
  for (const Item& item : fItems) keys << item.key;
  return keys;
}

void QVRecentItemControler::rebuild() {
  auto* view = new QVExploreResultView();
  for (const Item& item : std::as_const(fItems)) view->add(item.key);
  // The new view is filled before the old reference goes, so fResultView does not point at a
  // released view in between.
  if (fResultView) fResultView->Release();
  fResultView = view;
}
