// The exported property-list functions: format detection and dispatch to the readers
// and writers, error reports, deep copies and validity checks.
#include "CFPropertyListPrivate.h"

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFError.h>
#include <CoreFoundation/CFString.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace zcf::plist;

namespace {

// Reads a property list of unknown format by sniffing its first bytes, and writes, copies and
// checks trees in memory. Both reading functions go through readAny, which asks detect for the
// likely format and hands the bytes to the matching reader. The helpers pass ownership in Holder
// objects or as raw references that the receiver must release. The exported functions turn failed
// results and exceptions from that work into null or false, with an error object or string where
// the caller gave a place for one.
enum class Source { Binary, XML, XMLOrOpenStep, OpenStep };

// Binary by its magic; XML when the text opens with "<?", "<!" or an element name (an
// element name may also begin hex data of the text form, which is then tried second).
Source detect(const UInt8* bytes, size_t length) {
  if (length >= 6 && std::memcmp(bytes, "bplist", 6) == 0) return Source::Binary;
  // The at lambda reads character i from pos + i * step, so the same tests serve plain bytes and
  // both UTF-16 byte orders. For FE FF 00 3C, pos is 2, step is 2 and low is 1, so at(0) checks
  // that byte 2 is zero and returns byte 3, '<'.
  size_t pos = 0;
  size_t step = 1;
  size_t low = 0;  // index of the meaningful byte of a UTF-16 unit
  if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    pos = 3;
  } else if (length >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
    pos = 2;
    step = 2;
    low = bytes[0] == 0xFE ? 1 : 0;
  }
  auto at = [&](size_t i) -> int {
    const size_t p = pos + i * step;
    // The end of the data gives -1, which equals no character, so the whitespace loop below stops
    // there and blank input ends up as OpenStep.
    if (p + step > length) return -1;
    if (step == 2 && bytes[p + (1 - low)] != 0) return 0x100;  // not ASCII
    return bytes[p + low];
  };
  size_t i = 0;
  while (at(i) == ' ' || at(i) == '\t' || at(i) == '\r' || at(i) == '\n') ++i;
  if (at(i) != '<') return Source::OpenStep;
  const int next = at(i + 1);
  if (next == '?' || next == '!') return Source::XML;
  // "<dict>" and hex data such as "<abcd>" look alike here, so both readers may be needed.
  // "<0fbd>" starts with a digit, which no element name does, and goes straight to the text
  // reader.
  if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '_') return Source::XMLOrOpenStep;
  return Source::OpenStep;
}

// The caller owns the result. Bytes that are not valid UTF-8 make the first call return null, and
// the fixed ASCII text then takes their place, so a message with odd bytes still yields a string.
CFStringRef copyText(const std::string& text) {
  CFStringRef s = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()),
                                          static_cast<CFIndex>(text.size()), kCFStringEncodingUTF8, false);
  return s ? s : CFStringCreateWithCString(nullptr, "property list error", kCFStringEncodingASCII);
}

