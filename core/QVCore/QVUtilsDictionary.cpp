// Typed dictionary access and the number, array and dictionary helpers.
#include "QVUtilsDictionary.h"

#include <cstring>
#include <type_traits>
#include <vector>

#include "BaseCF.h"
#include "QVGuard.h"
#include "QVLog.h"

namespace {

bool IsNumber(CFTypeRef v) { return v && CFGetTypeID(v) == CFNumberGetTypeID(); }

// Stores the object that make creates under key (the dictionary retains it); nothing,
// and event 1002, when it cannot be made. Nothing thrown inside leaves the function.
template <class Make>
void StoreNew(CFMutableDictionaryRef dict, const void* key, Make&& make) {
  QVGuardValue<int>(0, [&] {
    CFHolder<CFTypeRef> value(make());
    if (!value) {
      QV_LOG_EVENT(kQVResultNotCreated);
      return 0;
    }
    CFDictionarySetValue(dict, key, value.get());
    return 0;
  });
}

// Stores value as a new CFNumber of the given type under key (the dictionary retains it).
template <class T>
void SetNumber(CFMutableDictionaryRef dict, const void* key, CFNumberType type, T value) {
  if (!dict || !key) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  StoreNew(dict, key, [&] { return CFNumberCreate(kCFAllocatorDefault, type, &value); });
}

// The number under key converted to T (a fraction is cut toward zero); 0 when missing.
template <class T>
T GetNumber(CFDictionaryRef dict, const void* key, CFNumberType type) {
  if (!dict || !key) {
    QV_LOG_EVENT(kQVResultBadParam);
    return T(0);
  }
  CFTypeRef v = CFDictionaryGetValue(dict, key);
  T out = T(0);
  if (IsNumber(v)) CFNumberGetValue(static_cast<CFNumberRef>(v), type, &out);
  return out;
}

void SetObject(CFMutableDictionaryRef dict, CFStringRef key, CFTypeRef value) {
  if (!dict || !key || !value) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  QVGuardValue<int>(0, [&] {
    CFDictionarySetValue(dict, key, value);
    return 0;
  });
}

CFTypeRef GetTyped(CFDictionaryRef dict, CFStringRef key, CFTypeID type) {
  if (!dict || !key) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  CFTypeRef v = CFDictionaryGetValue(dict, key);
  return v && CFGetTypeID(v) == type ? v : nullptr;
}

// Geometry records are runs of 32-bit fields (int32_t or float), written little-endian.
template <class R>
void SetRecord(CFMutableDictionaryRef dict, CFStringRef key, const R& record) {
  static_assert(sizeof(R) % 4 == 0 && std::is_trivially_copyable_v<R>);
  if (!dict || !key) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  uint32_t fields[sizeof(R) / 4];
  std::memcpy(fields, &record, sizeof(R));
  UInt8 bytes[sizeof(R)];
  for (size_t i = 0; i < sizeof(R) / 4; ++i)
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = UInt8(fields[i] >> (8 * b));
  StoreNew(dict, key, [&] { return CFDataCreate(kCFAllocatorDefault, bytes, CFIndex(sizeof(R))); });
}

template <class R>
R GetRecord(CFDictionaryRef dict, CFStringRef key) {
  R record{};
  CFTypeRef v = GetTyped(dict, key, CFDataGetTypeID());
  if (!dict || !key) return record;
  CFDataRef data = static_cast<CFDataRef>(v);
  if (!data || CFDataGetLength(data) != CFIndex(sizeof(R))) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return record;
  }
  UInt8 bytes[sizeof(R)];
  CFDataGetBytes(data, CFRangeMake(0, CFIndex(sizeof(R))), bytes);
  uint32_t fields[sizeof(R) / 4];
  for (size_t i = 0; i < sizeof(R) / 4; ++i) {
    fields[i] = 0;
    for (int b = 0; b < 4; ++b) fields[i] |= uint32_t(bytes[i * 4 + b]) << (8 * b);
  }
  std::memcpy(&record, fields, sizeof(R));
  return record;
}

}  // namespace

