// Stand-in of the per-camera defaults command until per-camera presets are built: it records
// each run and answers 0; with the feature off it does nothing, as the real one.
#pragma once

#include <QObject>

#include "HMPerCameraDefaultSettings.h"

class HMSetPerCameraDefaultsCmd : public QObject {
 public:
  HMSetPerCameraDefaultsCmd() = default;
  int setPerCameraDefaults() {
    if (HMPerCameraDefaultSettings::sharedInstance()->isFeatureEnabled()) ++sRuns;
    return sResultForTesting;
  }
  static inline int sRuns = 0;
  static inline int sResultForTesting = 0;
};
