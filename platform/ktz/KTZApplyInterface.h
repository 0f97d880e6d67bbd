// What a module offers the batch steps that apply its presets to a document. Reference counted;
// this stand-in has no calls of its own yet: the batch engine that applies steps gives it some.
#pragma once

#include "CBaseCore.h"

class KTZApplyInterface : public CBaseCore {
 public:
  KTZApplyInterface() = default;

 protected:
  ~KTZApplyInterface() override = default;
};
