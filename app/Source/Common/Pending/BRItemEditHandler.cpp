// Placeholder of the grid's item edit handler: edits are forwarded to the grid.
#include "BRItemEditHandler.h"

#include "BRGridControllerBase.h"

int BRItemEditHandler::metadataEdit(const QList<QVExploreKey>& keys, const BItemMetadataParams& params) {
  return fGrid ? fGrid->metadataEdit(keys, params) : 0;
}
