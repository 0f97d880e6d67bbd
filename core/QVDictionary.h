// QVDictionary: typed getters (with defaults) and setters over a CoreFoundation
// dictionary of settings or record values, owned or wrapped.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "QVCoreTypes.h"

class QV_EXPORT QVDictionary {
 public:
  QVDictionary();                                      // a new empty mutable dictionary, owned
  explicit QVDictionary(CFDictionaryRef dict);         // read-only over dict (retained; not null)
  explicit QVDictionary(CFMutableDictionaryRef dict);  // reads and writes dict (retained)
  virtual ~QVDictionary();
  QVDictionary(const QVDictionary&) = delete;
  QVDictionary& operator=(const QVDictionary&) = delete;

  // The writable dictionary, not retained; null over an immutable one.
  CFMutableDictionaryRef mutableDictionary() const { return fWritable; }
  // New mutable copies; the caller releases them.
  CFMutableDictionaryRef copyDictionary() const;
  static CFMutableDictionaryRef copyDictionary(CFDictionaryRef dict);

  // All keys or values in a new array owned by the wrapper, valid until the next call
  // of the same kind (which empties and releases it) or the destructor; null when the
  // dictionary is empty.
  CFArrayRef getKeys();
  CFArrayRef getValues();

  CFTypeRef getValue(CFStringRef key) const;  // not retained; null when absent
  void setValue(CFStringRef key, CFTypeRef value);
  bool containsKey(CFStringRef key) const;
  bool containsValue(CFTypeRef value) const;

  // Typed getters answer the default when the key is absent or holds a value of another
  // family; numbers of another number type are converted (a fraction is cut toward zero).
  // Setters replace any value; over a read-only dictionary they log 1025 and do nothing.
  bool getBooleanValue(CFStringRef key, bool defaultValue) const;  // a CFBoolean, or a number (non-zero)
  void setBooleanValue(CFStringRef key, bool value);               // stored as a CFBoolean
  int8_t getCharValue(CFStringRef key, int8_t defaultValue) const;
  void setCharValue(CFStringRef key, int8_t value);
  int16_t getShortValue(CFStringRef key, int16_t defaultValue) const;
  void setShortValue(CFStringRef key, int16_t value);
  int32_t getIntValue(CFStringRef key, int32_t defaultValue) const;
  void setIntValue(CFStringRef key, int32_t value);
  int64_t getLongValue(CFStringRef key, int64_t defaultValue) const;
  void setLongValue(CFStringRef key, int64_t value);
  float getFloatValue(CFStringRef key, float defaultValue) const;
  void setFloatValue(CFStringRef key, float value);
  double getDoubleValue(CFStringRef key, double defaultValue) const;
  void setDoubleValue(CFStringRef key, double value);

  // Objects are lent, not retained; a stored value of another type answers the default
  // (or null).
  CFNumberRef getNumberValue(CFStringRef key, CFNumberRef defaultValue) const;
  void setNumberValue(CFStringRef key, CFNumberRef value);
  CFStringRef getStringValue(CFStringRef key, CFStringRef defaultValue) const;
  void setStringValue(CFStringRef key, CFStringRef value);
  CFDictionaryRef getDictionaryValue(CFStringRef key) const;
  void setDictionaryValue(CFStringRef key, CFDictionaryRef value);
  CFArrayRef getArrayValue(CFStringRef key) const;
  void setArrayValue(CFStringRef key, CFArrayRef value);

 private:
  template <class T>
  T GetNumber(CFStringRef key, T defaultValue, CFNumberType type) const;
  template <class T>
  void SetNumber(CFStringRef key, T value, CFNumberType type);
  CFTypeRef GetTyped(CFStringRef key, CFTypeID type) const;
  void Store(CFStringRef key, CFTypeRef value, int line);
  static void ReleaseArray(CFMutableArrayRef& array);

  CFMutableDictionaryRef fWritable = nullptr;
  CFDictionaryRef fReadable = nullptr;
  CFMutableArrayRef fKeys = nullptr;
  CFMutableArrayRef fValues = nullptr;
};
