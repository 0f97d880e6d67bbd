// Receives the edits a user makes on a grid cell (rating, colour label, flag) and carries them
// out: a cell never writes anything itself (counted; a grid holds a reference).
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
};
