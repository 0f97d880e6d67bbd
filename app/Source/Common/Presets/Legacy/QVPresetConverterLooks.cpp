// The converters of the old tone and colour looks: each old layer's settings, clamped to the old
// filter's ranges, written as the parameters of its bundle's filters.
#include <QVariantMap>

#include <algorithm>
#include <array>
#include <cmath>

#include "QVCoreStackBundle.h"
#include "QVCoreStackItem.h"
#include "QVPresetConverter.h"
#include "QVQtCF.h"
#include "TWFilterData.h"

namespace {

// Four-character blend mode codes as the old files store them (big-endian integers).
constexpr int kLooksModeColor = 1668246642;   // "colr"
// Default mode of a toner preset, while the split tone and the older black-and-white form fall
// back to the colour mode.
constexpr int kLooksModeNormal = 1852797549;  // "norm"
// The split-tone filter's blend styles, by index.
constexpr std::array<int, 6> kLooksBlendStyles{1852797549, 1668246642, 1818850405, 1684107883, 1836411936, 1935897198};

struct LooksColor {
  int red = 0, green = 0, blue = 0;
};

// std::clamp requires lo not to exceed hi; the callers here pass constant bounds that keep to
// this.
int LooksClamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

// One parameter of the bundle's filter of that class; a filter or parameter the bundle does not
// have is passed over.
class LooksWriter {
 public:
  // The filter is looked up once and the pointer kept, so a writer must not outlive its bundle.
  // With a null bundle the setters do nothing.
  LooksWriter(QVCoreStackBundle* bundle, const char* filterClass)
      : fItem(bundle ? bundle->stackItemWithClassID(QString::fromLatin1(filterClass)) : nullptr) {}
  void setFloat(const char* key, float value) {
    // The temporary returned by Key lives until the end of the full statement, so the CFStringRef
    // stays valid during the call.
    if (fItem) fItem->setParamFloat(Key(key).get(), value);
  }
  void setInt(const char* key, int value) {
    if (fItem) fItem->setParamInt(Key(key).get(), value);
  }
  void setBool(const char* key, bool value) {
    if (fItem) fItem->setParamBool(Key(key).get(), value);
  }
  void setString(const char* key, const QString& value) {
    if (!fItem) return;
    // Held in a local so that the string exists until the parameter has been set, then released by
    // the Ref.
    QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(value));
    fItem->setParamCFString(Key(key).get(), text.get());
  }
  // A colour as three 0…255 parameters named prefix + "Red", "Green", "Blue".
  void setColor(const QString& prefix, const LooksColor& color) {
    if (!fItem) return;
    const std::array<std::pair<const char*, int>, 3> parts{{{"Red", color.red}, {"Green", color.green}, {"Blue", color.blue}}};
    for (const auto& [suffix, value] : parts) {
      // The prefix "SplitToneShadow" gives the keys "SplitToneShadowRed", "SplitToneShadowGreen"
      // and "SplitToneShadowBlue".
      QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(prefix + QLatin1String(suffix)));
      fItem->setParamInt(key.get(), LooksClamp(value, 0, 255));
    }
  }

 private:
  // The Ref takes over the newly created string and releases it, so callers use get() and release
  // nothing themselves.
  static QVQtCF::Ref<CFStringRef> Key(const char* key) {
    return QVQtCF::Ref<CFStringRef>(QVQtCF::createString(QString::fromLatin1(key)));
  }
  // Borrowed from the bundle, and null when there is nothing to write to.
  QVCoreStackItem* fItem;
};

// Reads a setting that may be stored as an integer, a floating number or a bool, and cuts
// fractions towards zero: 49.9 gives 49. Range limits are left to the caller.
int LooksInt(const QVariantMap& map, const char* key, int fallback) {
  const QVariant value = map.value(QString::fromLatin1(key));
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok || !std::isfinite(number) || value.typeId() == QMetaType::QString) return fallback;
  // Converting a double outside the int range is undefined, so the limits come before the cast:
  // 3e9 gives 2147483647.
  return int(std::clamp(number, -2147483648.0, 2147483647.0));
}