// The caller owns the returned error. The Holders drop this function's own references to the text
// and the dictionary on return; the dictionary retains the text through its value callbacks.
CFErrorRef makeError(CFIndex code, const std::string& description) {
  Holder text(copyText(description));
  if (!text) return nullptr;
  const void* keys[] = {kCFErrorDescriptionKey};
  const void* values[] = {text.get()};
  Holder info(
      CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  return CFErrorCreate(nullptr, kCFErrorDomainCocoa, code, static_cast<CFDictionaryRef>(info.get()));
}

// plist is an owned reference with no Holder around it, so whoever receives the result must return
// or release it. Success is judged by plist alone: error can hold text even when plist is set, and
// format can be set when plist is null.
struct ReadResult {
  CFPropertyListRef plist = nullptr;
  CFPropertyListFormat format = 0;
  CFIndex code = 0;
  std::string error;
};

ReadResult readAny(CFDataRef data, CFOptionFlags options) {
  ReadResult r;
  // Null data is told apart from empty data by its code: a stream error here, a corrupt-data error
  // below.
  if (!data) {
    r.code = kCFPropertyListReadStreamError;
    r.error = "no data";
    return r;
  }
  const UInt8* bytes = CFDataGetBytePtr(data);
  const CFIndex length = CFDataGetLength(data);
  if (!bytes || length <= 0) {
    r.code = kCFPropertyListReadCorruptError;
    r.error = "empty data";
    return r;
  }
  const size_t n = static_cast<size_t>(length);
  std::string why;
  switch (detect(bytes, n)) {
    case Source::Binary:
      r.plist = readBinary(bytes, n, options, why);
      r.format = kCFPropertyListBinaryFormat_v1_0;
      if (!r.plist) r.error = "binary property list: " + why;
      // A file that starts with "bplist" but continues with something other than "00" is reported
      // as an unknown version. The early return keeps that code from being replaced by the general
      // one after the switch. With only 6 or 7 bytes there is no full version to judge, so the
      // general code applies.
      if (!r.plist && n >= 8 && std::memcmp(bytes, "bplist00", 8) != 0) {
        r.code = kCFPropertyListReadUnknownVersionError;
        return r;
      }
      break;
    case Source::XML:
      r.plist = readXML(bytes, n, options, why);
      r.format = kCFPropertyListXMLFormat_v1_0;
      if (!r.plist) r.error = "XML property list: " + why;
      break;
    case Source::XMLOrOpenStep: {
      r.plist = readXML(bytes, n, options, why);
      r.format = kCFPropertyListXMLFormat_v1_0;
      if (!r.plist) {
        r.error = "XML property list: " + why;
        // When both readers fail, the XML message is the one reported, and the text reader's
        // reason is dropped.
        std::string ignored;
        r.plist = readOpenStep(bytes, n, options, ignored);
        r.format = kCFPropertyListOpenStepFormat;
      }
      break;
    }
    case Source::OpenStep:
      r.plist = readOpenStep(bytes, n, options, why);
      r.format = kCFPropertyListOpenStepFormat;
      if (!r.plist) r.error = "text property list: " + why;
      break;
  }
  if (!r.plist) r.code = kCFPropertyListReadCorruptError;
  return r;
}

// Checks kinds, string keys and depth; the text form holds only strings, data, arrays
// and dictionaries.
bool valid(CFTypeRef value, bool textForm, int depth) {
  // The top value counts as depth 1. The limit also ends the recursion on a container that holds
  // itself.
  if (depth > kMaxDepth) return false;
  switch (kindOf(value)) {
    case Kind::String:
    case Kind::Data:
      return true;
    case Kind::Integer:
    case Kind::Real:
    case Kind::Boolean:
    case Kind::Date:
      // Numbers, booleans and dates have no place in the text form, so one of them at any level
      // makes the whole tree invalid for it.
      return !textForm;
    case Kind::Array: {
      const CFArrayRef array = static_cast<CFArrayRef>(value);
      const CFIndex count = CFArrayGetCount(array);
      for (CFIndex i = 0; i < count; ++i)
        if (!valid(CFArrayGetValueAtIndex(array, i), textForm, depth + 1)) return false;
      return true;
    }
    case Kind::Dictionary: {
      const CFDictionaryRef dict = static_cast<CFDictionaryRef>(value);
      const size_t count = static_cast<size_t>(std::max<CFIndex>(CFDictionaryGetCount(dict), 0));
      std::vector<const void*> keys(count), values(count);
      if (count > 0) CFDictionaryGetKeysAndValues(dict, keys.data(), values.data());
      for (size_t i = 0; i < count; ++i)
        if (kindOf(keys[i]) != Kind::String || !valid(values[i], textForm, depth + 1)) return false;
      return true;
    }
    case Kind::Invalid:
      break;
  }
  return false;
}

// One value that cannot be copied, at any level, makes the whole copy fail with an empty Holder;
// no partial tree is returned. The options reach nested values unchanged, so leaves and containers
// at each level get the same mutability.
Holder deepCopy(CFTypeRef value, CFOptionFlags options, int depth) {
  if (depth > kMaxDepth) return Holder();
  switch (kindOf(value)) {
    case Kind::String: {
      const QString text = stringValue(static_cast<CFStringRef>(value));
      return Holder(makeString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()),
                               mutableLeaves(options)));
    }
    case Kind::Data: {
      const CFDataRef data = static_cast<CFDataRef>(value);
      return Holder(makeData(CFDataGetBytePtr(data), static_cast<size_t>(std::max<CFIndex>(CFDataGetLength(data), 0)),
                             mutableLeaves(options)));
    }
    case Kind::Integer:
    case Kind::Real:
    case Kind::Boolean:
    case Kind::Date:
      return Holder(CFRetain(value));  // immutable, so sharing is a copy
    case Kind::Array: {
      const CFArrayRef array = static_cast<CFArrayRef>(value);
      const CFIndex count = CFArrayGetCount(array);
      // copies owns the new elements until the array is made, while refs only borrows their
      // pointers for the call. Both are needed because makeArray takes plain references.
      std::vector<Holder> copies;
      std::vector<CFTypeRef> refs;
      for (CFIndex i = 0; i < count; ++i) {
        copies.push_back(deepCopy(CFArrayGetValueAtIndex(array, i), options, depth + 1));
        if (!copies.back()) return Holder();
        refs.push_back(copies.back().get());
      }
      return Holder(makeArray(refs.data(), refs.size(), mutableContainers(options)));
    }
    case Kind::Dictionary: {
      const CFDictionaryRef dict = static_cast<CFDictionaryRef>(value);
      const size_t count = static_cast<size_t>(std::max<CFIndex>(CFDictionaryGetCount(dict), 0));
      std::vector<const void*> keys(count), values(count);
      if (count > 0) CFDictionaryGetKeysAndValues(dict, keys.data(), values.data());
      std::vector<Holder> keyCopies, valueCopies;
      std::vector<CFTypeRef> keyRefs, valueRefs;
      for (size_t i = 0; i < count; ++i) {
        if (kindOf(keys[i]) != Kind::String) return Holder();
        // Keys are copied as immutable whatever the options say, because a key that changed inside
        // a dictionary would no longer match its hash. Values follow the options.
        keyCopies.push_back(deepCopy(keys[i], kCFPropertyListImmutable, depth + 1));
        valueCopies.push_back(deepCopy(values[i], options, depth + 1));
        if (!keyCopies.back() || !valueCopies.back()) return Holder();
        keyRefs.push_back(keyCopies.back().get());
        valueRefs.push_back(valueCopies.back().get());
      }
      return Holder(makeDictionary(keyRefs.data(), valueRefs.data(), count, mutableContainers(options)));
    }
    case Kind::Invalid:
      break;
  }
  return Holder();
}

