// The first-version filters' table and the renaming of a stored bundle's items.
#include "model/QVStackRenamedFilters.h"

#include <cmath>

#include "QVLog.h"
#include "QVQtCF.h"

namespace {

struct RenamedKey {
  const char* from;
  const char* to;
  double scale;  // the new value is the old one times this
  bool integer;  // the new key holds a whole number
};
struct Switch {
  const char* item;
  const char* key;
  bool on;
};
struct RenamedItem {
  const char* from;
  const char* to;
  RenamedKey keys[2];
  Switch switches[2];
};

// The first sharpening was an unsharp mask with an amount and an edge threshold (0..1).
const RenamedItem kRenamed[] = {
    {"QVCoreFilterEffectsSharpening",
     "QVCoreFilterUnsharpMask",
     {{"SharpeningAmount", "UnsharpMaskStrength", 1.0, false},
      {"SharpeningThreshold", "UnsharpMaskThreshold", 204.0, true}},
     {{"QVCoreFilterUnsharpMask", "UnsharpMaskEnabled", true},
      {"QVCoreFilterSharpenHighPass", "SharpenHighPassEnabled", false}}},
};

CFStringRef Str(const char* text) { return QVQtCF::createString(QString::fromLatin1(text)); }

// The item dictionary under `name` in `items`, made (empty) when missing, as a mutable copy set back.
CFMutableDictionaryRef MutableItem(CFMutableDictionaryRef items, CFStringRef name) {
  CFTypeRef existing = CFDictionaryGetValue(items, name);
  CFMutableDictionaryRef item =
      existing && CFGetTypeID(existing) == CFDictionaryGetTypeID()
          ? CFDictionaryCreateMutableCopy(nullptr, 0, static_cast<CFDictionaryRef>(existing))
          : CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(items, name, item);
  CFRelease(item);  // held by `items`
  return item;
}

}  // namespace

namespace QVStackRenamedFilters {

CFDictionaryRef createRenamed(CFDictionaryRef info) {
  if (!info || CFGetTypeID(info) != CFDictionaryGetTypeID()) return nullptr;
  CFTypeRef items = CFDictionaryGetValue(info, CFSTR("items"));
  if (!items || CFGetTypeID(items) != CFDictionaryGetTypeID()) return nullptr;
  CFMutableDictionaryRef renamed = nullptr;
  for (const RenamedItem& row : kRenamed) {
    QVQtCF::Ref<CFStringRef> from(Str(row.from)), to(Str(row.to));
    CFTypeRef old = CFDictionaryGetValue(static_cast<CFDictionaryRef>(items), from.get());
    if (!old || CFGetTypeID(old) != CFDictionaryGetTypeID()) continue;
    if (!renamed) renamed = CFDictionaryCreateMutableCopy(nullptr, 0, static_cast<CFDictionaryRef>(items));
    CFDictionaryRemoveValue(renamed, from.get());
    if (CFDictionaryContainsKey(renamed, to.get())) continue;  // today's item is there already
    QVLogUTF8("QVStackRenamedFilters: %s read as %s", row.from, row.to);
    CFMutableDictionaryRef item = MutableItem(renamed, to.get());
    for (const RenamedKey& key : row.keys) {
      QVQtCF::Ref<CFStringRef> oldKey(Str(key.from)), newKey(Str(key.to));
      CFTypeRef value = CFDictionaryGetValue(static_cast<CFDictionaryRef>(old), oldKey.get());
      double number = 0;
      if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
          !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number) || !std::isfinite(number))
        continue;
      number *= key.scale;
      if (key.integer) {
        const int64_t whole = int64_t(std::llround(number));
        QVQtCF::Ref<CFNumberRef> made(CFNumberCreate(nullptr, kCFNumberSInt64Type, &whole));
        CFDictionarySetValue(item, newKey.get(), made.get());
      } else {
        QVQtCF::Ref<CFNumberRef> made(CFNumberCreate(nullptr, kCFNumberDoubleType, &number));
        CFDictionarySetValue(item, newKey.get(), made.get());
      }
    }
    for (const Switch& sw : row.switches) {
      QVQtCF::Ref<CFStringRef> name(Str(sw.item)), key(Str(sw.key));
      CFDictionarySetValue(MutableItem(renamed, name.get()), key.get(), sw.on ? kCFBooleanTrue : kCFBooleanFalse);
    }
  }
  if (!renamed) return nullptr;
  CFMutableDictionaryRef out = CFDictionaryCreateMutableCopy(nullptr, 0, info);
  CFDictionarySetValue(out, CFSTR("items"), renamed);
  CFRelease(renamed);
  return out;
}

}  // namespace QVStackRenamedFilters
