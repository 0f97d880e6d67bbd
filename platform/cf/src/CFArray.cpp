// CFArray and CFMutableArray: a vector of values held through the array's callbacks.
#include <CoreFoundation/CFArray.h>

#include "CFCollectionCallBacks.h"

#include <algorithm>
#include <vector>

using namespace zcf;

struct __CFArray final : Object {
  static constexpr CFTypeID kTypeID = kCFTypeIDArray;
  __CFArray(const CallBacks& c, bool m) : Object(kTypeID), cb(c), isMutable(m) {}
  ~__CFArray() override {
    for (const void* v : values) cb.doRelease(v);
  }

  bool equalTo(const Object* other) const override {
    auto* o = static_cast<const __CFArray*>(other);
    if (values.size() != o->values.size()) return false;
    for (size_t i = 0; i < values.size(); ++i)
      if (!cb.same(values[i], o->values[i])) return false;
    return true;
  }
  CFHashCode hashCode() const override { return values.size(); }
  void describe(QString& out, int indent, bool) const override {
    if (values.empty()) {
      out += QStringLiteral("()");
      return;
    }
    out += QStringLiteral("(\n");
    for (size_t i = 0; i < values.size(); ++i) {
      appendIndent(out, indent + 1);
      cb.describe(out, values[i], indent + 1);
      out += i + 1 < values.size() ? QStringLiteral(",\n") : QStringLiteral("\n");
    }
    appendIndent(out, indent);
    out += QLatin1Char(')');
  }

  const CallBacks cb;
  const bool isMutable;
  std::vector<const void*> values;
};

namespace {

__CFArray* array(CFTypeRef cf) { return cast<__CFArray>(cf); }

__CFArray* mutableArray(CFTypeRef cf, const char* function) {
  __CFArray* a = array(cf);
  if (!a)
    warn(function, "not an array");
  else if (!a->isMutable)
    warn(function, "array is immutable");
  return a && a->isMutable ? a : nullptr;
}

bool validRange(const __CFArray* a, CFRange r, const char* function) {
  CFIndex n = static_cast<CFIndex>(a->values.size());
  if (r.location < 0 || r.length < 0 || r.location > n || r.length > n - r.location) {
    warn(function, "range out of bounds");
    return false;
  }
  return true;
}

__CFArray* copyOf(const __CFArray* src, bool isMutable) {
  auto* a = new __CFArray(src->cb, isMutable);
  a->values.reserve(src->values.size());
  for (const void* v : src->values) a->values.push_back(src->cb.doRetain(v));
  return a;
}

}  // namespace

CFTypeID CFArrayGetTypeID(void) { return kCFTypeIDArray; }

CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex numValues, const CFArrayCallBacks* callBacks) {
  if (numValues < 0 || (!values && numValues > 0)) return nullptr;
  auto* a = new __CFArray(callBacksFrom(callBacks), false);
  a->values.reserve(static_cast<size_t>(numValues));
  for (CFIndex i = 0; i < numValues; ++i) a->values.push_back(a->cb.doRetain(values[i]));
  return a;
}

CFArrayRef CFArrayCreateCopy(CFAllocatorRef, CFArrayRef theArray) {
  __CFArray* a = array(theArray);
  if (!a) return nullptr;
  if (!a->isMutable) return static_cast<CFArrayRef>(CFRetain(a));
  return copyOf(a, false);
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex, const CFArrayCallBacks* callBacks) {
  return new __CFArray(callBacksFrom(callBacks), true);
}

CFMutableArrayRef CFArrayCreateMutableCopy(CFAllocatorRef, CFIndex, CFArrayRef theArray) {
  __CFArray* a = array(theArray);
  return a ? copyOf(a, true) : nullptr;
}

CFIndex CFArrayGetCount(CFArrayRef theArray) {
  __CFArray* a = array(theArray);
  return a ? static_cast<CFIndex>(a->values.size()) : 0;
}

