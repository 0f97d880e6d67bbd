// One graphics device as the device manager lists it: its identifier, name, memory and two
// properties that decide how its memory counts for the caches.
#pragma once

#include <cstdint>

#include "QVCoreGraphicsDeviceID.h"

struct QVCoreGraphicsDeviceInfo {
  QVCoreGraphicsDeviceID deviceID;
  char name[256] = {};  // NUL-terminated
  // A device that may go away while the application runs (an external enclosure).
  bool isRemovable = false;
  uint64_t memoryBytes = 0;
  uint64_t reserved[3] = {};
  // A device that draws from the machine's own memory rather than memory of its own.
  bool hasUnifiedMemory = false;
};
