// The filter data of each old filter type.
#include "TWFilterDataPresetFactory.h"

#include "QVPresetConverter.h"

std::unique_ptr<TWFilterData> TWFilterDataPresetFactory::create(int typeID) {
  const QString type = QVPresetConverter::filterTypeString(typeID);
  if (type.isEmpty()) return nullptr;
  return std::make_unique<TWFilterData>(typeID, type, QVPresetConverter::filterPresetName(typeID));
}
