// Gathering the photos of a find-similar run, its pair tests and the making of groups.
#include "BRFindSimilarAlgorithm.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <numeric>

#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNaturalStringCompare.h"
#include "QVQtCF.h"

namespace {

// Read flags: the item with its metadata record.
constexpr int32_t kFindSimilarReadFlags = 80;

// Has three outcomes: true with the photo filled, false with a code in rc, and false with rc at 0
// when the read gave no item. An item that is not a media item still counts as read, with only its
// key and path set and the defaults elsewhere.
bool FindSimilarRead(QVExploreService* service, const QVExploreKey& key, BRFindSimilarAlgorithm::Photo* out, int* rc) {
  QVExploreBaseItem* raw = nullptr;
  *rc = service->readCopy(key, kFindSimilarReadFlags, &raw);
  QV_LOG_EVENT(*rc);
  if (*rc != 0 || !raw) return false;
  QVRef<QVExploreBaseItem> item(raw);
  // Declared after the reference, so it is destroyed first: the lock is let go while the item is
  // still held.
  QVExploreItemLocker locker(item.get());
  out->key = item->key();
  out->path = item->path();
  if (const auto* media = dynamic_cast<const QVExploreMediaItem*>(item.get())) {
    // An invalid date is stored as 0, the value timeMatch() and the time-ordered walk take as no
    // capture time.
    out->captureMs = media->captureDate().isValid() ? media->captureDate().toMSecsSinceEpoch() : 0;
    out->width = media->width();
    out->height = media->height();
    out->fileSize = media->fileSize();
    QVRef<QVExploreMetadataProperties> metadata(media->metadataCopy());
    if (metadata) {
      out->gps = metadata->gps();
      // Both sides are replaced even if only one is missing, so width and height come from the
      // same source and the aspect ratio stays meaningful.
      if (out->width <= 0 || out->height <= 0) {
        out->width = metadata->width();
        out->height = metadata->height();
      }
    }
  }
  return true;
}

}  // namespace

// The list is emptied first and filled as the walk goes, so after a non-zero return it may hold
// part of the photos. Callers must check the code before using it.
int BRFindSimilarAlgorithm::gatherPhotos(const BRFindSimilarParams& params, QVProgressRef progress, std::vector<Photo>* out) {
  out->clear();
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1016;
  int rc = 0;
  switch (params.source_type) {
    case BRFindSimilarParams::kSourcePhotos: {
      for (const QVExploreKey& key : params.photos) {
        if (cancelled(progress)) return 1007;
        int32_t type = 0;
        // Listed keys whose type cannot be found, or is not a photo type, are passed over without
        // ending the run.
        if (service->typeFromKey(key, &type) != 0 || !QVExploreService::isKeyPhotoType(type)) continue;
        Photo photo;
        // A listed photo that fails with a code ends the gathering with that code, unlike in the
        // catalogue and folder walks. One that merely gives no item is skipped.
        if (FindSimilarRead(service, key, &photo, &rc)) out->push_back(photo);
        else if (rc != 0) return rc;
      }
      return 0;
    }
    case BRFindSimilarParams::kSourceCatalog: {
      QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
      node->leftParams().setTypes({kExploreItemPhoto, kExploreItemVersion});
      QVExploreResultView* raw = nullptr;
      rc = service->searchAdvancedSync(node.get(), nullptr, &raw, [progress] { return cancelled(progress); });
      // Wrapped before the code is checked, so a view handed back along with an error is held by
      // the reference on the early return too.
      QVRef<QVExploreResultView> view(raw);
      QV_LOG_EVENT(rc);
      if (rc != 0) return rc;
      if (!view) return 0;
      for (int index = 0; index < view->count(); ++index) {
        // Polls for cancel at 0, 300, 600 and so on, not at every photo.
        if (index % 300 == 0 && cancelled(progress)) return 1007;
        Photo photo;
        // A separate code for each photo: a failed read drops that photo and does not reach the
        // function's result.
        int read = 0;
        if (FindSimilarRead(service, view->keyAt(index), &photo, &read)) out->push_back(photo);
      }
      return 0;
    }
    case BRFindSimilarParams::kSourceFolder: {
      if (!params.parent_key.isValid()) {
        QV_LOG_EVENT(1016);
        return 1016;
      }
      // Each folder once, links never followed (the catalogue lists what lies in the folder).
      std::vector<QVExploreKey> stack{params.parent_key};
      QSet<QVExploreKey> seen;
      // An explicit stack replaces recursion, so a deep folder tree does not deepen the call
      // stack. The folder pushed last is visited first.
      while (!stack.empty()) {
        if (cancelled(progress)) return 1007;
        const QVExploreKey folder = stack.back();
        stack.pop_back();
        // Tested when a folder is taken off, since it can be pushed more than once before its
        // first visit. This also ends the walk if folders lead back to each other.
        if (seen.contains(folder)) continue;
        seen.insert(folder);
        QList<QVExploreKey> children;
        rc = service->getChildren(folder, &children);
        QV_LOG_EVENT(rc);
        // An unreadable folder, the starting one included, adds nothing and the walk carries on.
        if (rc != 0) continue;
        for (const QVExploreKey& child : children) {
          int32_t type = 0;
          if (service->typeFromKey(child, &type) != 0) continue;
          if (QVExploreService::isKeyFolderType(type)) {
            if (params.search_recursive) stack.push_back(child);
          } else if (QVExploreService::isPhotoAnalog(type)) {
            Photo photo;
            int read = 0;
            if (FindSimilarRead(service, child, &photo, &read)) out->push_back(photo);
          }
        }
      }
      return 0;
    }
    default:
      QV_LOG_EVENT(1025);
      return 1025;
  }
}

