// The tone and colour bundle: white balance, tone values, camera profile.
#include "QVCoreStackBundleColorTone.h"

#include <algorithm>
#include <cmath>

#include "QVCoreFilterColorEnhancer.h"
#include "QVCoreFilterMgr.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreStackCtrlr.h"
#include "QVQtCF.h"
#include "model/QVCoreFilterDesc.h"

namespace {
// Holds the white balance, tone, camera profile, lens and auto-adjustment settings of one bundle.
// Choices such as the preset, its base and the Kelvin flag live on the state item, while the
// temperature, tint and tone values live on the RAW decode filter, with vibrance on the colour
// enhancer. A change of white balance writes both items and then stores the resulting Kelvin pair
// as a mark, so that a later edit of the pair can be told from the preset's own values. Accessors
// look up their item on every call and return a fallback when it is absent.
const CFStringRef kColorToneWhiteBalance = CFSTR("WhiteBalance");
const CFStringRef kColorToneUseKelvin = CFSTR("UseKelvin");
const CFStringRef kColorToneCustomWB = CFSTR("CustomWB");
const CFStringRef kColorToneCameraProfile = CFSTR("CameraProfile");
const CFStringRef kColorToneTemp = CFSTR("ColorEnhancerTemp");
const CFStringRef kColorToneTint = CFSTR("ColorEnhancerTint");
const CFStringRef kColorToneTempKelvin = CFSTR("RAWDecodeTempKelvinKey");
const CFStringRef kColorToneTintKelvin = CFSTR("RAWDecodeTintKelvinKey");
const CFStringRef kColorTonePick = CFSTR("RAWDecodePickKey");
const CFStringRef kColorTonePickPoint = CFSTR("RAWDecodePickPointKey");
// Keeps the preset that was in force before Custom was chosen. For every other preset it equals
// the preset itself.
const CFStringRef kColorToneWhiteBalanceBase = CFSTR("WhiteBalanceBase");
// A point that holds a Kelvin temperature in x and its tint in y, as they stood after the last
// preset or grey pick.
const CFStringRef kColorToneKelvinMark = CFSTR("WhiteBalanceKelvinMark");
}  // namespace

