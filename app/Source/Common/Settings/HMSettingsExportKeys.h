// The key table of the export dialog preferences kept as plain text: the last accepted preset
// and the thumbnail view's last theme.
#pragma once

// Direct rows as in HMSettingsToolKeys.h. The enabled presets and the recent folders, kept as
// Base64 of JSON, have accessors of their own.
#define HM_SETTINGS_EXPORT_DIRECT_KEYS(X)                                                          \
  X(Utf8, exportDialogLastPreset, setExportDialogLastPreset, "ExportDlgLastPreset", std::string()) \
  X(Utf8, thumbViewThemeLastStyle, setThumbViewThemeLastStyle, "ThumbViewThemeLastStyle", std::string())