bool BRFindSimilarAlgorithm::sizeMatch(int32_t dimensions, const Photo& a, const Photo& b) {
  switch (dimensions) {
    case -1:
      return true;
    case 1:
      return a.width == b.width && a.height == b.height;
    case 2: {
      // Unknown sizes match nothing here, which also keeps zero out of the divisions.
      if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0) return false;
      const float ra = float(a.width) / float(a.height), rb = float(b.width) / float(b.height);
      // 6000 x 4000 and 3000 x 2000 both give 1.5 and match; 4000 x 3000 gives 1.333 and does not.
      // The limit is the float epsilon, so for ratios from 1 up only equal floats pass.
      // Orientation counts: 4000 x 6000 gives 0.667.
      return std::fabs(ra - rb) < 1.1920929e-07f;
    }
    default:
      return true;
  }
}

bool BRFindSimilarAlgorithm::timeMatch(const Photo& a, const Photo& b, int64_t windowMs) {
  // Without this, two photos lacking a time would differ by 0 and match.
  if (a.captureMs == 0 || b.captureMs == 0) return false;
  // The limit is inclusive: with a window of 5000, times 10000 and 15000 match, 10000 and 15001 do
  // not.
  return std::llabs(a.captureMs - b.captureMs) <= windowMs;
}

bool BRFindSimilarAlgorithm::gpsToDecimal(const QString& gps, double* latitude, double* longitude) {
  QString text = gps;
  text.replace(QChar(0x00B0), QLatin1Char(' ')).replace(QLatin1Char('\''), QLatin1Char(' ')).replace(QLatin1Char('"'), QLatin1Char(' '));
  // Empty parts must be kept, as the fixed indexes below count them. 48°51'29" N 2°17'40" E splits
  // into 48, 51, 29, empty, N, 2, 17, 40, empty, E: the letters land at 4 and 9, the longitude
  // starts at 5, and the result is about 48.8581 and 2.2944.
  const QStringList parts = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
  if (parts.size() < 10) return false;
  const auto angle = [&parts](int first, double* out) {
    bool ok1 = false, ok2 = false, ok3 = false;
    const float value = parts[first].toFloat(&ok1) + parts[first + 1].toFloat(&ok2) / 60.0f + parts[first + 2].toFloat(&ok3) / 3600.0f;
    if (!ok1 || !ok2 || !ok3) return false;
    *out = double(value);
    return true;
  };
  double lat = 0, lon = 0;
  if (!angle(0, &lat)) return false;
  // South and west become negative; any other letter leaves the value positive. The outputs are
  // written only after both angles parse, so a failure leaves them untouched.
  if (parts[4] == QLatin1String("S")) lat = -lat;
  if (!angle(5, &lon)) return false;
  if (parts[9] == QLatin1String("W")) lon = -lon;
  *latitude = lat;
  *longitude = lon;
  return true;
}

bool BRFindSimilarAlgorithm::gpsDist(const QString& a, const QString& b, double* metres) {
  double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
  if (!gpsToDecimal(a, &lat1, &lon1) || !gpsToDecimal(b, &lat2, &lon2)) return false;
  constexpr double kRadians = 0.017453292519943295;
  lat1 *= kRadians;
  lat2 *= kRadians;
  lon1 *= kRadians;
  lon2 *= kRadians;
  const double dlat = std::sin((lat1 - lat2) / 2), dlon = std::sin((lon1 - lon2) / 2);
  // The haversine formula. One degree of latitude on the same meridian comes to about 111195
  // metres. The cap at 1.0 below stops rounding from pushing the asin argument out of its domain
  // for points on opposite sides of the globe, which would give NaN.
  const double h = dlat * dlat + std::cos(lat1) * std::cos(lat2) * dlon * dlon;
  *metres = 2 * std::asin(std::sqrt(std::min(1.0, h))) * 6371.0 * 1000.0;
  return true;
}

