// The metadata object's XMP and IPTC-IIM entry points. The XMP and IPTC codecs are not bound
// yet: parsing answers 0 without fields (the IPTC block's digest is still kept), producing
// gives no new packet.
#include "MetaData.h"

#include "QVLog.h"
#include "QVUtilsHash.h"

int MetaData::ParseXMP(CFDataRef packet, bool overwrite) {
  (void)overwrite;
  if (!packet) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return 0;
}

int MetaData::ProcessSidecarXMP(CFDataRef packet, CFStringRef imageExtension, bool* outFound) {
  (void)imageExtension;
  if (outFound) *outFound = false;
  if (!packet) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return 0;
}

int MetaData::ParseIPTC(CFDataRef block) {
  if (!block) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  uint8_t digest[16] = {};
  if (CFDataGetLength(block) > 0 && QVUtilsCalculateMD5(block, digest) == 0) {
    CFDataRef data = CFDataCreate(kCFAllocatorDefault, digest, sizeof digest);
    if (!data) return kQVResultNotCreated;
    SetIptcBlockDigest(data);
    CFRelease(data);
  }
  return 0;
}

int MetaData::LoadCFDictionary(CFDictionaryRef dictionary) {
  (void)dictionary;
  return 0;
}

int MetaData::CreateXMP(CFDataRef* outPacket, bool changedOnly) {
  (void)changedOnly;
  *outPacket = nullptr;
  return 0;
}

int MetaData::CreateXMPForSidecar(CFDataRef* outPacket, CFStringRef imageExtension, bool changedOnly) {
  (void)imageExtension;
  (void)changedOnly;
  *outPacket = nullptr;
  return 0;
}

CFDataRef MetaData::CreateIptc(bool force) {
  (void)force;
  if (fRawIptc) CFRetain(fRawIptc);
  return fRawIptc;
}
