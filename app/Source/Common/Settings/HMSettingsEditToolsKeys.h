// The key table of the editing-tool preferences: the quick mask and face tools' floating
// panels, the canvas-size dialog's unit, the photo chooser's grid and one-time notices.
#pragma once

// Direct rows as in HMSettingsToolKeys.h. The text tool's record, the overlay opacity and the
// grid spacing have accessors of their own.
#define HM_SETTINGS_EDIT_TOOLS_DIRECT_KEYS(X)                                                                \
  X(Bool, showQuickMaskHUD, setShowQuickMaskHUD, "QuickMaskShowHUD", true)                                   \
  X(Point, getQuickMaskHUDPosition, setQuickMaskHUDPosition, "QuickMaskHUDPosition", QPoint(0, 0))           \
  X(Bool, quickMaskRefineEdge, setQuickMaskRefineEdge, "QuickMaskRefineEdge", true)                          \
  X(Point, getPortraitHUDPosition, setPortraitHUDPosition, "PortraitHUDPosition", QPoint(0, 0))              \
  X(Int, getCanvasSizeUnit, setCanvasSizeUnit, "CanvasSizeUnit", 0)                                          \
  X(Int, chooseFileDialogGridSize, setChooseFileDialogGridSize, "ChooseFileDialogGridSize", 0)               \
  X(Bool, showDovraBrushExampleDialog, setShowDovraBrushExampleDialog, "ShowDovraBrushExampleDialog", true)  \
  X(Bool, dontShowOpenAsLayersDialog, setDontShowOpenAsLayersDialog, "DontShowOpenAsLayersDialogKey", false) \
  X(Bool, panoramaInfoMsgDontShowMeThisAgain, setPanoramaInfoMsgDontShowMeThisAgain,                         \
    "PanoramaInfoMsgDontShowMeThisAgain", false)                                                             \
  X(Bool, fixedAdjustmentStylesFromBetaRelease, setFixedAdjustmentStylesFromBetaRelease,                     \
    "FixedAdjustmentStylesFromBetaRelease", false)
