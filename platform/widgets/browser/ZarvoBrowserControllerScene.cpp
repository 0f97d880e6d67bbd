// The flat, locked item list of a grid.
#include "ZarvoBrowserControllerScene.h"

#include <QReadLocker>
#include <QWriteLocker>

#include "ZarvoBrowserModelItem.h"

ZarvoBrowserControllerScene::~ZarvoBrowserControllerScene() { clear(); }

void ZarvoBrowserControllerScene::push_back(ZarvoBrowserModelItem* item) {
  if (!item) return;
  item->AddRef();
  QWriteLocker locker(&fLock);
  fItems.push_back(item);
}

void ZarvoBrowserControllerScene::clear() {
  std::vector<ZarvoBrowserModelItem*> items;
  {
    QWriteLocker locker(&fLock);
    items.swap(fItems);
  }
  for (ZarvoBrowserModelItem* item : items) item->Release();
}

size_t ZarvoBrowserControllerScene::size() const {
  QReadLocker locker(&fLock);
  return fItems.size();
}

QList<QVExploreKey> ZarvoBrowserControllerScene::keys() const {
  QReadLocker locker(&fLock);
  QList<QVExploreKey> keys;
  keys.reserve(static_cast<qsizetype>(fItems.size()));
  for (const ZarvoBrowserModelItem* item : fItems) keys.append(item->key());
  return keys;
}

bool ZarvoBrowserControllerScene::rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey) {
  QWriteLocker locker(&fLock);
  bool any = false;
  for (ZarvoBrowserModelItem* item : fItems) {
    if (item->key() == oldKey) {
      item->setKey(newKey);
      any = true;
    }
  }
  return any;
}
