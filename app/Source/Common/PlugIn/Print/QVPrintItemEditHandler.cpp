// The print filmstrip's check marks handed to the print window.
#include "QVPrintItemEditHandler.h"

int QVPrintItemEditHandler::metadataEdit(const QList<QVExploreKey>& keys, const BItemMetadataParams& params) {
  if (fCallbacks.setItemsEnabled) fCallbacks.setItemsEnabled(keys, params.checked);
  return 0;
}

int QVPrintItemEditHandler::selectCheckmark(const QList<QVExploreKey>& keys, bool checked) {
  if (fCallbacks.setItemsEnabled) fCallbacks.setItemsEnabled(keys, checked);
  return 0;
}
