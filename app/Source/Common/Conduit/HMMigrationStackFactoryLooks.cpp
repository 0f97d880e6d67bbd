// The migration's looks: the host's tone curves, black and white with its colour mix, film grain,
// split toning and the vignette after the crop.
#include "HMMigrationStackFactory.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <vector>

#include "LRDataPayload.h"
#include "PCStackCtrlr.h"
#include "QVBezierCurve.h"
#include "QVCoreFilter.h"
#include "QVCoreFilterFilmGrain.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleCurvesData.h"
#include "QVCoreStackItem.h"
#include "QVLog.h"
#include "QVQtCF.h"

namespace {
// Turns the host's develop settings for look effects into bundles on the model's stack, one
// static-style step per look. Each step reads its numbers from the payload, returns 0 early when
// the look is absent or neutral, and otherwise asks the stack for a bundle, finds the filter item
// in it and writes the values rescaled to the model's ranges. Bundles are made late so that a
// neutral look leaves the stack as it was. A failure to make a bundle is logged and its code goes
// back to the caller.
const QString kLooksFilmGrain = QStringLiteral("QVCoreFilterFilmGrain");

// Hands the code back unchanged so that a caller can log and return in one statement. 0 and 1007
// pass through without a log entry.
int LooksStepFailed(int code, const char* what) {
  if (code != 0 && code != 1007) {
    QVLogUTF8("HMMigrationStackFactory: %s failed (%d)\n", what, code);
    QV_LOG_EVENT(code);
  }
  return code;
}

void LooksLog(const char* line) {
  if (HMMigrationStackFactory::logLevel() > 0) QVLogUTF8("HMMigrationStackFactory::%s\n", line);
}

// Reads through text, so a number and its written form give the same result. Text that does not
// parse gives 0, and so do "nan" and "inf", which parse but are not finite.
float LooksNumber(const QVariant& value) {
  const float v = value.toString().toFloat();
  return std::isfinite(v) ? v : 0.0f;
}

// A hue in degrees on 0..360 (360 itself is 0).
float WrappedHue(float hue) {
  // fmod keeps the sign, so -30 stays -30 and becomes 330, while 750 becomes 30. A tiny negative
  // remainder plus 360 can round to exactly 360, which the last line turns into 0.
  float h = std::fmod(hue, 360.0f);
  if (h < 0) h += 360.0f;
  return h >= 360.0f ? 0.0f : h;
}

// A colour of hue (degrees), saturation (0..1) at half lightness, each channel 0..255.
QColor HueColour(float hue, float saturation) {
  return QColor::fromHslF(WrappedHue(hue) / 360.0f, std::clamp(saturation, 0.0f, 1.0f), 0.5f);
}

// A null item is ignored, so callers pass on the result of an item lookup without a check of their
// own. A value that is not finite is written as 0.
void SetItemNumber(QVCoreStackItem* item, const char* key, float value) {
  if (!item) return;
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  item->setParamFloat(name.get(), std::isfinite(value) ? value : 0.0f);
}
}  // namespace

// The list is flat: x, y, x, y. Halving its size drops an odd last number, so five numbers make
// two points. Fewer than two points or more than kMaxCurvePoints give null. A curve that is
// returned belongs to the caller, who must hand it on or release it.
QVBezierCurve* HMMigrationStackFactory::loadLrCurve(int curveType, const QVariantList& points) {
  const int count = int(points.size() / 2);
  if (count < 2 || count > kMaxCurvePoints) return nullptr;
  std::vector<_QVPointF> controls;
  controls.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    const float x = std::clamp(LooksNumber(points[2 * i]), 0.0f, 255.0f);
    const float y = std::clamp(LooksNumber(points[2 * i + 1]), 0.0f, 255.0f);
    // The y axis is turned over: host 0 lands on 1 and host 255 on 0, while x keeps its direction.
    // The point (0, 255) therefore becomes (0, 0).
    controls.push_back({remap(x, 0, 255, 0, 1), remap(y, 0, 255, 1, 0)});
  }
  // The model's slots run left to right; a host list out of order is put in order.
  std::stable_sort(controls.begin(), controls.end(), [](const _QVPointF& a, const _QVPointF& b) { return a.x < b.x; });
  // As many samples as the panes' own curves.
  auto* curve = new QVBezierCurve(curveType, 210, count);
  curve->setControlPoints(controls);
  curve->calculateCurve();
  return curve;
}