QVCoreStackBundleColorTone::QVCoreStackBundleColorTone(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(desc->id, desc) {}
QVCoreStackBundleColorTone::~QVCoreStackBundleColorTone() = default;

QVCoreStackBundle* QVCoreStackBundleColorTone::createCopy() const { return new QVCoreStackBundleColorTone(*this); }

// Null covers two cases, no item with this ID and an item of another type, so callers need only
// one test before they use the result.
QVCoreFilterRAWDecodeStage2* QVCoreStackBundleColorTone::rawFilter() const {
  return dynamic_cast<QVCoreFilterRAWDecodeStage2*>(stackItemWithClassID(QVCoreFilterRAWDecodeStage2::kFilterID));
}

QVCoreFilterColorEnhancer* QVCoreStackBundleColorTone::colorFilter() const {
  return dynamic_cast<QVCoreFilterColorEnhancer*>(stackItemWithClassID(QVCoreFilterColorEnhancer::kFilterID));
}

QStringList QVCoreStackBundleColorTone::detailKeys() {
  return {QStringLiteral("RAWDecodeSharpnessKey"),           QStringLiteral("RAWDecodeMaskingKey"),
          QStringLiteral("RAWDecodeDenoiseVersionKey"),      QStringLiteral("RAWDecodeDenoiseLuminanceKey"),
          QStringLiteral("RAWDecodeDenoiseLumaRadiusKey"),   QStringLiteral("RAWDecodeDenoiseChromaKey"),
          QStringLiteral("RAWDecodeDenoiseChromaRadiusKey"), QStringLiteral("RAWDecodeRemoveHotPixelsKey")};
}

int QVCoreStackBundleColorTone::whiteBalance() const {
  return stateItem() ? stateItem()->paramInt(kColorToneWhiteBalance) : 0;
}

int QVCoreStackBundleColorTone::whiteBalanceBase() const {
  return stateItem() ? stateItem()->paramInt(kColorToneWhiteBalanceBase) : 0;
}

// Applies a preset and returns true when one of the setters or resets reported true. It needs both
// the state item and the RAW filter. Without either, it writes nothing and returns false, so the
// two items cannot drift apart.
bool QVCoreStackBundleColorTone::setWhiteBalance(int preset) {
  QVCoreStackItem* state = stateItem();
  QVCoreStackItem* raw = rawFilter();
  if (!state || !raw) return false;
  // A number outside the range goes to the nearest end, so anything above Custom is handled as
  // Custom.
  preset = std::clamp(preset, int(kWhiteBalanceAsShot), int(kWhiteBalanceCustom));
  // Must be read before the writes below, because whiteBalance() reads the same key they replace.
  const int before = whiteBalance();
  if (preset == kWhiteBalanceCustom) {
    // Custom starts from the white in force: the preset it leaves.
    bool changed = false;
    // Choosing Custom while already in Custom must not make Custom its own base. As Shot, then
    // Custom, then Custom again still leaves As Shot as the base.
    if (before != kWhiteBalanceCustom) changed |= state->setParamInt(kColorToneWhiteBalanceBase, before);
    // The setter stands first because || stops at the first true value. With the operands swapped,
    // a changed base would skip the write and the preset would stay as it was.
    return state->setParamInt(kColorToneWhiteBalance, preset) || changed;
  }
  bool changed = state->setParamInt(kColorToneWhiteBalance, preset);
  // The |= operator evaluates its right side every time, unlike ||, so each write in this sequence
  // runs whatever the earlier ones returned.
  changed |= state->setParamInt(kColorToneWhiteBalanceBase, preset);
  // A named preset drops the grey pick, its point and the non-Kelvin temperature and tint, so
  // nothing from an earlier manual choice is mixed into it.
  changed |= raw->setParamBool(kColorTonePick, false);
  changed |= raw->resetKey(kColorTonePickPoint);
  changed |= raw->resetKey(kColorToneTemp);
  changed |= raw->resetKey(kColorToneTint);
  // As Shot has no numbers of its own here: the Kelvin pair goes back to the filter's defaults,
  // which setAsShotWhite supplies.
  if (preset == kWhiteBalanceAsShot) {
    changed |= raw->resetKey(kColorToneTempKelvin);
    changed |= raw->resetKey(kColorToneTintKelvin);
  }
  // Only presets flagged as fixed carry a Kelvin pair. For an unknown preset, or one without the
  // flag, the pair stays as the steps above left it.
  const QVCoreWhiteBalancePreset* fixed = QVCoreFilterMgr::sharedInstance()->whiteBalancePreset(preset);
  if (fixed && fixed->fixed) {
    changed |= raw->setParamFloat(kColorToneTempKelvin, fixed->kelvin);
    changed |= raw->setParamFloat(kColorToneTintKelvin, fixed->tint);
  }
  // Has to come last, since it reads the pair back from the filter. Taken before the reset or the
  // fixed values, the mark would hold the previous white.
  changed |= state->setParamQVPointF(
      kColorToneKelvinMark, _QVPointF{raw->paramFloat(kColorToneTempKelvin), raw->paramFloat(kColorToneTintKelvin)});
  return changed;
}

// Tells whether the Kelvin pair is still the one the last preset or grey pick left. The test is
// exact, with no tolerance: a mark of 5500 and 10 against a filter at 5501 and 10 gives false. A
// missing item also gives false.
bool QVCoreStackBundleColorTone::kelvinKeysAtMark() const {
  QVCoreStackItem* state = stateItem();
  QVCoreStackItem* raw = rawFilter();
  if (!state || !raw) return false;
  const _QVPointF mark = state->paramQVPointF(kColorToneKelvinMark);
  return mark.x == raw->paramFloat(kColorToneTempKelvin) && mark.y == raw->paramFloat(kColorToneTintKelvin);
}

// Compares with the as-shot pair kept in this object rather than with the mark, so it needs only
// the RAW filter and can be true under any preset.
bool QVCoreStackBundleColorTone::kelvinKeysAtAsShot() const {
  QVCoreStackItem* raw = rawFilter();
  return raw && raw->paramFloat(kColorToneTempKelvin) == fAsShotKelvin &&
         raw->paramFloat(kColorToneTintKelvin) == fAsShotTint;
}

// Stores a picked grey point and switches to Custom. The base preset is left alone, unlike in
// setWhiteBalance. kelvinPair is either null, which keeps the current Kelvin pair, or points to
// two floats, temperature first and tint second.
void QVCoreStackBundleColorTone::setGreyPoint(_QVPointF point, const float* kelvinPair) {
  QVCoreStackItem* state = stateItem();
  QVCoreStackItem* raw = rawFilter();
  if (!state || !raw) return;
  state->setParamInt(kColorToneWhiteBalance, kWhiteBalanceCustom);
  state->setParamBool(kColorToneCustomWB, true);
  raw->setParamBool(kColorTonePick, true);
  raw->setParamQVPointF(kColorTonePickPoint, point);
  raw->resetKey(kColorToneTemp);
  raw->resetKey(kColorToneTint);
  if (kelvinPair) {
    raw->setParamFloat(kColorToneTempKelvin, kelvinPair[0]);
    raw->setParamFloat(kColorToneTintKelvin, kelvinPair[1]);
  }
  // Marked after the optional pair is written, so that kelvinKeysAtMark holds true right after a
  // pick.
  state->setParamQVPointF(kColorToneKelvinMark,
                          _QVPointF{raw->paramFloat(kColorToneTempKelvin), raw->paramFloat(kColorToneTintKelvin)});
}

bool QVCoreStackBundleColorTone::customWB() const { return stateItem() && stateItem()->paramBool(kColorToneCustomWB); }
void QVCoreStackBundleColorTone::setCustomWB(bool custom) {
  if (stateItem()) stateItem()->setParamBool(kColorToneCustomWB, custom);
}

bool QVCoreStackBundleColorTone::storedUseKelvin() const {
  return stateItem() && stateItem()->paramBool(kColorToneUseKelvin);
}
// The stored flag counts only while Kelvin is supported. It is not cleared otherwise, so the
// choice survives and applies again once support is there.
bool QVCoreStackBundleColorTone::useKelvin() const { return fSupportsKelvin && storedUseKelvin(); }

bool QVCoreStackBundleColorTone::setUseKelvin(bool use) {
  return stateItem() && stateItem()->setParamBool(kColorToneUseKelvin, use);
}

// The flag selects one of two independent parameters. No conversion takes place between them, so
// reading with the other flag gives a separately stored number.
float QVCoreStackBundleColorTone::temperature(bool kelvin) const {
  QVCoreStackItem* raw = rawFilter();
  return raw ? raw->paramFloat(kelvin ? kColorToneTempKelvin : kColorToneTemp) : 0.0f;
}
// Leaves the preset and the mark untouched, which is how kelvinKeysAtMark notices a Kelvin
// temperature set by hand.
bool QVCoreStackBundleColorTone::setTemperature(bool kelvin, float value) {
  QVCoreStackItem* raw = rawFilter();
  return raw && raw->setParamFloat(kelvin ? kColorToneTempKelvin : kColorToneTemp, value);
}
float QVCoreStackBundleColorTone::tint(bool kelvin) const {
  QVCoreStackItem* raw = rawFilter();
  return raw ? raw->paramFloat(kelvin ? kColorToneTintKelvin : kColorToneTint) : 0.0f;
}
bool QVCoreStackBundleColorTone::setTint(bool kelvin, float value) {
  QVCoreStackItem* raw = rawFilter();
  return raw && raw->setParamFloat(kelvin ? kColorToneTintKelvin : kColorToneTint, value);
}

// Takes the white the camera recorded, limits it and makes it the default of the RAW filter's
// Kelvin keys. The fields are set even when the filter is absent, but the defaults are only passed
// on if it is there at the time of the call.
void QVCoreStackBundleColorTone::setAsShotWhite(float kelvin, float tint) {
  // std::clamp lets NaN through, and NaN never equals itself, so kelvinKeysAtAsShot could then
  // never be true. One bad number rejects both and keeps the previous pair.
  if (!std::isfinite(kelvin) || !std::isfinite(tint)) return;
  fAsShotKelvin =
      std::clamp(kelvin, QVCoreFilterRAWDecodeStage2::kTempKelvinMin, QVCoreFilterRAWDecodeStage2::kTempKelvinMax);
  // A tint of 200 is kept as 150, and one of -200 as -150.
  fAsShotTint = std::clamp(tint, -150.0f, 150.0f);
  if (QVCoreStackItem* raw = rawFilter()) {
    // Sets the default and not the value, so it is the reset in setWhiteBalance that brings a key
    // back to this number.
    raw->setParamDefaultFloat(kColorToneTempKelvin, fAsShotKelvin);
    raw->setParamDefaultFloat(kColorToneTintKelvin, fAsShotTint);
  }
}

namespace {
// Reads one float from the RAW filter by its Latin-1 key name. A bundle without that filter reads
// as 0, the same as a stored 0.
float RawValue(const QVCoreStackBundleColorTone* bundle, const char* key) {
  QVCoreStackItem* raw = bundle->stackItemWithClassID(QVCoreFilterRAWDecodeStage2::kFilterID);
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return raw ? raw->paramFloat(name.get()) : 0.0f;
}
// The const bundle is only used for the lookup; the write goes to the item found. False can mean a
// missing filter as well as a setter that returned false.
bool SetValue(const QVCoreStackBundleColorTone* bundle, const char* filter, const char* key, float value) {
  QVCoreStackItem* item = bundle->stackItemWithClassID(QString::fromLatin1(filter));
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item && item->setParamFloat(name.get(), value);
}
}  // namespace

float QVCoreStackBundleColorTone::exposure() const { return RawValue(this, "ToneEnhancerExposure"); }
bool QVCoreStackBundleColorTone::setExposure(float v) {
  return SetValue(this, QVCoreFilterRAWDecodeStage2::kFilterID, "ToneEnhancerExposure", v);
}
float QVCoreStackBundleColorTone::contrast() const { return RawValue(this, "ToneEnhancerContrast"); }
bool QVCoreStackBundleColorTone::setContrast(float v) {
  return SetValue(this, QVCoreFilterRAWDecodeStage2::kFilterID, "ToneEnhancerContrast", v);
}
float QVCoreStackBundleColorTone::hilites() const { return RawValue(this, "ToneEnhancerHilites"); }
bool QVCoreStackBundleColorTone::setHilites(float v) {
  return SetValue(this, QVCoreFilterRAWDecodeStage2::kFilterID, "ToneEnhancerHilites", v);
}
float QVCoreStackBundleColorTone::midtones() const { return RawValue(this, "ToneEnhancerMidtones"); }
bool QVCoreStackBundleColorTone::setMidtones(float v) {
  return SetValue(this, QVCoreFilterRAWDecodeStage2::kFilterID, "ToneEnhancerMidtones", v);
}
float QVCoreStackBundleColorTone::shadows() const { return RawValue(this, "ToneEnhancerShadows"); }
bool QVCoreStackBundleColorTone::setShadows(float v) {
  return SetValue(this, QVCoreFilterRAWDecodeStage2::kFilterID, "ToneEnhancerShadows", v);
}
float QVCoreStackBundleColorTone::whites() const { return RawValue(this, "ToneEnhancerWhites"); }
bool QVCoreStackBundleColorTone::setWhites(float v) {
  return SetValue(this, QVCoreFilterRAWDecodeStage2::kFilterID, "ToneEnhancerWhites", v);
}
float QVCoreStackBundleColorTone::blacks() const { return RawValue(this, "ToneEnhancerBlacks"); }
bool QVCoreStackBundleColorTone::setBlacks(float v) {
  return SetValue(this, QVCoreFilterRAWDecodeStage2::kFilterID, "ToneEnhancerBlacks", v);
}
// Despite the prefix of its key, saturation is read from and written to the RAW decode filter.
// Only vibrance uses the colour enhancer.
float QVCoreStackBundleColorTone::saturation() const { return RawValue(this, "ColorEnhancerSaturation"); }
bool QVCoreStackBundleColorTone::setSaturation(float v) {
  return SetValue(this, QVCoreFilterRAWDecodeStage2::kFilterID, "ColorEnhancerSaturation", v);
}
float QVCoreStackBundleColorTone::vibrance() const {
  QVCoreStackItem* color = colorFilter();
  return color ? color->paramFloat(CFSTR("ColorEnhancerVibrance")) : 0.0f;
}
bool QVCoreStackBundleColorTone::setVibrance(float v) {
  return SetValue(this, QVCoreFilterColorEnhancer::kFilterID, "ColorEnhancerVibrance", v);
}

QString QVCoreStackBundleColorTone::cameraProfile() const {
  return stateItem() ? QVQtCF::toQString(stateItem()->paramCFString(kColorToneCameraProfile)) : QString();
}
void QVCoreStackBundleColorTone::setCameraProfile(CFStringRef profile) {
  if (stateItem()) stateItem()->setParamCFString(kColorToneCameraProfile, profile);
}

QString QVCoreStackBundleColorTone::lensMaker() const {
  return stateItem() ? QVQtCF::toQString(stateItem()->paramCFString(CFSTR("LensMaker"))) : QString();
}
QString QVCoreStackBundleColorTone::lensModel() const {
  return stateItem() ? QVQtCF::toQString(stateItem()->paramCFString(CFSTR("LensModel"))) : QString();
}
// Maker and model are written together if either differs. When both already match it returns false
// and touches nothing, so a caller can skip work that depends on a change.
bool QVCoreStackBundleColorTone::setLensData(const QString& maker, const QString& model) {
  if (!stateItem() || (maker == lensMaker() && model == lensModel())) return false;
  QVQtCF::Ref<CFStringRef> makerText(QVQtCF::createString(maker)), modelText(QVQtCF::createString(model));
  stateItem()->setParamCFString(CFSTR("LensMaker"), makerText.get());
  stateItem()->setParamCFString(CFSTR("LensModel"), modelText.get());
  return true;
}

QString QVCoreStackBundleColorTone::lensStyleID() const {
  return stateItem() ? QVQtCF::toQString(stateItem()->paramCFString(CFSTR("LensStyleID"))) : QString();
}
void QVCoreStackBundleColorTone::setLensStyleID(const QString& id) {
  if (!stateItem()) return;
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(id));
  stateItem()->setParamCFString(CFSTR("LensStyleID"), text.get());
}

