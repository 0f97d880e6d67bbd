// CBaseMsg and CBaseResponse: the message record with its packed form and the response
// record's fields.
#include "CHTTPMessageRecords.h"

#include <CoreFoundation/CFPropertyList.h>

#include <cstdint>
#include <cstring>

#include "QVHttpMessage.h"
#include "QVLog.h"
#include "QVUtilsPlist.h"

namespace {
void PutBigEndian32(UInt8* p, uint32_t v) {
  p[0] = UInt8(v >> 24);
  p[1] = UInt8(v >> 16);
  p[2] = UInt8(v >> 8);
  p[3] = UInt8(v);
}
}  // namespace

CBaseMsg::CBaseMsg() : CBaseRecord() {}

CBaseMsg::CBaseMsg(CFStringRef name) : CBaseRecord(), fDestination(2) {
  if (name) SetMsgName(name);
}

CBaseMsg::CBaseMsg(CFDictionaryRef fields) : CBaseRecord(fields, false) {
  CFTypeRef raw = fields ? CFDictionaryGetValue(fields, CFSTR("raw")) : nullptr;
  if (raw && CFGetTypeID(raw) == CFDataGetTypeID()) {
    SetRawContent(static_cast<CFDataRef>(raw));
    MakeEditable();
    CFDictionaryRemoveValue(Writable(), CFSTR("raw"));
  }
}

CBaseMsg::~CBaseMsg() {
  if (fRawContent) CFRelease(fRawContent);
}

void CBaseMsg::Init(CFStringRef name, BaseMsgDest destination) {
  fDestination = destination;
  fActive = 1;
  SetRawContent(nullptr);
  if (name) SetMsgName(name);
}

void CBaseMsg::SetMsgName(CFStringRef name) { SetField(kParamMsgName, name); }

CFStringRef CBaseMsg::GetMsgName() const {
  CFTypeRef v = GetField(kParamMsgName);
  return v && CFGetTypeID(v) == CFStringGetTypeID() ? static_cast<CFStringRef>(v) : nullptr;
}

void CBaseMsg::SetRawContent(CFDataRef data) {
  if (data) CFRetain(data);
  if (fRawContent) CFRelease(fRawContent);
  fRawContent = data;
}

CFDataRef CBaseMsg::GetPackedContent() const {
  if (!fFields) return nullptr;
  CFDataRef plist = nullptr;
  if (QVUtilsCreatePropertyListData(fFields, kCFPropertyListXMLFormat_v1_0, &plist) != 0 || !plist) return nullptr;
  const uint64_t n = fRawContent ? static_cast<uint64_t>(CFDataGetLength(fRawContent)) : 0;
  const uint64_t m = static_cast<uint64_t>(CFDataGetLength(plist));
  if (n > UINT32_MAX || m > UINT32_MAX || 8 + n + m > static_cast<uint64_t>(INT32_MAX)) {
    // Lengths travel as 32 bits and the body's length as a signed 32-bit header value.
    CFRelease(plist);
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  CFMutableDataRef packed = CFDataCreateMutable(kCFAllocatorDefault, 0);
  if (!packed) {
    CFRelease(plist);
    return nullptr;
  }
  CFDataSetLength(packed, static_cast<CFIndex>(8 + n + m));
  UInt8* p = CFDataGetMutableBytePtr(packed);
  PutBigEndian32(p, static_cast<uint32_t>(n));
  if (n) std::memcpy(p + 4, CFDataGetBytePtr(fRawContent), n);
  PutBigEndian32(p + 4 + n, static_cast<uint32_t>(m));
  std::memcpy(p + 8 + n, CFDataGetBytePtr(plist), m);
  CFRelease(plist);
  return packed;
}

CBaseResponse::CBaseResponse() : CBaseRecord() {}

CBaseResponse::CBaseResponse(CFDictionaryRef fields, bool editable) : CBaseRecord(fields, editable) {}

void CBaseResponse::SetResult(int result) { SetField(kBaseResponseResult, result); }
int32_t CBaseResponse::GetResult() const { return GetFieldInt(kBaseResponseResult); }
void CBaseResponse::SetConnectionID(CFStringRef id) { SetField(kBaseResponseConnectionID, id); }

CFStringRef CBaseResponse::GetConnectionID() const {
  CFTypeRef v = GetField(kBaseResponseConnectionID);
  return v && CFGetTypeID(v) == CFStringGetTypeID() ? static_cast<CFStringRef>(v) : nullptr;
}

void CBaseResponse::SetAPIVersion(int version) { SetField(kParamAPIVersion, version); }
int32_t CBaseResponse::GetAPIVersion() const { return GetFieldInt(kParamAPIVersion); }
