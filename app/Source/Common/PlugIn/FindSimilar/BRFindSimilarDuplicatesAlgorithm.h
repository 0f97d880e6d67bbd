// The duplicate search: photos whose file names agree under the chosen mode, taken within a
// second of each other (or byte-identical when a capture time is missing), optionally of one size.
#pragma once

#include <QByteArray>
#include <QString>

#include "BRFindSimilarAlgorithm.h"

class BRFindSimilarDuplicatesAlgorithm : public BRFindSimilarAlgorithm {
 public:
  // Two capture times this far apart (milliseconds) still make copies.
  static constexpr int64_t kTimeToleranceMs = 1000;

  int compute(const BRFindSimilarParams& params, QVProgressRef progress, QVRef<BRFindSimilarResults>* results) override;
  // The name test of a mode: 1 equal file names, 2 equal base names, 3 similar names.
  static bool nameMatch(int32_t mode, const QVQtPath& a, const QVQtPath& b);
  // Similar names: equal base names, or one base name the other with a copy, edit, version or
  // number suffix or a workflow word ("final", "draft" ...) removed.
  static bool extendedNameMatch(const QString& baseA, const QString& baseB);
  // The bucket a mode compares within: names that can match share one.
  static QByteArray bucketOf(int32_t mode, const QVQtPath& path);
  // A digest of the file's bytes (empty when it cannot be read).
  static QByteArray contentDigest(const QVQtPath& path);
};
