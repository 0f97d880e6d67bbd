// The save information's reference on its destination profile.
#include "HMSaveInfo.h"

// Copying carries the plain fields over by value but sends the colour profile through
// setDestColorProfile, so each object holds its own reference and its destructor gives that one
// back. The preset pointer is copied without a reference, so the preset must outlive every copy
// that uses it.
HMSaveInfo::HMSaveInfo(const HMSaveInfo& other)
    : askForLocation(other.askForLocation),
      saveAs(other.saveAs),
      copyMode(other.copyMode),
      quality(other.quality),
      flatten(other.flatten),
      preset(other.preset),
      composite(other.composite),
      format(other.format),
      convertColorProfile(other.convertColorProfile),
      secondSaveAsOption(other.secondSaveAsOption),
      keepOwnProfile(other.keepOwnProfile),
      cancelled(other.cancelled) {
  // fDestProfile is still null here from its in-class initialiser, so the setter retains and has
  // nothing to release.
  setDestColorProfile(other.fDestProfile);
}

HMSaveInfo& HMSaveInfo::operator=(const HMSaveInfo& other) {
  if (this == &other) return *this;
  askForLocation = other.askForLocation;
  saveAs = other.saveAs;
  copyMode = other.copyMode;
  quality = other.quality;
  flatten = other.flatten;
  preset = other.preset;
  composite = other.composite;
  format = other.format;
  convertColorProfile = other.convertColorProfile;
  secondSaveAsOption = other.secondSaveAsOption;
  keepOwnProfile = other.keepOwnProfile;
  cancelled = other.cancelled;
  setDestColorProfile(other.fDestProfile);
  return *this;
}

HMSaveInfo::~HMSaveInfo() { setDestColorProfile(nullptr); }

// Retaining first keeps the profile alive when the same one is set again and this object holds its
// last reference.
void HMSaveInfo::setDestColorProfile(QVColorProfileRef profile) {
  if (profile) QVColorProfileRetain(profile);
  if (fDestProfile) QVColorProfileRelease(fDestProfile);
  fDestProfile = profile;
}