CFIndex CFArrayGetCountOfValue(CFArrayRef theArray, CFRange range, const void* value) {
  __CFArray* a = array(theArray);
  if (!a || !validRange(a, range, "CFArrayGetCountOfValue")) return 0;
  CFIndex count = 0;
  for (CFIndex i = range.location; i < range.location + range.length; ++i)
    if (a->cb.same(a->values[static_cast<size_t>(i)], value)) ++count;
  return count;
}

CFIndex CFArrayGetFirstIndexOfValue(CFArrayRef theArray, CFRange range, const void* value) {
  __CFArray* a = array(theArray);
  if (!a || !validRange(a, range, "CFArrayGetFirstIndexOfValue")) return kCFNotFound;
  for (CFIndex i = range.location; i < range.location + range.length; ++i)
    if (a->cb.same(a->values[static_cast<size_t>(i)], value)) return i;
  return kCFNotFound;
}

CFIndex CFArrayGetLastIndexOfValue(CFArrayRef theArray, CFRange range, const void* value) {
  __CFArray* a = array(theArray);
  if (!a || !validRange(a, range, "CFArrayGetLastIndexOfValue")) return kCFNotFound;
  for (CFIndex i = range.location + range.length - 1; i >= range.location; --i)
    if (a->cb.same(a->values[static_cast<size_t>(i)], value)) return i;
  return kCFNotFound;
}

Boolean CFArrayContainsValue(CFArrayRef theArray, CFRange range, const void* value) {
  return CFArrayGetFirstIndexOfValue(theArray, range, value) != kCFNotFound;
}

const void* CFArrayGetValueAtIndex(CFArrayRef theArray, CFIndex idx) {
  __CFArray* a = array(theArray);
  if (!a || idx < 0 || idx >= static_cast<CFIndex>(a->values.size())) {
    warn("CFArrayGetValueAtIndex", "index out of bounds");
    return nullptr;
  }
  return a->values[static_cast<size_t>(idx)];
}

void CFArrayGetValues(CFArrayRef theArray, CFRange range, const void** values) {
  __CFArray* a = array(theArray);
  if (!a || !values || !validRange(a, range, "CFArrayGetValues")) return;
  std::copy_n(a->values.begin() + range.location, range.length, values);
}

void CFArrayApplyFunction(CFArrayRef theArray, CFRange range, CFArrayApplierFunction applier, void* context) {
  __CFArray* a = array(theArray);
  if (!a || !applier || !validRange(a, range, "CFArrayApplyFunction")) return;
  for (CFIndex i = range.location; i < range.location + range.length; ++i)
    applier(a->values[static_cast<size_t>(i)], context);
}

