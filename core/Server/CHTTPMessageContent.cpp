// CHTTPMessage: the body as a dictionary (XML or any property-list form, or the packed
// layout with its raw bytes) and as a response record.
#include <CoreFoundation/CFPropertyList.h>

#include <cstdint>

#include "CHTTPMessage.h"
#include "CHTTPMessageRecords.h"
#include "QVHttpMessage.h"
#include "QVUtilsPlist.h"

namespace {

uint32_t BigEndian32(const UInt8* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

// u32 n | n raw bytes | u32 m | m bytes of property list. Both lengths are checked against
// the body before anything is read behind them.
CFDictionaryRef CHTTPMessage::ParsePacked() {
  const UInt8* body = CFDataGetBytePtr(fRawContent);
  const uint64_t length = static_cast<uint64_t>(CFDataGetLength(fRawContent));
  if (length < 8) return nullptr;
  const uint64_t n = BigEndian32(body);
  if (n > length - 8) return nullptr;
  const uint64_t m = BigEndian32(body + 4 + n);
  if (m > length - 8 - n) return nullptr;

  CFDataRef plistBytes =
      CFDataCreateWithBytesNoCopy(kCFAllocatorDefault, body + 8 + n, static_cast<CFIndex>(m), kCFAllocatorNull);
  if (!plistBytes) return nullptr;
  CFStringRef error = nullptr;
  CFPropertyListRef list =
      QVUtilsCreatePropertyListFromXMLData(kCFAllocatorDefault, plistBytes, kCFPropertyListMutableContainers, &error);
  CFRelease(plistBytes);
  if (error) {
    if (fParseError) CFRelease(fParseError);
    fParseError = error;
  }
  if (!list) return nullptr;
  if (CFGetTypeID(list) != CFDictionaryGetTypeID()) {
    CFRelease(list);
    return nullptr;
  }
  auto dict = static_cast<CFMutableDictionaryRef>(const_cast<void*>(list));
  // The raw bytes are a view into the body, valid while the body lives; "--content--"
  // holds the body for whoever keeps the view.
  CFDataRef raw = CFDataCreateWithBytesNoCopy(kCFAllocatorDefault, body + 4, static_cast<CFIndex>(n), kCFAllocatorNull);
  if (!raw) {
    CFRelease(dict);
    return nullptr;
  }
  CFDictionarySetValue(dict, CFSTR("raw"), raw);
  CFDictionarySetValue(dict, CFSTR("--content--"), fRawContent);
  CFRelease(raw);
  return dict;
}

CFDictionaryRef CHTTPMessage::GetResponse() {
  if (fContentDict) return fContentDict;
  if (!fRawContent) return nullptr;
  CFDictionaryRef result = nullptr;
  if (fContentType && CFStringHasPrefix(fContentType, kContentTypePacked)) {
    result = ParsePacked();
  } else {
    CFStringRef error = nullptr;
    CFPropertyListRef list =
        QVUtilsCreatePropertyListFromXMLData(kCFAllocatorDefault, fRawContent, kCFPropertyListImmutable, &error);
    if (error) {
      if (fParseError) CFRelease(fParseError);
      fParseError = error;
    }
    if (list && CFGetTypeID(list) == CFDictionaryGetTypeID()) {
      result = static_cast<CFDictionaryRef>(list);
    } else if (list) {
      CFRelease(list);
    }
  }
  fContentDict = result;
  fContentMutable = false;
  return result;
}

CBaseResponse* CHTTPMessage::GetBaseResponse() {
  if (fResponse) return fResponse;
  if (!fRawContent) return nullptr;
  CFPropertyListRef list =
      QVUtilsCreatePropertyListFromXMLData(kCFAllocatorDefault, fRawContent, kCFPropertyListImmutable, nullptr);
  if (!list) return nullptr;
  if (CFGetTypeID(list) == CFDictionaryGetTypeID())
    fResponse = new CBaseResponse(static_cast<CFDictionaryRef>(list), false);
  CFRelease(list);
  return fResponse;
}
