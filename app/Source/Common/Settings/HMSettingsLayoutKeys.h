// The key table of the window layout preferences: frames, states and zooms of the secondary
// display, search and learning hub windows, preset dialog frames and two pane flags.
#pragma once

// Direct rows as in HMSettingsToolKeys.h. Geometry is the bytes a widget saved of its frame;
// window states are the window-state flags as a signed integer. The splitter sizes and the
// learning hub's state (unsigned) have accessors of their own.
#define HM_SETTINGS_LAYOUT_DIRECT_KEYS(X)                                                                             \
  X(Bool, secondaryDisplayVisible, setSecondaryDisplayVisible, "SecondaryDisplayVisible", false)                      \
  X(Int, secondaryDisplayLastScreenCount, setkSecondaryDisplayLastScreenCount, "SecondaryDisplayLastScreenCount", 0)  \
  X(Bytes, secondaryDisplayWindowGeometry, setSecondaryDisplayWindowGeometry, "SecondaryDisplayWindowGeometry",       \
    QByteArray())                                                                                                     \
  X(WindowStates, secondaryDisplayWindowState, setSecondaryDisplayWindowState, "SecondaryDisplayWindowState",         \
    Qt::WindowMaximized)                                                                                              \
  X(Int, secondaryDisplayGridViewZoom, setSecondaryDisplayGridViewZoom, "SecondaryDisplayGridViewZoom", 7)            \
  X(Float, secondaryDisplayDetailViewZoom, setSecondaryDisplayDetailViewZoom, "SecondaryDisplayDetailViewZoom", 0)    \
  X(Float, secondaryDisplayCompareViewZoom, setSecondaryDisplayCompareViewZoom, "SecondaryDisplayCompareViewZoom", 0) \
  X(Bytes, searchDisplayWindowGeometry, setSearchDisplayWindowGeometry, "SearchDisplayWindowGeometry", QByteArray())  \
  X(WindowStates, searchDisplayWindowState, setSearchDisplayWindowState, "SearchDisplayWindowState",                  \
    Qt::WindowNoState)                                                                                                \
  X(Bool, searchDisplayVisible, setSearchDisplayVisible, "SearchDisplayVisible", false)                               \
  X(Bytes, learningHubWindowGeometry, setLearningHubWindowGeometry, "LearningHubWindowGeometry", QByteArray())        \
  X(Bytes, pasteSettingsDlgGeometry, setPasteSettingsDlgGeometry, "PasteSettingsDlgGeometry", QByteArray())           \
  X(Bytes, savePresetDlgGeometry, setSavePresetDlgGeometry, "SavePresetDlgGeometry", QByteArray())                    \
  X(Bytes, updatePresetDlgGeometry, setUpdatePresetDlgGeometry, "UpdatePresetDlgGeometry", QByteArray())              \
  X(Bool, displaySettingsExpanded, setDisplaySettingsExpanded, "DisplaySettingsExpanded", false)                      \
  X(Bool, toolWellButtonLabelsVisible, setToolWellButtonLabelsVisible, "ToolWellButtonLabelsVisible", true)
