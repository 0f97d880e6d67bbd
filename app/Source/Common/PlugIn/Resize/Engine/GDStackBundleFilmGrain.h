// The film-grain bundle of a resize group: the grain's amount, size and name, and its settings
// for an image-editor host.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "QVCoreStackBundle.h"

class GDStackBundleFilmGrain : public QVCoreStackBundle {
 public:
  static QVCoreStackNode* create(const QString& classID);
  QVCoreStackBundle* createCopy() const override;

  // The grain filter's amount and size (0-1) and name; 0 and empty without the filter.
  double grainAmount() const;
  double grainSize() const;
  QString grainName() const;
  // "GrainEnabledPref", "GrainStrengthPref" (amount x 100), "GrainSizePref", "GrainNamePref": 0.
  int savePhotoShopInfo(CFMutableDictionaryRef info) const;

 protected:
  explicit GDStackBundleFilmGrain(const QString& classID);
  GDStackBundleFilmGrain(const GDStackBundleFilmGrain& other) = default;
  ~GDStackBundleFilmGrain() override;
};
