// The grid's item edit handler: a rating, label or flag set on a cell (its stars, its label
// popup, its flag control) and a cell's rotation go to the cell's grid controller.
#pragma once

#include "QVDocumentTypes.h"
#include "ZarvoBrowserItemEditHandler.h"

class BRGridControllerBase;

class BRItemEditHandler : public ZarvoBrowserItemEditHandler {
 public:
  explicit BRItemEditHandler(BRGridControllerBase* grid) : mGridController(grid) {}
  // The grid controller's edit (the browse controller's quick edit); 0 without a grid.
  int metadataEdit(const QList<QVExploreKey>& keys, const BItemMetadataParams& params) override;
  // Direction 2 clockwise, else 3.
  int rotate(const QList<QVExploreKey>& keys, bool clockwise);
  // Controls of the merge views: nothing here.
  int selectHdrBracket(const QList<QVExploreKey>&, bool) { return 0; }
  int selectCheckmark(const QList<QVExploreKey>&, bool) override { return 0; }
  int selectBaseExposure(const QVExploreKey&, bool) { return 0; }

 private:
  BRGridControllerBase* mGridController;
};
