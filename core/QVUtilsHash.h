/* Checksums and hashes over bytes and strings: the zlib CRC-32, the MD5 digest
   and the stable fast hash (lookup3, big-endian reading). */
#ifndef QVCORE_QVUTILSHASH_H
#define QVCORE_QVUTILSHASH_H

#include <stddef.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* Continues the CRC-32 from crc over the bytes (crc 0 starts a new one; the same
   values as zlib's crc32). */
QV_EXPORT uint32_t QVUtilsCRC32Std(uint32_t crc, const void* bytes, size_t length);
/* Continues the CRC-32 from crc over the string's UTF-8 form; 0 for a null or empty string. */
QV_EXPORT uint32_t QVUtilsCRC32(uint32_t crc, CFStringRef string);
/* MD5 digest of the data's bytes into out (16 bytes). 1005 when the data has no bytes
   (not logged) or an argument is null (logged); else 0. */
QV_EXPORT int QVUtilsCalculateMD5(CFDataRef data, uint8_t out[16]);
/* MD5 digest of length bytes into out (16 bytes); 0, or 1005 for a null argument. */
QV_EXPORT int QVUtilsCalculateMD5Std(const void* bytes, uint32_t length, uint8_t out[16]);
/* The incremental MD5: MD5Open starts a digest, MD5Digest feeds it bytes (any number of
   calls), MD5Close pads, writes the 16-byte digest into out and clears the context. */
typedef struct _MD5 {
  uint32_t state[4];
  uint32_t count[2]; /* message length in bits, low word first */
  uint8_t buffer[64];
} _MD5;
QV_EXPORT void MD5Open(_MD5* context);
QV_EXPORT void MD5Digest(_MD5* context, const void* bytes, uint32_t length);
QV_EXPORT void MD5Close(_MD5* context, uint8_t out[16]);
/* The fast hash: stable across processors and builds. */
QV_EXPORT uint32_t QVUtilsFastHash(const void* bytes, size_t length);

QV_EXTERN_C_END

#endif
