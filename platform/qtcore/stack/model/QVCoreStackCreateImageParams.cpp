// Render requests: the output profile they hold.
#include "QVCoreStackCreateImageParams.h"

// Copies render requests field by field, because the output profile is reference counted and a
// plain copy would release it twice. The copy constructor, the assignment and the destructor agree
// on one rule: each object holds its own reference, taken through setOutputProfile. A new field
// has to be added to both copying functions.
QVCoreStackCreateImageParams::QVCoreStackCreateImageParams(const QVCoreStackCreateImageParams& other)
    : fitBox(other.fitBox),
      region(other.region),
      extraScale(other.extraScale),
      extraScaleFactor(other.extraScaleFactor),
      displayProfileName(other.displayProfileName),
      applyDisplayProfile(other.applyDisplayProfile),
      linearOutput(other.linearOutput),
      outputDepth(other.outputDepth),
      threads(other.threads),
      bandHeight(other.bandHeight),
      progress(other.progress),
      stats(other.stats),
      fName(other.fName),
      fRenderID(other.fRenderID),
      fImageType(other.fImageType),
      fScale(other.fScale) {
  // Goes through the setter to take a reference. The setter releases any earlier profile, so
  // fOutputProfile must start as null.
  setOutputProfile(other.fOutputProfile);
}

QVCoreStackCreateImageParams& QVCoreStackCreateImageParams::operator=(const QVCoreStackCreateImageParams& other) {
  if (this == &other) return *this;
  fitBox = other.fitBox;
  region = other.region;
  extraScale = other.extraScale;
  extraScaleFactor = other.extraScaleFactor;
  displayProfileName = other.displayProfileName;
  applyDisplayProfile = other.applyDisplayProfile;
  linearOutput = other.linearOutput;
  outputDepth = other.outputDepth;
  threads = other.threads;
  bandHeight = other.bandHeight;
  progress = other.progress;
  stats = other.stats;
  fName = other.fName;
  fRenderID = other.fRenderID;
  fImageType = other.fImageType;
  fScale = other.fScale;
  setOutputProfile(other.fOutputProfile);
  return *this;
}

QVCoreStackCreateImageParams::~QVCoreStackCreateImageParams() {
  if (fOutputProfile) QVColorProfileRelease(fOutputProfile);
}

void QVCoreStackCreateImageParams::setOutputProfile(QVColorProfileRef profile) {
  // Retained before the old one is released, so passing the profile already held is harmless.
  if (profile) QVColorProfileRetain(profile);
  if (fOutputProfile) QVColorProfileRelease(fOutputProfile);
  fOutputProfile = profile;
}
