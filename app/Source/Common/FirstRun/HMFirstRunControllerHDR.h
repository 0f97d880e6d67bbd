// The HDR edition's first-run controller: it shows nothing and records nothing, so the HDR
// module never greets and never marks a greeting as done.
#pragma once

#include "HMFirstRunControllerEdit.h"

class HMFirstRunControllerHDR : public HMFirstRunControllerEdit {
  Q_OBJECT

 public:
  using HMFirstRunControllerEdit::HMFirstRunControllerEdit;
  ~HMFirstRunControllerHDR() override;
  void setFirstRunDone() override;
};
