// The base of every find-similar method: gathering the photos a run searches from the catalogue,
// the pair tests on size, time and place, and the making of sorted, named groups from matches.
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "BRFindSimilarParams.h"
#include "BRFindSimilarResults.h"
#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVProgress.h"
#include "QVQtPath.h"

class BRFindSimilarAlgorithm {
 public:
  // What the tests read of one gathered photo.
  struct Photo {
    QVExploreKey key;
    QVQtPath path;
    int64_t captureMs = 0;  // 0: no capture time
    int32_t width = 0;
    int32_t height = 0;
    QString gps;  // the GPS position text; empty without one
    int64_t fileSize = -1;
  };

  virtual ~BRFindSimilarAlgorithm() = default;
  // The whole search: 0 with the results (sorted, named groups), 1007 when cancelled, or a code.
  virtual int compute(const BRFindSimilarParams& params, QVProgressRef progress, QVRef<BRFindSimilarResults>* results) = 0;

  // The photos the parameters name: the listed ones (1), the whole catalogue (2) or a folder
  // tree (3). 1025 for another source, 1016 for a folder source without a valid folder; a photo
  // or folder inside the walk that cannot be read is logged and skipped.
  static int gatherPhotos(const BRFindSimilarParams& params, QVProgressRef progress, std::vector<Photo>* out);

  // The size test of the parameters' dimensions: -1 none, 1 equal size, 2 equal aspect ratio.
  static bool sizeMatch(int32_t dimensions, const Photo& a, const Photo& b);
  // Both capture times known and at most windowMs apart.
  static bool timeMatch(const Photo& a, const Photo& b, int64_t windowMs);
  // A GPS text (degrees, minutes and seconds with hemisphere letters) as decimal degrees.
  static bool gpsToDecimal(const QString& gps, double* latitude, double* longitude);
  // The great-circle distance between two GPS texts in metres; false when either does not parse.
  static bool gpsDist(const QString& a, const QString& b, double* metres);
  // Both texts parse and lie at most |limit| metres apart.
  static bool distanceMatch(const QString& a, const QString& b, double limitMetres);

  static bool cancelled(QVProgressRef progress) { return QVProgressGetCancel(progress); }
  static void beginStage(QVProgressRef progress, const QString& name, int64_t count);
  static void updateStage(QVProgressRef progress, int64_t value);

 protected:
  // Runs work(first) for every index of [0, count) on a private pool of threads threads, each
  // worker collecting its own matched pairs; the pairs of all workers. Stops taking indices
  // once cancelled; doneCount counts finished indices for the progress.
  static std::vector<std::pair<int, int>> runPairs(int count, int threads, QVProgressRef progress,
                                                   const std::function<void(int, std::vector<std::pair<int, int>>&)>& work);
  // The connected sets of the matched pairs as groups: photos in natural path order, the
  // groups ordered and named.
  static QVRef<BRFindSimilarResults> makeResults(const std::vector<Photo>& photos,
                                                 const std::vector<std::pair<int, int>>& pairs);
};
