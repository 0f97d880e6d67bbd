// The tone and colour bundle of a develop stack: its raw decode and colour filters, the white
// balance (preset, relative or Kelvin temperature and tint, grey point), the tone values, the
// camera profile and the develop tone curves.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QStringList>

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
  int whiteBalance() const;
  // Chooses a preset (0-8, clamped). A preset with a Kelvin and tint pair of its own writes them
  // into the Kelvin keys and sets the relative keys to the same white seen from the as-shot white;
  // "As Shot" writes the as-shot pair and zeroes the relative keys. True when anything changed.
  bool setWhiteBalance(int preset);
  bool customWB() const;
  void setCustomWB(bool custom);
  // Whether the photo allows Kelvin values (a raw photo with its camera's colour data).
  bool supportsKelvin() const { return fSupportsKelvin; }
  void setSupportsKelvin(bool supports) { fSupportsKelvin = supports; }
  // Kelvin mode: in force only when the bundle supports it (a stored flag stays otherwise).
  bool useKelvin() const;
  bool storedUseKelvin() const;
  // Switches the mode; the other mode's pair is carried over so the white stays as it is.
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
  // The relative pair that gives the white of a Kelvin pair, and the Kelvin pair of a relative
  // one, both seen from the as-shot white.
  void relativeFromKelvin(float kelvin, float tintKelvin, float* temperature, float* tintRelative) const;
  void kelvinFromRelative(float temperature, float tintRelative, float* kelvin, float* tintKelvin) const;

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
  // The mark of the bundles the HDR merge owns.
  bool isHDRMergeBundle() const;
  void setHDRMergeBundle(bool mark);

 protected:
  QVCoreStackBundleColorTone(const QVCoreStackBundleColorTone& other) = default;
  ~QVCoreStackBundleColorTone() override;

 private:
  bool fSupportsKelvin = false;
  float fAsShotKelvin = 5500.0f;
  float fAsShotTint = 0.0f;
};
