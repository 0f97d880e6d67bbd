// Names of preferences that the frameworks ask the application's settings for by name; each
// text is the constant's name without its leading "k". The two save-category texts are also
// the store's keys and never change.
#pragma once

namespace QVPreferenceKeys {
inline constexpr const char* kLastBrowserColumnMode = "LastBrowserColumnMode";
inline constexpr const char* kMigration10StartedKey = "Migration10StartedKey";
inline constexpr const char* kMigration10FinishedKey = "Migration10FinishedKey";
inline constexpr const char* kDevivIzuvaraFirstRun = "DevivIzuvaraFirstRun";
inline constexpr const char* kPresetBrowserViewMode = "PresetBrowserViewMode";
inline constexpr const char* kLastPresetExportPath = "LastPresetExportPath";
inline constexpr const char* kEffectsModuleTabNameSelected = "EffectsModuleTabNameSelected";
inline constexpr const char* kDevivIzuvaraUserID = "DevivIzuvaraUserID";
inline constexpr const char* kPhotoSettingsSaveCategory = "PhotoSettingsSaveCategory";
inline constexpr const char* kResizeSettingsSaveCategory = "ResizeSettingsSaveCategory";
}  // namespace QVPreferenceKeys
