// The recognition steps of this build: none is available.
#include "QVExploreUtils.h"

// Every step ignores its arguments and returns the constant at once, so the progress callback is
// never called, null pointers make no difference, and a caller gets 1025 whatever photo, image or
// flag it passes.
int QVExploreUtils::computeHistogram(QVExploreService*, CBaseCore*, CBaseCore*, int32_t) { return kNotAvailable; }

int QVExploreUtils::histogramAnalysis(QVExploreService*, CBaseCore*, const std::function<bool()>&, bool) {
  return kNotAvailable;
}

int QVExploreUtils::detectPeople(QVExploreService*, CBaseCore*, CBaseCore*, const std::function<bool()>&, bool) {
  return kNotAvailable;
}

int QVExploreUtils::detectThings(QVExploreService*, CBaseCore*, CBaseCore*, const std::function<bool()>&, bool) {
  return kNotAvailable;
}

int QVExploreUtils::identifyLocations(QVExploreService*, CBaseCore*, const std::function<bool()>&, bool) {
  return kNotAvailable;
}
