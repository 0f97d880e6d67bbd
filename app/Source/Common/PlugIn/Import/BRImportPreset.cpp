// The import preset's two halves.
#include "BRImportPreset.h"

#include "BRImportParams.h"

// Keeps parameters and interface state in one JSON document, so that either can be replaced
// without touching the other.
BRImportParams* BRImportPreset::paramsCopy() const {
  const QJsonObject params = fDocument.value("params").toObject();
  // A "params" that is missing or not an object also reads as empty.
  if (params.isEmpty()) return nullptr;
  auto* record = new BRImportParams();
  record->fromJson(params);
  return record;
}

void BRImportPreset::setParams(const BRImportParams* params) {
  if (params)
    fDocument["params"] = params->toJson();
  else
    fDocument.remove("params");
}

void BRImportPreset::setGui(const QString& section, const QJsonObject& state) {
  QJsonObject gui = fDocument.value("gui").toObject();
  gui[section] = state;
  fDocument["gui"] = gui;
}
