// The model adaptor's early requests for a folder never seen: the first screen's previews asked
// while the exploration still writes the rest of the folder's rows.
#include <QMutexLocker>

#include "BRModelAdapterPreviewThread.h"
#include "BRModelAdaptor.h"
#include "QVPreviewSvc.h"

void BRModelAdaptor::setFirstScreenHint(ZarvoBrowserRenderContext* context, int cells, const QSize& cellBox) {
  QMutexLocker lock(&mFirstScreenLock);
  mFirstScreenContext = context;
  mFirstScreenCells = cells;
  mFirstScreenCellBox = cellBox;
}

int BRModelAdaptor::firstScreenEarly(std::function<void(const QList<QVExploreKey>&)>* outWritten,
                                     const std::shared_ptr<std::atomic<bool>>& resumed) {
  ZarvoBrowserRenderContext* context = nullptr;
  int cells = 0;
  {
    QMutexLocker lock(&mFirstScreenLock);
    context = mFirstScreenContext;
    cells = mFirstScreenCells;
  }
  // Without the grid's context the requests would not be the grid's own (its display profile).
  if (!context || !mPreviewSvc || !mPreviewThread || !outWritten) return 0;
  *outWritten = [this, context, resumed](const QList<QVExploreKey>& keys) {
    if (!resumed->exchange(true)) mPreviewSvc->resume();
    // The same job a cell without its picture queues (the thread turns it into the request).
    for (const QVExploreKey& key : keys)
      mPreviewThread->queueJob(key, mMaxPreviewSize, QSet<QString>(), context, false, QString(), false);
  };
  return cells > 0 ? cells : kFirstScreenCellsUnknown;
}
