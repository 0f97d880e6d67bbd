// Helpers of the metadata object tests: an owned object, released strings as text, and
// field values stored straight into the model.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <string>

#include "MetaData.h"

// The text of a string; "<none>" for null. Released when `release` is set.
inline std::string Text(CFStringRef s, bool release = false) {
  if (!s) return "<none>";
  char buffer[1024];
  std::string text = CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8) ? buffer : "<unconvertible>";
  if (release) CFRelease(s);
  return text;
}

// The text of a new string, released.
inline std::string Owned(CFStringRef s) { return Text(s, true); }

// A metadata object released at scope end.
struct Meta {
  Meta() : object(new MetaData) {}
  explicit Meta(MetaData* adopt) : object(adopt) {}
  ~Meta() {
    if (object) object->Release();
  }
  Meta(const Meta&) = delete;
  Meta& operator=(const Meta&) = delete;
  MetaData* operator->() const { return object; }
  MetaDataModel* model() const { return object->GetModel(); }
  MetaData* object;
};

// A string made from UTF-8 text, released by the caller.
inline CFStringRef MakeString(const char* text) {
  return CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8);
}

// An array of strings, released by the caller.
inline CFArrayRef MakeStrings(std::initializer_list<const char*> texts) {
  CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  for (const char* t : texts) {
    CFStringRef s = MakeString(t);
    CFArrayAppendValue(array, s);
    CFRelease(s);
  }
  return array;
}

// The strings of an array joined by "|", then the array released; "<none>" for null.
inline std::string Joined(CFArrayRef array) {
  if (!array) return "<none>";
  std::string out;
  for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
    if (i) out += "|";
    out += Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(array, i)));
  }
  CFRelease(array);
  return out;
}

constexpr QVMetaDataNameSpace kGlobal = kQVMetaDataNameSpaceGlobal;
constexpr QVMetaDataNameSpace kEXIF = kQVMetaDataNameSpaceEXIF;
constexpr QVMetaDataNameSpace kTIFF = kQVMetaDataNameSpaceTIFF;
constexpr QVMetaDataNameSpace kIIM = kQVMetaDataNameSpaceIPTCIIM;
constexpr QVMetaDataNameSpace kIPTC = kQVMetaDataNameSpaceIPTC;
constexpr QVMetaDataNameSpace kGPS = kQVMetaDataNameSpaceGPS;
constexpr QVMetaDataNameSpace kXMP = kQVMetaDataNameSpaceXMP;
constexpr QVMetaDataNameSpace kPhotoshop = kQVMetaDataNameSpacePhotoshop;
