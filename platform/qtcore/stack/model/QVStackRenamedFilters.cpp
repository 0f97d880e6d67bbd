// The first-version filters' table and the renaming of a stored bundle's items; a split tone
// stored with hues only given the colours of its hues.
#include "model/QVStackRenamedFilters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "QVLog.h"
#include "QVQtCF.h"
#include "render/QVStackSplitTone.h"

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
// vignette's amount is today's brightness; the first noise reduction had a luminance and a colour
// amount and no detail.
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
    {"QVCoreFilterEffectsNoiseReduction",
     "QVCoreFilterNoiseReduction",
     {{"NoiseReductionLuminance", "NoiseReductionLumaAmount", RenamedKey::kAsIs, 1.0},
      {"NoiseReductionColor", "NoiseReductionColorAmount", RenamedKey::kAsIs, 1.0},
      {nullptr, nullptr, RenamedKey::kAsIs, 1.0}},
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

// The split tone's hue keys and the colour keys each became, red, green, blue (0..255).
const struct {
  const char* hue;
  const char* rgb[3];
} kSplitToneHues[] = {{"SplitToneHiliteHue", {"SplitToneHiliteRed", "SplitToneHiliteGreen", "SplitToneHiliteBlue"}},
                      {"SplitToneShadowHue", {"SplitToneShadowRed", "SplitToneShadowGreen", "SplitToneShadowBlue"}}};

// Whether a split tone item holds a hue and none of the colours.
bool NeedsSplitToneColours(CFDictionaryRef item) {
  bool hue = false;
  for (const auto& row : kSplitToneHues) {
    QVQtCF::Ref<CFStringRef> key(Str(row.hue));
    hue = hue || CFDictionaryContainsKey(item, key.get());
    for (const char* c : row.rgb) {
      QVQtCF::Ref<CFStringRef> colour(Str(c));
      if (CFDictionaryContainsKey(item, colour.get())) return false;
    }
  }
  return hue;
}

// Each stored hue's colour at full saturation and brightness, as the hue was drawn.
void AddSplitToneColours(CFMutableDictionaryRef item) {
  for (const auto& row : kSplitToneHues) {
    QVQtCF::Ref<CFStringRef> key(Str(row.hue));
    CFTypeRef value = CFDictionaryGetValue(item, key.get());
    double hue = 0;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &hue) || !std::isfinite(hue))
      continue;
    const stackcolour::Vec3 rgb = stacksplittone::HueColour(float(hue));
    for (int c = 0; c < 3; ++c) {
      const int64_t level = int64_t(std::llround(std::clamp(rgb[size_t(c)], 0.0, 1.0) * 255.0));
      QVQtCF::Ref<CFStringRef> colour(Str(row.rgb[c]));
      QVQtCF::Ref<CFNumberRef> made(CFNumberCreate(nullptr, kCFNumberSInt64Type, &level));
      CFDictionarySetValue(item, colour.get(), made.get());
    }
  }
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
  // A split tone stored with hues only, from before it held colours: the colours of its hues.
  QVQtCF::Ref<CFStringRef> toneName(Str("QVCoreFilterSplitTone"));
  CFTypeRef tone = CFDictionaryGetValue(renamed ? renamed : static_cast<CFDictionaryRef>(items), toneName.get());
  if (tone && CFGetTypeID(tone) == CFDictionaryGetTypeID() && NeedsSplitToneColours(static_cast<CFDictionaryRef>(tone))) {
    if (!renamed) renamed = CFDictionaryCreateMutableCopy(nullptr, 0, static_cast<CFDictionaryRef>(items));
    QVLogUTF8("QVStackRenamedFilters: a split tone's hues read as colours");
    AddSplitToneColours(MutableItem(renamed, toneName.get()));
  }
  if (!renamed) return nullptr;
  CFMutableDictionaryRef out = CFDictionaryCreateMutableCopy(nullptr, 0, info);
  CFDictionarySetValue(out, CFSTR("items"), renamed);
  CFRelease(renamed);
  return out;
}

}  // namespace QVStackRenamedFilters