// The curve's name decides first: with no name, or with "Linear", nothing is added even if the
// payload holds point lists. A curve that is missing or unusable is skipped and the others still
// come over.
int HMMigrationStackFactory::applyToneEnhancer(PCStackCtrlr* stack, const LRDataPayload& payload) {
  const QString name = payload.text(QStringLiteral("ToneCurveName2012"));
  if (name.isEmpty()) return 0;
  LooksLog("applyToneEnhancer - > ToneCurve");
  if (name == QLatin1String("Linear")) return 0;
  const struct {
    const char* key;
    int type;
  } curves[] = {{"ToneCurve", 0}, {"ToneCurvePV2012", 0}, {"ToneCurvePV2012Red", 1},
                {"ToneCurvePV2012Green", 2}, {"ToneCurvePV2012Blue", 3}};
  // Stays null until the first usable curve, so a payload with only identity curves adds no tone
  // bundle. Later curves go into the same bundle. ToneCurve and ToneCurvePV2012 share slot 0, and
  // the newer key is set second.
  QVCoreStackBundle* bundle = nullptr;
  for (const auto& c : curves) {
    const auto it = payload.crs.constFind(QLatin1String(c.key));
    if (it == payload.crs.constEnd()) continue;
    // A curve is a list of numbers; a text or a dictionary in its place is no curve.
    const int type = it.value().metaType().id();
    if (type != QMetaType::QVariantList && type != QMetaType::QStringList) continue;
    const QVariantList list = it.value().toList();
    // Two points from corner to corner are the identity; two others (a raised black or lowered
    // white) are a curve.
    if (list.size() == 4 && LooksNumber(list[0]) <= 0.0f && LooksNumber(list[1]) <= 0.0f &&
        LooksNumber(list[2]) >= 255.0f && LooksNumber(list[3]) >= 255.0f) {
      // For example 0, 0, 255, 255 is skipped, while 0, 20, 255, 255 fails the second test and is
      // loaded as a curve.
      continue;
    }
    QVBezierCurve* curve = loadLrCurve(c.type, list);
    if (!curve) continue;
    if (!bundle) {
      if (int err = stack->makeToneEnhancerBundle(bundle)) {
        // The curve has not been handed to the bundle yet, so each early return from here on has
        // to release it.
        curve->Release();
        return LooksStepFailed(err, "tone enhancer");
      }
    }
    QVCoreStackBundleCurvesData* data = bundle->curvesData();
    if (!data) {
      curve->Release();
      return LooksStepFailed(1026, "tone enhancer curves");
    }
    data->setCurve(c.type, curve);
  }
  return 0;
}

// Picks the grain for colour photos from the files in the film grain folder. Names are compared
// without their suffix, which is put back on the result. If the preferred grain is not there the
// first name found is used, and with no files the result is empty.
QString HMMigrationStackFactory::hostGrainName() {
  QStringList names;
  QString suffix;
  QVCoreFilter::loadFiles(QVCoreFilterFilmGrain::getFilmGrainPath(), names, suffix);
  if (names.isEmpty()) return QString();
  for (const QString& name : names) {
    if (name.compare(QStringLiteral(u"Kodak\u00ae T-Max 3200"), Qt::CaseInsensitive) == 0) return name + suffix;
  }
  return names.first() + suffix;
}

// Black and white and colour grain exclude each other: a grayscale photo gets its grain inside the
// black and white bundle, and no film grain bundle of its own. Host sizes 0..100 map to 0.5..2 and
// amounts 0..100 to 0..1.
int HMMigrationStackFactory::applyBWAndFilmGrain(PCStackCtrlr* stack, const LRDataPayload& payload) {
  const float size = remap(payload.number(QStringLiteral("GrainSize")), 0, 100, 0.5f, 2.0f);
  const float amount = remap(payload.number(QStringLiteral("GrainAmount")), 0, 100, 0, 1);
  if (payload.flag(QStringLiteral("ConvertToGrayscale"))) {
    LooksLog("applyBWAndFilmGrain - > Applying BW");
    QVCoreStackBundle* bundle = nullptr;
    if (int err = stack->makeBlackAndWhiteEffectsBundle(bundle)) return LooksStepFailed(err, "black and white");
    QVCoreStackItem* response = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterBlackAndWhiteColorResponse"));
    // The host's orange and purple have no counterpart in the mix.
    const char* const colours[] = {"Aqua", "Blue", "Green", "Magenta", "Red", "Yellow"};
    for (const char* colour : colours) {
      const QByteArray key = QByteArray("BlackAndWhiteColorResponse") + colour;
      // The colour completes both keys: "Red" reads GrayMixerRed and writes
      // BlackAndWhiteColorResponseRed. The host's -100 and 100 become -1 and 1.
      SetItemNumber(response, key.constData(),
                    remap(payload.number(QLatin1String("GrayMixer") + QLatin1String(colour)), -100, 100, -1, 1));
    }
    QVCoreStackItem* grain = bundle->stackItemWithClassID(kLooksFilmGrain);
    // Written even when the amount is 0, so that the bundle's grain follows the host rather than
    // the values it was made with.
    SetItemNumber(grain, "FilmGrainSize", size);
    SetItemNumber(grain, "FilmGrainAmount", amount);
    return 0;
  }
  // Put as a negation so that an amount that is not a number also adds nothing.
  if (!(amount > 0.0f)) return 0;
  LooksLog("applyBWAndFilmGrain - > Applying Color grain");
  QVCoreStackBundle* bundle = nullptr;
  if (int err = stack->makeFilmGrainBundle(bundle)) return LooksStepFailed(err, "film grain");
  QVCoreStackItem* grain = bundle->stackItemWithClassID(kLooksFilmGrain);
  if (grain) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(hostGrainName()));
    grain->setParamCFString(CFSTR("FilmGrainName"), name.get());
  }
  SetItemNumber(grain, "FilmGrainSize", size);
  SetItemNumber(grain, "FilmGrainAmount", amount);
  return 0;
}

