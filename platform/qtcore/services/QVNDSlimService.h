// The settings-and-presets service's store reader as other services use it: opened with the
// service's parameters, it finds a photo's settings record by the photo's key text. The store
// keeps no photo records yet, so every look-up finds none.
#pragma once

#include <QString>

class QVNDServiceParams;
class QVNDSettingRecord;

class QVNDSlimService {
 public:
  // 0 (the parameters may be null).
  int open(QVNDServiceParams* params);
  bool isOpen() const { return fOpen; }
  // The record of the photo with key text keyText in *outRecord (one reference), or null; 0, or
  // 1005 for a null out-parameter.
  int getGuid(const QString& keyText, QVNDSettingRecord** outRecord);

 private:
  bool fOpen = false;
};
