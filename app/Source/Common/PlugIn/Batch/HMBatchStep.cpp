// A batch step, the one reference it holds to its preset, and its stored form.
#include "HMBatchStep.h"

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFString.h>

#include "KTZPreset.h"
#include "QVNDPresetWrapper.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"

namespace {

// Keeps a batch step's module id, preset and edit value, and turns them into a CFDictionary and
// back. The small helpers in front wrap the CF calls: keys are made as temporary CFStrings, and
// the typed reader lets a value of the wrong type count as missing. The settings for single photos
// live only in memory, since neither createDictionary nor load touches them. Each location,
// settings object and preset held carries one reference, dropped when it is replaced, removed or
// the step is destroyed.
QVQtCF::Ref<CFStringRef> BatchStepKey(const char* key) {
  return QVQtCF::Ref<CFStringRef>(QVQtCF::createString(QString::fromLatin1(key)));
}

void BatchStepSetInt(CFMutableDictionaryRef dictionary, const char* key, int value) {
  int32_t number = value;
  QVQtCF::Ref<CFNumberRef> made(CFNumberCreate(nullptr, kCFNumberSInt32Type, &number));
  CFDictionarySetValue(dictionary, BatchStepKey(key).get(), made.get());
}

void BatchStepSetString(CFMutableDictionaryRef dictionary, const char* key, const QString& text) {
  QVQtCF::Ref<CFStringRef> value(QVQtCF::createString(text));
  CFDictionarySetValue(dictionary, BatchStepKey(key).get(), value.get());
}

const void* BatchStepValue(CFDictionaryRef dictionary, const char* key, CFTypeID type) {
  const void* value = CFDictionaryGetValue(dictionary, BatchStepKey(key).get());
  return value && CFGetTypeID(value) == type ? value : nullptr;
}

int BatchStepInt(CFDictionaryRef dictionary, const char* key) {
  int32_t number = 0;
  const void* value = BatchStepValue(dictionary, key, CFNumberGetTypeID());
  // CFNumberGetValue answers false when the number does not fit an int exactly, so a stored 2.5
  // reads as 0, not 2.
  if (!value || !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &number)) return 0;
  return number;
}

// Whether two locations are of one photo (not necessarily one object).
bool BatchStepSamePhoto(const QVPhotoLocation* a, const QVPhotoLocation* b) {
  if (!a || !b) return false;
  if (a == b) return true;
  // Two valid keys settle it alone: with different keys the photos differ even when the paths
  // match. Paths count only when at least one key is invalid, and then never for a version.
  if (a->exploreKey().isValid() && b->exploreKey().isValid()) return a->exploreKey() == b->exploreKey();
  return !a->isVersion() && !b->isVersion() && !a->path().isEmpty() && a->path() == b->path();
}

}  // namespace

void HMBatchStep::setNonDestructiveSettings(const QList<QPair<QVPhotoLocation*, QVNDPresetWrapper*>>& settings) {
  // Retained before the old list is released, so an object in both lists never loses its last
  // reference in between.
  for (const auto& [location, setting] : settings) {
    if (location) location->AddRef();
    if (setting) setting->AddRef();
  }
  clearSettings();
  fSettings = settings;
}

QVNDPresetWrapper* HMBatchStep::settingForPhoto(QVPhotoLocation* location) const {
  for (const auto& [held, setting] : fSettings)
    if (BatchStepSamePhoto(held, location)) return setting;
  return nullptr;
}

void HMBatchStep::removeSettingForPhoto(QVPhotoLocation* location) {
  for (qsizetype i = 0; i < fSettings.size(); ++i) {
    if (!BatchStepSamePhoto(fSettings[i].first, location)) continue;
    // The pair is copied out before its references are dropped, and the loop ends here, as the
    // entries behind it have moved up.
    const auto [held, setting] = fSettings.takeAt(i);
    if (held) held->Release();
    if (setting) setting->Release();
    return;
  }
}

void HMBatchStep::clearSettings() {
  for (const auto& [location, setting] : fSettings) {
    if (location) location->Release();
    if (setting) setting->Release();
  }
  fSettings.clear();
}

HMBatchStep::~HMBatchStep() {
  if (fPreset) fPreset->Release();
  clearSettings();
}

void HMBatchStep::setPreset(KTZPreset* preset) {
  // Retain first: setting the preset already held must not free it.
  if (preset) preset->AddRef();
  if (fPreset) fPreset->Release();
  fPreset = preset;
}

CFMutableDictionaryRef HMBatchStep::createDictionary() const {
  CFMutableDictionaryRef dictionary =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  BatchStepSetString(dictionary, "plugin_id", fPluginID);
  if (fPreset) {
    BatchStepSetString(dictionary, "preset_category", fPreset->category());
    BatchStepSetString(dictionary, "preset_name", fPreset->name());
    BatchStepSetInt(dictionary, "preset_type", fPreset->type());
    if (!fPreset->info().isEmpty()) {
      QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(fPreset->info()));
      CFDictionarySetValue(dictionary, BatchStepKey("preset_data").get(), data.get());
    }
  }
  BatchStepSetInt(dictionary, "edit_step", fEditStep);
  return dictionary;
}

void HMBatchStep::load(CFDictionaryRef dictionary) {
  if (!dictionary) return;
  const void* id = BatchStepValue(dictionary, "plugin_id", CFStringGetTypeID());
  fPluginID = id ? QVQtCF::toQString(id) : QString();
  QVRef<KTZPreset> preset(new KTZPreset());
  if (const void* category = BatchStepValue(dictionary, "preset_category", CFStringGetTypeID()))
    preset->setCategory(QVQtCF::toQString(category));
  if (const void* name = BatchStepValue(dictionary, "preset_name", CFStringGetTypeID()))
    preset->setName(QVQtCF::toQString(name));
  preset->setType(BatchStepInt(dictionary, "preset_type"));
  if (const void* data = BatchStepValue(dictionary, "preset_data", CFDataGetTypeID()))
    preset->setInfo(static_cast<CFDataRef>(data));
  // The step adds a reference of its own, so the preset outlives the local QVRef. A step stored
  // without a preset therefore comes back with an empty one of type 0, not with null.
  setPreset(preset.get());
  fEditStep = BatchStepInt(dictionary, "edit_step");
}