// A colour dictionary ("red", "green", "blue"), or the fallback when absent.
LooksColor LooksColorOf(const QVariantMap& map, const char* key, LooksColor fallback) {
  const QVariant value = map.value(QString::fromLatin1(key));
  // The fallback replaces the colour as a whole. Once a dictionary is present, a missing component
  // is 0, not the fallback's: a dictionary with only red = 300 gives 255, 0, 0.
  if (value.typeId() != QMetaType::QVariantMap) return fallback;
  const QVariantMap dict = value.toMap();
  return LooksColor{LooksClamp(LooksInt(dict, "red", 0), 0, 255), LooksClamp(LooksInt(dict, "green", 0), 0, 255),
                    LooksClamp(LooksInt(dict, "blue", 0), 0, 255)};
}

// A blend mode: the integer code, or its four characters as text.
int LooksMode(const QVariantMap& map, const char* key, int fallback) {
  const QVariant value = map.value(QString::fromLatin1(key));
  if (value.typeId() == QMetaType::QString) {
    const QByteArray code = value.toString().toLatin1();
    // Text of another length cannot be a code and is not tried as a number.
    if (code.size() != 4) return fallback;
    // Each byte goes through uint8_t so that one above 127 is not sign-extended, and is shifted as
    // unsigned to keep the top byte from overflowing an int. "colr" gives 99, 111, 108 and 114,
    // together 1668246642.
    return int((uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
               (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3])));
  }
  return LooksInt(map, key, fallback);
}

// An old toner preset: two colours with their amounts, a balance and a blend mode.
struct LooksToner {
  // These values stand for keys missing from a toner dictionary: both colours at full amount, an
  // even balance, white highlights and black shadows.
  int highlightAmount = 100, shadowAmount = 100, balance = 50, mode = kLooksModeNormal;
  LooksColor highlight{255, 255, 255}, shadow{0, 0, 0};

  // Amounts and balance come back within 0…100, so callers divide by 100 without clamping again.
  // The mode is passed on as read, even when it is an unknown code.
  static LooksToner read(const QVariantMap& dict) {
    LooksToner toner;
    toner.highlightAmount = LooksClamp(LooksInt(dict, "highlightAmount", 100), 0, 100);
    toner.shadowAmount = LooksClamp(LooksInt(dict, "shadowAmount", 100), 0, 100);
    toner.balance = LooksClamp(LooksInt(dict, "balance", 50), 0, 100);
    toner.mode = LooksMode(dict, "tonerBlendMode", kLooksModeNormal);
    toner.highlight = LooksColorOf(dict, "highlightColor", toner.highlight);
    toner.shadow = LooksColorOf(dict, "shadowColor", toner.shadow);
    return toner;
  }
};

// (100 − v) · 2 / −200 + 1: −100…100 onto −1…1, in single precision in this order.
float LooksUnit(int v) { return (100.0f - float(LooksClamp(v, -100, 100))) * 2.0f / -200.0f + 1.0f; }

// Halves round away from zero, so positive and negative settings are treated alike: 1.5 gives 2
// and -1.5 gives -2.
int LooksNearest(float v) { return int(std::lround(v)); }

// The slider value of the old black-and-white filter's stored whites (its level units).
int LooksWhitesSlider(int layerWhites) {
  // 1.5625 is 100 / 64, which stretches the layer's -64…64 onto -100…100: 32 becomes 50, and 1
  // becomes 2 after rounding.
  const int slider = LooksClamp(LooksNearest(float(layerWhites) * 1.5625f), -100, 100);
  // The way to whole level units and back repeats the rounding of the stored form, so the result
  // can differ slightly from the slider value computed first.
  const int stored = LooksNearest(float(slider) * 255.0f / TWFilterData::kBlacksWhitesScale);
  return LooksClamp(LooksNearest(float(stored) * TWFilterData::kBlacksWhitesScale / 255.0f), -100, 100);
}

