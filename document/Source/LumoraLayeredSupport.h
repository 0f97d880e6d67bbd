// The raw engine as the layered photo reader binds it: its configuration files and its
// functions, shared by all readers; only a fully bound and set-up engine is used.
#pragma once

#include <CoreFoundation/CFURL.h>

#include "LumoraBinding.h"

class LumoraLayeredSupport {
 public:
  // Keeps the three files, each retained in place of the one kept before: 1026 (logged)
  // when any is missing, and then nothing changes.
  static int SetConfigFiles(CFURLRef cameraList, CFURLRef cameraSpec, CFURLRef isoSpec);

  // 0 at once when the engine is ready. Otherwise: 1026 without the three files, the
  // engine's load, its six functions looked up in order, then its set-up with the files
  // (1003 without it, 1002 for an allocation failure). Every failure is logged (1007
  // excepted) and returned, and the next call tries again.
  static int InitSupport();

  // The engine's functions once InitSupport succeeded, else none.
  static const LumoraLayeredFunctions* Functions();
};
