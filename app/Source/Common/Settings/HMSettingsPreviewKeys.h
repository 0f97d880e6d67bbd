// The key table of the preview, graphics-processor and disk-cache preferences: drawing
// trade-offs of the preview views, rendering on the graphics processor, the disk cache's size.
#pragma once

// Rows as in HMSettingsKeys.h. "YBPreview" and the cache folder are read with the state keys
// and the stored paths.
#define HM_SETTINGS_PREVIEW_KEYS(X)                                                                            \
  X(Float, getPreviewVidCardStrength, PreviewVidCardStrength, "PreviewVidCardStrength", QVariant(0.5f), HM_RW) \
  X(Bool, isFastPanningEnabled, FastPanningEnabled, "FastPanning", QVariant(true), HM_RW)                      \
  X(Bool, isFastPreviewEnabled, FastPreviewEnabled, "FastPreview", QVariant(true), HM_RW)                      \
  X(Bool, gpuRender, GPURenderFlag, "GPURender", QVariant(true), HM_RW)                                        \
  X(Bool, gpuCompatibilityMode, GPUCompatibilityMode, "GPUCompatibilityMode", QVariant(false), HM_RW)          \
  X(Int, diskCacheSize, DiskCacheSize, "BrowseDiskCacheSize", QVariant(5000), HM_RW)
