// One change of the catalogue as its listeners receive it, in batches, after the transaction
// that made it has committed.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>

#include "QVExploreKey.h"

struct _QVExploreServiceChange {
  // What happened.
  enum Kind : int32_t { kAdded = 1, kChanged = 2, kRemoved = 3, kRebuildAll = 13 };
  // What changed (hint bits).
  enum Hint : uint32_t {
    kHintUserMetadata = 0x4,  // rating, label, flags
    kHintFileChanged = 0x8,   // the file's size or time changed on disk
    kHintPath = 0x800,        // moved or renamed
    // A photo's stored settings and its sidecar disagree (its corrupt state became 2); settled by
    // QVExploreService::resolveSidecarConflict.
    kHintSidecarConflict = 0x4000,
    kHintBadFile = 0x200000,  // the bad-file flag
    kHintContentsChanged = 0x40000,  // on a folder's change: what it holds changed (list it again)
    // On a container's change (an album): items were added to it or removed from it; they are
    // in hintKeys.
    kHintAddedToParent = 0x4,
    kHintRemovedFromParent = 0x8,
  };

  int32_t kind = 0;
  int32_t itemType = 0;
  QList<QVExploreKey> keys;
  QString guid;
  uint32_t hints = 0;
  QString source;  // the change-source text the caller gave
  QList<QVExploreKey> hintKeys;  // the items a container's change added or removed
};
