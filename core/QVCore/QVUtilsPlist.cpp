// Exported property-list functions: the XML text form without DOCTYPE, and serialising
// and parsing over the platform property-list reader and writer with result codes.
#include "QVUtilsPlist.h"

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>

#include <cstring>
#include <string>

#include "QVGuard.h"
#include "QVLog.h"

namespace {

// The document type declaration of the platform writer; the text form drops it and
// keeps the line break after it.
constexpr char kDocType[] =
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Removes every occurrence of the declaration, compared without regard to case. The
// declaration is ASCII, so comparing the UTF-8 bytes is comparing the text; property
// text cannot contain it, because the writer escapes every '<' in strings and keys.
std::string WithoutDocType(const UInt8* bytes, size_t length) {
  static const size_t kLength = std::strlen(kDocType);
  // A byte-order mark, if any, is dropped.
  if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    bytes += 3;
    length -= 3;
  }
  std::string out;
  out.reserve(length);
  size_t i = 0;
  while (i < length) {
    if (length - i >= kLength && bytes[i] == '<') {
      size_t k = 0;
      while (k < kLength && AsciiLower(static_cast<char>(bytes[i + k])) == AsciiLower(kDocType[k])) ++k;
      if (k == kLength) {
        i += kLength;
        continue;
      }
    }
    out.push_back(static_cast<char>(bytes[i++]));
  }
  return out;
}

}  // namespace

extern "C" {

CFDataRef QVUtilsCreateXMLData(CFAllocatorRef allocator, CFPropertyListRef propertyList) {
  if (!propertyList) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  return QVGuardValue<CFDataRef>(nullptr, [&]() -> CFDataRef {
    CFDataRef xml = CFPropertyListCreateData(allocator, propertyList, kCFPropertyListXMLFormat_v1_0, 0, nullptr);
    if (!xml) {
      QV_LOG_EVENT(kQVResultPlistWrite);
      return nullptr;
    }
    const std::string text = WithoutDocType(CFDataGetBytePtr(xml), static_cast<size_t>(CFDataGetLength(xml)));
    CFRelease(xml);
    return CFDataCreate(allocator, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size()));
  });
}

int QVUtilsCreatePropertyListData(CFPropertyListRef propertyList, CFPropertyListFormat format, CFDataRef* outData) {
  if (!outData || !propertyList) {
    if (outData) *outData = nullptr;
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outData = nullptr;
  return QVGuard([&] {
    CFDataRef data = CFPropertyListCreateData(nullptr, propertyList, format, 0, nullptr);
    if (!data) {
      QV_LOG_EVENT(kQVResultPlistWrite);
      return static_cast<int>(kQVResultPlistWrite);
    }
    *outData = data;
    return static_cast<int>(kQVResultOK);
  });
}

int QVUtilsCreatePropertyList(const UInt8* bytes, CFIndex length, CFOptionFlags options,
                              CFPropertyListRef* outPropertyList) {
  if (!outPropertyList || !bytes || length < 0) {
    if (outPropertyList) *outPropertyList = nullptr;
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outPropertyList = nullptr;
  return QVGuard([&] {
    // The bytes are read in place; kCFAllocatorNull keeps the data from freeing them.
    CFDataRef data = CFDataCreateWithBytesNoCopy(nullptr, bytes, length, kCFAllocatorNull);
    if (!data) {
      QV_LOG_EVENT(kQVResultNotCreated);
      return static_cast<int>(kQVResultNotCreated);
    }
    CFPropertyListRef list = CFPropertyListCreateWithData(nullptr, data, options, nullptr, nullptr);
    CFRelease(data);
    if (!list) {
      QV_LOG_EVENT(kQVResultPlistParse);
      return static_cast<int>(kQVResultPlistParse);
    }
    *outPropertyList = list;
    return static_cast<int>(kQVResultOK);
  });
}

int QVUtilsCreatePropertyListFromData(CFDataRef data, CFOptionFlags options, CFPropertyListRef* outPropertyList) {
  if (!outPropertyList || !data) {
    if (outPropertyList) *outPropertyList = nullptr;
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outPropertyList = nullptr;
  // Empty data may have no byte pointer; it still goes to the parser, which refuses it.
  static const UInt8 kNoBytes[1] = {0};
  const UInt8* bytes = CFDataGetBytePtr(data);
  const CFIndex length = CFDataGetLength(data);
  const int result =
      QVUtilsCreatePropertyList(bytes && length > 0 ? bytes : kNoBytes, length, options, outPropertyList);
  QV_LOG_EVENT(result);
  return result;
}

CFPropertyListRef QVUtilsCreatePropertyListFromXMLData(CFAllocatorRef allocator, CFDataRef xmlData,
                                                       CFOptionFlags options, CFStringRef* outErrorDescription) {
  if (outErrorDescription) *outErrorDescription = nullptr;
  if (!xmlData) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  return QVGuardValue<CFPropertyListRef>(
      nullptr, [&] { return CFPropertyListCreateFromXMLData(allocator, xmlData, options, outErrorDescription); });
}

CFDictionaryRef QVUtilsCreateDictionaryFromXMLData(CFAllocatorRef allocator, CFDataRef xmlData, CFOptionFlags options,
                                                   CFStringRef* outErrorDescription) {
  CFPropertyListRef list = QVUtilsCreatePropertyListFromXMLData(allocator, xmlData, options, outErrorDescription);
  if (list && CFGetTypeID(list) != CFDictionaryGetTypeID()) {
    CFRelease(list);
    return nullptr;
  }
  return static_cast<CFDictionaryRef>(list);
}

}  // extern "C"
