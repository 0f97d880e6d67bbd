// The object runtime: retain/release, type ids, equality, hashing, descriptions,
// allocator tokens and kCFNull.
#include "CFInternal.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace zcf {

// Fallback for types without a description of their own: type name and address in angle brackets.
// typeID must lie between 1 and kCFTypeIDCount - 1, the range for which CFCopyTypeIDDescription
// returns a name.
void Object::describe(QString& out, int, bool) const {
  CFStringRef name = CFCopyTypeIDDescription(typeID);
  out += QStringLiteral("<") + stringText(name) + QStringLiteral(" ") + describePointer(this) + QStringLiteral(">");
  CFRelease(name);
}

void warn(const char* function, const char* what) { std::fprintf(stderr, "zelkcf: %s: %s\n", function, what); }

void appendIndent(QString& out, int indent) {
  for (int i = 0; i < indent; ++i) out += QStringLiteral("    ");
}

QString describePointer(const void* p) {
  return QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(p), 16);
}

// Accepts null, which lets CFShow pass its argument on unchecked; other values go to the type's
// own describe override or the default above.
void appendDescription(QString& out, CFTypeRef cf, int indent, bool nested) {
  if (!cf) {
    out += QStringLiteral("(null)");
    return;
  }
  object(cf)->describe(out, indent, nested);
}

namespace {

// Indexed by type id, so the order must follow the kCFTypeID constants. Entry 0 only fills the
// place of the id that CFCopyTypeIDDescription refuses.
const char* const kTypeNames[kCFTypeIDCount] = {
    "",      "CFNull", "CFAllocator", "CFString", "CFBoolean", "CFNumber", "CFData",    "CFArray",   "CFDictionary",
    "CFSet", "CFDate", "CFUUID",      "CFURL",    "CFBundle",  "CFError",  "CFRunLoop", "CFTimeZone"};

}  // namespace
}  // namespace zcf

using namespace zcf;

// Allocators and kCFNull are constant-initialised so that they are valid during any
// static initialisation that uses them.
struct __CFAllocator final : Object {
  // Being constexpr is what lets the tokens below be constinit. The name is stored as a bare
  // pointer and must outlive the object, as a string literal does.
  constexpr explicit __CFAllocator(const char* n) : Object(kCFTypeIDAllocator, true), name(n) {}
  void describe(QString& out, int, bool) const override { out += QLatin1String(name); }
  const char* name;
};

struct __CFNull final : Object {
  constexpr __CFNull() : Object(kCFTypeIDNull, true) {}
  void describe(QString& out, int, bool) const override { out += QStringLiteral("<null>"); }
};

namespace {
constinit __CFAllocator gSystemAllocator("kCFAllocatorSystemDefault");
constinit __CFAllocator gMallocAllocator("kCFAllocatorMalloc");
constinit __CFAllocator gMallocZoneAllocator("kCFAllocatorMallocZone");
constinit __CFAllocator gNullAllocator("kCFAllocatorNull");
constinit __CFNull gNull;
}  // namespace

// The allocator constants are the null pointer in CF for kCFAllocatorDefault; here every
// allocator is a distinct token and NULL is accepted everywhere as the default.
constinit const CFAllocatorRef kCFAllocatorDefault = nullptr;
constinit const CFAllocatorRef kCFAllocatorSystemDefault = &gSystemAllocator;
constinit const CFAllocatorRef kCFAllocatorMalloc = &gMallocAllocator;
constinit const CFAllocatorRef kCFAllocatorMallocZone = &gMallocZoneAllocator;
constinit const CFAllocatorRef kCFAllocatorNull = &gNullAllocator;
constinit const CFNullRef kCFNull = &gNull;

CFTypeID CFAllocatorGetTypeID(void) { return kCFTypeIDAllocator; }
CFTypeID CFNullGetTypeID(void) { return kCFTypeIDNull; }

// Returns a real token and not the null kCFAllocatorDefault, so the result can be used as an
// object.
CFAllocatorRef CFAllocatorGetDefault(void) { return kCFAllocatorSystemDefault; }

