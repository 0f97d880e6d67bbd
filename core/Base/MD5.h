// MD5 message digest with an incremental open / digest / close
// interface; the raw 16-byte result is formatted by the caller.
#pragma once

#include <cstdint>

#include "QVCoreTypes.h"

struct _MD5 {
  uint32_t state[4];
  uint32_t count[2];  // message length in bits, low word first
  uint8_t buffer[64];
};

QV_EXPORT void MD5Open(_MD5* context);
QV_EXPORT void MD5Digest(_MD5* context, const void* bytes, uint32_t length);
// Pads, writes the 16-byte digest into out and clears the context.
QV_EXPORT void MD5Close(_MD5* context, uint8_t out[16]);
void MD5Transform(uint32_t state[4], const uint8_t block[64]);
