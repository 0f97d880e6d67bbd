// qvstack's settings applied to a recipe.
#include "StackToolRecipe.h"

#include <QFile>
#include <cmath>

#include "QVColorProfile.h"
#include "QVUtilsDictionary.h"

namespace qvstack {

namespace {
// Builds a render recipe from the parsed options. A table ties key names to the recipe's float
// fields; SetKey writes through it and RecipeSummary reads through it, so one new row serves both.
// FillRecipe starts from an opened source, applies the single keys first, then white balance,
// crop, size, profile and depth, and ends with the recipe's own validation. It stops at the first
// refusal and leaves the recipe partly filled, so the recipe is usable only after true.
struct FloatKey {
  const char* name;
  // A pointer to member: recipe.*(k.field) reaches this float in whichever recipe is at hand.
  float QVStackRecipe::*field;
};
// SetKey takes the first row whose name matches, so a second row with the same name would never be
// written. Names are compared exactly, case included.
const FloatKey kFloatKeys[] = {
    {"ToneEnhancerExposure", &QVStackRecipe::exposure},
    {"ToneEnhancerContrast", &QVStackRecipe::contrast},
    {"ToneEnhancerHilites", &QVStackRecipe::highlights},
    {"ToneEnhancerMidtones", &QVStackRecipe::midtones},
    {"ToneEnhancerShadows", &QVStackRecipe::shadows},
    {"ToneEnhancerWhites", &QVStackRecipe::whites},
    {"ToneEnhancerBlacks", &QVStackRecipe::blacks},
    {"ColorEnhancerTemp", &QVStackRecipe::temperature},
    {"ColorEnhancerTint", &QVStackRecipe::tint},
    {"RAWDecodeTempKelvinKey", &QVStackRecipe::kelvinTemperature},
    {"RAWDecodeTintKelvinKey", &QVStackRecipe::kelvinTint},
    {"ColorEnhancerSaturation", &QVStackRecipe::saturation},
    {"RAWDecodeSharpnessKey", &QVStackRecipe::sharpness},
    {"RAWDecodeMaskingKey", &QVStackRecipe::masking},
    {"RAWDecodeDenoiseLuminanceKey", &QVStackRecipe::denoiseLuminance},
    {"RAWDecodeDenoiseLumaRadiusKey", &QVStackRecipe::denoiseLumaRadius},
    {"RAWDecodeDenoiseChromaKey", &QVStackRecipe::denoiseChroma},
    {"RAWDecodeDenoiseChromaRadiusKey", &QVStackRecipe::denoiseChromaRadius},
    {"ColorEnhancerVibrance", &QVStackRecipe::vibrance},
};

QVColorProfileRef ProfileFromFile(const QString& path) {
  QFile file(path);
  // The size is tested before readAll, so an oversized file is never loaded into memory. A file of
  // exactly 67108864 bytes still passes.
  if (!file.open(QIODevice::ReadOnly) || file.size() > (64 << 20)) return nullptr;
  const QByteArray bytes = file.readAll();
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()), bytes.size());
  QVColorProfileRef profile = QVColorProfileCreate();
  const int err = QVColorProfileSetICCData(profile, data);
  CFRelease(data);
  if (err || !QVColorProfileIsValid(profile)) {
    QVColorProfileRelease(profile);
    return nullptr;
  }
  return profile;
}
}  // namespace

int OpenSource(const QString& path, QVRef<QVStackSource>& source, QString& error) {
  QVStackSource* opened = nullptr;
  const int err = QVStackSource::open(path, opened);
  if (err) error = QStringLiteral("cannot open ") + path;
  // Assigned on failure as well, so source does not go on holding an earlier photo.
  source = QVRef<QVStackSource>(opened);
  return err;
}

bool SetKey(QVStackRecipe& recipe, const QString& key, const QString& value, QString& error) {
  bool ok = false;
  // Parsed before the key is known; ok matters only for the float keys, since "true" fails here
  // and is still a good value for the two switches below.
  const float number = value.toFloat(&ok);
  if (key == QLatin1String("RAWDecodePickKey") || key == QLatin1String("ColorEnhancerProtectSkin")) {
    const bool on = value == QLatin1String("true") || value == QLatin1String("1");
    // Only the four spellings true, false, 1 and 0 pass; "TRUE" or "yes" is an error rather than a
    // silent false.
    if (!on && value != QLatin1String("false") && value != QLatin1String("0")) {
      error = key + QStringLiteral(" takes true or false");
      return false;
    }
    (key == QLatin1String("RAWDecodePickKey") ? recipe.pick : recipe.protectSkin) = on;
    return true;
  }
  for (const FloatKey& k : kFloatKeys) {
    if (key != QLatin1String(k.name)) continue;
    // toFloat reads "nan" and "inf" as numbers, so ok alone would let them into the recipe.
    if (!ok || !std::isfinite(number)) {
      error = key + QStringLiteral(": not a number: ") + value;
      return false;
    }
    recipe.*(k.field) = number;
    return true;
  }
  error = QStringLiteral("no rendered item holds ") + key;
  return false;
}

