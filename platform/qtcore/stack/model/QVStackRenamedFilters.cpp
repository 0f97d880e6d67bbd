// The first-version filters' table and the renaming of a stored bundle's items.
#include "model/QVStackRenamedFilters.h"

#include <cmath>

#include "QVLog.h"
#include "QVQtCF.h"

namespace {

struct RenamedKey {
  enum How { kAsIs, kScaled, kWhole };
  const char* from;  // null: no key
  const char* to;
  How how;  // the value as stored, or a number times the scale (rounded for kWhole)
  double scale;
};
struct Switch {
  const char* item;
  const char* key;
  bool on;
};
struct RenamedItem {
  const char* from;
  const char* to;
  RenamedKey keys[3];
  Switch switches[2];  // item null: none
};

// The first sharpening was an unsharp mask with an amount and an edge threshold (0..1); the first
// vignette's amount is today's brightness.
const RenamedItem kRenamed[] = {
    {"QVCoreFilterEffectsSharpening",
     "QVCoreFilterUnsharpMask",
     {{"SharpeningAmount", "UnsharpMaskStrength", RenamedKey::kAsIs, 1.0},
      {"SharpeningThreshold", "UnsharpMaskThreshold", RenamedKey::kWhole, 204.0},
      {nullptr, nullptr, RenamedKey::kAsIs, 1.0}},
     {{"QVCoreFilterUnsharpMask", "UnsharpMaskEnabled", true},
      {"QVCoreFilterSharpenHighPass", "SharpenHighPassEnabled", false}}},
    {"QVCoreFilterEffectsVignette",
     "QVCoreFilterVignette",
     {{"VignetteAmount", "VignetteBrightness", RenamedKey::kAsIs, 1.0},
      {"VignetteMidpoint", "VignetteMidpoint", RenamedKey::kAsIs, 1.0},
      {"VignetteCenter", "VignetteCenter", RenamedKey::kAsIs, 1.0}},
     {{nullptr, nullptr, false}, {nullptr, nullptr, false}}},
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
      if (!key.from) continue;
      QVQtCF::Ref<CFStringRef> oldKey(Str(key.from)), newKey(Str(key.to));
      CFTypeRef value = CFDictionaryGetValue(static_cast<CFDictionaryRef>(old), oldKey.get());
      if (value && key.how == RenamedKey::kAsIs) {
        CFDictionarySetValue(item, newKey.get(), value);
        continue;
      }
      double number = 0;
      if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
          !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number) || !std::isfinite(number))
        continue;
      number *= key.scale;
      if (key.how == RenamedKey::kWhole) {
        const int64_t whole = int64_t(std::llround(number));
        QVQtCF::Ref<CFNumberRef> made(CFNumberCreate(nullptr, kCFNumberSInt64Type, &whole));
        CFDictionarySetValue(item, newKey.get(), made.get());
      } else {
        QVQtCF::Ref<CFNumberRef> made(CFNumberCreate(nullptr, kCFNumberDoubleType, &number));
        CFDictionarySetValue(item, newKey.get(), made.get());
      }
    }
    for (const Switch& sw : row.switches) {
      if (!sw.item) continue;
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
