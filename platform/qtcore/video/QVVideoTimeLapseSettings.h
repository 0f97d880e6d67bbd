// The time-lapse encoder's settings: container and codec kind, frame rate, frame size and
// quality, each an index into the encoder's tables.
#pragma once

#include <cstdint>

struct QVVideoTimeLapseSettings {
  // 0: MP4 with H.264; 2: QuickTime with ProRes; no other kind is written.
  int32_t kind = 0;
  // 0, 1, 2: 30, 25, 24 frames per second.
  int32_t frameRateIndex = 0;
  // 0 to 3: 1280 x 720, 1920 x 1080, 3840 x 2160, 4096 x 2304.
  int32_t sizeIndex = 1;
  // 0, 1, 2: constant rate factor 22, 27, 32 (H.264 only).
  int32_t qualityIndex = 0;
  // The encoder's threads: 0 lets it choose for this machine's processors.
  int32_t threads = 1;
};