// Apart from kCFAllocatorNull, which yields no memory, all tokens share malloc. A block obtained
// through one of them can thus be resized or freed through another.
void* CFAllocatorAllocate(CFAllocatorRef allocator, CFIndex size, CFOptionFlags) {
  if (allocator == kCFAllocatorNull || size <= 0) return nullptr;
  return std::malloc(static_cast<size_t>(size));
}

void* CFAllocatorReallocate(CFAllocatorRef allocator, void* ptr, CFIndex newsize, CFOptionFlags) {
  if (allocator == kCFAllocatorNull) return nullptr;
  // A size of zero or less frees the block, after which ptr must not be used. If realloc itself
  // fails, it also returns null, but the old block remains valid and still belongs to the caller.
  if (newsize <= 0) {
    std::free(ptr);
    return nullptr;
  }
  return std::realloc(ptr, static_cast<size_t>(newsize));
}

void CFAllocatorDeallocate(CFAllocatorRef allocator, void* ptr) {
  // With kCFAllocatorNull the memory is left alone, which suits buffers that are owned elsewhere.
  if (allocator != kCFAllocatorNull) std::free(ptr);
}

CFTypeRef CFRetain(CFTypeRef cf) {
  if (!cf) {
    warn("CFRetain", "NULL argument");
    return nullptr;
  }
  const Object* o = object(cf);
  // Relaxed order is enough, because the caller already holds a reference that keeps the object
  // alive. The const_cast is needed since CF references point to const objects while the count
  // still changes.
  if (!o->isConstant) const_cast<Object*>(o)->refCount.fetch_add(1, std::memory_order_relaxed);
  return cf;
}

void CFRelease(CFTypeRef cf) {
  if (!cf) {
    warn("CFRelease", "NULL argument");
    return;
  }
  Object* o = mutableObject(cf);
  // Constant objects such as gNull live in static storage and must not reach delete.
  if (o->isConstant) return;
  // fetch_sub returns the count before the subtraction: from 2, the first release sees 2 and the
  // second sees 1 and deletes. acq_rel makes the writes of other threads that released earlier
  // visible to the deleting thread.
  if (o->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete o;
}

CFTypeRef CFAutorelease(CFTypeRef cf) { return cf; }

CFIndex CFGetRetainCount(CFTypeRef cf) {
  if (!cf) return 0;
  const Object* o = object(cf);
  // Constant objects are not counted, so the largest CFIndex stands for "never freed". For others
  // the number is a snapshot that another thread may change at once.
  if (o->isConstant) return std::numeric_limits<CFIndex>::max();
  return o->refCount.load(std::memory_order_relaxed);
}

CFTypeID CFGetTypeID(CFTypeRef cf) { return cf ? object(cf)->typeID : 0; }

CFAllocatorRef CFGetAllocator(CFTypeRef) { return kCFAllocatorSystemDefault; }

Boolean CFEqual(CFTypeRef a, CFTypeRef b) {
  if (a == b) return true;
  if (!a || !b) return false;
  const Object* oa = object(a);
  const Object* ob = object(b);
  // Comparing types first means that equalTo receives only an object of its own type id and can
  // cast its argument on that basis.
  if (oa->typeID != ob->typeID) return false;
  return oa->equalTo(ob);
}

CFHashCode CFHash(CFTypeRef cf) { return cf ? object(cf)->hashCode() : 0; }

CFStringRef CFCopyDescription(CFTypeRef cf) {
  if (!cf) return nullptr;
  // A string is its own description and is retained instead of copied, so the caller owes one
  // CFRelease on either path.
  if (isString(cf)) return static_cast<CFStringRef>(CFRetain(cf));
  QString out;
  object(cf)->describe(out, 0, false);
  return makeString(std::move(out));
}

CFStringRef CFCopyTypeIDDescription(CFTypeID type) {
  // Valid ids run from 1 to kCFTypeIDCount - 1; anything else gives null and keeps the table
  // access in bounds. The caller must release the name it gets.
  if (type == 0 || type >= kCFTypeIDCount) return nullptr;
  return makeString(QString::fromLatin1(kTypeNames[type]));
}

void CFShow(CFTypeRef obj) {
  QString out;
  appendDescription(out, obj, 0, false);
  // The byte array needs a name because constData points into it and must stay valid during the
  // fprintf call.
  QByteArray utf8 = out.toUtf8();
  std::fprintf(stderr, "%s\n", utf8.constData());
}
