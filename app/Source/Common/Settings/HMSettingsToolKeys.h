// The key table of the tool, integration and processing preferences: direct keys that the
// tools and services read at each use (overlays, brush modes, crop overlay, previews, helpers).
#pragma once

// Direct rows: X(Type, getter, setter, "Key", default). No member holds them: the getter reads
// the store at each call with the default, the setter writes at once. Brush modes are
// four-character codes stored as integers and read as unsigned.
#define HM_SETTINGS_TOOL_DIRECT_KEYS(X)                                                                               \
  X(Bool, browseShowFolderPreviews, setBrowseShowFolderPreviews, "BrowseShowFolderPreviews", true)                    \
  X(Bool, enableApplePhotosHelper, setEnableApplePhotosHelper, "EnableApplePhotosHelper", true)                       \
  X(Bool, healOverlayShowSelectedOnly, setHealOverlayShowSelectedOnly, "HealOverlayShowSelectedOnly", false)          \
  X(Bool, liquifyOverlayShowSelectedOnly, setLiquifyOverlayShowSelectedOnly, "LiquifyOverlayShowSelectedOnly", false) \
  X(Bool, warnStelvoOptimizedForRaw, setWarnStelvoOptimizedForRaw, "WarnStelvoOptimizedForRaw", true)                 \
  X(Bool, secondaryPluginFolder, setSecondaryPluginFolder, "SecondaryPluginFolder", false)                            \
  X(Bool, leaveOpenAfterConduitCompletes, setLeaveOpenAfterConduitCompletes, "LeaveOpenAfterConduitCompletes", true)  \
  X(BrushMode, aiQuickMaskBrushMode, setAIQuickMaskBrushMode, "AIQuickMaskBrushMode", kQVBrushModePaintOut)           \
  X(BrushMode, superSelectBrushMode, setSuperSelectBrushMode, "SuperSelectBrushMode", kQVBrushModePaintIn)            \
  X(Bool, denoiseAIEnableSplitScreen, setDenoiseAIEnableSplitScreen, "DenoiseAIEnableSplitScreen", true)              \
  X(Bool, presetBrowserPreview, setPresetBrowserPreview, "PresetBrowserPreview", true)                                \
  X(Int, cropOverlayType, setCropOverlayType, "CropOverlayType", 0)                                                   \
  X(Bool, cropOverlayAutoHide, setCropOverlayAutoHide, "CropOverlayAutoHide", false)                                  \
  X(Bool, cropOverlayFlipVertical, setCropOverlayFlipVertical, "CropOverlayFlipVertical", false)                      \
  X(Bool, cropOverlayFlipHorizontal, setCropOverlayFlipHorizontal, "CropOverlayFlipHorizontal", false)
