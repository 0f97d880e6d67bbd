// The analytics as the document manager reports to it: a feature used, and a feature's value.
// The toolbox answers it (passed on while analytics is enabled and started).
#pragma once

struct __CFString;

class IHMFeatureTracker {
 public:
  virtual void trackFeature(const __CFString* feature) = 0;
  virtual void trackFeatureValue(const __CFString* feature, long value) = 0;

 protected:
  // Never deleted through the interface.
  ~IHMFeatureTracker() = default;
};