// The string serves as a byte buffer and may hold zero bytes, so its size is passed explicitly.
// The caller owns the result.
CFDataRef copyBytes(const std::string& bytes) {
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()));
}

}  // namespace

extern "C" {

// The allocator is ignored. *format is written only on success, so on failure it keeps what the
// caller had there; *error is cleared first and filled on failure.
CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef, CFDataRef data, CFOptionFlags options,
                                               CFPropertyListFormat* format, CFErrorRef* error) {
  if (error) *error = nullptr;
  try {
    ReadResult r = readAny(data, options);
    if (r.plist) {
      if (format) *format = r.format;
      return r.plist;
    }
    if (error) *error = makeError(r.code, r.error);
  } catch (...) {
    if (error && !*error) *error = makeError(kCFPropertyListReadCorruptError, "out of memory");
  }
  return nullptr;
}

// The allocator and the options are ignored. Each failure, from a null list to an unknown format,
// is reported with the same write error code, and only the description tells them apart.
CFDataRef CFPropertyListCreateData(CFAllocatorRef, CFPropertyListRef propertyList, CFPropertyListFormat format,
                                   CFOptionFlags, CFErrorRef* error) {
  if (error) *error = nullptr;
  std::string why;
  try {
    std::string bytes;
    bool written = false;
    if (!propertyList) {
      why = "no property list";
    } else if (format == kCFPropertyListXMLFormat_v1_0) {
      written = writeXML(propertyList, bytes, why);
    } else if (format == kCFPropertyListBinaryFormat_v1_0) {
      written = writeBinary(propertyList, bytes, why);
    } else if (format == kCFPropertyListOpenStepFormat) {
      why = "the text form is read only";
    } else {
      why = "unknown property-list format";
    }
    if (written) {
      CFDataRef data = copyBytes(bytes);
      if (data) return data;
      why = "data cannot be made";
    }
  } catch (...) {
    why = "out of memory";
  }
  if (error) *error = makeError(kCFPropertyListWriteStreamError, why);
  return nullptr;
}

// Despite its name this accepts each format that readAny knows, binary and text included. The
// caller owns the string placed in *errorString.
CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef, CFDataRef xmlData, CFOptionFlags mutabilityOption,
                                                  CFStringRef* errorString) {
  if (errorString) *errorString = nullptr;
  // Set before the try block, so that an exception leaves this text as the reason; an ordinary
  // failure replaces it with the reader's message.
  std::string why = "out of memory";
  try {
    ReadResult r = readAny(xmlData, mutabilityOption);
    if (r.plist) return r.plist;
    why = r.error;
  } catch (...) {
  }
  if (errorString) *errorString = copyText(why);
  return nullptr;
}

// Failure gives only null here, since the signature has no place for a reason; the writer's
// message is discarded.
CFDataRef CFPropertyListCreateXMLData(CFAllocatorRef, CFPropertyListRef propertyList) {
  if (!propertyList) return nullptr;
  try {
    std::string bytes, why;
    if (writeXML(propertyList, bytes, why)) return copyBytes(bytes);
  } catch (...) {
  }
  return nullptr;
}

CFPropertyListRef CFPropertyListCreateDeepCopy(CFAllocatorRef, CFPropertyListRef propertyList,
                                               CFOptionFlags mutabilityOption) {
  if (!propertyList) return nullptr;
  try {
    // release() hands the reference to the caller; without it the Holder would drop the new tree
    // on return. An empty Holder gives null.
    return deepCopy(propertyList, mutabilityOption, 1).release();
  } catch (...) {
    return nullptr;
  }
}

// An unknown format is refused before the tree is walked. A true result for the text form means
// only that its types fit: CFPropertyListCreateData still declines to write that form.
Boolean CFPropertyListIsValid(CFPropertyListRef plist, CFPropertyListFormat format) {
  if (!plist) return false;
  if (format != kCFPropertyListXMLFormat_v1_0 && format != kCFPropertyListBinaryFormat_v1_0 &&
      format != kCFPropertyListOpenStepFormat)
    return false;
  try {
    return valid(plist, format == kCFPropertyListOpenStepFormat, 1);
  } catch (...) {
    return false;
  }
}

}  // extern "C"
