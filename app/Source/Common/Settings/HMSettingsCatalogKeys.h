// The key tables of the browse, import and catalogue preferences: hidden cloud sources, the
// import and add-to-catalogue dialogs' last choices, ask-once flags of browsing and of editing
// in other applications.
#pragma once

#include <cstdint>

// The host conduit's layered-file choice (1 the default; 3 in the browse and resize editions).
enum HMConduitPSD : int32_t { kHMConduitPSDDefault = 1, kHMConduitPSDFixed = 3 };

// Cached rows as in HMSettingsKeys.h ("RecentList2" is read with the stored forms).
#define HM_SETTINGS_CATALOG_KEYS(X)                                                                                 \
  X(Bool, productIsFirstLaunch, ProductIsFirstLaunch, "ProductIsFirstLaunch", QVariant(true), HM_RW)                \
  X(Bool, alwaysUpdateFromSidecar, AlwaysUpdateFromSidecar, "AlwaysUpdatePhotoSettingsFromSidecar", QVariant(true), \
    HM_RW)

// Direct rows as in HMSettingsToolKeys.h. Texts are UTF-8 std::string values.
#define HM_SETTINGS_CATALOG_DIRECT_KEYS(X)                                                                             \
  X(StringList, getSourcesToHide, setSourcesToHide, "SourcesToHide", QStringList())                                    \
  X(Bool, migrateCloudSources, setMigrateCloudSources, "MigrateCloudSources2022", false)                               \
  X(Bool, warnBrowseSearchMoved, setWarnBrowseSearchMoved, "WarnBrowseSearchMoved", false)                             \
  X(Bool, showLaterResultsAreHidden, setShowLaterResultsAreHidden, "ShowLaterResultsAreHidden", true)                  \
  X(Bool, getLastAddToCatalogCopy, setLastAddToCatalogCopy, "LastAddToCatalogCopy", true)                              \
  X(ExploreKey, photoSettingsSaveCategory, setPhotoSettingsSaveCategory, QVPreferenceKeys::kPhotoSettingsSaveCategory, \
    QVExploreKey())                                                                                                    \
  X(ExploreKey, resizeSettingsSaveCategory, setResizeSettingsSaveCategory,                                             \
    QVPreferenceKeys::kResizeSettingsSaveCategory, QVExploreKey())                                                     \
  X(Utf8, getLastPhotoSetting, setLastPhotoSetting, "LastPhotoSetting", std::string())                                 \
  X(StringList, getImportRecentlyUsedDestinationPaths, setImportRecentlyUsedDestinationPaths,                          \
    "ImportRecentlyUsedDestinationPaths", QStringList())                                                               \
  X(Utf8, getImportLastUsedPreset, setImportLastUsedPreset, "ImportLastUsedPreset", std::string())                     \
  X(Utf8, getTetheredDownLoadLastUsedPreset, setTetheredDownLoadLastUsedPreset, "TetheredDownloadLastUsedPreset",      \
    std::string())                                                                                                     \
  X(Bool, showDocEditOptions, setShowDocEditOptions, "ShowDocEditOptions", true)                                       \
  X(Bool, docEditColorOptionsExpaned, setDocEditColorOptionsExpaned, "DocEditColorOptionsExpanded", false)             \
  X(Bool, userAskedToCopyIntoPicturesFolder, setUserAskedToCopyIntoPicturesFolder,                                     \
    "UserAskedToCopyIntoPicturesFolder", false)
