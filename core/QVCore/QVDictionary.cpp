// QVDictionary: one generic number accessor serves the char to double getters and
// setters; object getters check the stored type before lending it.
#include "QVDictionary.h"

#include <vector>

#include "QVLog.h"

// Wraps a CFDictionary with typed getters and setters. Reads go through fReadable and writes
// through fWritable; when both are set they are the same object, and one reference covers the
// pair. Setters end in Store, which refuses a wrapper without fWritable, and typed getters check
// the stored type and fall back to a default or null. Objects returned by getters are borrowed,
// while copyDictionary gives the caller a new dictionary.
QVDictionary::QVDictionary()
    : fWritable(CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                          &kCFTypeDictionaryValueCallBacks)),
      fReadable(fWritable) {
  if (!fWritable) QV_LOG_EVENT(kQVResultNotCreated);
}

// Sets fReadable alone, for reading. The overload follows the argument's declared type, so a
// mutable dictionary passed as CFDictionaryRef also lands here.
QVDictionary::QVDictionary(CFDictionaryRef dict) : fReadable(dict) {
  if (fReadable)
    CFRetain(fReadable);
  else
    QV_LOG_EVENT(kQVResultBadParam);
}

// One retain serves both pointers, matching the single CFRelease in the destructor.
QVDictionary::QVDictionary(CFMutableDictionaryRef dict) : fWritable(dict), fReadable(dict) {
  if (fReadable)
    CFRetain(fReadable);
  else
    QV_LOG_EVENT(kQVResultBadParam);
}

QVDictionary::~QVDictionary() {
  // The dictionary is released, not emptied: whoever retained it from
  // mutableDictionary() keeps its contents.
  if (fReadable) CFRelease(fReadable);
  ReleaseArray(fKeys);
  ReleaseArray(fValues);
}

// Emptying comes before the release, so even someone who retained an array from getKeys or
// getValues finds it empty afterwards. Copy the array to keep its contents.
void QVDictionary::ReleaseArray(CFMutableArrayRef& array) {
  if (!array) return;
  CFArrayRemoveAllValues(array);
  CFRelease(array);
  array = nullptr;
}

CFMutableDictionaryRef QVDictionary::copyDictionary() const { return copyDictionary(fReadable); }

// The copy is shallow: the new dictionary is separate, but its values are the same objects. The
// caller releases it.
CFMutableDictionaryRef QVDictionary::copyDictionary(CFDictionaryRef dict) {
  if (!dict) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  CFMutableDictionaryRef copy = CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0, dict);
  if (!copy) QV_LOG_EVENT(kQVResultNotCreated);
  return copy;
}

// Returns a snapshot owned by this object, valid until the next getKeys call or destruction. An
// empty or absent dictionary gives null, not an empty array.
CFArrayRef QVDictionary::getKeys() {
  ReleaseArray(fKeys);
  const CFIndex n = fReadable ? CFDictionaryGetCount(fReadable) : 0;
  if (n == 0) return nullptr;
  std::vector<const void*> keys(static_cast<size_t>(n));
  CFDictionaryGetKeysAndValues(fReadable, keys.data(), nullptr);
  // The array retains its keys, so the snapshot outlasts their removal from the dictionary.
  fKeys = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  if (fKeys)
    for (const void* k : keys) CFArrayAppendValue(fKeys, k);
  return fKeys;
}

// Works like getKeys with its own array, so calling one does not disturb the other's result.
CFArrayRef QVDictionary::getValues() {
  ReleaseArray(fValues);
  const CFIndex n = fReadable ? CFDictionaryGetCount(fReadable) : 0;
  if (n == 0) return nullptr;
  std::vector<const void*> values(static_cast<size_t>(n));
  CFDictionaryGetKeysAndValues(fReadable, nullptr, values.data());
  fValues = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  if (fValues)
    for (const void* v : values) CFArrayAppendValue(fValues, v);
  return fValues;
}

CFTypeRef QVDictionary::getValue(CFStringRef key) const {
  return fReadable && key ? CFDictionaryGetValue(fReadable, key) : nullptr;
}

// The single way into the dictionary for all setters. The line comes from the calling setter, so
// the log points there and not at this function. A null value is refused and does not remove the
// key.
void QVDictionary::Store(CFStringRef key, CFTypeRef value, int line) {
  if (!fWritable) {
    QVLogEvent(kQVResultUnsupported, __FILE__, line);
    return;
  }
  if (!key || !value) {
    QVLogEvent(kQVResultBadParam, __FILE__, line);
    return;
  }
  CFDictionarySetValue(fWritable, key, value);
}

void QVDictionary::setValue(CFStringRef key, CFTypeRef value) { Store(key, value, __LINE__); }

bool QVDictionary::containsKey(CFStringRef key) const {
  return fReadable && key && CFDictionaryContainsKey(fReadable, key);
}

bool QVDictionary::containsValue(CFTypeRef value) const {
  return fReadable && value && CFDictionaryContainsValue(fReadable, value);
}

// A value of another type counts as absent, which is what lets the callers cast without a further
// check.
CFTypeRef QVDictionary::GetTyped(CFStringRef key, CFTypeID type) const {
  CFTypeRef v = getValue(key);
  return v && CFGetTypeID(v) == type ? v : nullptr;
}

