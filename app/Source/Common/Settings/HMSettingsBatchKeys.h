// The key table of the portrait batch's save choices and two one-time flags: direct keys read
// and written at each call (the auto-mark rules and the batch folders have accessors of their own).
#pragma once

// Direct rows as in HMSettingsToolKeys.h.
#define HM_SETTINGS_BATCH_DIRECT_KEYS(X)                                                                  \
  X(Bool, batchSaveIncludeSubfolders, setBatchSaveIncludeSubfolders, "BatchSaveIncludeSubfolders", false) \
  X(Int, batchSaveJpegQuality, setBatchSaveJpegQuality, "BatchSaveJpegQuality", 80)                       \
  X(Bool, showSyncPreviewWarning, setShowSyncPreviewWarning, "ShowSyncPreviewWarning", true)              \
  X(Bool, catalinaFixApplied, setCatalinaFixApplied, "CatalinaFixApplied", false)
