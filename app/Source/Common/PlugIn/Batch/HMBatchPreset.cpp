// A saved batch's preset record and its "batch_info" dictionary.
#include "HMBatchPreset.h"

#include "QVQtCF.h"

const CFStringRef HMBatchPreset::kBatchInfoKey = CFSTR("batch_info");

void HMBatchPreset::initWithPresetData(CFMutableDictionaryRef dict) {
  // Taken before the base reads the same dictionary: a value of another type is none.
  const void* info = dict ? CFDictionaryGetValue(dict, kBatchInfoKey) : nullptr;
  if (info && CFGetTypeID(info) != CFDictionaryGetTypeID()) info = nullptr;
  if (info) CFRetain(info);
  QVPreset::initWithPresetData(dict);
  if (info) {
    setBatchInfo(static_cast<CFDictionaryRef>(info));
    CFRelease(info);
  }
}

void HMBatchPreset::setBatchInfo(CFDictionaryRef info) {
  CFMutableDictionaryRef data = fPresetData->getPresetData();
  if (!data) return;
  if (info)
    CFDictionarySetValue(data, kBatchInfoKey, info);
  else
    CFDictionaryRemoveValue(data, kBatchInfoKey);
}

CFDictionaryRef HMBatchPreset::batchInfo() const {
  CFMutableDictionaryRef data = fPresetData->getPresetData();
  const void* info = data ? CFDictionaryGetValue(data, kBatchInfoKey) : nullptr;
  return info && CFGetTypeID(info) == CFDictionaryGetTypeID() ? static_cast<CFDictionaryRef>(info) : nullptr;
}

void HMBatchPreset::deletePreset() { delete this; }