// Mirrors LooksWhitesSlider with the sign turned: a layer value of 32 gives a slider of -50. Both
// later steps negate again, so the two cancel out and a positive layer value ends as a negative
// slider. Dropping just one of the minus signs would flip the result.
int LooksBlacksSlider(int layerBlacks) {
  const int slider = LooksClamp(LooksNearest(-float(layerBlacks) * 1.5625f), -100, 100);
  const int stored = LooksNearest(-float(slider) * 255.0f / TWFilterData::kBlacksWhitesScale);
  return LooksClamp(LooksNearest(-float(stored) * TWFilterData::kBlacksWhitesScale / 255.0f), -100, 100);
}

// The name of a grain file without its extension ("Fine 100.tif" → "Fine 100").
QString LooksGrainName(const QString& grain) { return grain.section(QLatin1Char('.'), 0, 0); }

// Nine entries of an old per-colour list, each clamped; a missing entry is 0, extra ones are cut.
std::array<int, 9> LooksNine(const QVariantList& list) {
  // Starts as zeros, so a short or empty list needs no special handling.
  std::array<int, 9> out{};
  for (int i = 0; i < 9 && i < list.size(); ++i) {
    bool ok = false;
    const double number = list.at(i).toDouble(&ok);
    // The first clamp keeps a huge number within int before the cast, the second applies the
    // slider's range. Unlike LooksInt, text that spells a number is accepted; what cannot be read,
    // or is not finite, counts as 0.
    out[size_t(i)] = ok && std::isfinite(number) ? LooksClamp(int(std::clamp(number, -1e6, 1e6)), -100, 100) : 0;
  }
  return out;
}

}  // namespace

// True means that a converter exists and ran, not that a setting was found: the writers pass over
// missing filters silently. An id may have a bundle class id, as kBlur has, and still give false
// here.
bool QVPresetConverter::convert(int typeID, const TWFilterData& data, QVCoreStackBundle* bundle) {
  if (!bundle) return false;
  switch (typeID) {
    case kAntique:
      convertAntique(data, bundle);
      return true;
    case kBlackWhite:
      convertBlackAndWhite(data, bundle);
      return true;
    case kBleachBypass:
      convertBleachBypass(data, bundle);
      return true;
    case kColorEnhancer:
      convertColorEnhancer(data, bundle);
      return true;
    case kCrossProcess:
      convertCrossProcess(data, bundle);
      return true;
    case kDuotone:
      convertSplitTone(data, bundle);
      return true;
    case kVintage:
      convertVintage(data, bundle);
      return true;
    default:
      // The other old filters are not converted yet; the master opacity never is.
      return false;
  }
}

// Handles two layouts of the same look. The current one keeps its settings in the layer itself
// with separate amounts; the older one keeps them in a nested dictionary with a single strength.
void QVPresetConverter::convertSplitTone(const TWFilterData& data, QVCoreStackBundle* bundle) {
  const QVariantMap& layer = data.values();
  // A layer without a version counts as the older form here, the opposite of convertBlackAndWhite,
  // whose fallback is 8.
  const bool current = data.intValue(QStringLiteral("duotoneVersion"), -1) >= 8;
  const QVariantMap source = current ? layer : data.mapValue(QStringLiteral("duotoneData"));
  int highlightAmount = 50, shadowAmount = 50, balance = 50;
  if (current) {
    highlightAmount = LooksInt(source, "highlightAmount", 50);
    shadowAmount = LooksInt(source, "shadowAmount", 50);
    balance = LooksInt(source, "balance", 50);
  } else {
    // The one strength serves both ends: 70 gives 0.7 for shadows and highlights alike. The old
    // midpoint takes the place of the balance.
    highlightAmount = shadowAmount = LooksInt(source, "strength", 50);
    balance = LooksInt(source, "midpoint", 50);
  }
  // The mode, like the colours after it, has the same key in both layouts, so it is read once from
  // whichever dictionary was chosen.
  const int mode = LooksMode(source, "mode", kLooksModeColor);
  const LooksColor highlight = LooksColorOf(source, "highlightColor", LooksColor{255, 255, 255});
  const LooksColor shadow = LooksColorOf(source, "shadowColor", LooksColor{0, 0, 0});
  LooksWriter tone(bundle, "QVCoreFilterSplitTone");
  tone.setColor(QStringLiteral("SplitToneShadow"), shadow);
  tone.setColor(QStringLiteral("SplitToneHilite"), highlight);
  tone.setFloat("SplitToneShadowAmount", float(LooksClamp(shadowAmount, 0, 100)) / 100.0f);
  tone.setFloat("SplitToneHiliteAmount", float(LooksClamp(highlightAmount, 0, 100)) / 100.0f);
  tone.setFloat("SplitToneBalance", float(LooksClamp(balance, 0, 100)) / 100.0f);
  // The filter wants the position in the list, not the code: normal is 0 and colour is 1. A code
  // that is not in the list leaves the bundle's own style in place.
  const auto style = std::find(kLooksBlendStyles.begin(), kLooksBlendStyles.end(), mode);
  if (style != kLooksBlendStyles.end()) tone.setInt("SplitToneBlendStyle", int(style - kLooksBlendStyles.begin()));
}