bool FillRecipe(const Args& args, const QVRef<QVStackSource>& source, QVStackRecipe& recipe, QString& error) {
  recipe.source = source;
  if (args.has(QStringLiteral("--settings"))) {
    error = QStringLiteral("--settings needs the edit-stack model");
    return false;
  }
  // Applied in the order in which sets holds them; the first refused key ends the fill, with the
  // earlier ones already written.
  for (const auto& [key, value] : args.sets)
    if (!SetKey(recipe, key, value, error)) return false;
  if (args.has(QStringLiteral("--wb"))) {
    bool ok = false;
    const int wb = args.value(QStringLiteral("--wb")).toInt(&ok);
    if (!ok || wb < 0 || wb > 8) {
      error = QStringLiteral("--wb takes 0..8");
      return false;
    }
    recipe.whiteBalance = wb;
  }
  recipe.useKelvin = args.flags.contains(QStringLiteral("--kelvin"));
  if (args.has(QStringLiteral("--crop"))) {
    float v[5];
    bool angle = false;
    if (!ParseCrop(args.value(QStringLiteral("--crop")), v, angle)) {
      error = QStringLiteral("--crop takes X,Y,W,H[,ANGLE]");
      return false;
    }
    recipe.crop.applied = true;
    recipe.crop.rect = {v[0], v[1], v[2], v[3]};
    recipe.crop.angle = v[4];
  }
  if (args.has(QStringLiteral("--scale"))) {
    bool ok = false;
    recipe.scale = args.value(QStringLiteral("--scale")).toFloat(&ok);
    // Written as a negation so that NaN is refused too; a plain scale <= 0 would be false for it.
    if (!ok || !(recipe.scale > 0)) {
      error = QStringLiteral("--scale takes a positive number");
      return false;
    }
  }
  if (args.has(QStringLiteral("--size")) &&
      !ParseSize(args.value(QStringLiteral("--size")), recipe.box.width, recipe.box.height)) {
    error = QStringLiteral("--size takes WxH");
    return false;
  }
  const QString out = args.value(QStringLiteral("--out"));
  const bool jpeg = out.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
                    out.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
  const QString profile = args.value(QStringLiteral("--profile"), QStringLiteral("pp22"));
  // The default for when --depth is absent: "a.JPEG" gives 8 and "a.tif" 16. The depth block below
  // may replace it.
  recipe.depth = jpeg ? 8 : 16;
  // A null profile stands for linear output. The depth check below tests recipe.profile to allow
  // 32 bits, so the profile must be settled before it.
  if (profile == QLatin1String("linear")) {
    recipe.profile.reset();
  } else {
    QVColorProfileRef made = profile == QLatin1String("pp22")   ? QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22)
                             : profile == QLatin1String("srgb") ? QVColorProfileCreateStandard(kQVColorProfileStandardSRGB)
                                                                : ProfileFromFile(profile);
    if (!made) {
      error = QStringLiteral("no such profile: ") + profile;
      return false;
    }
    // made is released on the next line, so the recipe has to hold the profile by itself from here
    // on.
    recipe.profile = QVStackRecipe::holdProfile(made);
    QVColorProfileRelease(made);
  }
  if (args.has(QStringLiteral("--depth"))) {
    const QString d = args.value(QStringLiteral("--depth"));
    // No ok flag is needed: text that is not a number gives 0, which is none of the accepted
    // depths.
    recipe.depth = d.toInt();
    if ((recipe.depth != 8 && recipe.depth != 16 && recipe.depth != 32) || (recipe.depth == 32 && recipe.profile) ||
        (jpeg && recipe.depth != 8)) {
      error = QStringLiteral("--depth takes 8 or 16 (32: --profile linear, not JPEG)");
      return false;
    }
  }
  // The comma expression fills error and yields false when validate answers a code; it runs last
  // so that it sees all the fields set above.
  return recipe.validate() == 0 || (error = QStringLiteral("a setting is not a finite number"), false);
}

QJsonObject RecipeSummary(const QVStackRecipe& recipe) {
  QJsonObject summary;
  // An untouched recipe gives the values to compare with, so a key set to its own default is left
  // out of the summary. The exact float comparison works because an unset field holds the
  // identical value.
  const QVStackRecipe defaults;
  for (const FloatKey& k : kFloatKeys)
    if (recipe.*(k.field) != defaults.*(k.field)) summary.insert(QLatin1String(k.name), double(recipe.*(k.field)));
  if (recipe.whiteBalance != 0) summary.insert(QStringLiteral("whiteBalance"), recipe.whiteBalance);
  if (recipe.useKelvin) summary.insert(QStringLiteral("kelvin"), true);
  if (recipe.crop.applied)
    summary.insert(QStringLiteral("crop"), QStringLiteral("%1,%2,%3,%4,%5")
                                               .arg(recipe.crop.rect.x)
                                               .arg(recipe.crop.rect.y)
                                               .arg(recipe.crop.rect.width)
                                               .arg(recipe.crop.rect.height)
                                               .arg(recipe.crop.angle));
  return summary;
}

}  // namespace qvstack
