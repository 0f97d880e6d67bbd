// Keeping the view: the visible items that the grid still holds are remembered in grid order
// with their offsets; afterwards the first that survives is scrolled back to its offset, and the
// most-selected key is brought into view in the follower grids (and here when no anchor held).
#include "BREnsureVisible.h"

#include <algorithm>

#include "BRGridController.h"

BREnsureVisible::BREnsureVisible(BRGridController* grid) : fGrid(grid) {
  if (!fGrid) return;
  const QVExploreKey most = fGrid->mostSelectedKey();
  if (most.isValid()) fMostSelected = most;
  QList<QVExploreKey> kept;
  for (const QVExploreKey& key : fGrid->visibleKeys())
    if (fGrid->gridKeysContains(key)) kept << key;
  std::sort(kept.begin(), kept.end(), [this](const QVExploreKey& a, const QVExploreKey& b) {
    return fGrid->getGridItemPosition(a) < fGrid->getGridItemPosition(b);
  });
  for (const QVExploreKey& key : std::as_const(kept))
    fAnchors.append(ItemRec{key, int(fGrid->browserItemViewportPosition(key).y())});
}

BREnsureVisible::~BREnsureVisible() {
  if (!fGrid) return;
  if (!fAnchors.isEmpty()) {
    bool restored = false;
    for (const ItemRec& anchor : std::as_const(fAnchors)) {
      if (!fGrid->gridKeysContains(anchor.key)) continue;
      fGrid->scrollItemToTopOffset(anchor.key, anchor.offset);
      restored = true;
      break;
    }
    if (fMostSelected.isValid()) fGrid->ensureVisibleAllInstances(fMostSelected, !restored);
    return;
  }
  if (fMostSelected.isValid() && fGrid->gridKeysContains(fMostSelected))
    fGrid->ensureVisibleAllInstances(fMostSelected, true);
}
