// The older export parameters: batch parameters whose steps the batch engine runs in order, with
// one flag of their own (false in a new object). The export engine itself creates none.
#pragma once

#include "HMBatchParams.h"

class HMExportParams : public HMBatchParams {
 public:
  HMExportParams() = default;

  bool flag() const { return fFlag; }
  void setFlag(bool flag) { fFlag = flag; }

 protected:
  ~HMExportParams() override = default;

 private:
  bool fFlag = false;
};
