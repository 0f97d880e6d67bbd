// The date scan: the catalogue's photos read in batches, their days gathered, the albums made.
#include "BRDateAlbumCmd.h"

#include <algorithm>
#include <vector>

#include "BRDateAlbumsPaneModel.h"
#include "CBaseCore.h"
#include "QVExploreBaseItem.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {
// Photos read in one transaction.
constexpr size_t kBatch = 2000;
}  // namespace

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
  std::lock_guard<std::mutex> hold(fRunLock);
}

void BRDateAlbumCmd::run() {
  std::lock_guard<std::mutex> hold(fRunLock);
  fResult = scan();
  if (fResult != 0 && fResult != 1007) QVLogEvent(fResult, __FILE__, __LINE__);
}

int BRDateAlbumCmd::findPhotoDates(QHash<int32_t, int>* counts, QHash<int64_t, int32_t>* photoDays,
                                   const std::function<bool()>& stop) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  node->leftParams().setTypes({kExploreItemPhoto, kExploreItemVersion}, kSearchOpIs);
  QVExploreResultView* view = nullptr;
  int rc = service->searchAdvancedSync(node.get(), nullptr, &view, stop);
  QVRef<QVExploreResultView> held(view);
  if (rc != 0) return rc;
  const std::vector<int64_t> ids = view->ids();
  for (size_t from = 0; from < ids.size(); from += kBatch) {
    if (stop && stop()) return 1007;
    const std::vector<int64_t> batch(ids.begin() + from, ids.begin() + std::min(ids.size(), from + kBatch));
    std::vector<QVExploreBaseItem*> items;
    rc = service->readCopies(batch, QVExploreService::kReadNoDisk, &items);
    for (QVExploreBaseItem* item : items) {
      if (!item) continue;
      int32_t key = 0;
      const int dated = BRDateAlbumsPaneModel::getDateAlbumKeyForExploreItem(item, &key);
      // Photos without a capture date are in no day album.
      if (dated == 0 || dated == 1090) {
        // A photo without a capture date is in no day album; it counts for the root (key 0) alone.
        ++(*counts)[key];
        photoDays->insert(item->key().identifier(), key);
      } else if (dated != 1054 && dated != 1007) {
        QVLogEvent(dated, __FILE__, __LINE__);
      }
      item->Release();
    }
    if (rc != 0) return rc;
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
  fModel->setScanResult(std::move(counts), std::move(photoDays));
  fMs = timer.elapsed();
  return rc;
}
