// The outcome of choosing a tethered camera: the status code and which step failed, so the
// pane can say what went wrong.
#pragma once

#include <cstdint>

struct HMCameraResult {
  enum Kind : int32_t {
    kNone = 0,
    kCameraNotSupported = 1,
    kOpenSessionFailed = 2,
    kListCamerasFailed = 3,
    kCompanionFailed = 4,  // the pane's own: the companion could not be started
  };
  int32_t status = 0;
  int32_t kind = kNone;
};
