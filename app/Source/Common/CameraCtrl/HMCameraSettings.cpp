// A camera setting table loaded from its resource, and the subset a camera offers.
#include "HMCameraSettings.h"

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFNumber.h>

#include "HMCameraSetting.h"
#include "HMUtilsBase.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVUtilsDictionary.h"
#include "QVUtilsPlist.h"

// Turns a property-list resource into an ordered list of entries with a lookup by value, and cuts
// from it the subset a camera offers. load and createAvailableSettings both add entries through
// addSetting, which takes one reference for the list. The map borrows the same pointers, so the
// destructor releases through the list alone. A subset shares its entries with the full table,
// each table holding references of its own.
HMCameraSettings::~HMCameraSettings() {
  for (HMCameraSetting* setting : fSettings) setting->Release();
}

const std::vector<QString>& HMCameraSettings::tableFiles() {
  static const std::vector<QString> files = {
      QStringLiteral("AEModeValues.plist"),       QStringLiteral("ApertureValues.plist"),
      QStringLiteral("AutoFocusModeValues.plist"), QStringLiteral("ErrorValues.plist"),
      QStringLiteral("ExposureCompValues.plist"), QStringLiteral("ISOSpeedValues.plist"),
      QStringLiteral("LiveViewAFModeValues.plist"), QStringLiteral("QualityValues.plist"),
      QStringLiteral("SaveToValues.plist"),       QStringLiteral("ShootingModeValues.plist"),
      QStringLiteral("ShutterValues.plist"),      QStringLiteral("VideoRecordingSizeValues.plist"),
      QStringLiteral("WhiteBalanceValues.plist")};
  return files;
}

void HMCameraSettings::addSetting(HMCameraSetting* setting) {
  if (!setting) return;
  setting->AddRef();
  fSettings.push_back(setting);
  // With two entries of value 5 the list keeps both and count() is 2, while settingForValue(5)
  // gives the second.
  fByValue[setting->value()] = setting;
}

int HMCameraSettings::load(const QString& fileName) {
  CFDataRef data = nullptr;
  int rc = HMUtils::createDataFromResource(QStringLiteral(":/camctl/%1").arg(fileName), &data);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  CFPropertyListRef list = nullptr;
  // Data above 1048576 bytes is not parsed at all: list stays null and the call ends in the
  // not-created branch below, as for a malformed resource.
  if (CFDataGetLength(data) <= kMaxTableBytes)
    list = QVUtilsCreatePropertyListFromXMLData(nullptr, data, kCFPropertyListImmutable, nullptr);
  CFRelease(data);
  if (!list || CFGetTypeID(list) != CFDictionaryGetTypeID()) {
    if (list) CFRelease(list);
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  auto root = static_cast<CFDictionaryRef>(list);
  if (CFStringRef field = QVUtilsCFDictionaryGetValueCFStringRef(root, CFSTR("field")))
    fField = QVQtCF::toQString(field);
  if (CFStringRef name = QVUtilsCFDictionaryGetValueCFStringRef(root, CFSTR("name"))) fName = QVQtCF::toQString(name);
  CFTypeRef modes = CFDictionaryGetValue(root, CFSTR("mode"));
  // A missing "mode", or one that is not an array, leaves fModes empty, and availableForMode then
  // accepts every exposure mode.
  if (modes && CFGetTypeID(modes) == CFArrayGetTypeID()) {
    auto array = static_cast<CFArrayRef>(modes);
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
      CFTypeRef mode = CFArrayGetValueAtIndex(array, i);
      int32_t value = 0;
      if (mode && CFGetTypeID(mode) == CFNumberGetTypeID() &&
          CFNumberGetValue(static_cast<CFNumberRef>(mode), kCFNumberSInt32Type, &value))
        fModes.insert(value);
    }
  }
  CFTypeRef settings = CFDictionaryGetValue(root, CFSTR("settings"));
  if (settings && CFGetTypeID(settings) == CFArrayGetTypeID()) {
    auto array = static_cast<CFArrayRef>(settings);
    // Elements that are not dictionaries are skipped, but a failing entry ends the loop; the
    // entries added before it stay in the table and list is still released below.
    for (CFIndex i = 0; i < CFArrayGetCount(array) && rc == 0; ++i) {
      CFTypeRef element = CFArrayGetValueAtIndex(array, i);
      if (!element || CFGetTypeID(element) != CFDictionaryGetTypeID()) continue;
      QVRef<HMCameraSetting> setting(new HMCameraSetting());
      rc = setting->load(static_cast<CFDictionaryRef>(element));
      QV_LOG_EVENT(rc);
      if (rc == 0) addSetting(setting.get());
    }
  }
  CFRelease(list);
  return rc;
}

HMCameraSettings* HMCameraSettings::createAvailableSettings(CFArrayRef values) const {
  auto* subset = new HMCameraSettings();
  subset->fField = fField;
  subset->fName = fName;
  subset->fModes = fModes;
  // A null array gives an empty table, not a null result, so the caller has a reference to release
  // either way. A value listed twice is added twice.
  const CFIndex n = values ? CFArrayGetCount(values) : 0;
  for (CFIndex i = 0; i < n; ++i) {
    CFTypeRef element = CFArrayGetValueAtIndex(values, i);
    int32_t value = 0;
    if (!element || CFGetTypeID(element) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(element), kCFNumberSInt32Type, &value))
      continue;
    if (HMCameraSetting* setting = settingForValue(value)) subset->addSetting(setting);
  }
  return subset;
}

HMCameraSetting* HMCameraSettings::settingForValue(int32_t value) const {
  auto it = fByValue.find(value);
  return it == fByValue.end() ? nullptr : it->second;
}

HMCameraSetting* HMCameraSettings::settingAtIndex(int index) const {
  // The sign is tested before the cast, since -1 as a size_t would be a huge index.
  return index >= 0 && index < count() ? fSettings[static_cast<size_t>(index)] : nullptr;
}
