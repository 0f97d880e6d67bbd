// The MD5 block transform behind the incremental digest declared in QVUtilsHash.h;
// the raw 16-byte result is formatted by the caller.
#pragma once

#include <cstdint>

#include "QVUtilsHash.h"

void MD5Transform(uint32_t state[4], const uint8_t block[64]);
