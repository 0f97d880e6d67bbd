// Placeholder of the grid's item edit handler until its editing is built: an edit made on a cell
// goes to the grid's browse controller and nothing else happens.
#pragma once

#include "ZarvoBrowserItemEditHandler.h"

class BRGridControllerBase;

class BRItemEditHandler : public ZarvoBrowserItemEditHandler {
 public:
  explicit BRItemEditHandler(BRGridControllerBase* grid) : fGrid(grid) {}
  int metadataEdit(const QList<QVExploreKey>& keys, const BItemMetadataParams& params) override;

 private:
  BRGridControllerBase* fGrid;
};
