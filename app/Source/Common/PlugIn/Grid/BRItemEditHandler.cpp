// The grid's item edit handler: cell edits forwarded to the grid controller.
#include "BRItemEditHandler.h"

#include "BRGridControllerBase.h"

int BRItemEditHandler::metadataEdit(const QList<QVExploreKey>& keys, const BItemMetadataParams& params) {
  return mGridController ? mGridController->metadataEdit(keys, params) : 0;
}

int BRItemEditHandler::rotate(const QList<QVExploreKey>& keys, bool clockwise) {
  return mGridController ? mGridController->rotateKeys(keys, QVCoreRotateDirection(clockwise ? 2 : 3)) : 0;
}
