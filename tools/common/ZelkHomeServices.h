// The services of the home a catalogue tool starts before its work: the edition, the catalogue and
// the settings service, each failure said on standard error under the tool's name.
#pragma once

#include <cstdio>

#include "HMHostConfig.h"
#include "QVExploreService.h"
#include "ZelkHomeCatalogue.h"
#include "ZelkHomeSettings.h"

namespace zelktools {

// True once all three run; false after the line that names what did not start.
inline bool StartHomeServices(const char* tool) {
  if (const int configured = HMHostConfig::sharedInstance()->initialize()) {
    std::fprintf(stderr, "%s: the edition descriptor is refused (%d)\n", tool, configured);
    return false;
  }
  if (!OpenHomeCatalogue()) {
    std::fprintf(stderr, "%s: the catalogue does not start\n", tool);
    return false;
  }
  QVExploreService::sRunning = true;
  if (const int err = OpenHomeSettingsService()) {
    std::fprintf(stderr, "%s: the settings service does not start (%d)\n", tool, err);
    return false;
  }
  return true;
}

}  // namespace zelktools
