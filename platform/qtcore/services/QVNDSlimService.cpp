// The settings store reader: no photo records are kept yet.
#include "QVNDSlimService.h"

int QVNDSlimService::open(QVNDServiceParams*) {
  fOpen = true;
  return 0;
}

int QVNDSlimService::getGuid(const QString&, QVNDSettingRecord** outRecord) {
  if (!outRecord) return 1005;
  *outRecord = nullptr;
  return 0;
}
