// Makes the filter data of one old effects layer from its filter type id: the old filter's type
// string and preset name; null for an id that no old filter has.
#pragma once

#include <memory>

#include "TWFilterData.h"

class TWFilterDataPresetFactory {
 public:
  explicit TWFilterDataPresetFactory(int typeID) : fTypeID(typeID) {}
  std::unique_ptr<TWFilterData> create() const { return create(fTypeID); }
  static std::unique_ptr<TWFilterData> create(int typeID);

 private:
  int fTypeID;
};
