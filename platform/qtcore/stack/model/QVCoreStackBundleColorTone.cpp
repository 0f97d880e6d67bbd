// The tone and colour bundle: white balance, tone values, camera profile.
#include "QVCoreStackBundleColorTone.h"

#include <algorithm>
#include <cmath>

#include "QVCoreFilterColorEnhancer.h"
#include "QVCoreFilterMgr.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVQtCF.h"
#include "model/QVCoreFilterDesc.h"

namespace {
const CFStringRef kColorToneWhiteBalance = CFSTR("WhiteBalance");
const CFStringRef kColorToneUseKelvin = CFSTR("UseKelvin");
const CFStringRef kColorToneCustomWB = CFSTR("CustomWB");
const CFStringRef kColorToneCameraProfile = CFSTR("CameraProfile");
const CFStringRef kColorToneHDRMerge = CFSTR("HDRMerge");
const CFStringRef kColorToneTemp = CFSTR("ColorEnhancerTemp");
const CFStringRef kColorToneTint = CFSTR("ColorEnhancerTint");
const CFStringRef kColorToneTempKelvin = CFSTR("RAWDecodeTempKelvinKey");
const CFStringRef kColorToneTintKelvin = CFSTR("RAWDecodeTintKelvinKey");
const CFStringRef kColorTonePick = CFSTR("RAWDecodePickKey");
constexpr float kColorToneRelativeLimit = 4.0f;
}  // namespace

