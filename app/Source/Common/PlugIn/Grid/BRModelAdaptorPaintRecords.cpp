// The items the cells' paints, texts and badges read, kept per key with their metadata records: a
// cell reads the catalogue only for a key not read since the last change batch that named it, so
// a changed or removed item still shows its change at the paint after the batch.
#include <QMutexLocker>

#include "BRModelAdaptor.h"
#include "BRModelAdaptorRecordListener.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVExploreServiceChange.h"

namespace {
// More keys than any screen and its neighbours hold: past it the records start again.
constexpr qsizetype kPaintRecordsMax = 4096;
}  // namespace

void BRModelAdaptorRecordListener::message(const QList<_QVExploreServiceChange>& changes) {
  if (BRModelAdaptor* adaptor = fAdaptor.load()) adaptor->dropPaintRecords(changes);
}

void BRModelAdaptor::startPaintRecords() {
  if (!mExploreSvc) return;
  {
    QMutexLocker lock(&mPaintRecordsLock);
    mPaintRecordsKept = true;
  }
  mRecordListener = new BRModelAdaptorRecordListener(this);
  // Every batch at once: a batch reaches this listener no later than any other (it is added
  // before the browse controller's), so a repaint the batch asks for never finds the old item.
  mExploreSvc->addListener(mRecordListener, 0);
}

void BRModelAdaptor::stopPaintRecords() {
  {
    QMutexLocker lock(&mPaintRecordsLock);
    mPaintRecordsKept = false;
  }
  if (mRecordListener) {
    if (mExploreSvc) mExploreSvc->removeListener(mRecordListener);
    mRecordListener->clearAdaptor();
    mRecordListener->Release();
    mRecordListener = nullptr;
  }
  clearPaintRecords();
}

void BRModelAdaptor::clearPaintRecords() {
  QHash<QVExploreKey, QVExploreBaseItem*> records;
  {
    QMutexLocker lock(&mPaintRecordsLock);
    records.swap(mPaintRecords);
    ++mPaintRecordsGeneration;
  }
  for (QVExploreBaseItem* item : std::as_const(records)) item->Release();
}

QVExploreBaseItem* BRModelAdaptor::cellItem(const QVExploreKey& key, int* outError) {
  if (outError) *outError = 0;
  quint64 generation = 0;
  {
    QMutexLocker lock(&mPaintRecordsLock);
    auto it = mPaintRecords.constFind(key);
    if (it != mPaintRecords.constEnd()) {
      it.value()->AddRef();
      return it.value();
    }
    generation = mPaintRecordsGeneration;
  }
  QVExploreBaseItem* item = readItem(key, QVExploreService::kReadNoDisk | QVExploreService::kReadMetadata, outError);
  if (item) keepPaintRecord(item, generation);
  return item;
}

void BRModelAdaptor::keepPaintRecord(QVExploreBaseItem* item, quint64 generation) {
  const QVExploreKey key = item->key();
  QVExploreBaseItem* replaced = nullptr;
  QHash<QVExploreKey, QVExploreBaseItem*> overflow;
  {
    QMutexLocker lock(&mPaintRecordsLock);
    // Without the listener nobody would drop it; a batch came while the item was read: it may be
    // older than the batch. Neither is kept.
    if (!mPaintRecordsKept || generation != mPaintRecordsGeneration) return;
    if (mPaintRecords.size() >= kPaintRecordsMax && !mPaintRecords.contains(key)) overflow.swap(mPaintRecords);
    item->AddRef();
    auto it = mPaintRecords.find(key);
    if (it != mPaintRecords.end()) {
      replaced = it.value();
      it.value() = item;
    } else {
      mPaintRecords.insert(key, item);
    }
  }
  if (replaced) replaced->Release();
  for (QVExploreBaseItem* old : std::as_const(overflow)) old->Release();
}

quint64 BRModelAdaptor::paintRecordsGeneration() {
  QMutexLocker lock(&mPaintRecordsLock);
  return mPaintRecordsGeneration;
}

void BRModelAdaptor::dropPaintRecords(const QList<_QVExploreServiceChange>& changes) {
  QList<QVExploreBaseItem*> dropped;
  bool all = false;
  {
    QMutexLocker lock(&mPaintRecordsLock);
    ++mPaintRecordsGeneration;
    for (const _QVExploreServiceChange& change : changes) {
      // A rebuild, or a change named by its identifier only: nothing kept can be trusted.
      if (change.kind == _QVExploreServiceChange::kRebuildAll || change.keys.isEmpty()) {
        all = true;
        break;
      }
      for (const QVExploreKey& key : change.keys) {
        auto it = mPaintRecords.find(key);
        if (it == mPaintRecords.end()) continue;
        dropped << it.value();
        mPaintRecords.erase(it);
      }
    }
    if (all) {
      for (QVExploreBaseItem* item : std::as_const(mPaintRecords)) dropped << item;
      mPaintRecords.clear();
    }
  }
  mPaintRecordsDropped.fetch_add(int(dropped.size()));
  for (QVExploreBaseItem* item : dropped) item->Release();
}
