// CFDictionary and CFMutableDictionary: a hash table whose keys are hashed and compared
// through the key callbacks and whose values are held through the value callbacks.
#include <CoreFoundation/CFDictionary.h>

#include "CFCollectionCallBacks.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace zcf;

// Keeps key and value pointers in an unordered map and sends hashing, comparing, retaining and
// releasing through two callback sets fixed at creation. Public functions resolve their argument
// through dict or, for edits, mutableDict, and do nothing or return an empty result when that
// yields null. Entries come in through set or copyOf, which retain key and value once each; clear
// and CFDictionaryRemoveValue give those references back.
struct __CFDictionary final : Object {
  static constexpr CFTypeID kTypeID = kCFTypeIDDictionary;
  using Map = std::unordered_map<const void*, const void*, CallBackHash, CallBackEqual>;

  __CFDictionary(const CallBacks& k, const CallBacks& v, bool m, size_t buckets = 0)
      : Object(kTypeID),
        keyCb(k),
        valueCb(v),
        isMutable(m),
        map(buckets, CallBackHash{&keyCb}, CallBackEqual{&keyCb}) {}
  ~__CFDictionary() override { clear(); }

  void clear() {
    // The entries move to a local map first, so a release callback that reaches back into this
    // dictionary finds it empty rather than holding released pointers.
    Map old(0, CallBackHash{&keyCb}, CallBackEqual{&keyCb});
    old.swap(map);
    for (auto& [k, v] : old) {
      keyCb.doRelease(k);
      valueCb.doRelease(v);
    }
  }

  bool equalTo(const Object* other) const override {
    auto* o = static_cast<const __CFDictionary*>(other);
    // Keys are unique within a map, so with equal counts it is enough to find each key of this map
    // in the other one. The lookup uses the other dictionary's key callbacks, the value test this
    // one's.
    if (map.size() != o->map.size()) return false;
    for (auto& [k, v] : map) {
      auto it = o->map.find(k);
      if (it == o->map.end() || !valueCb.same(v, it->second)) return false;
    }
    return true;
  }
  // Equal dictionaries have equal counts, so this agrees with equalTo. Dictionaries of the same
  // size collide, and a mutable one changes its hash as entries come and go.
  CFHashCode hashCode() const override { return map.size(); }
  void describe(QString& out, int indent, bool) const override {
    if (map.empty()) {
      out += QStringLiteral("{}");
      return;
    }
    // Entries sorted by their key text so the description is stable.
    std::vector<std::pair<QString, const void*>> entries;
    entries.reserve(map.size());
    for (auto& [k, v] : map) {
      QString key;
      keyCb.describe(key, k, indent + 1);
      entries.emplace_back(std::move(key), v);
    }
    // Only the key text is compared, so entries whose keys read the same have no fixed order among
    // themselves.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out += QStringLiteral("{\n");
    for (auto& [key, v] : entries) {
      appendIndent(out, indent + 1);
      out += key;
      out += QStringLiteral(" = ");
      valueCb.describe(out, v, indent + 1);
      out += QStringLiteral(";\n");
    }
    appendIndent(out, indent);
    out += QLatin1Char('}');
  }

  // Adds or replaces; the key is kept when present (only the value changes).
  void set(const void* key, const void* value, bool add, bool replace) {
    auto it = map.find(key);
    if (it == map.end()) {
      // Key and value are retained only when an entry is really created, so a call that changes
      // nothing leaves no extra reference behind.
      if (add) map.emplace(keyCb.doRetain(key), valueCb.doRetain(value));
      return;
    }
    if (!replace) return;
    const void* old = it->second;
    // The new value is retained before the old one is released. If both are the same object and
    // this dictionary holds its last reference, the other order would destroy it.
    it->second = valueCb.doRetain(value);
    valueCb.doRelease(old);
  }

  // The map's hash and equality functors hold the address of this member, so it has to stay
  // declared before map, which is then destroyed first.
  const CallBacks keyCb;
  const CallBacks valueCb;
  const bool isMutable;
  Map map;
};

namespace {

__CFDictionary* dict(CFTypeRef cf) { return cast<__CFDictionary>(cf); }

// Editing functions go through here, so misuse is reported under the name of the public function;
// the read functions use dict and stay silent.
__CFDictionary* mutableDict(CFTypeRef cf, const char* function) {
  __CFDictionary* d = dict(cf);
  if (!d)
    warn(function, "not a dictionary");
  else if (!d->isMutable)
    warn(function, "dictionary is immutable");
  return d && d->isMutable ? d : nullptr;
}

__CFDictionary* copyOf(const __CFDictionary* src, bool isMutable) {
  auto* d = new __CFDictionary(src->keyCb, src->valueCb, isMutable, src->map.size());
  // Source keys are already unique, so set and its lookup aren't needed. Retaining through the
  // callbacks means that copy-string keys go through copyStringRetain again.
  for (auto& [k, v] : src->map) d->map.emplace(d->keyCb.doRetain(k), d->valueCb.doRetain(v));
  return d;
}

}  // namespace

CFTypeID CFDictionaryGetTypeID(void) { return kCFTypeIDDictionary; }

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values, CFIndex numValues,
                                   const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks) {
  if (numValues < 0 || ((!keys || !values) && numValues > 0)) return nullptr;
  // The entry count serves as the initial bucket count, which limits rehashing during the fill.
  auto* d = new __CFDictionary(callBacksFrom(keyCallBacks), callBacksFrom(valueCallBacks), false,
                               static_cast<size_t>(numValues));
  // With duplicate keys the first key object stays and the last value wins: keys a, b, a with
  // values 1, 2, 3 give two entries, and a maps to 3.
  for (CFIndex i = 0; i < numValues; ++i) d->set(keys[i], values[i], true, true);
  return d;
}

CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef, CFDictionaryRef theDict) {
  __CFDictionary* d = dict(theDict);
  if (!d) return nullptr;
  // An immutable dictionary can be shared, so only a mutable one is really copied.
  if (!d->isMutable) return static_cast<CFDictionaryRef>(CFRetain(d));
  return copyOf(d, false);
}

// The capacity argument is ignored. Null callbacks give entries that aren't retained and are
// compared by address.
CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex, const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks) {
  return new __CFDictionary(callBacksFrom(keyCallBacks), callBacksFrom(valueCallBacks), true);
}

CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef, CFIndex, CFDictionaryRef theDict) {
  __CFDictionary* d = dict(theDict);
  return d ? copyOf(d, true) : nullptr;
}

CFIndex CFDictionaryGetCount(CFDictionaryRef theDict) {
  __CFDictionary* d = dict(theDict);
  return d ? static_cast<CFIndex>(d->map.size()) : 0;
}

CFIndex CFDictionaryGetCountOfKey(CFDictionaryRef theDict, const void* key) {
  return CFDictionaryContainsKey(theDict, key) ? 1 : 0;
}

// Values have no index, so this walks the whole map, as CFDictionaryContainsValue does until its
// first match.
CFIndex CFDictionaryGetCountOfValue(CFDictionaryRef theDict, const void* value) {
  __CFDictionary* d = dict(theDict);
  if (!d) return 0;
  CFIndex n = 0;
  for (auto& [k, v] : d->map)
    if (d->valueCb.same(v, value)) ++n;
  return n;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef theDict, const void* key) {
  __CFDictionary* d = dict(theDict);
  return d && d->map.find(key) != d->map.end();
}

Boolean CFDictionaryContainsValue(CFDictionaryRef theDict, const void* value) {
  __CFDictionary* d = dict(theDict);
  if (!d) return false;
  for (auto& [k, v] : d->map)
    if (d->valueCb.same(v, value)) return true;
  return false;
}

const void* CFDictionaryGetValue(CFDictionaryRef theDict, const void* key) {
  __CFDictionary* d = dict(theDict);
  if (!d) return nullptr;
  auto it = d->map.find(key);
  // The value is returned without a new reference. Null can also be a stored value;
  // CFDictionaryGetValueIfPresent tells the two cases apart.
  return it == d->map.end() ? nullptr : it->second;
}

Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef theDict, const void* key, const void** value) {
  __CFDictionary* d = dict(theDict);
  if (!d) return false;
  auto it = d->map.find(key);
  // When the key is absent, the caller's variable keeps its old content.
  if (it == d->map.end()) return false;
  if (value) *value = it->second;
  return true;
}

// Each array given must have room for as many pointers as the dictionary has entries. Index i in
// both belongs to the same entry; the order is that of the hash table, and nothing is retained.
void CFDictionaryGetKeysAndValues(CFDictionaryRef theDict, const void** keys, const void** values) {
  __CFDictionary* d = dict(theDict);
  if (!d) return;
  size_t i = 0;
  for (auto& [k, v] : d->map) {
    if (keys) keys[i] = k;
    if (values) values[i] = v;
    ++i;
  }
}

void CFDictionaryApplyFunction(CFDictionaryRef theDict, CFDictionaryApplierFunction applier, void* context) {
  __CFDictionary* d = dict(theDict);
  if (!d || !applier) return;
  // The applier must not add or remove entries here, because that can invalidate the running
  // iteration.
  for (auto& [k, v] : d->map) applier(k, v, context);
}

void CFDictionaryAddValue(CFMutableDictionaryRef theDict, const void* key, const void* value) {
  // With key k holding 1, adding 2 leaves 1 in place while setting 2 stores it. With k absent,
  // both create the entry, and CFDictionaryReplaceValue does nothing.
  if (__CFDictionary* d = mutableDict(theDict, "CFDictionaryAddValue")) d->set(key, value, true, false);
}

void CFDictionarySetValue(CFMutableDictionaryRef theDict, const void* key, const void* value) {
  if (__CFDictionary* d = mutableDict(theDict, "CFDictionarySetValue")) d->set(key, value, true, true);
}

void CFDictionaryReplaceValue(CFMutableDictionaryRef theDict, const void* key, const void* value) {
  if (__CFDictionary* d = mutableDict(theDict, "CFDictionaryReplaceValue")) d->set(key, value, false, true);
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef theDict, const void* key) {
  __CFDictionary* d = mutableDict(theDict, "CFDictionaryRemoveValue");
  if (!d) return;
  auto it = d->map.find(key);
  if (it == d->map.end()) return;
  // Both pointers are read out before the erase destroys the node. Releasing comes last, so
  // callbacks see a dictionary that no longer has the entry.
  const void* k = it->first;
  const void* v = it->second;
  d->map.erase(it);
  d->keyCb.doRelease(k);
  d->valueCb.doRelease(v);
}

void CFDictionaryRemoveAllValues(CFMutableDictionaryRef theDict) {
  if (__CFDictionary* d = mutableDict(theDict, "CFDictionaryRemoveAllValues")) d->clear();
}
