// The message of a finished document load: its result, the photo's catalogue key, whether the
// receiver resets all settings of the loaded controller, and when the load job was made. A
// registered value type that crosses threads through queued connections.
#pragma once

#include <QDateTime>
#include <QMetaType>

#include "QVExploreKey.h"

class PCDocMsg {
 public:
  PCDocMsg() = default;
  PCDocMsg(const PCDocMsg&) = default;
  PCDocMsg& operator=(const PCDocMsg&) = default;
  virtual ~PCDocMsg() = default;

  int32_t status = 0;
  QVExploreKey key;
  bool resetAll = false;
  QDateTime jobCreated;
};

Q_DECLARE_METATYPE(PCDocMsg)
