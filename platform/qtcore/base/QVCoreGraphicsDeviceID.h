// Identifies a graphics or AI processing device: vendor, device, device number and a fourth
// word; all zero means that no device was chosen.
#pragma once

#include <cstdint>

struct QVCoreGraphicsDeviceID {
  uint64_t vendorID = 0;
  uint64_t deviceID = 0;
  uint64_t number = 0;
  uint64_t reserved = 0;
  bool operator==(const QVCoreGraphicsDeviceID&) const = default;
};
