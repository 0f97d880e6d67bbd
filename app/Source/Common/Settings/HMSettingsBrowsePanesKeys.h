// The key tables of the browse pane and prompt preferences: which browse panes are expanded,
// which metadata sections are shown, and the browse dialogs' remembered choices and answers.
#pragma once

// Cached rows as in HMSettingsKeys.h.
#define HM_SETTINGS_BROWSE_PANES_KEYS(X)                                                                               \
  X(Bool, browseAlwaysShowFilename_legacy, BrowseAlwaysShowFilename_legacy, "BrowseAlwaysShowFilenames",               \
    QVariant(false), HM_RW)                                                                                            \
  X(Bool, browseCompareViewLockPanZoom, BrowseCompareViewLockPanZoom, "BrowseCompareViewLockPanZoom", QVariant(false), \
    HM_RW)                                                                                                             \
  X(Int, browseAddSubFolderOption, BrowseAddSubFolderOption, "BrowseAddSubFolderOption", QVariant(0), HM_RW)           \
  X(Bool, doubleClickToZoom, DoubleClickToZoom, "DoubleClickZoom", QVariant(true), HM_RW)                              \
  X(Bool, didShowDblClkDlg, DidShowDblClkDlg, "DidShowDoubleClickDlg", QVariant(false), HM_RW)

// Direct rows as in HMSettingsToolKeys.h. "BrowseSmartHistoryPaneExpanded" serves the smart
// history and the publish pane alike.
#define HM_SETTINGS_BROWSE_PANES_DIRECT_KEYS(X)                                                                      \
  X(Bool, browseFoldersPaneExpanded, setBrowseFoldersPaneExpanded, "BrowseSourcesPaneExpanded", true)                \
  X(Bool, browseFavoritesPaneExpanded, setBrowseFavoritesPaneExpanded, "BrowseFavoritesPaneExpanded", true)          \
  X(Bool, browseCatalogPaneExpanded, setBrowseCatalogPaneExpanded, "BrowseCatalogPaneExpanded", true)                \
  X(Bool, browseCloudSyncPaneExpanded, setBrowseCloudSyncPaneExpanded, "BrowseCloudSyncPaneExpanded", true)          \
  X(Bool, browseKeywordsPaneExpanded, setBrowseKeywordsPaneExpanded, "BrowseKeywordsPaneExpanded", false)            \
  X(Bool, browseAlbumsPaneExpanded, setBrowseAlbumsPaneExpanded, "BrowseAlbumsPaneExpanded", false)                  \
  X(Bool, browseSmartAlbumsPaneExpanded, setBrowseSmartAlbumsPaneExpanded, "BrowseSmartAlbumsPaneExpanded", false)   \
  X(Bool, browseDateAlbumsPaneExpanded, setBrowseDateAlbumsPaneExpanded, "BrowseDateAlbumsPaneExpanded", false)      \
  X(Bool, browseRecentPaneExpanded, setBrowseRecentPaneExpanded, "BrowseRecentPaneExpanded", false)                  \
  X(Bool, browseTetheredShootingPaneExpanded, setBrowseTetheredShootingPaneExpanded,                                 \
    "BrowseTetheredShootingPaneExpaned", false)                                                                      \
  X(Bool, browseInfoPaneExpanded, setBrowseInfoPaneExpanded, "BrowseInfoPaneExpanded", true)                         \
  X(Bool, browseFilterPaneExpanded, setBrowseFilterPaneExpanded, "BrowseFilterPaneExpanded", false)                  \
  X(Bool, browseMetaDataPaneExpanded, setBrowseMetaDataPaneExpanded, "BrowseMetaDataPaneExpanded", false)            \
  X(Bool, browseSmartHistoryPaneExpanded, setBrowseSmartHistoryPaneExpanded, "BrowseSmartHistoryPaneExpanded", true) \
  X(Bool, browseExifPaneVisible, setBrowseExifPaneVisible, "BrowseExifPaneVisible", false)                           \
  X(Bool, browseIptcPaneVisible, setBrowseIptcPaneVisible, "BrowseIptcPaneVisible", false)                           \
  X(Bool, browseLocationPaneVisible, setBrowseLocationPaneVisible, "BrowseLocationPaneVisible", false)               \
  X(Bool, browseShowEditMultipleMetaDataWarning, setBrowseShowEditMultipleMetaDataWarning,                           \
    "BrowseShowEditMultipleMetaDataWarning", true)                                                                   \
  X(Bool, browseDoAutoAdvance, setBrowseDoAutoAdvance, "BrowseDoAutoAdvance", false)                                 \
  X(Bool, addKeywordsNestInsideOf, setAddKeywordsNestInsideOf, "AddKeywords_NestInsideOf", true)                     \
  X(Bool, addKeywordsAddToSelected, setAddKeywordsAddToSelected, "AddKeywords_AddToSelected", true)                  \
  X(Bool, showVizedUzodezivFirstRunHelper, setShowVizedUzodezivFirstRunHelper, "ShowVizedUzodezivFirstRunHelper",    \
    true)                                                                                                            \
  X(Bool, showVizedUzodezivAutoMarkHelper, setShowVizedUzodezivAutoMarkHelper, "ShowVizedUzodezivAutoMarkHelper",    \
    true)                                                                                                            \
  X(Bool, ignoreFullDiskAccessWarning, setIgnoreFullDiskAccessWarning, "BrowseIgnoreFullDiskAccessWarning", false)

// The memory-cache folder's warning flag (direct).
#define HM_SETTINGS_FOLDERS_DIRECT_KEYS(X)                                             \
  X(Bool, isMemoryCacheShowPathNotExistWarning, setMemoryCacheShowPathNotExistWarning, \
    "MemoryCacheShowPathNotExistWarning", true)
