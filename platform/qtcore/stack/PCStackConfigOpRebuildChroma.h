// The configuration operation that rebuilds a layer's chroma data after its noise reduction may
// have changed: the colour detail the noise reduction leaves is made anew for the next renders.
#pragma once

#include <QString>

#include "QVCoreStackConfig.h"

class PCStackCtrlr;

class PCStackConfigOpRebuildChroma : public QVCoreStackConfigOp {
 public:
  // The layer's stack (retained; null makes an operation that fails with 1026).
  explicit PCStackConfigOpRebuildChroma(PCStackCtrlr* stack);

  QString title() const override;
  // 0; 1026 without a stack; 1007 when the progress object was cancelled first.
  int apply(QVProgressRef progress) override;

 protected:
  ~PCStackConfigOpRebuildChroma() override;

 private:
  PCStackCtrlr* fStack = nullptr;
};
