// The finish action's JSON object.
#include "HMExportAction.h"

#include "HMExportJsonRead.h"

// Writes and reads the same five keys, so an action survives the round trip. Reading replaces
// every field, and numbers are not checked against the enums.
QJsonObject HMExportAction::toJson() const {
  return QJsonObject{{QStringLiteral("order"), fOrder},
                     {QStringLiteral("type"), fType},
                     {QStringLiteral("basis"), fBasis},
                     {QStringLiteral("data1"), fData1},
                     {QStringLiteral("time"), fTime}};
}

int HMExportAction::fromJson(const QJsonObject& object) {
  using namespace HMExportJsonRead;
  fOrder = integer(object, "order", 0);
  fType = integer(object, "type", 0);
  fBasis = integer(object, "basis", 0);
  // A missing time becomes 2, the member's own default, rather than 0.
  fTime = integer(object, "time", kAfterExport);
  fData1 = text(object, "data1");
  return 0;
}
