// Builds a photo's layered document for a filmstrip cell; until the photo builder is built it is a
// counted object with nothing to build, counting the live ones for tests.
#pragma once

#include <atomic>

#include "CBaseCore.h"

class HMPhotoBuilder : public CBaseCore {
 public:
  HMPhotoBuilder() { ++sLive; }
  ~HMPhotoBuilder() override { --sLive; }
  static int liveCount() { return sLive.load(); }

 private:
  static inline std::atomic<int> sLive{0};
};
