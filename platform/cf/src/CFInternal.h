// Internal object model of zelkcf: the common base of every CF object, type ids,
// checked casts and helpers shared by the units (QString bridging, descriptions).
#ifndef ZELKCF_CFINTERNAL_H
#define ZELKCF_CFINTERNAL_H

#include <CoreFoundation/CFBase.h>

#include <QString>
#include <atomic>

// Fixed type ids; CFCopyTypeIDDescription names them.
enum : CFTypeID {
  kCFTypeIDNull = 1,
  kCFTypeIDAllocator,
  kCFTypeIDString,
  kCFTypeIDBoolean,
  kCFTypeIDNumber,
  kCFTypeIDData,
  kCFTypeIDArray,
  kCFTypeIDDictionary,
  kCFTypeIDSet,
  kCFTypeIDDate,
  kCFTypeIDUUID,
  kCFTypeIDURL,
  kCFTypeIDBundle,
  kCFTypeIDError,
  kCFTypeIDRunLoop,
  kCFTypeIDTimeZone,
  kCFTypeIDCount
};

namespace zcf {

// Base of every object. Constant objects (CFSTR strings, booleans, kCFNull ...) ignore
// retain and release and are never deleted.
struct Object {
  constexpr explicit Object(CFTypeID type, bool constant = false) : typeID(type), isConstant(constant) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Called only with another object of the same type id.
  virtual bool equalTo(const Object* other) const { return this == other; }
  virtual CFHashCode hashCode() const { return static_cast<CFHashCode>(reinterpret_cast<uintptr_t>(this) >> 4); }
  // Appends the description; indent is the nesting level for containers, nested says
  // the object is shown inside a container (strings are then quoted when needed).
  virtual void describe(QString& out, int indent, bool nested) const;

  const CFTypeID typeID;
  const bool isConstant;
  std::atomic<CFIndex> refCount{1};
};

inline const Object* object(CFTypeRef cf) { return static_cast<const Object*>(cf); }
inline Object* mutableObject(CFTypeRef cf) { return const_cast<Object*>(static_cast<const Object*>(cf)); }

// The object as T when its type id is T::kTypeID, else null.
template <class T>
inline T* cast(CFTypeRef cf) {
  if (!cf || object(cf)->typeID != T::kTypeID) return nullptr;
  return static_cast<T*>(mutableObject(cf));
}

// Writes a one-line warning about a misuse (bad range, mutation of an immutable object) to stderr.
void warn(const char* function, const char* what);

// Description helpers.
void appendDescription(QString& out, CFTypeRef cf, int indent, bool nested);
void appendIndent(QString& out, int indent);
QString describePointer(const void* p);

// String bridging (CFString.cpp).
const QString& stringText(CFStringRef s);  // empty for null or non-strings
CFStringRef makeString(const QString& text);
CFStringRef makeString(QString&& text);
CFMutableStringRef makeMutableString(const QString& text);
bool isString(CFTypeRef cf);

// Deep immutable copy of a property-list value (strings, data, numbers, booleans, dates,
// arrays, dictionaries); other objects are retained. Used where values are kept.
CFTypeRef copyPropertyListValue(CFTypeRef value);

}  // namespace zcf

#endif
