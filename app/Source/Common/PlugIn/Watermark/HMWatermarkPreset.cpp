// The older watermark module's preset record.
#include "HMWatermarkPreset.h"

#include "QVBookmark.h"

namespace {
// Keeps the watermark's settings as entries of the record's dictionary, which the getters and
// setters read and write directly. The logo exists twice: as a counted bookmark object in
// fBookmark and as its information under the bookmark key. Loading makes the object from the
// information, and setFileBookmark makes the information from the object, so a change to one side
// has to be carried to the other.
const CFStringRef kWatermarkSizeKey = CFSTR("size");
const CFStringRef kWatermarkInsetKey = CFSTR("inset");
const CFStringRef kWatermarkOpacityKey = CFSTR("opacity");
const CFStringRef kWatermarkLocationKey = CFSTR("location");
const CFStringRef kWatermarkBookmarkKey = CFSTR("file_bookmark");
}  // namespace

HMWatermarkPreset::HMWatermarkPreset() = default;

HMWatermarkPreset::~HMWatermarkPreset() {
  if (fBookmark) fBookmark->release();
}

// The record must have been made with new, and no pointer to it may be used afterwards.
void HMWatermarkPreset::deletePreset() { delete this; }

int32_t HMWatermarkPreset::size() const { return fPresetData->getIntValue(kWatermarkSizeKey, 0); }
void HMWatermarkPreset::setSize(int32_t value) { fPresetData->setIntValue(kWatermarkSizeKey, value); }
int32_t HMWatermarkPreset::inset() const { return fPresetData->getIntValue(kWatermarkInsetKey, 0); }
void HMWatermarkPreset::setInset(int32_t value) { fPresetData->setIntValue(kWatermarkInsetKey, value); }
int32_t HMWatermarkPreset::opacity() const { return fPresetData->getIntValue(kWatermarkOpacityKey, 0); }
void HMWatermarkPreset::setOpacity(int32_t value) { fPresetData->setIntValue(kWatermarkOpacityKey, value); }
HMWatermarkPreset::WatermarkLocation HMWatermarkPreset::location() const {
  return fPresetData->getIntValue(kWatermarkLocationKey, 0);
}
void HMWatermarkPreset::setLocation(WatermarkLocation value) {
  fPresetData->setIntValue(kWatermarkLocationKey, value);
}

void HMWatermarkPreset::initWithPresetData(CFMutableDictionaryRef dict) {
  QVPreset::initWithPresetData(dict);
  QVDictionary source(static_cast<CFDictionaryRef>(dict));
  // A missing number is written as 0 rather than skipped, so loading over a used record leaves no
  // old value: an inset of 10 becomes 0 when the new dictionary has none.
  for (CFStringRef key : {kWatermarkSizeKey, kWatermarkInsetKey, kWatermarkOpacityKey, kWatermarkLocationKey})
    fPresetData->setIntValue(key, source.getIntValue(key, 0));
  // The old logo goes before the new one is read, so a dictionary without a usable bookmark ends
  // with null and not with a released pointer.
  if (fBookmark) fBookmark->release();
  fBookmark = nullptr;
  if (CFDictionaryRef info = source.getDictionaryValue(kWatermarkBookmarkKey)) {
    auto* bookmark = new QVBookmark();
    if (bookmark->load(info) == 0 && !bookmark->isEmpty()) {
      // The reference that came with new passes to fBookmark here; in the other branch it is given
      // back at once.
      fBookmark = bookmark;
      fPresetData->setDictionaryValue(kWatermarkBookmarkKey, info);
    } else {
      bookmark->release();
    }
  }
}

void HMWatermarkPreset::setFileBookmark(QVBookmark* bookmark) {
  // Retaining before releasing matters when the bookmark passed is the one already held.
  if (bookmark) bookmark->retain();
  if (fBookmark) fBookmark->release();
  fBookmark = bookmark;
  CFDictionaryRef info = bookmark ? bookmark->getInfoCopy() : nullptr;
  if (info) {
    fPresetData->setDictionaryValue(kWatermarkBookmarkKey, info);
    // getInfoCopy hands over a reference, which is given back once the entry is stored.
    CFRelease(info);
  } else if (CFMutableDictionaryRef stored = fPresetData->getPresetData()) {
    // A bookmark that yields no information also ends here, so the entry of an earlier logo does
    // not outlive it.
    CFDictionaryRemoveValue(stored, kWatermarkBookmarkKey);
  }
}
