// The raw decode filter of the tone and colour bundle: exposure, tone, white balance (relative,
// Kelvin, grey point), saturation, details and lens keys; the Kelvin range of the model.
#pragma once

#include "QVCoreFilter.h"

class QVCoreFilterRAWDecodeStage2 : public QVCoreFilter {
 public:
  static constexpr const char* kFilterID = "QVCoreFilterRAWDecodeStage2";
  // The Kelvin temperature range of the white balance (the registry holds the same bounds).
  static constexpr float kTempKelvinMin = 2000.0f;
  static constexpr float kTempKelvinMax = 50000.0f;

  explicit QVCoreFilterRAWDecodeStage2(const QVCoreFilterDesc* desc);
  QVCoreStackItem* createCopy() const override;

 protected:
  QVCoreFilterRAWDecodeStage2(const QVCoreFilterRAWDecodeStage2& other) = default;
  ~QVCoreFilterRAWDecodeStage2() override;
};
