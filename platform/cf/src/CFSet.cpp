// CFSet and CFMutableSet: a hash set of distinct values under the set's callbacks.
#include <CoreFoundation/CFSet.h>

#include "CFCollectionCallBacks.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

using namespace zcf;

struct __CFSet final : Object {
  static constexpr CFTypeID kTypeID = kCFTypeIDSet;
  using Table = std::unordered_set<const void*, CallBackHash, CallBackEqual>;

  __CFSet(const CallBacks& c, bool m, size_t buckets = 0)
      : Object(kTypeID), cb(c), isMutable(m), table(buckets, CallBackHash{&cb}, CallBackEqual{&cb}) {}
  ~__CFSet() override { clear(); }

  void clear() {
    Table old(0, CallBackHash{&cb}, CallBackEqual{&cb});
    old.swap(table);
    for (const void* v : old) cb.doRelease(v);
  }

  bool equalTo(const Object* other) const override {
    auto* o = static_cast<const __CFSet*>(other);
    if (table.size() != o->table.size()) return false;
    for (const void* v : table)
      if (o->table.find(v) == o->table.end()) return false;
    return true;
  }
  CFHashCode hashCode() const override { return table.size(); }
  void describe(QString& out, int indent, bool) const override {
    std::vector<QString> items;
    for (const void* v : table) {
      QString s;
      cb.describe(s, v, indent + 1);
      items.push_back(std::move(s));
    }
    std::sort(items.begin(), items.end());
    out += QStringLiteral("{(");
    for (size_t i = 0; i < items.size(); ++i) {
      out += QLatin1Char('\n');
      appendIndent(out, indent + 1);
      out += items[i];
      if (i + 1 < items.size()) out += QLatin1Char(',');
    }
    if (!items.empty()) {
      out += QLatin1Char('\n');
      appendIndent(out, indent);
    }
    out += QStringLiteral(")}");
  }

  void put(const void* value, bool add, bool replace) {
    auto it = table.find(value);
    if (it == table.end()) {
      if (add) table.insert(cb.doRetain(value));
      return;
    }
    if (!replace) return;
    const void* old = *it;
    table.erase(it);
    table.insert(cb.doRetain(value));
    cb.doRelease(old);
  }

  const CallBacks cb;
  const bool isMutable;
  Table table;
};

namespace {

__CFSet* set(CFTypeRef cf) { return cast<__CFSet>(cf); }

__CFSet* mutableSet(CFTypeRef cf, const char* function) {
  __CFSet* s = set(cf);
  if (!s)
    warn(function, "not a set");
  else if (!s->isMutable)
    warn(function, "set is immutable");
  return s && s->isMutable ? s : nullptr;
}

__CFSet* copyOf(const __CFSet* src, bool isMutable) {
  auto* s = new __CFSet(src->cb, isMutable, src->table.size());
  for (const void* v : src->table) s->table.insert(s->cb.doRetain(v));
  return s;
}

}  // namespace

CFTypeID CFSetGetTypeID(void) { return kCFTypeIDSet; }

CFSetRef CFSetCreate(CFAllocatorRef, const void** values, CFIndex numValues, const CFSetCallBacks* callBacks) {
  if (numValues < 0 || (!values && numValues > 0)) return nullptr;
  auto* s = new __CFSet(callBacksFrom(callBacks), false, static_cast<size_t>(numValues));
  for (CFIndex i = 0; i < numValues; ++i) s->put(values[i], true, false);
  return s;
}

CFSetRef CFSetCreateCopy(CFAllocatorRef, CFSetRef theSet) {
  __CFSet* s = set(theSet);
  if (!s) return nullptr;
  if (!s->isMutable) return static_cast<CFSetRef>(CFRetain(s));
  return copyOf(s, false);
}

CFMutableSetRef CFSetCreateMutable(CFAllocatorRef, CFIndex, const CFSetCallBacks* callBacks) {
  return new __CFSet(callBacksFrom(callBacks), true);
}

CFMutableSetRef CFSetCreateMutableCopy(CFAllocatorRef, CFIndex, CFSetRef theSet) {
  __CFSet* s = set(theSet);
  return s ? copyOf(s, true) : nullptr;
}

CFIndex CFSetGetCount(CFSetRef theSet) {
  __CFSet* s = set(theSet);
  return s ? static_cast<CFIndex>(s->table.size()) : 0;
}

CFIndex CFSetGetCountOfValue(CFSetRef theSet, const void* value) { return CFSetContainsValue(theSet, value) ? 1 : 0; }

Boolean CFSetContainsValue(CFSetRef theSet, const void* value) {
  __CFSet* s = set(theSet);
  return s && s->table.find(value) != s->table.end();
}

const void* CFSetGetValue(CFSetRef theSet, const void* value) {
  __CFSet* s = set(theSet);
  if (!s) return nullptr;
  auto it = s->table.find(value);
  return it == s->table.end() ? nullptr : *it;
}

Boolean CFSetGetValueIfPresent(CFSetRef theSet, const void* candidate, const void** value) {
  __CFSet* s = set(theSet);
  if (!s) return false;
  auto it = s->table.find(candidate);
  if (it == s->table.end()) return false;
  if (value) *value = *it;
  return true;
}

void CFSetGetValues(CFSetRef theSet, const void** values) {
  __CFSet* s = set(theSet);
  if (!s || !values) return;
  std::copy(s->table.begin(), s->table.end(), values);
}

void CFSetApplyFunction(CFSetRef theSet, CFSetApplierFunction applier, void* context) {
  __CFSet* s = set(theSet);
  if (!s || !applier) return;
  for (const void* v : s->table) applier(v, context);
}

void CFSetAddValue(CFMutableSetRef theSet, const void* value) {
  if (__CFSet* s = mutableSet(theSet, "CFSetAddValue")) s->put(value, true, false);
}

void CFSetReplaceValue(CFMutableSetRef theSet, const void* value) {
  if (__CFSet* s = mutableSet(theSet, "CFSetReplaceValue")) s->put(value, false, true);
}

void CFSetSetValue(CFMutableSetRef theSet, const void* value) {
  if (__CFSet* s = mutableSet(theSet, "CFSetSetValue")) s->put(value, true, true);
}

void CFSetRemoveValue(CFMutableSetRef theSet, const void* value) {
  __CFSet* s = mutableSet(theSet, "CFSetRemoveValue");
  if (!s) return;
  auto it = s->table.find(value);
  if (it == s->table.end()) return;
  const void* old = *it;
  s->table.erase(it);
  s->cb.doRelease(old);
}

void CFSetRemoveAllValues(CFMutableSetRef theSet) {
  if (__CFSet* s = mutableSet(theSet, "CFSetRemoveAllValues")) s->clear();
}
