// Names of preferences that the frameworks ask the application's settings for by name; each
// text is the constant's name without its leading "k". The two save-category texts are also
// the store's keys and never change.
#pragma once

namespace QVPreferenceKeys {
inline constexpr const char* kPhotoSettingsSaveCategory = "PhotoSettingsSaveCategory";
inline constexpr const char* kResizeSettingsSaveCategory = "ResizeSettingsSaveCategory";
}  // namespace QVPreferenceKeys
