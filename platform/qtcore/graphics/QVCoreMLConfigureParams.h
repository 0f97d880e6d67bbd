// The machine-learning configuration's choice of device: the accelerator the AI features
// run on unless a feature asks for another.
#pragma once

#include "QVCoreGraphicsDeviceID.h"

class QVCoreMLConfigureParams {
 public:
  // The all-zero identifier (let the framework choose) until set. Any thread.
  static QVCoreGraphicsDeviceID defaultAccelerator();
  static void setDefaultAccelerator(const QVCoreGraphicsDeviceID& device);
};
