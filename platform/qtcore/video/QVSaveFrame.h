// One frame handed to the time-lapse encoder: packed 8-bit RGB rows, the brightness gain the
// encoder applies to them first, and their size.
#pragma once

#include <cstdint>

struct QVSaveFrame {
  // width x 3 bytes a row, height rows; the encoder may change them in place (the gain).
  uint8_t* pixels = nullptr;
  float gain = 1.0f;
  int32_t width = 0;
  int32_t height = 0;
  int32_t spare = 0;  // not read
};
