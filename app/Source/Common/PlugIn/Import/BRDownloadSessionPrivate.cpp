// The download session's item list under its lock.
#include "BRDownloadSessionPrivate.h"

#include <QMutexLocker>

#include "BRImportItem.h"

// Holds one counted reference to each listed import item under a mutex. Replacing the list or
// destroying the session releases those references, while taking an item out hands its reference
// to the caller.
BRDownloadSessionPrivate::~BRDownloadSessionPrivate() {
  QMutexLocker hold(&fLock);
  for (BRImportItem* item : fItems) item->Release();
  fItems.clear();
}

void BRDownloadSessionPrivate::setItemsToDownload(const QList<BRImportItem*>& items) {
  QMutexLocker hold(&fLock);
  // New references are taken before the old ones go, so an item in both lists cannot reach zero in
  // between.
  for (BRImportItem* item : items) item->AddRef();
  for (BRImportItem* item : fItems) item->Release();
  fItems = items;
}

void BRDownloadSessionPrivate::getItemsToDownload(QList<QVExploreKey>& keys) {
  keys.clear();
  QMutexLocker hold(&fLock);
  for (BRImportItem* item : fItems)
    if (item->importChecked.load()) keys << item->key;
}

BRImportItem* BRDownloadSessionPrivate::takeItem(const QVExploreKey& key) {
  QMutexLocker hold(&fLock);
  for (qsizetype i = 0; i < fItems.size(); ++i) {
    if (fItems[i]->key.compare(key)) return fItems.takeAt(i);
  }
  return nullptr;
}
