// Settings-form dictionary helpers.
#include "model/QVStackDictionary.h"

#include <cmath>
#include <vector>

#include "QVQtCF.h"

namespace QVStackDictionary {

// Reads typed values out of Core Foundation dictionaries, copies or filters them, and stores
// numbers and strings. Reads check the value's type before casting, and the arrays and
// dictionaries they return are borrowed from the parent, while the create functions return a
// reference the caller must release.
QString string(CFDictionaryRef dict, CFStringRef key) {
  if (!dict || CFGetTypeID(dict) != CFDictionaryGetTypeID()) return QString();
  return QVQtCF::toQString(CFDictionaryGetValue(dict, key));
}

// The copy is shallow: the values are shared with dict, and capacity 0 sets no limit on growth.
CFMutableDictionaryRef createMutableCopy(CFDictionaryRef dict) {
  return dict ? CFDictionaryCreateMutableCopy(nullptr, 0, dict)
              : CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
}

// The result is created at the first unclaimed key, so an empty dict gives null as well.
CFMutableDictionaryRef createWithout(CFDictionaryRef dict, const std::function<bool(CFTypeRef key)>& claimed) {
  if (!dict) return nullptr;
  const CFIndex count = CFDictionaryGetCount(dict);
  std::vector<const void*> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
  CFDictionaryGetKeysAndValues(dict, keys.data(), values.data());
  CFMutableDictionaryRef left = nullptr;
  for (CFIndex i = 0; i < count; ++i) {
    if (claimed(keys[size_t(i)])) continue;
    if (!left)
      left = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFDictionarySetValue(left, keys[size_t(i)], values[size_t(i)]);
  }
  return left;
}

// wrong is set but never cleared, so the caller starts it at false and can share one flag between
// several reads.
CFArrayRef array(CFDictionaryRef dict, CFStringRef key, bool* wrong) {
  CFTypeRef value = dict ? CFDictionaryGetValue(dict, key) : nullptr;
  if (value && CFGetTypeID(value) != CFArrayGetTypeID()) {
    *wrong = true;
    return nullptr;
  }
  return static_cast<CFArrayRef>(value);
}

CFDictionaryRef dictionary(CFDictionaryRef dict, CFStringRef key, bool* wrong) {
  CFTypeRef value = dict ? CFDictionaryGetValue(dict, key) : nullptr;
  if (value && CFGetTypeID(value) != CFDictionaryGetTypeID()) {
    *wrong = true;
    return nullptr;
  }
  return static_cast<CFDictionaryRef>(value);
}

bool integer(CFDictionaryRef dict, CFStringRef key, int64_t* out) {
  CFTypeRef value = dict ? CFDictionaryGetValue(dict, key) : nullptr;
  double number = 0;
  // 3.0 passes and 3.5 does not. The 9e15 limit lies below 2^53, up to which a double holds each
  // whole number exactly. On false, out is left untouched.
  if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
      !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number) || !std::isfinite(number) ||
      number != std::floor(number) || std::fabs(number) > 9e15)
    return false;
  *out = int64_t(number);
  return true;
}

void setInteger(CFMutableDictionaryRef dict, CFStringRef key, int64_t value) {
  CFNumberRef number = CFNumberCreate(nullptr, kCFNumberSInt64Type, &value);
  CFDictionarySetValue(dict, key, number);
  // Balances the Create; the dictionary keeps its own reference.
  CFRelease(number);
}

void setString(CFMutableDictionaryRef dict, CFStringRef key, const QString& value) {
  CFStringRef text = QVQtCF::createString(value);
  CFDictionarySetValue(dict, key, text);
  CFRelease(text);
}

}  // namespace QVStackDictionary