// Single sliders are scaled one by one, then the three per-colour lists are spread over numbered
// parameters, eight for each list.
void QVPresetConverter::convertColorEnhancer(const TWFilterData& data, QVCoreStackBundle* bundle) {
  LooksWriter enhancer(bundle, "QVCoreFilterColorEnhancer");
  // The old temperature and tint run over −400…400, the filter's over −1…1.
  const int temperature = LooksClamp(data.intValue(QStringLiteral("temperature"), 0), -400, 400);
  // Clamped first because remap does not limit its result: a tint of 800 would otherwise come out
  // as 2.
  const int tint = LooksClamp(data.intValue(QStringLiteral("tint"), 0), -400, 400);
  // A temperature of 100 becomes 0.25, and the neutral 0 stays 0.
  enhancer.setFloat("ColorEnhancerTemp", remap(float(temperature), -400.0f, 400.0f, -1.0f, 1.0f));
  enhancer.setFloat("ColorEnhancerTint", remap(float(tint), -400.0f, 400.0f, -1.0f, 1.0f));
  // LooksUnit clamps by itself: 50 gives 50 · 2 / -200 + 1 = 0.5.
  enhancer.setFloat("ColorEnhancerVibrance", LooksUnit(data.intValue(QStringLiteral("vibrance"), 0)));
  enhancer.setBool("ColorEnhancerProtectSkin", data.boolValue(QStringLiteral("protectSkin"), false));
  enhancer.setFloat("ColorEnhancerHilites", float(LooksClamp(data.intValue(QStringLiteral("highlights"), 0), 0, 100)) / 100.0f);
  enhancer.setFloat("ColorEnhancerShadows", float(LooksClamp(data.intValue(QStringLiteral("shadows"), 0), 0, 100)) / 100.0f);
  // The fallback 8 selects the range of all colours; 0 to 7 are the single ones.
  enhancer.setInt("ColorEnhancerColorIndex", LooksClamp(data.intValue(QStringLiteral("colorRange"), 8), 0, 8));
  // Entry 8 is the range of all colours: when set, it stands for every range.
  const std::array<std::pair<const char*, const char*>, 3> lists{
      {{"hue", "ColorEnhancerHue"}, {"saturation", "ColorEnhancerSat"}, {"lightness", "ColorEnhancerBrightness"}}};
  for (const auto& [key, param] : lists) {
    // The result has nine entries even for an absent or short list, so values[8] can be read
    // without a size check.
    const std::array<int, 9> values = LooksNine(data.listValue(QString::fromLatin1(key)));
    for (int i = 0; i < 8; ++i) {
      // With entry 8 at 20, all eight parameters get 0.2 and the single values are ignored. At 0
      // it counts as unset, and each colour keeps its own value.
      const int v = values[8] != 0 ? values[8] : values[size_t(i)];
      // The index is appended to the name, from "ColorEnhancerHue0" to "ColorEnhancerHue7".
      enhancer.setFloat(QByteArray(param + QByteArray::number(i)).constData(), LooksUnit(v));
    }
  }
}

