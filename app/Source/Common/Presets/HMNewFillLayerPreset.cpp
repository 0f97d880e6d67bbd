// A colour fill layer to add as a preset record.
#include "HMNewFillLayerPreset.h"

#include "QVQtCF.h"

// Keeps a colour fill layer's settings as a preset record and turns them into a dictionary and
// back. The colour is one 32-bit value in memory but separate red, green and blue entries in the
// dictionary, so alpha is lost on writing and comes back as 255. The display name is an owned
// reference, and every change to it goes through setDisplayName.
HMNewFillLayerPreset::HMNewFillLayerPreset() = default;

HMNewFillLayerPreset::HMNewFillLayerPreset(CFStringRef displayName, uint32_t colour, int32_t blendMode, int32_t opacity,
                                           bool separatorAfter)
    : fColour(colour), fBlendMode(blendMode), fOpacity(opacity), fSeparatorAfter(separatorAfter) {
  setDisplayName(displayName);
}

HMNewFillLayerPreset::~HMNewFillLayerPreset() { setDisplayName(nullptr); }

// The new name is retained before the old one is released, so passing the name already held cannot
// free it in between. Null just drops the held one.
void HMNewFillLayerPreset::setDisplayName(CFStringRef name) {
  if (name) CFRetain(name);
  if (fDisplayName) CFRelease(fDisplayName);
  fDisplayName = name;
}

QString HMNewFillLayerPreset::displayName() const { return fDisplayName ? QVQtCF::toQString(fDisplayName) : QString(); }

void HMNewFillLayerPreset::initWithPresetData(CFMutableDictionaryRef dict) {
  QVPreset::initWithPresetData(dict);
  if (!dict) return;
  QVDictionary source(static_cast<CFDictionaryRef>(dict));
  // A record without a version reads as 0 and is left alone like one of another version; the base
  // entries have been read by then.
  if (source.getIntValue(CFSTR("version"), 0) != kVersion) return;
  fVersion = kVersion;
  setDisplayName(source.getStringValue(CFSTR("displayName"), nullptr));
  const uint32_t r = uint32_t(source.getIntValue(CFSTR("r"), 0)) & 0xFFu;
  const uint32_t g = uint32_t(source.getIntValue(CFSTR("g"), 0)) & 0xFFu;
  const uint32_t b = uint32_t(source.getIntValue(CFSTR("b"), 0)) & 0xFFu;
  // Each part was cut to its low 8 bits, so it cannot spill into its neighbour: r 300 becomes 44,
  // and with g 128 and b 0 the colour is 0xFF2C8000.
  fColour = 0xFF000000u | (r << 16) | (g << 8) | b;
  fBlendMode = source.getIntValue(CFSTR("blendingMode"), 0);
  fOpacity = source.getIntValue(CFSTR("opacity"), 0);
  fSeparatorAfter = source.getBooleanValue(CFSTR("separatorAfter"), false);
}

CFMutableDictionaryRef HMNewFillLayerPreset::presetData() {
  // The base's entries are fetched by a qualified call, since a plain presetData() would enter
  // this override again without end.
  QVDictionary out;
  // The common entries nested (the base's own dictionary, not this kind's).
  out.setDictionaryValue(kCommonDataKey, QVPreset::presetData());
  out.setIntValue(CFSTR("version"), fVersion);
  out.setStringValue(CFSTR("displayName"), fDisplayName ? fDisplayName : CFSTR(""));
  out.setIntValue(CFSTR("r"), int32_t((fColour >> 16) & 0xFFu));
  out.setIntValue(CFSTR("g"), int32_t((fColour >> 8) & 0xFFu));
  out.setIntValue(CFSTR("b"), int32_t(fColour & 0xFFu));
  out.setIntValue(CFSTR("blendingMode"), fBlendMode);
  out.setIntValue(CFSTR("opacity"), fOpacity);
  out.setBooleanValue(CFSTR("separatorAfter"), fSeparatorAfter);
  return out.copyDictionary();
}

int HMNewFillLayerPreset::applyToImage(struct __QVImage*, struct __QVImage*, int, struct __QVImage*, struct __QVImage*,
                                       _QVRect, int) {
  return 0;
}