// A bundle that belongs to no stack has no preview to match against and gives false.
bool QVCoreStackBundleColorTone::supportsAiMatch() const {
  const QVCoreStackCtrlr* stack = stackCtrlr();
  return stack && stack->hasEmbeddedPreview();
}

int QVCoreStackBundleColorTone::autoTone() const { return stateItem() ? stateItem()->paramInt(CFSTR("AutoTone")) : 0; }
// Modes run from 0 to 2, so a request for 5 is stored as 2.
bool QVCoreStackBundleColorTone::setAutoTone(int mode) {
  return stateItem() && stateItem()->setParamInt(CFSTR("AutoTone"), std::clamp(mode, 0, 2));
}
float QVCoreStackBundleColorTone::autoToneFade() const {
  return stateItem() ? stateItem()->paramFloat(CFSTR("AutoToneFade")) : 1.0f;
}
// The finite test comes before the clamp because std::clamp would pass NaN on to the item. A
// finite 1.4 is stored as 1.0.
bool QVCoreStackBundleColorTone::setAutoToneFade(float fade) {
  return stateItem() && std::isfinite(fade) &&
         stateItem()->setParamFloat(CFSTR("AutoToneFade"), std::clamp(fade, 0.0f, 1.0f));
}
bool QVCoreStackBundleColorTone::autoColor() const { return stateItem() && stateItem()->paramBool(CFSTR("AutoColor")); }
bool QVCoreStackBundleColorTone::setAutoColor(bool on) {
  return stateItem() && stateItem()->setParamBool(CFSTR("AutoColor"), on);
}

// At most one preview is shown at a time. Switching one on replaces whichever was showing;
// switching one off clears the state only if that very one is showing, so a late "off" from one
// control cannot hide another's preview. Returns true only when the state changed.
bool QVCoreStackBundleColorTone::setPreview(Preview which, bool on) {
  const Preview next = on ? which : (fPreview == which ? kShowNothing : fPreview);
  if (next == fPreview) return false;
  fPreview = next;
  return true;
}