// Without the enabling flag nothing is added, whatever the other values are. With it, one value
// other than 0 is enough, even the balance alone.
int HMMigrationStackFactory::applySplitTone(PCStackCtrlr* stack, const LRDataPayload& payload) {
  const bool enabled = payload.crs.value(QStringLiteral("EnableSplitToning")).toBool();
  auto value = [&payload](const char* key) { return payload.number(QLatin1String(key)); };
  const float hiliteHue = value("SplitToningHighlightHue"), hiliteSat = value("SplitToningHighlightSaturation");
  const float shadowHue = value("SplitToningShadowHue"), shadowSat = value("SplitToningShadowSaturation");
  const float balance = value("SplitToningBalance");
  if (!enabled || (hiliteHue == 0 && hiliteSat == 0 && shadowHue == 0 && shadowSat == 0 && balance == 0)) return 0;
  QVCoreStackBundle* bundle = nullptr;
  if (int err = stack->makeSplitToneBundle(bundle)) return LooksStepFailed(err, "split tone");
  LooksLog("applySplitTone - > Adding SplitTone");
  QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterSplitTone"));
  // Saturation comes in percent. Hue 120 at saturation 100 gives the channels 0, 255, 0, and
  // saturation 0 gives a middle grey whatever the hue.
  const QColor hilite = HueColour(hiliteHue, hiliteSat * 0.01f);
  const QColor shadow = HueColour(shadowHue, shadowSat * 0.01f);
  // A hue such as 359.7 rounds up to 360, so the result is held at 359.
  SetItemNumber(item, "SplitToneHiliteHue", std::min(std::round(WrappedHue(hiliteHue)), 359.0f));
  SetItemNumber(item, "SplitToneShadowHue", std::min(std::round(WrappedHue(shadowHue)), 359.0f));
  SetItemNumber(item, "SplitToneHiliteRed", float(hilite.red()));
  SetItemNumber(item, "SplitToneHiliteGreen", float(hilite.green()));
  SetItemNumber(item, "SplitToneHiliteBlue", float(hilite.blue()));
  SetItemNumber(item, "SplitToneShadowRed", float(shadow.red()));
  SetItemNumber(item, "SplitToneShadowGreen", float(shadow.green()));
  SetItemNumber(item, "SplitToneShadowBlue", float(shadow.blue()));
  // Both amounts are fixed; the host's strength is carried by the saturation already mixed into
  // the colours.
  SetItemNumber(item, "SplitToneHiliteAmount", 0.5f);
  SetItemNumber(item, "SplitToneShadowAmount", 0.5f);
  // The host's balance as a share of the highlights (0..1, a half even), on the model's -1..1.
  const float share = std::clamp(balance * 0.01f + 0.5f, 0.0f, 1.0f);
  // A balance of 20 gives a share of 0.7 and is stored as 0.4. The share is clamped, so a balance
  // of 50 or more gives 1 and one of -50 or less gives -1.
  SetItemNumber(item, "SplitToneBalance", share * 2.0f - 1.0f);
  SetItemNumber(item, "SplitToneBlendStyle", 6.0f);
  return 0;
}

// The amount alone decides whether there is a vignette: at 0 the feather, midpoint and the rest
// are not read.
int HMMigrationStackFactory::applyVignette(PCStackCtrlr* stack, const LRDataPayload& payload) {
  const float amount = payload.number(QStringLiteral("PostCropVignetteAmount"));
  if (amount == 0.0f) return 0;
  QVCoreStackBundle* bundle = nullptr;
  if (int err = stack->makeVignetteBundle(bundle)) return LooksStepFailed(err, "vignette");
  LooksLog("applyVignette - > Adding Vignette");
  QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterVignette"));
  auto unit = [](float v) { return remap(v, 0, 100, 0, 1); };
  SetItemNumber(item, "VignetteBrightness", unit(amount));
  SetItemNumber(item, "VignetteFeather", unit(payload.number(QStringLiteral("PostCropVignetteFeather"))));
  SetItemNumber(item, "VignetteMidpoint", unit(payload.number(QStringLiteral("PostCropVignetteMidpoint"))));
  SetItemNumber(item, "VignetteRoundness", unit(payload.number(QStringLiteral("PostCropVignetteRoundness"))));
  SetItemNumber(item, "VignetteHighlights",
                unit(payload.number(QStringLiteral("PostCropVignetteHighlightContrast"))));
  bool ok = false;
  // A style that is missing or not a whole number leaves ok false and so falls to blend mode 1,
  // like the styles other than 1 and 2.
  const int style = payload.text(QStringLiteral("PostCropVignetteStyle")).toInt(&ok, 10);
  // The host's highlight- and colour-priority styles blend as the model's mode 4.
  SetItemNumber(item, "VignetteBlendMode", ok && (style == 1 || style == 2) ? 4.0f : 1.0f);
  return 0;
}
