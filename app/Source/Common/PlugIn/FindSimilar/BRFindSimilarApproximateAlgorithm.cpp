// The look-alike search: fingerprints made on a private pool, then pairs compared, walking
// photos in capture-time order inside the time gap when there is one.
#include "BRFindSimilarApproximateAlgorithm.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <thread>
#include <algorithm>
#include <atomic>
#include <numeric>

#include "BRFindSimilarFingerprint.h"
#include "PCPreviewImageLoader.h"
#include "QVDoc.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"

// Hands back the loader's code if loading fails, 1005 if there is no document or no preview in it,
// and otherwise the code of the conversion. The loader is local to the call, so workers calling
// this at the same time do not share one.
int BRFindSimilarApproximateAlgorithm::loadPreview(const Photo& photo, QImage* out) {
  PCPreviewImageLoader loader;
  const _QVSize size{kPreviewWidth, kPreviewHeight};
  const int rc = loader.loadDoc(photo.path, nullptr, &size);
  if (rc != 0) return rc;
  QVDocRef doc = loader.doc();
  QVImageRef best = doc ? QVDocGetBestPreview(doc) : nullptr;
  if (!best) return 1005;
  return QVPreviewSvc::pictureOfImage(best, out);
}

// Gathers the photos, fingerprints them if the look test is on, compares pairs and groups the
// matches. The results are set to an empty object first, so every early return leaves the caller a
// valid one.
int BRFindSimilarApproximateAlgorithm::compute(const BRFindSimilarParams& params, QVProgressRef progress,
                                               QVRef<BRFindSimilarResults>* results) {
  *results = QVRef<BRFindSimilarResults>(new BRFindSimilarResults());
  QElapsedTimer timer;
  timer.start();
  beginStage(progress, QCoreApplication::translate("BRFindSimilar", "Loading photos"), 0);
  std::vector<Photo> photos;
  const int rc = gatherPhotos(params, progress, &photos);
  QV_LOG_EVENT(rc);
  if (rc != 0) return rc;
  if (params.loggin_level > 0) QVLogUTF8("Smart Organize: Starting with %d photos.\n", int(photos.size()));
  const int n = int(photos.size());
  const bool byLook = params.match_level > 0;
  const int maxDistance = BRFindSimilarFingerprint::maxDistance(params.match_level);
  const bool byTime = params.time_gap > 0, byPlace = params.gps_distance > 0;
  // No test switched on, or a level no fingerprint pair can reach: nothing groups.
  if ((!byLook && !byTime && !byPlace) || (byLook && maxDistance < 0)) return cancelled(progress) ? 1007 : 0;

  // One slot per photo, so the workers write to different elements and need no lock.
  std::vector<uint64_t> prints(size_t(n), 0);
  // A separate mark, since a print of 0 cannot by itself tell a missing fingerprint from a real
  // one. Chars rather than bools, because a vector of bool packs its bits and writes to neighbours
  // would race.
  std::vector<char> printed(size_t(n), 0);
  if (byLook) {
    beginStage(progress, QCoreApplication::translate("BRFindSimilar", "Analyzing photos"), n);
    // A loader set in fLoader takes the place of the preview loader; either is called from several
    // threads at once.
    const PictureLoader load = fLoader ? fLoader : PictureLoader(&BRFindSimilarApproximateAlgorithm::loadPreview);
    std::atomic<int> next{0}, done{0};
    // Threads of our own, joined, as the pair searches run theirs.
    const int workers = std::max(1, std::min(params.threadCount, std::max(1, n)));
    std::vector<std::thread> pool;
    pool.reserve(size_t(workers));
    for (int w = 0; w < workers; ++w)
      pool.emplace_back([&] {
        for (int index = next++; index < n; index = next++) {
          // Ends only this worker; the check after the joins turns the cancel into 1007.
          if (cancelled(progress)) return;
          QImage picture;
          const int loaded = load(photos[size_t(index)], &picture);
          // An undecodable photo is left out of the look test with one log line; the run goes on.
          if (loaded != 0 || picture.isNull()) {
            QVLogUTF8("Smart Organize: no picture of %s (%d).\n", qPrintable(photos[size_t(index)].path.path()), loaded);
          } else if (BRFindSimilarFingerprint::of(picture, &prints[size_t(index)])) {
            printed[size_t(index)] = 1;
          }
          updateStage(progress, ++done);
        }
      });
    // The prints may be read without a lock from here on, as the joins order the workers' writes
    // before it.
    for (std::thread& worker : pool) worker.join();
    if (cancelled(progress)) return 1007;
    if (params.loggin_level > 0) QVLogUTF8("Smart Organize: Computed fingerprints in %lld ms.\n", (long long)timer.elapsed());
  }

  // With a time gap only photos within it can pair: walk them in capture-time order.
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  if (byTime) {
    // Photos without a capture time leave the walk altogether, so while a time gap is set they
    // cannot group by look or place either.
    order.erase(std::remove_if(order.begin(), order.end(), [&](int i) { return photos[size_t(i)].captureMs == 0; }), order.end());
    std::sort(order.begin(), order.end(), [&](int a, int b) { return photos[size_t(a)].captureMs < photos[size_t(b)].captureMs; });
  }
  // Widened before multiplying: a gap of 3000000 seconds is 3000000000 ms, more than 32 signed
  // bits hold.
  const int64_t gapMs = int64_t(params.time_gap) * 1000;
  beginStage(progress, QCoreApplication::translate("BRFindSimilar", "Comparing photos"), int64_t(order.size()));
  // Each slot is compared only with later ones, so a pair is tested once and no photo meets
  // itself. Of four slots, the first tests three partners and the last none. The shared vectors
  // are only read here.
  const auto pairs = runPairs(int(order.size()), params.threadCount, progress, [&](int slot, std::vector<std::pair<int, int>>& out) {
    const int a = order[size_t(slot)];
    const Photo& pa = photos[size_t(a)];
    if (byLook && !printed[size_t(a)]) return;
    for (size_t other = size_t(slot) + 1; other < order.size(); ++other) {
      const int b = order[other];
      const Photo& pb = photos[size_t(b)];
      if (byTime) {
        // In time order all further photos lie at least as far away, so the walk can stop. With a
        // gap of 2 s and times 1000, 2500 and 4000, the first pairs with the second and stops at
        // the third; the second pairs with the third, and makeResults() joins all three.
        if (pb.captureMs - pa.captureMs > gapMs) break;
      }
      // All tests that are switched on must pass. A failure skips this partner only, since a later
      // one may still match.
      if (!sizeMatch(params.dimensions, pa, pb)) continue;
      if (byPlace && !distanceMatch(pa.gps, pb.gps, params.gps_distance)) continue;
      if (byLook) {
        if (!printed[size_t(b)]) continue;
        if (BRFindSimilarFingerprint::distance(prints[size_t(a)], prints[size_t(b)]) > maxDistance) continue;
      }
      if (params.loggin_level >= 2)
        QVLogUTF8("Grouping %s and %s\n", qPrintable(pa.path.filename()), qPrintable(pb.path.filename()));
      // Photo indices, not slots: makeResults() looks them up in the photo list, and the two
      // differ once the order is sorted or thinned.
      out.emplace_back(a, b);
    }
  });
  // A cancelled comparison yields only some of the pairs, so it must return before groups are made
  // from them; the results stay empty.
  if (cancelled(progress)) return 1007;
  beginStage(progress, QStringLiteral("Sorting results"), 0);
  *results = makeResults(photos, pairs);
  if (params.loggin_level > 0) QVLogUTF8("Smart Organize: Approximate algorithm ran in %lld ms.\n", (long long)timer.elapsed());
  return 0;
}