extern "C" {

void QVUtilsCFDictionarySetValueInt(CFMutableDictionaryRef dict, CFStringRef key, int32_t value) {
  SetNumber(dict, key, kCFNumberSInt32Type, value);
}
int32_t QVUtilsCFDictionaryGetValueInt(CFDictionaryRef dict, CFStringRef key) {
  return GetNumber<int32_t>(dict, key, kCFNumberSInt32Type);
}

void QVUtilsCFDictionarySetValueBool(CFMutableDictionaryRef dict, CFStringRef key, bool value) {
  SetNumber(dict, key, kCFNumberSInt32Type, int32_t(value ? 1 : 0));
}
bool QVUtilsCFDictionaryGetValueBool(CFDictionaryRef dict, CFStringRef key) {
  // Read as a double so that a fraction such as 0.5 still counts as non-zero.
  return GetNumber<double>(dict, key, kCFNumberFloat64Type) != 0.0;
}

void QVUtilsCFDictionarySetValueLongLong(CFMutableDictionaryRef dict, CFStringRef key, int64_t value) {
  SetNumber(dict, key, kCFNumberSInt64Type, value);
}
int64_t QVUtilsCFDictionaryGetValueLongLong(CFDictionaryRef dict, CFStringRef key) {
  return GetNumber<int64_t>(dict, key, kCFNumberSInt64Type);
}

void QVUtilsCFDictionarySetValueFloat(CFMutableDictionaryRef dict, CFStringRef key, float value) {
  SetNumber(dict, key, kCFNumberFloatType, value);
}
float QVUtilsCFDictionaryGetValueFloat(CFDictionaryRef dict, CFStringRef key) {
  return GetNumber<float>(dict, key, kCFNumberFloatType);
}

void QVUtilsCFDictionarySetValueDouble(CFMutableDictionaryRef dict, CFStringRef key, double value) {
  SetNumber(dict, key, kCFNumberDoubleType, value);
}
double QVUtilsCFDictionaryGetValueDouble(CFDictionaryRef dict, CFStringRef key) {
  return GetNumber<double>(dict, key, kCFNumberDoubleType);
}

void QVUtilsCFDictionarySetValuePointer(CFMutableDictionaryRef dict, CFStringRef key, const void* value) {
  SetNumber(dict, key, kCFNumberSInt64Type, int64_t(reinterpret_cast<intptr_t>(value)));
}
void* QVUtilsCFDictionaryGetValuePointer(CFDictionaryRef dict, CFStringRef key) {
  return reinterpret_cast<void*>(intptr_t(GetNumber<int64_t>(dict, key, kCFNumberSInt64Type)));
}

void QVUtilsCFDictionarySetValueCFStringRef(CFMutableDictionaryRef dict, CFStringRef key, CFStringRef value) {
  SetObject(dict, key, value);
}
CFStringRef QVUtilsCFDictionaryGetValueCFStringRef(CFDictionaryRef dict, CFStringRef key) {
  return static_cast<CFStringRef>(GetTyped(dict, key, CFStringGetTypeID()));
}
void QVUtilsCFDictionarySetValueCFDataRef(CFMutableDictionaryRef dict, CFStringRef key, CFDataRef value) {
  SetObject(dict, key, value);
}
void QVUtilsCFDictionarySetCFDictionary(CFMutableDictionaryRef dict, CFStringRef key, CFDictionaryRef value) {
  SetObject(dict, key, value);
}
CFDictionaryRef QVUtilsCFDictionaryGetCFDictionary(CFDictionaryRef dict, CFStringRef key) {
  return static_cast<CFDictionaryRef>(GetTyped(dict, key, CFDictionaryGetTypeID()));
}

#define QV_RECORD_ACCESSORS(Name, Type)                                                              \
  void QVUtilsCFDictionarySetValue##Name(CFMutableDictionaryRef dict, CFStringRef key, Type value) { \
    SetRecord(dict, key, value);                                                                     \
  }                                                                                                  \
  Type QVUtilsCFDictionaryGetValue##Name(CFDictionaryRef dict, CFStringRef key) { return GetRecord<Type>(dict, key); }

QV_RECORD_ACCESSORS(QVPoint, _QVPoint)
QV_RECORD_ACCESSORS(QVPointF, _QVPointF)
QV_RECORD_ACCESSORS(QVVec2, _QVPoint)
QV_RECORD_ACCESSORS(QVVec2F, _QVPointF)
QV_RECORD_ACCESSORS(QVVec3, _QVVec3)
QV_RECORD_ACCESSORS(QVVec3F, _QVVec3F)
QV_RECORD_ACCESSORS(QVVec4, _QVVec4)
QV_RECORD_ACCESSORS(QVVec4F, _QVVec4F)
QV_RECORD_ACCESSORS(QVRect, _QVRect)
QV_RECORD_ACCESSORS(QVRectF, _QVRectF)

#undef QV_RECORD_ACCESSORS