// Gathers the settings of either layout into common variables first, then writes them to the
// bundle's four filters: colour response, channel mixer, black and white, and film grain. The
// writing part depends on the layout only through these variables, so a setting missing from the
// older form keeps the neutral value it is declared with.
void QVPresetConverter::convertBlackAndWhite(const TWFilterData& data, QVCoreStackBundle* bundle) {
  const QVariantMap& layer = data.values();
  // A layer without a version is taken as the current form.
  const bool current = data.intValue(QStringLiteral("blackWhiteVersion"), 8) >= 8;
  int filter = 100, brightness = 0, contrast = 0, highlights = 0, shadows = 0, whites = 0, blacks = 0, detail = 0;
  bool autoContrast = false;
  LooksToner toner;
  // Tells a toner that was read from one left at its defaults, because writing the defaults would
  // replace the bundle's own toning.
  bool hasToner = false;
  if (current) {
    filter = data.intValue(QStringLiteral("filter"), 100);
    brightness = data.intValue(QStringLiteral("brightness"), 0);
    contrast = data.intValue(QStringLiteral("contrast"), 0);
    // On when the key is missing in the current form, whereas the older form leaves it off.
    autoContrast = data.boolValue(QStringLiteral("autoContrast"), true);
    highlights = data.intValue(QStringLiteral("highlights"), 0);
    shadows = data.intValue(QStringLiteral("shadows"), 0);
    // Limited to -64…64 because that is the span LooksWhitesSlider stretches onto the full slider
    // range.
    whites = LooksWhitesSlider(LooksClamp(data.intValue(QStringLiteral("whites"), 0), -64, 64));
    blacks = LooksBlacksSlider(LooksClamp(data.intValue(QStringLiteral("blacks"), 0), -64, 64));
    detail = data.intValue(QStringLiteral("detail"), 0);
    // Checked by type: without a dictionary the toner parameters are not written at all.
    if (layer.value(QStringLiteral("tonerPreset")).typeId() == QMetaType::QVariantMap) {
      toner = LooksToner::read(data.mapValue(QStringLiteral("tonerPreset")));
      hasToner = true;
    }
  } else {
    // The older form: one toner colour and strength for both ends, colour mode.
    filter = data.intValue(QStringLiteral("colorFilter"), 100);
    contrast = data.intValue(QStringLiteral("contrast"), 0);
    // A missing strength is 0, and the toner is still written, so the bundle gets amounts of 0 and
    // does not keep its own.
    const int strength = LooksClamp(data.intValue(QStringLiteral("tonerStrength"), 0), 0, 100);
    const LooksColor color = LooksColorOf(layer, "tonerColor", LooksColor{0, 0, 0});
    toner.highlight = toner.shadow = color;
    toner.highlightAmount = toner.shadowAmount = strength;
    toner.balance = 50;
    toner.mode = kLooksModeColor;
    hasToner = true;
  }
  // The name is cut at its first dot, so a further dot within the name would shorten it too.
  const QString grain = LooksGrainName(data.stringValue(QStringLiteral("grain"), QStringLiteral("None")));
  const int grainAmount = LooksClamp(current ? data.intValue(QStringLiteral("grainStrength"), 70)
                                             : data.intValue(QStringLiteral("grainStrength"), 70),
                                     0, 100);
  // The older form always gets 100, which is written as a size of 1.0.
  const int grainSize = current ? LooksClamp(data.intValue(QStringLiteral("grainSize"), 100), 50, 200) : 100;

  // The responses are written whatever the conversion mode is, so they are in the bundle even
  // while the channel mixer is the part in use.
  LooksWriter response(bundle, "QVCoreFilterBlackAndWhiteColorResponse");
  const std::array<std::pair<const char*, const char*>, 6> responses{{{"colorResponseRed", "BlackAndWhiteColorResponseRed"},
                                                                      {"colorResponseYellow", "BlackAndWhiteColorResponseYellow"},
                                                                      {"colorResponseGreen", "BlackAndWhiteColorResponseGreen"},
                                                                      {"colorResponseAqua", "BlackAndWhiteColorResponseAqua"},
                                                                      {"colorResponseBlue", "BlackAndWhiteColorResponseBlue"},
                                                                      {"colorResponseMagenta", "BlackAndWhiteColorResponseMagenta"}}};
  for (const auto& [key, param] : responses)
    response.setFloat(param, float(LooksClamp(data.intValue(QString::fromLatin1(key), 0), -100, 100)) / 100.0f);
  // Read under the same key in both layouts, and off when missing.
  response.setBool("BlackAndWhiteAutoColorResponse", data.boolValue(QStringLiteral("colorResponseAutoMix"), false));

  // Conversion mode 0 is the colour filter of the channel mixer; any other the colour response.
  LooksWriter mixer(bundle, "QVCoreFilterBlackAndWhiteChannelMixer");
  // The remainder folds the end of the range onto its start: 360 is written as 0, while 100 stays
  // 100.
  mixer.setInt("BlackAndWhiteChannelMixerFilter", LooksClamp(filter, 0, 360) % 360);
  // A missing mode reads as 0, so such a layer has the channel mixer enabled.
  mixer.setBool("BlackAndWhiteChannelMixerEnabled", data.intValue(QStringLiteral("conversionMode"), 0) == 0);

  LooksWriter mono(bundle, "QVCoreFilterBlackAndWhite");
  mono.setBool("BlackAndWhiteAutoTone", autoContrast);
  mono.setFloat("BlackAndWhiteBrightness", float(LooksClamp(brightness, -100, 100)) / 100.0f);
  mono.setFloat("BlackAndWhiteContrast", float(LooksClamp(contrast, -100, 100)) / 100.0f);
  mono.setFloat("BlackAndWhiteHilites", float(LooksClamp(highlights, -100, 100)) / 100.0f);
  mono.setFloat("BlackAndWhiteShadows", float(LooksClamp(shadows, -100, 100)) / 100.0f);
  // Whites and blacks are not clamped here: the slider functions return them within -100…100, and
  // the older form leaves them at 0.
  mono.setFloat("BlackAndWhiteWhites", float(whites) / 100.0f);
  mono.setFloat("BlackAndWhiteBlacks", float(blacks) / 100.0f);
  mono.setFloat("BlackAndWhiteDetail", float(LooksClamp(detail, -100, 100)) / 100.0f);
  // Amounts and balance were limited when the toner was filled, by LooksToner::read or by the
  // clamp on the old strength.
  if (hasToner) {
    mono.setColor(QStringLiteral("BlackAndWhiteHilite"), toner.highlight);
    mono.setFloat("BlackAndWhiteHiliteAmount", float(toner.highlightAmount) / 100.0f);
    mono.setColor(QStringLiteral("BlackAndWhiteShadow"), toner.shadow);
    mono.setFloat("BlackAndWhiteShadowAmount", float(toner.shadowAmount) / 100.0f);
    mono.setFloat("BlackAndWhiteTonerBalance", float(toner.balance) / 100.0f);
    // The filter has a switch where the old preset had a mode: colour turns it on, and all other
    // modes turn it off. The older form sets the colour mode and so always turns it on.
    mono.setBool("BlackAndWhiteTonerPreserve", toner.mode == kLooksModeColor);
  }

  // The grain lies in the bundle's own film grain; "None" is no grain.
  LooksWriter film(bundle, "QVCoreFilterFilmGrain");
  // The comparison is exact and comes after the extension is cut, so "None.tif" would count as no
  // grain too.
  const bool none = grain.isEmpty() || grain == QLatin1String("None");
  film.setString("FilmGrainName", none ? QString() : grain);
  // Without a grain the amount is forced to 0, since the strength falls back to 70 and would
  // otherwise be written as 0.7.
  film.setFloat("FilmGrainAmount", none ? 0.0f : float(grainAmount) / 100.0f);
  // The size is written even without a grain: 50…200 becomes 0.5…2.0.
  film.setFloat("FilmGrainSize", float(grainSize) / 100.0f);
}

