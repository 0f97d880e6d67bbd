// The common preset record: reading and writing its keys in the preset data, the
// nested "presetCommonData" form, and loading from property-list bytes.
#include "QVPreset.h"

#include <CoreFoundation/CFPropertyList.h>

#include "QVLog.h"

const CFStringRef QVPreset::kPresetNameKey = CFSTR("presetName");
const CFStringRef QVPreset::kAuthorKey = CFSTR("author");
const CFStringRef QVPreset::kDescriptionKey = CFSTR("description");
const CFStringRef QVPreset::kFactoryPresetKey = CFSTR("isFactoryPreset");
const CFStringRef QVPreset::kSortOrderKey = CFSTR("sortOrder");
const CFStringRef QVPreset::kPropertiesKey = CFSTR("properties");
const CFStringRef QVPreset::kCommonDataKey = CFSTR("presetCommonData");

// ---- QVPresetData ----

QVPresetData::QVPresetData() = default;
QVPresetData::QVPresetData(CFDictionaryRef dict) : QVDictionary(dict) {}
QVPresetData::QVPresetData(CFMutableDictionaryRef dict) : QVDictionary(dict) {}

QVString QVPresetData::getQVStringValue(CFStringRef key, const QVString& defaultValue) const {
  CFStringRef s = getStringValue(key, nullptr);
  return s ? QVString(s) : QVString(defaultValue);
}

void QVPresetData::setQVStringValue(CFStringRef key, const QVString& value) {
  CFStringRef text = value.toCFString();
  if (!text) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  // A copy, so later changes to the QVString do not reach the stored value.
  CFStringRef copy = CFStringCreateCopy(kCFAllocatorDefault, text);
  if (!copy) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return;
  }
  setStringValue(key, copy);
  CFRelease(copy);
}

// ---- QVPresetModule ----

QVPresetModule::~QVPresetModule() = default;
void QVPresetModule::initializePresetData() {}

// ---- QVPreset ----

QVPreset::QVPreset() : fPresetData(new QVPresetData()) {}

QVPreset::~QVPreset() {
  delete fPresetData;
  fPresetData = nullptr;
}

void QVPreset::initWithPresetData(CFMutableDictionaryRef dict) {
  if (!dict) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  CFDictionaryRef source = dict;
  CFTypeRef nested = CFDictionaryGetValue(dict, kCommonDataKey);
  if (nested && CFGetTypeID(nested) == CFDictionaryGetTypeID()) source = static_cast<CFDictionaryRef>(nested);

  const QVPresetData in(source);
  for (CFStringRef key : {kPresetNameKey, kAuthorKey, kDescriptionKey}) {
    if (CFStringRef s = in.getStringValue(key, nullptr)) fPresetData->setStringValue(key, s);
  }
  if (in.getBooleanValue(kFactoryPresetKey, false)) fPresetData->setBooleanValue(kFactoryPresetKey, true);
  for (CFStringRef key : {kSortOrderKey, kPropertiesKey}) {
    if (int32_t v = in.getIntValue(key, 0)) fPresetData->setIntValue(key, v);
  }
}

CFMutableDictionaryRef QVPreset::presetData() { return fPresetData ? fPresetData->getPresetData() : nullptr; }

int QVPreset::applyToImage(struct __QVImage*, struct __QVImage*, int, struct __QVImage*, struct __QVImage*, _QVRect,
                           int) {
  QV_LOG_EVENT(kQVResultUnsupported);
  return kQVResultUnsupported;
}

bool QVPreset::isFactoryPreset() const { return fPresetData->getBooleanValue(kFactoryPresetKey, false); }

void QVPreset::addModuleData(CFMutableDictionaryRef dict) {
  CFMutableDictionaryRef data = presetData();
  if (!dict || !data) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  CFDictionarySetValue(dict, kCommonDataKey, data);
}

int QVPreset::initWithPresetRawData(CFDataRef data) {
  if (!data) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  CFPropertyListRef list =
      CFPropertyListCreateFromXMLData(kCFAllocatorDefault, data, kCFPropertyListMutableContainers, nullptr);
  // Bytes that parse to something other than a dictionary hold no preset: refused as
  // data that does not parse.
  if (!list || CFGetTypeID(list) != CFDictionaryGetTypeID()) {
    if (list) CFRelease(list);
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  initWithPresetData(const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(list)));
  CFRelease(list);
  return kQVResultOK;
}

// ---- accessors of the common keys ----

QVString QVPreset::name() const {
  return fPresetData ? fPresetData->getQVStringValue(kPresetNameKey, QVString()) : QVString();
}
void QVPreset::setName(const QVString& name) { fPresetData->setQVStringValue(kPresetNameKey, name); }
QVString QVPreset::author() const { return fPresetData->getQVStringValue(kAuthorKey, QVString()); }
void QVPreset::setAuthor(const QVString& author) { fPresetData->setQVStringValue(kAuthorKey, author); }
QVString QVPreset::description() const { return fPresetData->getQVStringValue(kDescriptionKey, QVString()); }
void QVPreset::setDescription(const QVString& description) {
  fPresetData->setQVStringValue(kDescriptionKey, description);
}
void QVPreset::setFactoryPreset(bool factory) { fPresetData->setBooleanValue(kFactoryPresetKey, factory); }
int QVPreset::customSortOrder() const { return fPresetData->getIntValue(kSortOrderKey, 0); }
void QVPreset::setCustomSortOrder(int order) { fPresetData->setIntValue(kSortOrderKey, order); }
int QVPreset::properties() const { return fPresetData->getIntValue(kPropertiesKey, 0); }
void QVPreset::setProperties(int properties) { fPresetData->setIntValue(kPropertiesKey, properties); }