template <class T>
T QVDictionary::GetNumber(CFStringRef key, T defaultValue, CFNumberType type) const {
  CFNumberRef n = static_cast<CFNumberRef>(GetTyped(key, CFNumberGetTypeID()));
  if (!n) return defaultValue;
  T out = defaultValue;
  CFNumberGetValue(n, type, &out);  // false only reports a lossy conversion; out holds the converted value
  return out;
}

template <class T>
void QVDictionary::SetNumber(CFStringRef key, T value, CFNumberType type) {
  CFNumberRef n = CFNumberCreate(kCFAllocatorDefault, type, &value);
  if (!n) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return;
  }
  Store(key, n, __LINE__);
  // Gives back the reference from CFNumberCreate, also when Store refused the value; CF type
  // callbacks have given the dictionary its own.
  CFRelease(n);
}

// Accepts numbers as well as booleans. They are compared as double, so a stored 0.5 is true, where
// an integer read would cut it to 0. Other types give the default.
bool QVDictionary::getBooleanValue(CFStringRef key, bool defaultValue) const {
  CFTypeRef v = getValue(key);
  if (!v) return defaultValue;
  if (CFGetTypeID(v) == CFBooleanGetTypeID()) return CFBooleanGetValue(static_cast<CFBooleanRef>(v));
  if (CFGetTypeID(v) == CFNumberGetTypeID()) return GetNumber<double>(key, 0.0, kCFNumberDoubleType) != 0.0;
  return defaultValue;
}

void QVDictionary::setBooleanValue(CFStringRef key, bool value) {
  Store(key, value ? kCFBooleanTrue : kCFBooleanFalse, __LINE__);
}

// The long accessors pass an int64_t through long in both directions; a narrower long would cut
// large values.
static_assert(sizeof(long) == sizeof(int64_t), "the long number type holds 64 bits");

int8_t QVDictionary::getCharValue(CFStringRef key, int8_t d) const { return GetNumber(key, d, kCFNumberCharType); }
void QVDictionary::setCharValue(CFStringRef key, int8_t v) { SetNumber(key, v, kCFNumberCharType); }
int16_t QVDictionary::getShortValue(CFStringRef key, int16_t d) const { return GetNumber(key, d, kCFNumberShortType); }
void QVDictionary::setShortValue(CFStringRef key, int16_t v) { SetNumber(key, v, kCFNumberShortType); }
int32_t QVDictionary::getIntValue(CFStringRef key, int32_t d) const { return GetNumber(key, d, kCFNumberIntType); }
void QVDictionary::setIntValue(CFStringRef key, int32_t v) { SetNumber(key, v, kCFNumberIntType); }
int64_t QVDictionary::getLongValue(CFStringRef key, int64_t d) const {
  // The cast makes T long, the type that kCFNumberLongType writes.
  return GetNumber(key, static_cast<long>(d), kCFNumberLongType);
}
void QVDictionary::setLongValue(CFStringRef key, int64_t v) { SetNumber(key, static_cast<long>(v), kCFNumberLongType); }
float QVDictionary::getFloatValue(CFStringRef key, float d) const { return GetNumber(key, d, kCFNumberFloatType); }
void QVDictionary::setFloatValue(CFStringRef key, float v) { SetNumber(key, v, kCFNumberFloatType); }
double QVDictionary::getDoubleValue(CFStringRef key, double d) const { return GetNumber(key, d, kCFNumberDoubleType); }
void QVDictionary::setDoubleValue(CFStringRef key, double v) { SetNumber(key, v, kCFNumberDoubleType); }

// The default comes back as passed, without a retain, so the caller treats both outcomes as
// borrowed.
CFNumberRef QVDictionary::getNumberValue(CFStringRef key, CFNumberRef defaultValue) const {
  CFTypeRef v = GetTyped(key, CFNumberGetTypeID());
  return v ? static_cast<CFNumberRef>(v) : defaultValue;
}
void QVDictionary::setNumberValue(CFStringRef key, CFNumberRef value) { Store(key, value, __LINE__); }

CFStringRef QVDictionary::getStringValue(CFStringRef key, CFStringRef defaultValue) const {
  CFTypeRef v = GetTyped(key, CFStringGetTypeID());
  return v ? static_cast<CFStringRef>(v) : defaultValue;
}
void QVDictionary::setStringValue(CFStringRef key, CFStringRef value) { Store(key, value, __LINE__); }

// There is no default here: null stands for a missing key and for a value of another type alike.
CFDictionaryRef QVDictionary::getDictionaryValue(CFStringRef key) const {
  return static_cast<CFDictionaryRef>(GetTyped(key, CFDictionaryGetTypeID()));
}
void QVDictionary::setDictionaryValue(CFStringRef key, CFDictionaryRef value) { Store(key, value, __LINE__); }

CFArrayRef QVDictionary::getArrayValue(CFStringRef key) const {
  return static_cast<CFArrayRef>(GetTyped(key, CFArrayGetTypeID()));
}
// With CF type callbacks the array is retained, not copied, so later changes to a mutable array
// show through the dictionary.
void QVDictionary::setArrayValue(CFStringRef key, CFArrayRef value) { Store(key, value, __LINE__); }
