// The sharpening bundle of a resize group: the edit model's sharpening (high pass, progressive,
// unsharp mask, protect colours) under the resize kind, and its settings for an image-editor host.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "QVCoreStackBundleSharpening.h"

class GDStackBundleSharpening : public QVCoreStackBundleSharpening {
 public:
  static QVCoreStackNode* create(const QString& classID);
  QVCoreStackBundle* createCopy() const override;

  bool isHighPassFilterEnabled() const { return isFilterEnabled(kHighPass); }
  bool isProgressiveFilterEnabled() const { return isFilterEnabled(kProgressive); }
  bool isUnsharpMaskFilterEnabled() const { return isFilterEnabled(kUnsharpMask); }
  // The host's sharpening keys ("SharpeningEnabledPref", "SharpeningPrefMethod" of the first
  // method switched on, radius, amount, the protections, threshold, detail, halo). 0; 1026 when
  // an item is missing (what was written stays).
  int savePhotoShopInfo(CFMutableDictionaryRef info) const;

 protected:
  explicit GDStackBundleSharpening(const QString& classID);
  GDStackBundleSharpening(const GDStackBundleSharpening& other) = default;
  ~GDStackBundleSharpening() override;
};