bool BRFindSimilarAlgorithm::distanceMatch(const QString& a, const QString& b, double limitMetres) {
  if (a.isEmpty() || b.isEmpty()) return false;
  double metres = 0;
  // The sign of the limit is ignored, so -50 and 50 mean the same. The distance is looked at only
  // once both texts have parsed.
  return gpsDist(a, b, &metres) && metres <= std::fabs(limitMetres);
}

void BRFindSimilarAlgorithm::beginStage(QVProgressRef progress, const QString& name, int64_t count) {
  if (!progress) return;
  // The reference keeps the string alive until the stage call has returned.
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(name));
  QVProgressDoProgressBeginStage(progress, 0, text.get(), int32_t(std::min<int64_t>(count, INT32_MAX)));
}

void BRFindSimilarAlgorithm::updateStage(QVProgressRef progress, int64_t value) {
  if (progress) QVProgressDoProgressUpdateStage(progress, int32_t(std::min<int64_t>(value, INT32_MAX)));
}

// Workers draw indices from a shared counter, so one with short tasks simply takes more of them.
// The work function runs on several threads at once and must guard anything it shares besides its
// own list. The order of the pairs varies between runs, and a cancelled run returns only part of
// them, so callers must test for cancel afterwards.
std::vector<std::pair<int, int>> BRFindSimilarAlgorithm::runPairs(
    int count, int threads, QVProgressRef progress, const std::function<void(int, std::vector<std::pair<int, int>>&)>& work) {
  std::atomic<int> next{0}, done{0};
  std::mutex lock;
  std::vector<std::pair<int, int>> all;
  // Threads of our own, joined: what they wrote is ordered before the return for every reader (the
  // thread checker sees the joins, not a Qt pool's wait).
  const int workers = std::max(1, std::min(threads, std::max(1, count)));
  // Never more workers than indices and never fewer than one: 8 threads for 3 indices give 3, and
  // 0 threads give 1.
  std::vector<std::thread> pool;
  pool.reserve(size_t(workers));
  for (int w = 0; w < workers; ++w)
    pool.emplace_back([&] {
      std::vector<std::pair<int, int>> mine;
      for (int index = next++; index < count; index = next++) {
        if (cancelled(progress)) break;
        work(index, mine);
        // The atomic increment gives each finished index its own number, so every multiple of 64
        // is reported by exactly one worker.
        const int finished = ++done;
        if (finished % 64 == 0) updateStage(progress, finished);
      }
      // Taken once per worker, after its loop, so matching itself never waits on this lock.
      std::lock_guard<std::mutex> hold(lock);
      all.insert(all.end(), mine.begin(), mine.end());
    });
  for (std::thread& worker : pool) worker.join();
  return all;
}

// A union-find over photo indices. Pairs (0,2) and (2,5) set the parent of 2 to 0, then that of 5
// to 0, giving one group of 0, 2 and 5 although 0 and 5 were never matched directly.
QVRef<BRFindSimilarResults> BRFindSimilarAlgorithm::makeResults(const std::vector<Photo>& photos,
                                                                const std::vector<std::pair<int, int>>& pairs) {
  std::vector<int> parent(photos.size());
  std::iota(parent.begin(), parent.end(), 0);
  // Each step points an entry at its grandparent on the way up, which keeps later lookups short.
  const auto root = [&parent](int index) {
    while (parent[size_t(index)] != index) index = parent[size_t(index)] = parent[size_t(parent[size_t(index)])];
    return index;
  };
  for (const auto& [a, b] : pairs) {
    const int ra = root(a), rb = root(b);
    // The smaller root wins, so a set's root is its lowest photo index whatever order the threads
    // delivered the pairs in.
    if (ra != rb) parent[size_t(std::max(ra, rb))] = std::min(ra, rb);
  }
  std::map<int, std::vector<int>> sets;
  for (int index = 0; index < int(photos.size()); ++index) sets[root(index)].push_back(index);
  QVRef<BRFindSimilarResults> results(new BRFindSimilarResults());
  for (auto& [top, members] : sets) {
    // A photo that matched nothing is a set of one and makes no group.
    if (members.size() < 2) continue;
    std::sort(members.begin(), members.end(), [&photos](int a, int b) {
      return NaturalStringCompare(photos[size_t(a)].path.path(), photos[size_t(b)].path.path(),
                                  Qt::CaseInsensitive) < 0;
    });
    QVRef<BRFindSimilarResultsGroup> group(new BRFindSimilarResultsGroup());
    for (int member : members) group->addPhoto(photos[size_t(member)].key);
    results->addGroup(group.get());
  }
  results->sortGroups();
  return results;
}
