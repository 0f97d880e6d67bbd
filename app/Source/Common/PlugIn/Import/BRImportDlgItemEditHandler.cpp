// The import grid's check box clicks handed to its browser.
#include "BRImportDlgItemEditHandler.h"

#include "IBRImportControllerEditHandler.h"

int BRImportDlgItemEditHandler::selectCheckmark(const QList<QVExploreKey>& keys, bool checked) {
  if (fHandler && !keys.isEmpty()) fHandler->selectImportCheckmark(keys.first(), checked);
  return 0;
}
