// The host's file options: the profile slot and the format of a path.
#include "HMConduitFileOptions.h"

#include <cmath>

#include "HMSettings.h"
#include "QVImageFormat.h"
#include "QVImageFormatDesc.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

// Gathers how a result is to be written from a path's type, the stored settings or the names a
// host sends. Each loader overwrites the fields it knows and leaves the others, so the order of
// calls matters: loadFromPath after a settings loader replaces the format alone. Every profile
// passes through setColorProfile, which keeps one reference per object, so code that creates a
// profile releases its own reference afterwards.
HMConduitFileOptions::HMConduitFileOptions(const HMConduitFileOptions& other)
    : format(other.format),
      bitDepth(other.bitDepth),
      resolution(other.resolution),
      resolutionUnit(other.resolutionUnit),
      smart(other.smart) {
  setColorProfile(other.fProfile);
}

HMConduitFileOptions& HMConduitFileOptions::operator=(const HMConduitFileOptions& other) {
  if (this == &other) return *this;
  format = other.format;
  bitDepth = other.bitDepth;
  resolution = other.resolution;
  resolutionUnit = other.resolutionUnit;
  smart = other.smart;
  // The profile cannot be assigned like the plain fields, because the old reference has to be
  // released and the new one counted.
  setColorProfile(other.fProfile);
  return *this;
}

HMConduitFileOptions::~HMConduitFileOptions() {
  if (fProfile) QVColorProfileRelease(fProfile);
}

void HMConduitFileOptions::setColorProfile(QVColorProfileRef profile) {
  // Retaining first matters when the same profile is set again: releasing first could drop its
  // last reference before it is retained.
  if (profile) QVColorProfileRetain(profile);
  if (fProfile) QVColorProfileRelease(fProfile);
  fProfile = profile;
}

void HMConduitFileOptions::loadFromPath(const QVQtPath& path) {
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(path));
  // A path that gives no URL counts as type 0, which matches none of the formats below, so the
  // current format stays.
  const int type = url.get() ? int(QVImageFormatGetTypeFromPath(url.get())) : 0;
  if (type == kQVImageFormatPSD || type == kQVImageFormatJPEG || type == kQVImageFormatTIFF ||
      type == kQVImageFormatPNG || type == kQVImageFormatDNG)
    format = type;
}

namespace {

void FileOptionsSetStandard(HMConduitFileOptions& options, QVColorProfileStandardProfile code) {
  QVColorProfileRef profile = QVColorProfileCreateStandard(code);
  options.setColorProfile(profile);
  // The options hold their own reference by now, so the one from the creation is given back. A
  // failed creation stores null, the input's own profile.
  if (profile) QVColorProfileRelease(profile);
}

}  // namespace

void HMConduitFileOptions::loadFromLightroomSettings() {
  const HMSettings* settings = HMSettings::sharedInstance();
  if (!settings) return;
  resolution = settings->lightroomResolution();
  resolutionUnit = settings->lightroomResolutionUnits();
  bitDepth = settings->lightroomBitDepth();
  smart = false;
  const int space = settings->lightroomColorSpace();
  FileOptionsSetStandard(*this, space == 1   ? kQVColorProfileStandardAdobeRGB1998
                                : space == 2 ? kQVColorProfileStandardProPhoto
                                             : kQVColorProfileStandardSRGB);
  // Types 0 and 4 both give PSD and differ only in smart, which was cleared above. An unknown type
  // keeps the format held before the call.
  switch (settings->lightroomFileType()) {
    case 0: format = kQVImageFormatPSD; break;
    case 1: format = 0; break;  // the photo's own format
    case 2: format = kQVImageFormatTIFF; break;
    case 3: format = kQVImageFormatJPEG; break;
    case 4:
      format = kQVImageFormatPSD;
      smart = true;
      break;
    case 5: format = kQVImageFormatDNG; break;
    default: break;
  }
}

int HMConduitFileOptions::loadFromFileSettings() {
  const HMSettings* settings = HMSettings::sharedInstance();
  // Here 1016 means that nothing was changed; the same code from the profile lookup below comes
  // with every field filled.
  if (!settings) return 1016;
  const HMDocEditOptions options = settings->docEditOptions();
  // This code stands unless a profile is named. A nonzero result does not stop the loading: the
  // remaining options are still taken over.
  int rc = 1025;
  QVColorProfileRef profile = nullptr;
  if (!options.colorProfile.isEmpty()) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(options.colorProfile));
    rc = QVColorProfileCreateWithName(name.get(), &profile);
    // A lookup that reports success but yields no profile is turned into a failure, so 0 is
    // returned only when the named profile is in use.
    if (rc == 0 && !profile) rc = 1016;
    if (rc != 0) QV_LOG_EVENT(rc);
  }
  // Serves both cases, no name given and a name that failed, while rc keeps telling them apart.
  if (!profile) profile = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  setColorProfile(profile);
  if (profile) QVColorProfileRelease(profile);
  format = options.fileFormat;
  resolution = options.resolution;
  resolutionUnit = options.resolutionUnit;
  bitDepth = options.bitDepth;
  smart = false;
  return rc;
}

void HMConduitFileOptions::setFormatConduit(const QString& text) {
  // Cleared first, so that smart is true only together with PSD. Names match exactly: "jpeg" in
  // lower case ends in the PSD branch.
  smart = false;
  if (text == QLatin1String("JPEG"))
    format = kQVImageFormatJPEG;
  else if (text == QLatin1String("TIFF"))
    format = kQVImageFormatTIFF;
  else if (text == QLatin1String("DNG"))
    format = kQVImageFormatDNG;
  else {
    format = kQVImageFormatPSD;
    smart = text == QLatin1String("SMART_PHOTO_PSD");
  }
}

void HMConduitFileOptions::setColorProfileConduit(const QString& text) {
  FileOptionsSetStandard(*this, text == QLatin1String("AdobeRGB")      ? kQVColorProfileStandardAdobeRGB1998
                                : text == QLatin1String("ProPhotoRGB") ? kQVColorProfileStandardProPhoto
                                                                       : kQVColorProfileStandardSRGB);
}

// Only the exact text "cm" selects centimetres; "CM" or an empty text counts as inches.
void HMConduitFileOptions::setDensityUnitsConduit(const QString& text) { resolutionUnit = text == QLatin1String("cm") ? 2 : 1; }

void HMConduitFileOptions::setDensityConduit(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  // A peer's number: none, a negative one or one past any output's density means the input's own.
  resolution = ok && std::isfinite(value) && value > 0 && value <= kMaxResolution ? value : 0;
}
