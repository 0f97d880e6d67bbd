// Receives the edits a user makes on a grid cell (rating, colour label, flag, check box) and
// carries them out: a cell never writes anything itself (counted; a grid holds a reference).
#pragma once

#include <QList>

#include "BItemMetadataParams.h"
#include "CBaseCore.h"
#include "QVExploreKey.h"

class ZarvoBrowserItemEditHandler : public CBaseCore {
 public:
  // The fields of params that carry a value are the edit (-1 or empty: unchanged). Returns a
  // result code (0 success).
  virtual int metadataEdit(const QList<QVExploreKey>& keys, const BItemMetadataParams& params) = 0;
  // A click on the check box of a grid that shows them: the clicked cell's key first, and whether
  // it is now checked. Grids without check boxes ignore it (0).
  virtual int selectCheckmark(const QList<QVExploreKey>&, bool) { return 0; }
};