void QVUtilsCFDictionarySetKeyInt(CFMutableDictionaryRef dict, int32_t key, CFTypeRef value) {
  if (!dict || !value) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  CFHolder<CFNumberRef> number(QVUtilsCFNumberCreateSInt32(key));
  if (!number) return;
  QVGuardValue<int>(0, [&] {
    CFDictionarySetValue(dict, number.get(), value);
    return 0;
  });
}

CFNumberRef QVUtilsCFNumberCreateSInt32(int32_t value) {
  return QVGuardValue<CFNumberRef>(nullptr, [&] {
    CFNumberRef number = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &value);
    if (!number) QV_LOG_EVENT(kQVResultNotCreated);
    return number;
  });
}

int32_t QVUtilsGetIntValue(CFNumberRef number) {
  int32_t out = 0;
  if (IsNumber(number)) CFNumberGetValue(number, kCFNumberSInt32Type, &out);
  return out;
}

double QVUtilsGetDoubleValue(CFNumberRef number) {
  if (!number) {
    QV_LOG_EVENT(kQVResultBadParam);
    return 0.0;
  }
  double out = 0.0;
  if (IsNumber(number)) CFNumberGetValue(number, kCFNumberDoubleType, &out);
  return out;
}

int32_t QVUtilsCFValueGetInt(CFTypeRef value) {
  if (!value) return 0;
  const CFTypeID type = CFGetTypeID(value);
  if (type == CFNumberGetTypeID()) return QVUtilsGetIntValue(static_cast<CFNumberRef>(value));
  if (type == CFStringGetTypeID()) return CFStringGetIntValue(static_cast<CFStringRef>(value));
  return 0;
}

void QVUtilsCFArrayAppendValueUInt32(CFMutableArrayRef array, uint32_t value) {
  if (!array) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  int32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  CFHolder<CFNumberRef> number(QVUtilsCFNumberCreateSInt32(bits));
  if (!number) return;
  QVGuardValue<int>(0, [&] {
    CFArrayAppendValue(array, number.get());
    return 0;
  });
}

int QVUtilsCFArrayRemoveValue(CFMutableArrayRef array, CFTypeRef value) {
  if (!array) {
    QV_LOG_EVENT(kQVResultBadParam);
    return -1;
  }
  const CFIndex n = CFArrayGetCount(array);
  for (CFIndex i = 0; i < n; ++i) {
    if (CFArrayGetValueAtIndex(array, i) == value) {
      CFArrayRemoveValueAtIndex(array, i);
      return 0;
    }
  }
  return -1;
}

CFMutableDictionaryRef QVUtilsCFDictionaryCreateMutable2(void) {
  return QVGuardValue<CFMutableDictionaryRef>(nullptr, [] {
    CFMutableDictionaryRef dict = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                            &kCFTypeDictionaryValueCallBacks);
    if (!dict) QV_LOG_EVENT(kQVResultNotCreated);
    return dict;
  });
}

CFMutableArrayRef QVUtilsCFDictionaryGetKeysCopy(CFDictionaryRef dict) {
  if (!dict) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  return QVGuardValue<CFMutableArrayRef>(nullptr, [&]() -> CFMutableArrayRef {
    const CFIndex n = CFDictionaryGetCount(dict);
    std::vector<const void*> keys(static_cast<size_t>(n));
    if (n) CFDictionaryGetKeysAndValues(dict, keys.data(), nullptr);
    CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    if (!array) {
      QV_LOG_EVENT(kQVResultNotCreated);
      return nullptr;
    }
    for (const void* key : keys) CFArrayAppendValue(array, key);
    return array;
  });
}

bool QVUtilsCFDictionaryEqual(CFDictionaryRef a, CFDictionaryRef b) {
  if (!a || !b) {
    QV_LOG_EVENT(kQVResultBadParam);
    return false;
  }
  return QVGuardValue<bool>(false, [&] {
    const CFIndex n = CFDictionaryGetCount(a);
    if (n != CFDictionaryGetCount(b)) return false;
    std::vector<const void*> keys(static_cast<size_t>(n)), values(static_cast<size_t>(n));
    if (n) CFDictionaryGetKeysAndValues(a, keys.data(), values.data());
    for (CFIndex i = 0; i < n; ++i) {
      const void* other = nullptr;
      if (!CFDictionaryGetValueIfPresent(b, keys[size_t(i)], &other)) return false;
      if (!CFEqual(values[size_t(i)], other)) return false;
    }
    return true;
  });
}

}  // extern "C"
