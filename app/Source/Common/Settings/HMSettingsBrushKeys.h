// The key table of the brush and tool preferences: modes, sizes and amounts of the edit
// module's brushes, pen pressure switches, mask display and scroll wheel choice.
#pragma once

#include <cstdint>

#include "HMEmitterTypes.h"
#include "KTZPreviewerToolName.h"

// Cached rows as in HMSettingsKeys.h. Codes are stored as the signed integer with the same bits
// and read back whichever sign they were written with. "QuickMaskBrushMode" and
// "LastSelectedTool" last for the running process only.
#define HM_SETTINGS_BRUSH_KEYS(X)                                                                                     \
  X(BrushMode, maskingBrushMode, MaskingBrushMode, "MaskingBrushMode", QVariant(HMFourCC("pOUT")), HM_RW)             \
  X(Int, smartBrushTransition, SmartBrushTransition, "SmartBrushTransition", QVariant(10), HM_RW)                     \
  X(Int, smartBrushThreshold, SmartBrushThreshold, "SmartBrushThreshold", QVariant(4), HM_RW)                         \
  X(BrushMode, quickMaskBrushMode, QuickMaskBrushMode, "QuickMaskBrushMode", QVariant(HMFourCC("pOUT")), HM_RO)       \
  X(BrushMode, refineBrushMode, RefineBrushMode, "RefineBrushMode", QVariant(HMFourCC("pOUT")), HM_RW)                \
  X(Int, refineBrushSize, RefineBrushSize, "RefineBrushSize", QVariant(50), HM_RW)                                    \
  X(Bool, refineBrushUsesColorDecontamination, RefineBrushUsesColorDecontamination,                                   \
    "RefineBrushUsesColorDecontamination", QVariant(false), HM_RW)                                                    \
  X(BrushMode, blurBrushMode, BlurBrushMode, "BlurBrushMode", QVariant(HMFourCC("eras")), HM_RW)                      \
  X(Int, blurBrushSize, BlurBrushSize, "BlurBrushSize", QVariant(50), HM_RW)                                          \
  X(Int, blurBrushAmount, BlurBrushAmount, "BlurBrushAmount", QVariant(30), HM_RW)                                    \
  X(BrushMode, chiselBrushMode, ChiselBrushMode, "ChiselBrushMode", QVariant(HMFourCC("pOUT")), HM_RW)                \
  X(Int, chiselBrushSize, ChiselBrushSize, "ChiselBrushSize", QVariant(20), HM_RW)                                    \
  X(Int, chiselBrushAmount, ChiselBrushAmount, "ChiselBrushAmount", QVariant(10), HM_RW)                              \
  X(Bool, pressureControlsBrushSize, PressureControlsBrushSize, "PressureControlsBrushSize", QVariant(false), HM_RW)  \
  X(Bool, pressureControlsOpacity, PressureControlsOpacity, "PressureControlsOpacity", QVariant(false), HM_RW)        \
  X(Bool, pressureControlsRetouchBrushSize, PressureControlsRetouchBrushSize, "PressureControlsRetouchBrushSize",     \
    QVariant(false), HM_RW)                                                                                           \
  X(Bool, pressureControlsCloneStampSize, PressureControlsCloneStampSize, "PressureControlsCloneStampSize",           \
    QVariant(false), HM_RW)                                                                                           \
  X(Bool, pressureControlsHealingBrushSize, PressureControlsHealingBrushSize, "PressureControlsHealingBrushSize",     \
    QVariant(false), HM_RW)                                                                                           \
  X(Bool, pressureControlsQuickMaskBrushSize, PressureControlsQuickMaskBrushSize,                                     \
    "PressureControlsQuickMaskBrushSize", QVariant(false), HM_RW)                                                     \
  X(Bool, pressureControlsRefineBrushSize, PressureControlsRefineBrushSize, "PressureControlsRefineBrushSize",        \
    QVariant(false), HM_RW)                                                                                           \
  X(Int, maskingBugOpacity, MaskingBugOpacity, "MaskingBugOpacity", QVariant(100), HM_RW)                             \
  X(Bool, isMaskingBugStampPresetButtonVisible, MaskingBugStampPresetButtonVisible, "MaskingBugStampPresetVisible",   \
    QVariant(false), HM_RW)                                                                                           \
  X(Bool, contentAwareBrushEnabled, ContentAwareBrushEnabled, "ContentAwareBrushEnabled", QVariant(true), HM_RW)      \
  X(Int, redEyeToolSize, RedEyeToolSize, "RedEyeToolSize", QVariant(50), HM_RW)                                       \
  X(String, lastSelectedTool, LastSelectedTool, "LastSelectedTool", QVariant(QStringLiteral("ButtonPanTool")), HM_RO) \
  X(PreviewContentMode, currentMaskMode, CurrentMaskMode, "MaskToggleMode", QVariant(HMFourCC("cmSG")), HM_RW)        \
  X(ScrollingOption, scrollingControlsOption, ScrollingControlsOption, "ScrollingControls", QVariant(0), HM_RW)
