// Re-homes catalogue items recorded on the old single startup volume onto the data volume it was
// split into: their paths get the data volume's identifier, keys and every reference follow.
#pragma once

#include <QString>

#include <functional>

#include "QVQtPath.h"

struct __QVProgress;

class HMCatalinaFix {
 public:
  // The identifier of the volume that holds a path (empty when unknown).
  using VolumeLookup = std::function<QString(const QVQtPath&)>;

  // Runs synchronously on the caller's thread and shows nothing; progress is not used. Returns
  // the code of the last album write (of the album search when no album was written).
  static int fix(__QVProgress* progress);

  // Tests: the volume identifiers come from lookup in place of the path utilities (null: them).
  static void setVolumeLookupForTesting(VolumeLookup lookup);
};