void QVPresetConverter::convertCrossProcess(const TWFilterData& data, QVCoreStackBundle* bundle) {
  LooksWriter cross(bundle, "QVCoreFilterCrossProcess");
  // A layer that lacks the amount gets half strength, 0.5.
  cross.setFloat("CrossProcessAmount", float(LooksClamp(data.intValue(QStringLiteral("crossProcessAmount"), 50), 0, 100)) / 100.0f);
}

// Signed settings are clamped to -100…100 and land on -1…1, the two amounts to 0…100 and land on
// 0…1: a contrast of -40 gives -0.4.
void QVPresetConverter::convertBleachBypass(const TWFilterData& data, QVCoreStackBundle* bundle) {
  LooksWriter bleach(bundle, "QVCoreFilterBleachBypass");
  bleach.setFloat("BleachBypassAmount", float(LooksClamp(data.intValue(QStringLiteral("amount"), 50), 0, 100)) / 100.0f);
  bleach.setFloat("BleachBypassBrightness", float(LooksClamp(data.intValue(QStringLiteral("brightness"), 0), -100, 100)) / 100.0f);
  bleach.setFloat("BleachBypassContrast", float(LooksClamp(data.intValue(QStringLiteral("contrast"), 0), -100, 100)) / 100.0f);
  bleach.setFloat("BleachBypassSaturation", float(LooksClamp(data.intValue(QStringLiteral("saturation"), 0), -100, 100)) / 100.0f);
  // The fallback colour applies only when the layer has no tint dictionary. It shares the layer
  // with a tint amount that falls back to 0, so the two settings are independent of each other.
  bleach.setColor(QStringLiteral("BleachBypassTint"), LooksColorOf(data.values(), "tintColor", LooksColor{148, 82, 0}));
  bleach.setFloat("BleachBypassTintAmount", float(LooksClamp(data.intValue(QStringLiteral("tintAmount"), 0), 0, 100)) / 100.0f);
}

