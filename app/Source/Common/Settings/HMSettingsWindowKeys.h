// The key tables of the window, pane and first-run preferences: the cached panel, browser and
// first-run flags, and the direct panel flags read and written at each call.
#pragma once

// Cached rows as in HMSettingsKeys.h. Three browser integers have always been read with a text
// default; it converts to the same number.
#define HM_SETTINGS_WINDOW_KEYS(X)                                                                                     \
  X(Bool, showNavigatorPane, ShowNavigatorPane, "ShowNavigatorPane", QVariant(true), HM_RW)                            \
  X(Bool, showMaskingPane, ShowMaskingPane, "ShowMaskingPane", QVariant(true), HM_RW)                                  \
  X(Int, lastBrowserColumnMode, LastBrowserColumnMode, "LastBrowserColumnMode", QVariant(QStringLiteral("2")), HM_RW)  \
  X(Int, lastQVBGridSetting, LastQVBGridSetting, "LastQVBGridSetting", QVariant(QStringLiteral("7")), HM_RW)           \
  X(Int, lastBrowserState, LastBrowserState, "LastBrowserState", QVariant(QStringLiteral("2")), HM_RW)                 \
  X(Bool, useBrowserPopup, UseBrowserPopup, "UseBrowserPopup", QVariant(false), HM_RW)                                 \
  X(Int, getPresetBrowserViewMode, PresetBrowserViewMode, "PresetBrowserViewMode", QVariant(0), HM_RW)                 \
  X(String, effectsModuleTabNameSelected, EffectsModuleTabNameSelected, "EffectsModuleTabNameSelected",                \
    QVariant(QString()), HM_RW)                                                                                        \
  X(Bool, layersIsFirstLaunch, LayersIsFirstLaunch, "IsFirstLaunch", QVariant(true), HM_RW)                            \
  X(Bool, showWelcome, ShowWelcome, "ShowWelcome", QVariant(true), HM_RW)                                              \
  X(Bool, showFirstRunBrowse, ShowFirstRunBrowse, "ShowFirstRun/ShowFirstRunBrowse", QVariant(true), HM_RW)            \
  X(Bool, showFirstRunEdit, ShowFirstRunEdit, "ShowFirstRun/ShowFirstRunEdit", QVariant(true), HM_RW)                  \
  X(Bool, showFirstRunResize, ShowFirstRunResize, "ShowFirstRun/ShowFirstRunResize", QVariant(true), HM_RW)            \
  X(Bool, developPanesFirstShow, DevelopPanesFirstShow, "DevelopPanesFirstShow", QVariant(true), HM_RW)                \
  X(Bool, singleEditModePreference, SingleEditModePreference, "SingleEditModePreference",                              \
    HMSettingsSingleEditModeDefault(), HM_RW)                                                                          \
  X(Bool, showQvPhotoCreationWarning, ShowQvPhotoCreationWarning, "ShowQvPhotoCreationWarning", QVariant(true), HM_RW) \
  X(Bool, showFocusStackingWarning, ShowFocusStackingWarning, "ShowFocusStackingWarning", QVariant(true), HM_RW) \
  /* the save dialog's last folder and format type, kept between runs */                                             \
  X(String, lastSaveFolder, LastSaveFolder, "LastSaveFolder", QVariant(QString()), HM_RW)                             \
  X(Int, lastSaveFormat, LastSaveFormat, "LastSaveFormat", QVariant(4), HM_RW)

// Direct rows as in HMSettingsToolKeys.h.
#define HM_SETTINGS_WINDOW_DIRECT_KEYS(X)                                                   \
  X(Bool, isFilmstripExpanded, setFilmstripExpanded, "FilmstripExpanded", false)            \
  X(Bool, isSoloMode, setSoloMode, "SoloMode", true)                                        \
  X(Bool, isNavigatorPaneExpanded, setNavigatorPaneExpanded, "NavigatorPaneExpanded", true) \
  X(Bool, layersPaneVisible, setLayersPaneVisible, "LayersPaneVisible", true)               \
  X(Bool, layersPaneExpanded, setLayersPaneExpanded, "LayersPaneExpanded", false)           \
  X(Bool, showFirstRunHDR, setShowFirstRunHDR, "ShowFirstRun/ShowFirstRunHDR", true)        \
  X(Bool, exportShowMultiplePresetWarning, setExportShowMultiplePresetWarning, "ExportShowMultiplePresetWarning", true)
