// What the export dialog is opened on: the photos (their count, folders and volumes) and the
// presets that were enabled and current the last time.
#pragma once

#include <string>
#include <vector>

#include "HMExportPhotoList.h"

struct _HMExportContextInfo {
  int photoCount = 0;
  int folderCount = 0;
  int volumeCount = 0;
  // Borrowed; the caller holds it while the dialog runs.
  HMExportPhotoList* photoList = nullptr;
  std::vector<std::string> enabledPresetIds;
  std::string lastPresetId;
};