void QVPresetConverter::convertVintage(const TWFilterData& data, QVCoreStackBundle* bundle) {
  LooksWriter vintage(bundle, "QVCoreFilterVintage");
  // A missing amount means 0 here, unlike the cross process and bleach bypass, which fall back to
  // 50.
  vintage.setFloat("VintageAmount", float(LooksClamp(data.intValue(QStringLiteral("vintageAmount"), 0), 0, 100)) / 100.0f);
}

// Haze, tone and grain are written for each layer; the toning follows only when the layer brings a
// colour dictionary, so the order lets the early return skip nothing else.
void QVPresetConverter::convertAntique(const TWFilterData& data, QVCoreStackBundle* bundle) {
  LooksWriter antique(bundle, "QVCoreFilterAntique");
  antique.setFloat("AntiqueHaze", float(LooksClamp(data.intValue(QStringLiteral("antiqueHaze"), 0), 0, 100)) / 100.0f);
  antique.setFloat("AntiqueBrightness", float(LooksClamp(data.intValue(QStringLiteral("antiqueBrightness"), 0), -100, 100)) / 100.0f);
  antique.setFloat("AntiqueSaturation", float(LooksClamp(data.intValue(QStringLiteral("antiqueSaturation"), 0), -100, 100)) / 100.0f);
  antique.setFloat("AntiqueGrainAmount",
                   float(LooksClamp(data.intValue(QStringLiteral("antiqueFilmGrainAmount"), 0), 0, 100)) / 100.0f);
  // A percentage with 100 as neutral: the limits 50 and 200 give 0.5 and 2.0.
  antique.setFloat("AntiqueGrainSize", float(LooksClamp(data.intValue(QStringLiteral("antiqueFilmGrainSize"), 100), 50, 200)) / 100.0f);
  // Without a colour preset of its own the layer keeps the filter's toning.
  if (data.values().value(QStringLiteral("antiqueColor")).typeId() != QMetaType::QVariantMap) return;
  // Keys missing from the dictionary take the defaults of LooksToner, so one without amounts is
  // written with 1.0 for both ends. The blend mode is read along with the rest but has no
  // parameter here.
  const LooksToner toner = LooksToner::read(data.mapValue(QStringLiteral("antiqueColor")));
  antique.setFloat("AntiqueShadowAmount", float(toner.shadowAmount) / 100.0f);
  antique.setFloat("AntiqueHiliteAmount", float(toner.highlightAmount) / 100.0f);
  antique.setFloat("AntiqueBalance", float(toner.balance) / 100.0f);
  antique.setColor(QStringLiteral("AntiqueShadow"), toner.shadow);
  antique.setColor(QStringLiteral("AntiqueHilite"), toner.highlight);
}
