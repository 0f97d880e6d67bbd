// CRC-32 of zip and zlib (reflected polynomial 0xEDB88320); continuing from a
// previous result extends the checksum over more bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "QVCoreTypes.h"

// An initial crc of 0 starts a new checksum; a length of 0 returns crc unchanged.
uint32_t zelk_crc32(uint32_t crc, const void* bytes, size_t length);
