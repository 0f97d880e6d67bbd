// Exported hash wrappers over the MD5, CRC-32 and lookup3 routines.
#include "QVUtilsHash.h"

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>

#include "CRC32.h"
#include "Lookup3.h"
#include "MD5.h"
#include "QVGuard.h"
#include "QVLog.h"
#include "QVUtilsString.h"

extern "C" {

uint32_t QVUtilsCRC32Std(uint32_t crc, const void* bytes, size_t length) {
  if (length == 0) return crc;
  if (!bytes) {
    QV_LOG_EVENT(kQVResultBadParam);
    return crc;
  }
  return zelk_crc32(crc, bytes, length);
}

uint32_t QVUtilsCRC32(uint32_t crc, CFStringRef string) {
  if (!string || CFStringGetLength(string) == 0) return 0;
  return QVGuardValue<uint32_t>(0, [&] {
    const std::string utf8 = QVUtilsCFStringToStdString(string);
    return zelk_crc32(crc, utf8.data(), utf8.size());
  });
}

int QVUtilsCalculateMD5(CFDataRef data, uint8_t out[16]) {
  if (!data || !out) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  const UInt8* bytes = CFDataGetBytePtr(data);
  if (!bytes) return kQVResultBadParam;
  // Fed in pieces so data beyond 4 GB is digested whole.
  _MD5 context;
  MD5Open(&context);
  for (CFIndex left = CFDataGetLength(data); left > 0;) {
    const uint32_t piece = left > (CFIndex(1) << 30) ? uint32_t(1) << 30 : uint32_t(left);
    MD5Digest(&context, bytes, piece);
    bytes += piece;
    left -= piece;
  }
  MD5Close(&context, out);
  return kQVResultOK;
}

int QVUtilsCalculateMD5Std(const void* bytes, uint32_t length, uint8_t out[16]) {
  if ((!bytes && length) || !out) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  _MD5 context;
  MD5Open(&context);
  if (length) MD5Digest(&context, bytes, length);
  MD5Close(&context, out);
  return kQVResultOK;
}

uint32_t QVUtilsFastHash(const void* bytes, size_t length) {
  if (!bytes && length) {
    QV_LOG_EVENT(kQVResultBadParam);
    return 0;
  }
  return GenHash(bytes, length);
}

}  // extern "C"
