// The date scan: the catalogue's photos read in batches, their days gathered, the albums made.
#include "BRDateAlbumCmd.h"

#include <QDateTime>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "BRDateAlbumsPaneModel.h"
#include "CBaseCore.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {
// Photos read in one transaction.
constexpr size_t kBatch = 2000;
}  // namespace

// Async, the return value is 0 as soon as the thread is started, and the scan's own code reaches
// only fResult; otherwise the scan runs on the calling thread and its code is returned.
int BRDateAlbumCmd::runCmd(bool async) {
  if (async) {
    start();
    return 0;
  }
  fResult = scan();
  return fResult;
}

void BRDateAlbumCmd::join() {
  wait();
  // Taking the lock that run() holds from start to end means join() cannot return while a run is
  // still writing its result.
  std::lock_guard<std::mutex> hold(fRunLock);
}

void BRDateAlbumCmd::run() {
  std::lock_guard<std::mutex> hold(fRunLock);
  fResult = scan();
  // 1007 is what a scan stopped between batches returns, so it is kept in fResult but not logged
  // as an error.
  if (fResult != 0 && fResult != 1007) QVLogEvent(fResult, __FILE__, __LINE__);
}

// Adds to both maps without clearing them, so the caller passes them empty; after an error or a
// stop they may hold the batches read so far.
int BRDateAlbumCmd::findPhotoDates(QHash<int32_t, int>* counts, QHash<int64_t, int32_t>* photoDays,
                                   const std::function<bool()>& stop) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  node->leftParams().setTypes({kExploreItemPhoto, kExploreItemVersion}, kSearchOpIs);
  QVExploreResultView* view = nullptr;
  int rc = service->searchAdvancedSync(node.get(), nullptr, &view, stop);
  // Held before rc is tested, so the early return releases a view too.
  QVRef<QVExploreResultView> held(view);
  if (rc != 0) return rc;
  const std::vector<int64_t> ids = view->ids();
  std::vector<std::pair<int64_t, std::optional<int64_t>>> captures;
  for (size_t from = 0; from < ids.size(); from += kBatch) {
    if (stop && stop()) return 1007;
    // With 4500 ids the batches are 2000, 2000 and 500, and stop is asked before each.
    const std::vector<int64_t> batch(ids.begin() + from, ids.begin() + std::min(ids.size(), from + kBatch));
    // Only the capture times: a photo removed since the search is left out.
    if ((rc = service->readCaptureDates(batch, &captures)) != 0) return rc;
    for (const auto& [id, seconds] : captures) {
      int32_t key = 0;
      // A photo without a capture date is in no day album; it counts for the root (key 0) alone.
      if (seconds) BRDateAlbumsPaneModel::dateAlbumKeyForCapture(QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC), &key);
      ++(*counts)[key];
      photoDays->insert(id, key);
    }
  }
  return 0;
}

int BRDateAlbumCmd::scan() {
  QElapsedTimer timer;
  timer.start();
  if (!fModel) return 1016;
  const auto stop = [this] { return fStop.load(); };
  QHash<int32_t, int> counts;
  QHash<int64_t, int32_t> photoDays;
  int rc = findPhotoDates(&counts, &photoDays, stop);
  if (rc != 0) return rc;
  QList<int32_t> keys;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.key() > 0xFFFF) keys.append(it.key());
  std::sort(keys.begin(), keys.end());
  fDates = int(keys.size());
  rc = fModel->createDateAlbums(keys, stop);
  // The maps are moved away here, so the keys are gathered first; the model gets them whatever
  // createDateAlbums returned, and that code is still the result.
  fModel->setScanResult(std::move(counts), std::move(photoDays));
  fMs = timer.elapsed();
  return rc;
}
