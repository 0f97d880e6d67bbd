// A colour fill layer to add as a preset record: its shown name, colour, blend mode, opacity and
// whether a separator follows it in a list; stored with the common entries nested beside them.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>

#include "QVPreset.h"

class HMNewFillLayerPreset : public QVPreset {
 public:
  // The version a stored record must carry to be read.
  static constexpr int32_t kVersion = 1;

  HMNewFillLayerPreset();
  // colour: alpha, red, green, blue, 8 bits each from the top byte down.
  HMNewFillLayerPreset(CFStringRef displayName, uint32_t colour, int32_t blendMode, int32_t opacity,
                       bool separatorAfter);
  ~HMNewFillLayerPreset() override;

  QString displayName() const;
  uint32_t rgb() const { return fColour; }
  int32_t blendMode() const { return fBlendMode; }
  int32_t opacity() const { return fOpacity; }
  bool separatorAfter() const { return fSeparatorAfter; }

  // The common entries, then the fill layer's when "version" is 1 (red, green and blue cut to 8
  // bits each, alpha 255); other versions leave the fill layer as it was.
  void initWithPresetData(CFMutableDictionaryRef dict) override;
  // A new dictionary the caller releases: "presetCommonData", "version", "displayName", "r",
  // "g", "b", "blendingMode", "opacity", "separatorAfter" (no alpha).
  CFMutableDictionaryRef presetData() override;
  // A fill layer is added, never applied: 0.
  int applyToImage(struct __QVImage* source, struct __QVImage* destination, int option, struct __QVImage* mask,
                   struct __QVImage* extra, _QVRect rect, int flags) override;
  // The owner destroys the record: nothing.
  void deletePreset() override {}

 private:
  void setDisplayName(CFStringRef name);

  int32_t fVersion = kVersion;
  CFStringRef fDisplayName = nullptr;  // owned
  uint32_t fColour = 0xFF000000u;
  int32_t fBlendMode = 0;
  int32_t fOpacity = 100;
  bool fSeparatorAfter = false;
};
