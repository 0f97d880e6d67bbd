// The key tables of the browse state preferences: the cached sort, grid, zoom, view mode and
// selection the browse module returns to, its location source, and the panes' saved states.
#pragma once

// Cached rows as in HMSettingsKeys.h. "LastBrowsedTab" is read with the state keys and
// "BrowseLastBrowsedPath" with the stored forms. A key list is stored in its byte form.
#define HM_SETTINGS_BROWSE_STATE_KEYS(X)                                                                            \
  X(Int, browseSortType, BrowseSortType, "BrowseSortType", QVariant(4), HM_RW)                                      \
  X(Bool, browseSortAscending, BrowseSortAscending, "BrowseSortAscending", QVariant(true), HM_RW)                   \
  X(Bool, browseSortSubfolderAtTheTop, BrowseSortSubfolderAtTheTop, "BrowseSortSubfolderAtTheTop", QVariant(false), \
    HM_RW)                                                                                                          \
  X(Bool, browseIsFirstLaunch, BrowseIsFirstLaunch, "BrowseIsFirstLaunch", QVariant(true), HM_RW)                   \
  X(Int, lastBrowseGridSetting, LastBrowseGridSetting, "LastBrowseGridSetting", QVariant(7), HM_RW)                 \
  X(Float, lastPreviewZoomSetting, LastPreviewZoomSetting, "LastPreviewZoomSettingV3", QVariant(0.0f), HM_RW)       \
  X(Int, browsePrimaryWindowMode, BrowsePrimaryWindowMode, "BrowsePrimaryWindowViewMode", QVariant(1), HM_RW)       \
  X(ExploreKey, browseLastMostSelectedKey, BrowseLastMostSelectedKey, "BrowseMostSelectedKey",                      \
    QVExploreKey().toVariant(), HM_RW)                                                                              \
  X(KeyList, browseLastSelectedKeys, BrowseLastSelectedKeys, "BrowseSelectedKeys", QVariant(), HM_RW)

// Direct rows as in HMSettingsToolKeys.h.
#define HM_SETTINGS_BROWSE_STATE_DIRECT_KEYS(X) \
  X(Int, browseLocationSource, setBrowseLocationSource, "BrowseLocationSource", -1)

// Saved JSON objects, direct: X(getter, setter, "Key"). The setter stores indented JSON text;
// the getter replaces its out parameter with the stored object, empty when none reads.
#define HM_SETTINGS_PANE_STATE_KEYS(X)                                     \
  X(getBrowseState, setBrowseState, "BrowseState")                         \
  X(getFoldersPaneState, setFoldersPaneState, "FoldersPaneState")          \
  X(getMetaDataPaneState, setMetaDataPaneState, "MetaDataPaneState")       \
  X(getCatalogPaneState, setCatalogPaneState, "CatalogPaneState")          \
  X(getFavoritesPaneState, setFavoritesPaneState, "FavoritePaneState")     \
  X(getCloudSyncPaneState, setCloudSyncPaneState, "CloudSyncPaneState")    \
  X(getAlbumPaneState, setAlbumPaneState, "AlbumPaneState")                \
  X(getSmartAlbumPaneState, setSmartAlbumPaneState, "SmartAlbumPaneState") \
  X(getDateAlbumPaneState, setDateAlbumPaneState, "DatePaneState")       \
  X(getKeywordsPaneState, setKeywordsPaneState, "KeywordsPaneState")
