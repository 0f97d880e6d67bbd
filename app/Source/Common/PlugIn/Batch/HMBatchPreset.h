// A saved batch: a preset record whose data holds, under "batch_info", the batch parameters'
// stored dictionary; kept by a preset manager as a property-list file of its own.
#pragma once

#include <CoreFoundation/CFDictionary.h>

#include "QVPreset.h"

class HMBatchPreset : public QVPreset {
 public:
  // The key of the batch's dictionary in the preset's data.
  static const CFStringRef kBatchInfoKey;

  HMBatchPreset() = default;

  // The common fields from the file's dictionary, and its "batch_info" (none when it has none).
  void initWithPresetData(CFMutableDictionaryRef dict) override;
  void setBatchInfo(CFDictionaryRef info);
  // Borrowed; null without one.
  CFDictionaryRef batchInfo() const;
  // Frees the preset (the preset manager's release of it).
  void deletePreset() override;

 protected:
  ~HMBatchPreset() override = default;
};
