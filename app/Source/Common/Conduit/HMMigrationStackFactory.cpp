// The migration's set-up, its value mapping and the develop settings: white balance, global
// colour, the per-colour values and detail, and the solved tone.
#include "HMMigrationStackFactory.h"

#include <algorithm>
#include <cmath>

#include "LRDataPayload.h"
#include "PCStackCtrlr.h"
#include "QVConfig.h"
#include "QVCoreFilterColorEnhancer.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackItem.h"
#include "QVLog.h"
#include "QVQtCF.h"

namespace {
// The host's eight colours in the order of the colour-adjustment bundle's slots.
const char* const kDevelopColours[8] = {"Red", "Orange", "Yellow", "Green", "Aqua", "Blue", "Purple", "Magenta"};

int FailedStep(int code, const char* what) {
  if (code != 0 && code != 1007) {
    QVLogUTF8("HMMigrationStackFactory: %s failed (%d)\n", what, code);
    QV_LOG_EVENT(code);
  }
  return code;
}
}  // namespace

int HMMigrationStackFactory::init() {
  QVConfig* config = QVConfig::sharedInstance();
  config->registerCallback(QStringLiteral("HMMigrationStackFactory"), &HMMigrationStackFactory::loadConfig);
  config->registerCallback(kConfigLrMigration, &HMMigrationStackFactory::loadConfig);
  loadConfig(config);
  return 0;
}

void HMMigrationStackFactory::loadConfig(QVConfig* config) {
  if (!config) return;
  sLogLevel.store(config->valueInt(kConfigLrMigration, kConfigLrMigrationLogging, 0), std::memory_order_relaxed);
}

float HMMigrationStackFactory::remap(float value, float fromA, float fromB, float toA, float toB) {
  if (fromA == fromB || toA == toB) return -1.0f;
  const float fromMin = std::min(fromA, fromB), fromMax = std::max(fromA, fromB);
  const float toMin = std::min(toA, toB), toMax = std::max(toA, toB);
  const float portion = (fromA > fromB ? fromMax - value : value - fromMin) * (toMax - toMin) / (fromMax - fromMin);
  return toA > toB ? toMax - portion : toMin + portion;
}

float HMMigrationStackFactory::relativeValue(float value) {
  if (!std::isfinite(value)) return 0.0f;
  return std::trunc(std::clamp(value, -1.0f, 1.0f) * 1000.0f) / 1000.0f;
}

int HMMigrationStackFactory::relativeTempTintFromKelvinTempTint(const QImage& reference, float kelvin, float tint,
                                                                float& relTemp, float& relTint) {
  relTemp = relTint = 0.0f;
  if (reference.isNull() || reference.width() <= 0 || reference.height() <= 0) return 1005;
  // The reference's own white, by the grey world over a sample of at most 128 × 128 pixels: the
  // temperature the photo shows without a correction (a neutral average reads as daylight).
  const QImage rgb = reference.convertToFormat(QImage::Format_RGB32);
  const int stepX = std::max(1, rgb.width() / 128), stepY = std::max(1, rgb.height() / 128);
  double sum[3] = {0, 0, 0};
  for (int y = 0; y < rgb.height(); y += stepY) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); x += stepX) {
      sum[0] += qRed(line[x]) + 1.0;
      sum[1] += qGreen(line[x]) + 1.0;
      sum[2] += qBlue(line[x]) + 1.0;
    }
  }
  // A warm cast (red over blue) is a photo that looks lit by a lower temperature than daylight.
  constexpr double kDaylightMired = 1.0e6 / 5500.0;
  const double castMired = kDaylightMired + 100.0 * std::log(sum[0] / sum[2]);
  const double hostMired = 1.0e6 / std::clamp(double(std::isfinite(kelvin) ? kelvin : 5500.0f), 2000.0, 50000.0);
  // The relative scale: one unit a shift of 100 mired from the photo's own white toward the host's.
  relTemp = relativeValue(float((castMired - hostMired) / 100.0));
  // Green over magenta in the photo lowers the host's tint the relative tint has to add.
  const double castTint = std::log((sum[1] * sum[1]) / (sum[0] * sum[2])) / 2.0;
  relTint = relativeValue(float((std::isfinite(tint) ? tint : 0.0f) + castTint));
  return 0;
}

bool HMMigrationStackFactory::setFilterFloat(QVCoreStackBundle* bundle, const QString& filterClass,
                                             const QString& key, float value) {
  if (!bundle) return false;
  QVCoreStackItem* item = filterClass.isEmpty() ? bundle->stackItemAtIndex(0) : bundle->stackItemWithClassID(filterClass);
  if (!item) return false;
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(key));
  if (!item->hasParam(name.get())) return false;
  item->setParamFloat(name.get(), std::isfinite(value) ? value : 0.0f);
  return true;
}

