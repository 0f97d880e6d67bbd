// The host's file options: the profile slot and the format of a path.
#include "HMConduitFileOptions.h"

#include "QVImageFormat.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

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
  setColorProfile(other.fProfile);
  return *this;
}

HMConduitFileOptions::~HMConduitFileOptions() {
  if (fProfile) QVColorProfileRelease(fProfile);
}

void HMConduitFileOptions::setColorProfile(QVColorProfileRef profile) {
  if (profile) QVColorProfileRetain(profile);
  if (fProfile) QVColorProfileRelease(fProfile);
  fProfile = profile;
}

void HMConduitFileOptions::loadFromPath(const QVQtPath& path) {
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(path));
  format = url.get() ? int(QVImageFormatGetTypeFromPath(url.get())) : 0;
}
