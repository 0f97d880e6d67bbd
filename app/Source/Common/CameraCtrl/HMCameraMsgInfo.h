// One message of the capture companion as it travels from the manager's reading thread to
// the main thread in a queued signal: the message's dictionary, one reference per copy.
#pragma once

#include <CoreFoundation/CFDictionary.h>

#include <QMetaType>

class HMCameraMsgInfo {
 public:
  HMCameraMsgInfo() = default;
  explicit HMCameraMsgInfo(CFDictionaryRef info) { setInfo(info); }
  HMCameraMsgInfo(const HMCameraMsgInfo& other) { setInfo(other.fInfo); }
  HMCameraMsgInfo& operator=(const HMCameraMsgInfo& other) {
    if (this != &other) setInfo(other.fInfo);
    return *this;
  }
  ~HMCameraMsgInfo() { setInfo(nullptr); }

  // Holds the new dictionary and lets go of the old.
  void setInfo(CFDictionaryRef info) {
    if (info) CFRetain(info);
    if (fInfo) CFRelease(fInfo);
    fInfo = info;
  }
  CFDictionaryRef info() const { return fInfo; }  // borrowed

 private:
  CFDictionaryRef fInfo = nullptr;
};

Q_DECLARE_METATYPE(HMCameraMsgInfo)