QVCoreStackBundleColorTone::QVCoreStackBundleColorTone(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(desc->id, desc) {}
QVCoreStackBundleColorTone::~QVCoreStackBundleColorTone() = default;

QVCoreStackBundle* QVCoreStackBundleColorTone::createCopy() const { return new QVCoreStackBundleColorTone(*this); }

QVCoreFilterRAWDecodeStage2* QVCoreStackBundleColorTone::rawFilter() const {
  return dynamic_cast<QVCoreFilterRAWDecodeStage2*>(stackItemWithClassID(QVCoreFilterRAWDecodeStage2::kFilterID));
}

QVCoreFilterColorEnhancer* QVCoreStackBundleColorTone::colorFilter() const {
  return dynamic_cast<QVCoreFilterColorEnhancer*>(stackItemWithClassID(QVCoreFilterColorEnhancer::kFilterID));
}

QStringList QVCoreStackBundleColorTone::detailKeys() {
  return {QStringLiteral("RAWDecodeSharpnessKey"),         QStringLiteral("RAWDecodeMaskingKey"),
          QStringLiteral("RAWDecodeDenoiseVersionKey"),    QStringLiteral("RAWDecodeDenoiseLuminanceKey"),
          QStringLiteral("RAWDecodeDenoiseLumaRadiusKey"), QStringLiteral("RAWDecodeDenoiseChromaKey"),
          QStringLiteral("RAWDecodeDenoiseChromaRadiusKey"), QStringLiteral("RAWDecodeRemoveHotPixelsKey")};
}

int QVCoreStackBundleColorTone::whiteBalance() const { return stateItem() ? stateItem()->paramInt(kColorToneWhiteBalance) : 0; }

bool QVCoreStackBundleColorTone::setWhiteBalance(int preset) {
  QVCoreStackItem* state = stateItem();
  QVCoreStackItem* raw = rawFilter();
  if (!state || !raw) return false;
  preset = std::clamp(preset, int(kWhiteBalanceAsShot), int(kWhiteBalanceCustom));
  bool changed = state->setParamInt(kColorToneWhiteBalance, preset);
  if (preset == kWhiteBalanceCustom) return changed;
  changed |= raw->setParamBool(kColorTonePick, false);
  if (preset == kWhiteBalanceAsShot) {
    changed |= raw->resetKey(kColorToneTempKelvin);
    changed |= raw->resetKey(kColorToneTintKelvin);
    changed |= raw->resetKey(kColorToneTemp);
    changed |= raw->resetKey(kColorToneTint);
    return changed;
  }
  const QVCoreWhiteBalancePreset* fixed = QVCoreFilterMgr::sharedInstance()->whiteBalancePreset(preset);
  if (fixed && fixed->fixed) {
    float temperature = 0, tintRelative = 0;
    relativeFromKelvin(fixed->kelvin, fixed->tint, &temperature, &tintRelative);
    changed |= raw->setParamFloat(kColorToneTempKelvin, fixed->kelvin);
    changed |= raw->setParamFloat(kColorToneTintKelvin, fixed->tint);
    changed |= raw->setParamFloat(kColorToneTemp, temperature);
    changed |= raw->setParamFloat(kColorToneTint, tintRelative);
  }
  return changed;
}

bool QVCoreStackBundleColorTone::customWB() const { return stateItem() && stateItem()->paramBool(kColorToneCustomWB); }
void QVCoreStackBundleColorTone::setCustomWB(bool custom) {
  if (stateItem()) stateItem()->setParamBool(kColorToneCustomWB, custom);
}

bool QVCoreStackBundleColorTone::storedUseKelvin() const {
  return stateItem() && stateItem()->paramBool(kColorToneUseKelvin);
}
bool QVCoreStackBundleColorTone::useKelvin() const { return fSupportsKelvin && storedUseKelvin(); }

bool QVCoreStackBundleColorTone::setUseKelvin(bool use) {
  QVCoreStackItem* state = stateItem();
  QVCoreStackItem* raw = rawFilter();
  if (!state || !raw) return false;
  const bool before = useKelvin();
  bool changed = state->setParamBool(kColorToneUseKelvin, use);
  if (before == useKelvin()) return changed;
  // The white stays where it is: the mode switched to takes the pair of the one left.
  if (useKelvin()) {
    float kelvin = 0, tintKelvin = 0;
    kelvinFromRelative(raw->paramFloat(kColorToneTemp), raw->paramFloat(kColorToneTint), &kelvin, &tintKelvin);
    changed |= raw->setParamFloat(kColorToneTempKelvin, kelvin);
    changed |= raw->setParamFloat(kColorToneTintKelvin, tintKelvin);
  } else {
    float temperature = 0, tintRelative = 0;
    relativeFromKelvin(raw->paramFloat(kColorToneTempKelvin), raw->paramFloat(kColorToneTintKelvin), &temperature,
                       &tintRelative);
    changed |= raw->setParamFloat(kColorToneTemp, temperature);
    changed |= raw->setParamFloat(kColorToneTint, tintRelative);
  }
  return changed;
}

float QVCoreStackBundleColorTone::temperature(bool kelvin) const {
  QVCoreStackItem* raw = rawFilter();
  return raw ? raw->paramFloat(kelvin ? kColorToneTempKelvin : kColorToneTemp) : 0.0f;
}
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

void QVCoreStackBundleColorTone::setAsShotWhite(float kelvin, float tint) {
  if (!std::isfinite(kelvin) || !std::isfinite(tint)) return;
  fAsShotKelvin = std::clamp(kelvin, QVCoreFilterRAWDecodeStage2::kTempKelvinMin, QVCoreFilterRAWDecodeStage2::kTempKelvinMax);
  fAsShotTint = std::clamp(tint, -150.0f, 150.0f);
  if (QVCoreStackItem* raw = rawFilter()) {
    raw->setParamDefaultFloat(kColorToneTempKelvin, fAsShotKelvin);
    raw->setParamDefaultFloat(kColorToneTintKelvin, fAsShotTint);
  }
}

void QVCoreStackBundleColorTone::relativeFromKelvin(float kelvin, float tintKelvin, float* temperature,
                                                    float* tintRelative) const {
  const QVCoreFilterMgr* registry = QVCoreFilterMgr::sharedInstance();
  kelvin = std::clamp(kelvin, QVCoreFilterRAWDecodeStage2::kTempKelvinMin, QVCoreFilterRAWDecodeStage2::kTempKelvinMax);
  const float shift = (1.0e6f / fAsShotKelvin - 1.0e6f / kelvin) / registry->miredPerTemperature();
  *temperature = std::clamp(shift, -kColorToneRelativeLimit, kColorToneRelativeLimit);
  *tintRelative = std::clamp((tintKelvin - fAsShotTint) / registry->kelvinTintPerTint(), -kColorToneRelativeLimit,
                             kColorToneRelativeLimit);
}

void QVCoreStackBundleColorTone::kelvinFromRelative(float temperature, float tintRelative, float* kelvin,
                                                    float* tintKelvin) const {
  const QVCoreFilterMgr* registry = QVCoreFilterMgr::sharedInstance();
  const float mired = 1.0e6f / fAsShotKelvin - temperature * registry->miredPerTemperature();
  const float lowest = 1.0e6f / QVCoreFilterRAWDecodeStage2::kTempKelvinMax;
  *kelvin = std::clamp(1.0e6f / std::max(mired, lowest), QVCoreFilterRAWDecodeStage2::kTempKelvinMin,
                       QVCoreFilterRAWDecodeStage2::kTempKelvinMax);
  *tintKelvin = std::clamp(fAsShotTint + tintRelative * registry->kelvinTintPerTint(), -150.0f, 150.0f);
}

namespace {
float RawValue(const QVCoreStackBundleColorTone* bundle, const char* key) {
  QVCoreStackItem* raw = bundle->stackItemWithClassID(QVCoreFilterRAWDecodeStage2::kFilterID);
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return raw ? raw->paramFloat(name.get()) : 0.0f;
}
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

bool QVCoreStackBundleColorTone::isHDRMergeBundle() const {
  return stateItem() && stateItem()->paramBool(kColorToneHDRMerge);
}
void QVCoreStackBundleColorTone::setHDRMergeBundle(bool mark) {
  if (stateItem()) stateItem()->setParamBool(kColorToneHDRMerge, mark);
}
