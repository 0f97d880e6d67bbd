// The tone and colour bundle of a develop stack: its raw decode and colour filters, the white
// balance (preset, relative or Kelvin temperature and tint, grey point), the tone values, the
// camera profile and the develop tone curves.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QStringList>

#include "QVCoreTypes.h"

#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleCurvesData.h"

class QVCoreFilterRAWDecodeStage2;
class QVCoreFilterColorEnhancer;

class QVCoreStackBundleColorTone : public QVCoreStackBundle, public QVCoreStackBundleCurvesData {
 public:
  // The white-balance presets, the entries of the white-balance menu.
  enum WhiteBalance : int {
    kWhiteBalanceAsShot = 0,
    kWhiteBalanceAuto = 1,
    kWhiteBalanceDaylight = 2,
    kWhiteBalanceCloudy = 3,
    kWhiteBalanceShade = 4,
    kWhiteBalanceTungsten = 5,
    kWhiteBalanceFluorescent = 6,
    kWhiteBalanceFlash = 7,
    kWhiteBalanceCustom = 8
  };

  explicit QVCoreStackBundleColorTone(const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle* createCopy() const override;

  QVCoreFilterRAWDecodeStage2* rawFilter() const;
  QVCoreFilterColorEnhancer* colorFilter() const;
  // The keys of the raw filter that the details pane edits.
  static QStringList detailKeys();

  // --- White balance ---
  // Relative mode: the white is the preset's (as shot; the grey-world estimate; the preset's
  // Kelvin and tint pair; the grey point), moved by the relative temperature and tint. Kelvin
  // mode: the Kelvin keys, whatever the preset (choosing a preset writes its pair into them).
  int whiteBalance() const;
  // Chooses a preset (0-8, clamped): the relative keys back at 0 and the pick flag cleared; a
  // preset with a pair of its own writes it into the Kelvin keys, "As Shot" the as-shot pair.
  // "Custom" keeps the keys as they are: its white is the grey point when one was picked, else
  // the preset it was switched from (so moving a slider after "Daylight" stays on Daylight's
  // white). True when anything changed.
  bool setWhiteBalance(int preset);
  // The preset whose white "Custom" without a grey point starts from (0-7).
  int whiteBalanceBase() const;
  // Whether the Kelvin keys still hold what "Auto" or a grey point found them at: then, in Kelvin
  // mode, the white is that preset's own (the estimate, the grey point) until a Kelvin key moves.
  bool kelvinKeysAtMark() const;
  // Whether the Kelvin keys hold the as-shot pair (the camera's white at the nearest Kelvin and
  // tint of their range): then, in Kelvin mode, the white stays the camera's own.
  bool kelvinKeysAtAsShot() const;
  // A grey point (pixels of the oriented picture at 100 %) and its white as a Kelvin pair (null:
  // no pair known): preset "Custom", the pick flag and point set, the relative keys at 0.
  void setGreyPoint(_QVPointF point, const float* kelvinPair);
  bool customWB() const;
  void setCustomWB(bool custom);
  // Whether the photo allows Kelvin values (a raw photo with its camera's colour data).
  bool supportsKelvin() const { return fSupportsKelvin; }
  void setSupportsKelvin(bool supports) { fSupportsKelvin = supports; }
  // Kelvin mode: in force only when the bundle supports it (a stored flag stays otherwise).
  bool useKelvin() const;
  bool storedUseKelvin() const;
  // Each mode keeps its own pair: switching shows the other pair (the Kelvin pair starts as shot).
  bool setUseKelvin(bool use);
  // Temperature and tint of one mode (true: Kelvin keys; false: the relative keys).
  float temperature(bool kelvin) const;
  bool setTemperature(bool kelvin, float value);
  float tint(bool kelvin) const;
  bool setTint(bool kelvin, float value);
  // The photo's as-shot white as a Kelvin temperature and tint: the defaults of the Kelvin keys.
  void setAsShotWhite(float kelvin, float tint);
  float asShotKelvin() const { return fAsShotKelvin; }
  float asShotTint() const { return fAsShotTint; }

  // --- Tone and colour ---
  float exposure() const;
  bool setExposure(float value);
  float contrast() const;
  bool setContrast(float value);
  float hilites() const;
  bool setHilites(float value);
  float midtones() const;
  bool setMidtones(float value);
  float shadows() const;
  bool setShadows(float value);
  float whites() const;
  bool setWhites(float value);
  float blacks() const;
  bool setBlacks(float value);
  float saturation() const;
  bool setSaturation(float value);
  float vibrance() const;
  bool setVibrance(float value);
  // The camera profile's name; empty for the standard rendering.
  QString cameraProfile() const;
  void setCameraProfile(CFStringRef profile);
  // The lens profile of the raw engine's lens database that corrects the photo: its maker and
  // model (empty: none applies). setLensData answers whether anything changed.
  QString lensMaker() const;
  QString lensModel() const;
  bool setLensData(const QString& maker, const QString& model);
  // The lens style the lens settings came from (the lens pane's styles; empty: none).
  QString lensStyleID() const;
  void setLensStyleID(const QString& id);
  // Whether "AI Match" is offered: the photo carries an embedded preview to match.
  bool supportsAiMatch() const;
  // Automatic tone: 0 manual, 1 "AI Auto", 2 "AI Match" (clamped), with its fade amount 0..1.
  int autoTone() const;
  bool setAutoTone(int mode);
  float autoToneFade() const;
  bool setAutoToneFade(float fade);
  // Automatic colour: the white balance follows the photo's grey-world estimate.
  bool autoColor() const;
  bool setAutoColor(bool on);
  // The details' previews while a slider is dragged with Alt held (never saved, at most one on):
  // the view shows luminance alone, the chroma mask or the sharpening's edge mask. Each setter
  // answers whether the flag changed.
  bool setShowLumaOnly(bool on) { return setPreview(kShowLuma, on); }
  bool setShowChromaOnly(bool on) { return setPreview(kShowChroma, on); }
  bool setShowEdgesOnly(bool on) { return setPreview(kShowEdges, on); }
  bool showLumaOnly() const { return fPreview == kShowLuma; }
  bool showChromaOnly() const { return fPreview == kShowChroma; }
  bool showEdgesOnly() const { return fPreview == kShowEdges; }

 protected:
  QVCoreStackBundleColorTone(const QVCoreStackBundleColorTone& other) = default;
  ~QVCoreStackBundleColorTone() override;

 private:
  enum Preview { kShowNothing = 0, kShowLuma = 1, kShowChroma = 2, kShowEdges = 3 };
  bool setPreview(Preview which, bool on);
  Preview fPreview = kShowNothing;
  bool fSupportsKelvin = false;
  float fAsShotKelvin = 5500.0f;
  float fAsShotTint = 0.0f;
};