int HMMigrationStackFactory::applyDevelop(PCStackCtrlr* stack, const LRDataPayload& payload, bool rawTier1,
                                          const QImage& reference) {
  if (!stack) return FailedStep(1005, "no stack");
  QVCoreStackGroup* develop = nullptr;
  if (int err = stack->makeDevelopGroup(develop)) return FailedStep(err, "develop group");
  QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
  if (!tone) return FailedStep(1026, "no tone and colour bundle");
  const QString raw = QString::fromLatin1(QVCoreFilterRAWDecodeStage2::kFilterID);
  const QString colour = QString::fromLatin1(QVCoreFilterColorEnhancer::kFilterID);
  auto unit = [](float v) { return remap(v, -100.0f, 100.0f, -1.0f, 1.0f); };

  // White balance: absolute (Kelvin) when the host gave one, else the host's relative values.
  const bool hasTemperature = payload.has(QStringLiteral("Temperature"));
  const bool hasTint = payload.has(QStringLiteral("Tint"));
  const bool absolute = hasTemperature || hasTint || payload.flag(QStringLiteral("isRaw"));
  if (absolute && rawTier1) {
    tone->setUseKelvin(true);
    if (hasTemperature) tone->setTemperature(true, payload.number(QStringLiteral("Temperature")));
    if (hasTint) tone->setTint(true, float(payload.tint()));
  } else if (absolute) {
    float relTemp = 0.0f, relTint = 0.0f;
    if (!reference.isNull() &&
        relativeTempTintFromKelvinTempTint(reference, payload.number(QStringLiteral("Temperature")),
                                           unit(payload.number(QStringLiteral("Tint"))), relTemp, relTint) == 0) {
      tone->setUseKelvin(false);
      tone->setTemperature(false, relTemp);
      tone->setTint(false, relTint);
    }
  } else {
    tone->setUseKelvin(false);
    if (payload.has(QStringLiteral("IncrementalTemperature"))) {
      tone->setTemperature(false, relativeValue(unit(payload.number(QStringLiteral("IncrementalTemperature")))));
    }
    if (payload.has(QStringLiteral("IncrementalTint"))) {
      tone->setTint(false, relativeValue(unit(payload.number(QStringLiteral("IncrementalTint")))));
    }
  }
  tone->setWhiteBalance(QVCoreStackBundleColorTone::kWhiteBalanceCustom);

  // Global colour, always written (a missing key writes 0); positive dehaze is negative haze.
  tone->setSaturation(unit(payload.number(QStringLiteral("Saturation"))));
  setFilterFloat(tone, raw, QStringLiteral("ToneEnhancerClarity"), unit(payload.number(QStringLiteral("Clarity2012"))));
  tone->setVibrance(unit(payload.number(QStringLiteral("Vibrance"))));
  setFilterFloat(tone, raw, QStringLiteral("RAWDecodeDehaze"),
                 remap(payload.number(QStringLiteral("Dehaze")), -100.0f, 100.0f, 1.0f, -1.0f));

  // Per colour: hue on half the scale, saturation and luminance on the full one; the bundle is
  // made at the first value that is not 0.
  if (payload.flag(QStringLiteral("EnableColorAdjustments"))) {
    QVCoreStackBundle* adjust = nullptr;
    const struct {
      const char* host;
      const char* ours;
      float scale;
    } kinds[3] = {{"HueAdjustment", "ColorEnhancerHue", 0.5f},
                  {"SaturationAdjustment", "ColorEnhancerSat", 1.0f},
                  {"LuminanceAdjustment", "ColorEnhancerBrightness", 1.0f}};
    for (const auto& kind : kinds) {
      for (int i = 0; i < 8; ++i) {
        const float v = payload.number(QLatin1String(kind.host) + QLatin1String(kDevelopColours[i]));
        if (v == 0.0f) continue;
        if (!adjust) {
          if (int err = stack->makeColorAdjustmentBundle(adjust)) return FailedStep(err, "colour adjustment");
        }
        setFilterFloat(adjust, colour, QLatin1String(kind.ours) + QString::number(i), unit(v) * kind.scale);
      }
    }
  }

  // Detail: sharpening and noise reduction of the raw decode. The host's luminance noise
  // contrast has no counterpart here and is not read.
  if (payload.flag(QStringLiteral("EnableDetail"))) {
    setFilterFloat(tone, raw, QStringLiteral("RAWDecodeSharpnessKey"),
                   remap(payload.number(QStringLiteral("Sharpness")), 0.0f, 150.0f, 0.0f, 1.0f));
    const struct {
      const char* host;
      const char* ours;
    } detail[] = {{"SharpenEdgeMasking", "RAWDecodeMaskingKey"},
                  {"LuminanceSmoothing", "RAWDecodeDenoiseLuminanceKey"},
                  {"LuminanceNoiseReductionDetail", "RAWDecodeDenoiseLumaRadiusKey"},
                  {"ColorNoiseReductionSmoothness", "RAWDecodeDenoiseChromaKey"}};
    for (const auto& d : detail) {
      setFilterFloat(tone, raw, QLatin1String(d.ours),
                     remap(payload.number(QLatin1String(d.host)), 0.0f, 100.0f, 0.0f, 1.0f));
    }
  }
  return 0;
}

int HMMigrationStackFactory::applyRawMatch(PCStackCtrlr* stack, const ToneMatch* match) {
  if (!match) return 0;
  if (!stack) return FailedStep(1005, "no stack");
  QVCoreStackGroup* develop = nullptr;
  if (int err = stack->makeDevelopGroup(develop)) return FailedStep(err, "develop group");
  QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
  if (!tone) return FailedStep(1026, "no tone and colour bundle");
  // The develop exposure is in stops, as the match solves it.
  tone->setExposure(match->exposure);
  tone->setHilites(match->highlights);
  tone->setMidtones(match->midtones);
  tone->setShadows(match->shadows);
  tone->setContrast(match->contrast);
  tone->setWhites(match->whites);
  tone->setBlacks(match->blacks);
  return 0;
}