CFIndex CFArrayBSearchValues(CFArrayRef theArray, CFRange range, const void* value, CFComparatorFunction comparator,
                             void* context) {
  __CFArray* a = array(theArray);
  if (!a || !comparator || !validRange(a, range, "CFArrayBSearchValues")) return range.location;
  CFIndex lo = range.location, hi = range.location + range.length;  // answer in [lo, hi]
  while (lo < hi) {
    CFIndex mid = lo + (hi - lo) / 2;
    CFComparisonResult r = comparator(a->values[static_cast<size_t>(mid)], value, context);
    if (r == kCFCompareEqualTo) return mid;
    if (r == kCFCompareLessThan)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

void CFArrayAppendValue(CFMutableArrayRef theArray, const void* value) {
  __CFArray* a = mutableArray(theArray, "CFArrayAppendValue");
  if (a) a->values.push_back(a->cb.doRetain(value));
}

void CFArrayInsertValueAtIndex(CFMutableArrayRef theArray, CFIndex idx, const void* value) {
  __CFArray* a = mutableArray(theArray, "CFArrayInsertValueAtIndex");
  if (!a || !validRange(a, CFRangeMake(idx, 0), "CFArrayInsertValueAtIndex")) return;
  a->values.insert(a->values.begin() + idx, a->cb.doRetain(value));
}

void CFArraySetValueAtIndex(CFMutableArrayRef theArray, CFIndex idx, const void* value) {
  __CFArray* a = mutableArray(theArray, "CFArraySetValueAtIndex");
  if (!a || !validRange(a, CFRangeMake(idx, 0), "CFArraySetValueAtIndex")) return;
  const void* retained = a->cb.doRetain(value);
  if (idx == static_cast<CFIndex>(a->values.size())) {
    a->values.push_back(retained);
    return;
  }
  const void* old = a->values[static_cast<size_t>(idx)];
  a->values[static_cast<size_t>(idx)] = retained;
  a->cb.doRelease(old);
}

void CFArrayRemoveValueAtIndex(CFMutableArrayRef theArray, CFIndex idx) {
  __CFArray* a = mutableArray(theArray, "CFArrayRemoveValueAtIndex");
  if (!a || idx < 0 || idx >= static_cast<CFIndex>(a->values.size())) {
    if (a) warn("CFArrayRemoveValueAtIndex", "index out of bounds");
    return;
  }
  const void* old = a->values[static_cast<size_t>(idx)];
  a->values.erase(a->values.begin() + idx);
  a->cb.doRelease(old);
}

void CFArrayRemoveAllValues(CFMutableArrayRef theArray) {
  __CFArray* a = mutableArray(theArray, "CFArrayRemoveAllValues");
  if (!a) return;
  std::vector<const void*> old;
  old.swap(a->values);
  for (const void* v : old) a->cb.doRelease(v);
}

void CFArrayReplaceValues(CFMutableArrayRef theArray, CFRange range, const void** newValues, CFIndex newCount) {
  __CFArray* a = mutableArray(theArray, "CFArrayReplaceValues");
  if (!a || !validRange(a, range, "CFArrayReplaceValues") || newCount < 0 || (!newValues && newCount > 0)) return;
  std::vector<const void*> incoming;
  incoming.reserve(static_cast<size_t>(newCount));
  for (CFIndex i = 0; i < newCount; ++i) incoming.push_back(a->cb.doRetain(newValues[i]));
  std::vector<const void*> old(a->values.begin() + range.location, a->values.begin() + range.location + range.length);
  a->values.erase(a->values.begin() + range.location, a->values.begin() + range.location + range.length);
  a->values.insert(a->values.begin() + range.location, incoming.begin(), incoming.end());
  for (const void* v : old) a->cb.doRelease(v);
}

void CFArrayExchangeValuesAtIndices(CFMutableArrayRef theArray, CFIndex idx1, CFIndex idx2) {
  __CFArray* a = mutableArray(theArray, "CFArrayExchangeValuesAtIndices");
  CFIndex n = a ? static_cast<CFIndex>(a->values.size()) : 0;
  if (!a || idx1 < 0 || idx2 < 0 || idx1 >= n || idx2 >= n) {
    if (a) warn("CFArrayExchangeValuesAtIndices", "index out of bounds");
    return;
  }
  std::swap(a->values[static_cast<size_t>(idx1)], a->values[static_cast<size_t>(idx2)]);
}

void CFArraySortValues(CFMutableArrayRef theArray, CFRange range, CFComparatorFunction comparator, void* context) {
  __CFArray* a = mutableArray(theArray, "CFArraySortValues");
  if (!a || !comparator || !validRange(a, range, "CFArraySortValues")) return;
  std::stable_sort(a->values.begin() + range.location, a->values.begin() + range.location + range.length,
                   [&](const void* x, const void* y) { return comparator(x, y, context) == kCFCompareLessThan; });
}

void CFArrayAppendArray(CFMutableArrayRef theArray, CFArrayRef otherArray, CFRange otherRange) {
  __CFArray* a = mutableArray(theArray, "CFArrayAppendArray");
  __CFArray* o = array(otherArray);
  if (!a || !o || !validRange(o, otherRange, "CFArrayAppendArray")) return;
  // Copy first: otherArray may be theArray itself.
  std::vector<const void*> add(o->values.begin() + otherRange.location,
                               o->values.begin() + otherRange.location + otherRange.length);
  for (const void* v : add) a->values.push_back(a->cb.doRetain(v));
}
