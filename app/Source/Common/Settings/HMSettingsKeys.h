// The tables of the cached settings keys: one row per key with its value type, accessor
// names, stored key (grouped keys as "Group/Key"), default and kind. The settings object's
// members, both cycles and the tests' default rows are generated from these rows.
#pragma once

#include "HMSettingsBrowsePanesKeys.h"
#include "HMSettingsBrowseStateKeys.h"
#include "HMSettingsBrushKeys.h"
#include "HMSettingsCatalogKeys.h"
#include "HMSettingsHostKeys.h"
#include "HMSettingsPreviewKeys.h"
#include "HMSettingsWindowKeys.h"

// Kinds: HM_RW read with the default and written back; HM_RO read, never written;
// HM_WO written, never read; HM_CUR read with the value in memory as the default;
// HM_B2I read as a boolean, written as the integer 0 or 1.
//
// Defaults are expressions of QVariant; a text default is converted with the key's type.

// Diagnostic and debugging switches.
#define HM_SETTINGS_DIAGNOSTIC_KEYS(X)                                                                                \
  X(Int, qvImageDumpPurgeInfo, QVImageDumpPurgeInfo, "QVImageDumpPurgeInfo", QVariant(0), HM_RW)                      \
  X(Int, previewDumpNodesInActiveFacet, PreviewDumpNodesInActiveFacet, "PreviewDumpNodesInActiveFacet", QVariant(0),  \
    HM_RW)                                                                                                            \
  X(Int, previewDumpDirtyGroups, PreviewDumpDirtyGroups, "PreviewDumpDirtyGroups", QVariant(0), HM_RW)                \
  X(Int, previewDumpRenderNodeList, PreviewDumpRenderNodeList, "PreviewDumpRenderNodeList", QVariant(0), HM_RW)       \
  X(Int, previewShowTileBoundsAndInfo, PreviewShowTileBoundsAndInfo, "PreviewShowTileBoundsAndInfo", QVariant(0),     \
    HM_RW)                                                                                                            \
  X(Int, previewShowTileCoords, PreviewShowTileCoords, "PreviewShowTileCoords", QVariant(0), HM_RW)                   \
  X(Int, previewShowTileCanvasCoords, PreviewShowTileCanvasCoords, "PreviewShowTileCanvasCoords", QVariant(0), HM_RW) \
  X(Int, previewShowTileDrawState, PreviewShowTileDrawState, "PreviewShowTileDrawState", QVariant(0), HM_RW)          \
  X(Int, previewShowTileTexName, PreviewShowTileTexName, "PreviewShowTileTexName", QVariant(0), HM_RW)                \
  X(Int, previewShowTileManifest, PreviewShowTileManifest, "PreviewShowTileManifest", QVariant(0), HM_RW)             \
  X(Int, previewShowTileManifestAsBitmap, PreviewShowTileManifestAsBitmap, "PreviewShowTileManifestAsBitmap",         \
    QVariant(0), HM_RW)                                                                                               \
  X(Int, previewShowTileDatabaseAsBitmap, PreviewShowTileDatabaseAsBitmap, "PreviewShowTileDatabaseAsBitmap",         \
    QVariant(0), HM_RW)                                                                                               \
  X(Int, previewShowFrameRate, PreviewShowFrameRate, "PreviewShowFrameRate", HMSettingsDebugDefault(), HM_RW)         \
  X(Int, showDebug, ShowDebug, "ShowDebug", HMSettingsDebugDefault(), HM_RW)                                          \
  X(String, debugOutputPath, DebugOutputPath, "DebugOutputPath", QVariant(QString()), HM_RW)                          \
  X(Int, drawMgrEnable, DrawMgrEnable, "DrawMgrEnable", QVariant(0), HM_RW)                                           \
  X(Int, tileStoreType, TileStoreType, "TileStoreType", QVariant(0), HM_RW)                                           \
  X(Int, browseDebug, BrowseDebug, "BrowseDebug", QVariant(0), HM_RW)                                                 \
  X(Int, browseDebugLogSink, BrowseDebugLogSink, "BrowseDebugLogSink", QVariant(1), HM_RW)                            \
  X(Int, browseModelDebug, BrowseModelDebug, "BrowseModelDebug", QVariant(0), HM_RW)                                  \
  X(Int, browseControllerDebug, BrowseControllerDebug, "BrowseControllerDebug", QVariant(0), HM_RW)                   \
  X(Int, browseSourcesDebug, BrowseSourcesDebug, "BrowseSourcesDebug", QVariant(0), HM_RW)                            \
  X(Int, browseResizeCacheDebug, BrowseResizeCacheDebug, "BrowseResizeCacheDebug", QVariant(0), HM_RW)                \
  X(Int, browseDiskCacheDebug, BrowseDiskCacheDebug, "BrowseDiskCacheDebug", QVariant(0), HM_RW)                      \
  X(Int, browseDiskCacheMgrDebug, BrowseDiskCacheMgrDebug, "BrowseDiskCacheMgrDebug", QVariant(QStringLiteral("0")),  \
    HM_RW)                                                                                                            \
  X(Bool, browseShowDebugKeys, BrowseShowDebugKeys, "BrowseShowKeys", QVariant(false), HM_RW)                         \
  X(Int, browseGridCellStyle, BrowseGridCellStyle, "BrowseGridCellStyle", QVariant(0), HM_RW)                         \
  X(Int, exploreServiceDebug, ExploreServiceDebug, "ExploreServiceDebug", QVariant(0), HM_RW)                         \
  X(Int, runExploreServiceConsistencyCheck, RunExploreServiceConsistencyCheck, "RunExploreServiceConsistencyCheck",   \
    QVariant(0), HM_RW)

// Cache, rendering and catalogue keys.
#define HM_SETTINGS_CACHE_KEYS(X)                                                                                      \
  X(Double, qvImageCacheMemoryPercent, QVImageCacheMemoryPercent, "QVImageCacheMemoryPercent", QVariant(80.0), HM_RW)  \
  X(Double, qvImageCacheMemoryAbsolute, QVImageCacheMemoryAbsolute, "QVImageCachMemoryAbsolute", QVariant(0), HM_RO)   \
  X(Int, previewServiceMaxMemCacheSizePercent, PreviewServiceMaxMemCacheSizePercent,                                   \
    "PreviewServiceMaxMemCachSizePercent", QVariant(60), HM_RW)                                                        \
  X(Int, cacheImages, CacheImages, "CacheImages", QVariant(1), HM_RW)                                                  \
  X(Int, maxVRAMUsageHintPercent, MaxVRAMUsageHintPercent, "MaxVRAMUsageHintPercent", QVariant(80), HM_RW)             \
  X(Bool, processIn16Bit, ProcessIn16Bit, "ProcessIn16Bit", QVariant(true), HM_RW)                                     \
  X(Bool, browseDiskCacheEnabled, BrowseDiskCacheEnabled, "BrowseDiskCacheEnabled", QVariant(true), HM_RW)             \
  X(Int, diskCacheWriteQueueSizePercent, DiskCacheWriteQueueSizePercent, "DiskCacheWriteQueueSizePercent",             \
    QVariant(QStringLiteral("25")), HM_RW)                                                                             \
  X(Double, magicSizePreviewFactor, MagicSizePreviewFactor, "MagicSizePreviewFactor", QVariant(QStringLiteral("3.0")), \
    HM_RW)                                                                                                             \
  X(Double, magicSizePreviewFactorBig, MagicSizePreviewFactorBig, "MagicSizePreviewFactorBig",                         \
    QVariant(QStringLiteral("1.0")), HM_RW)                                                                            \
  X(Int, delayBeforeCatalogStarts, DelayBeforeCatalogStarts, "DelayBeforeCatalogStarts", QVariant(10000), HM_RW)       \
  X(Int, timeBetweenPolledScans, TimeBetweenPolledScans, "TimeBetweenPolledScans", QVariant(300000), HM_RW)            \
  X(Int, indexingLevel, IndexingLevel, "IndexingLevel", QVariant(1), HM_RW)                                            \
  X(Bool, applyLensCorrectionToRaw, ApplyLensCorrectionToRaw, "ApplyLensCorrectionToRaw", QVariant(true), HM_RW)       \
  X(Bool, disableBaseCorrectionOnRawV2, DisableBaseCorrectionOnRawV2, "DisableBaseCorrectionOnRawV2", QVariant(false), \
    HM_RW)                                                                                                             \
  X(Bool, writeNonDestructiveSidecars, WriteNonDestructiveSidecars, "WriteNonDestructiveSidecars", QVariant(true),     \
    HM_RW)                                                                                                             \
  X(Bool, groupRawPlusJpg, GroupRawPlusJpg, "GroupRawPlusJpg", QVariant(false), HM_RW)

// Export, merge, soft-proof and batch keys.
#define HM_SETTINGS_EXPORT_KEYS(X)                                                                                     \
  X(Int, lastQuickExportFileType, LastQuickExportFileType, "LastQuickExportFileType", QVariant(0), HM_RW)              \
  X(String, lastQuickExportDir, LastQuickExportDir, "LastQuickExportDir", QVariant(QString()), HM_RW)                  \
  X(Int, lastQuickExportJpegQuality, LastQuickExportJpegQuality, "LastQuickExportJpegQuality", QVariant(80), HM_RW)    \
  X(String, lastPresetExportPath, LastPresetExportPath, "LastPresetExportPath", QVariant(QString()), HM_RW)            \
  X(Bool, exportInBackground, ExportInBackground, "ExportInBackground", QVariant(true), HM_RW)                         \
  X(Int, exportLastWatermarkIndex, ExportLastWatermarkIndex, "ExportLastWatermarkIndex", QVariant(0), HM_RW)           \
  X(Int, exportOptionsEnabled, ExportOptionsEnabled, "ExportOptionsEnabled", QVariant(0), HM_RW)                       \
  X(String, lastExportPreset, LastExportPreset, "LastExportPreset", QVariant(QString()), HM_RW)                        \
  X(Bytes, exportDlgGeometry, ExportDlgGeometry, "ExportDlgGeometry", QVariant(QByteArray()), HM_RW)                   \
  X(Bytes, addToCatalogDlgGeometry, AddToCatalogDlgGeometry, "AddToCatalogDlgGeometry", QVariant(QByteArray()), HM_RW) \
  X(Bytes, panoramaDlgGeometry, PanoramaDlgGeometry, "PanoramaDlgGeometry", QVariant(QByteArray()), HM_RW)             \
  X(Int, panoramaEdgeOption, PanoramaEdgeOption, "PanoramaEdgeOption", QVariant(-1), HM_CUR)                           \
  X(Int, panoramaSizeOption, PanoramaSizeOption, "PanoramaSizeOption", QVariant(-1), HM_CUR)                           \
  X(Int, panoramaOpenOption, PanoramaOpenOption, "PanoramaOpenOption", QVariant(-1), HM_CUR)                           \
  X(Bool, panoramaAddMetadata, PanoramaAddMetadata, "PanoramaAddMetadata", QVariant(false), HM_CUR)                    \
  X(Bytes, hdrDlgGeometry, HDRDlgGeometry, "HDRDlgGeometry", QVariant(QByteArray()), HM_RW)                            \
  X(Int, hdrDeghosting, HDRDeghosting, "HDRDeghosting", QVariant(-1), HM_CUR)                                          \
  X(Int, hdrOpenIn, HDROpenIn, "HDROpenIn", QVariant(-1), HM_CUR)                                                      \
  X(Bool, hdrAlign, HDRAlign, "HDRAlign", QVariant(true), HM_CUR)                                                      \
  X(Int, hdrDefaultLook, HDRDefaultLook, "HDRDefaultLook", QVariant(-1), HM_CUR)                                       \
  X(Bool, hdrDefaultLookDlgShown, HDRDefaultLookDlgShown, "HDRDefaultLookDlgShown", QVariant(false), HM_CUR)           \
  X(Bytes, focusStackDlgGeometry, FocusStackDlgGeometry, "FocusStackDlgGeometry", QVariant(QByteArray()), HM_RW)       \
  X(Int, focusStackOpenIn, FocusStackOpenIn, "FocusStackOpenIn", QVariant(-1), HM_CUR)                                 \
  X(Bool, focusStackLayeredOutput, FocusStackLayeredOutput, "FocusStackLayeredOutput", QVariant(false), HM_CUR)        \
  X(Bytes, timelapseDlgGeometry, TimelapseDlgGeometry, "TimelapseDlgGeometry", QVariant(QByteArray()), HM_RW)          \
  X(Bytes, timelapseLastSettings, TimelapseLastSettings, "TimelapseLastSettings", QVariant(QByteArray()), HM_RW)       \
  X(String, softProofProfileName, SoftProofProfileName, "SoftProofProfileName",                                        \
    QVariant(QStringLiteral("sRGB IEC61966-2.1")), HM_RW)                                                              \
  X(Int, softProofRenderIntent, SoftProofRenderIntent, "SoftProofRenderIntent", QVariant(1), HM_RW)                    \
  X(Bool, softProofGamutCheck, SoftProofGamutCheck, "SoftProofGamutCheck", QVariant(false), HM_RW)                     \
  X(Bool, softProofSimulatePaperAndInk, SoftProofSimulatePaperAndInk, "SoftProofSimulatePaperAndInk", QVariant(false), \
    HM_RW)                                                                                                             \
  X(Bytes, batchSettings, BatchSettings, "BatchSettingsBM", QVariant(QByteArray()), HM_RW)                             \
  X(Bool, batchShowFilesWhenDone, BatchShowFilesWhenDone, "BatchShowFilesWhenDone", QVariant(false), HM_RW)

// Browse view, map, slideshow and masking-brush keys ("ShowLegacyBrowseTab" is written last
// of the members, outside this table).
#define HM_SETTINGS_BROWSE_KEYS(X)                                                                                    \
  X(Bool, browseShowFirstSubPhoto, BrowseShowFirstSubPhoto, "BrowseShowFirstSubPhoto", QVariant(true), HM_RW)         \
  X(Bool, browsePreviewModeVisible, BrowsePreviewModeVisible, "BrowsePreviewModeVisible", QVariant(true), HM_RW)      \
  X(Int, browsePreviewMode, BrowsePreviewMode, "BrowsePreviewMode", QVariant(2), HM_RW)                               \
  X(String, findSimilarParams, FindSimilarParams, "FindSimilarParams", QVariant(QString()), HM_RW)                    \
  X(ExploreKey, lastDateAlbumExploreKey, LastDateAlbumExploreKey, "LastDateAlbumExploreKey",                          \
    QVExploreKey().toVariant(), HM_RW)                                                                                \
  X(Int, lastDateAlbumDateKey, LastDateAlbumDateKey, "LastDateAlbumDateKey", QVariant(0), HM_RW)                      \
  X(Int, filterPaneSearchType, FilterPaneSearchType, "FilterPaneSearchType", QVariant(-1), HM_RW)                     \
  X(ExploreKey, filterPaneCatalogFolderKey, FilterPaneCatalogFolderKey, "FilterPaneCatalogFolderKey",                 \
    QVExploreKey().toVariant(), HM_RW)                                                                                \
  X(Int, lastImportDialogThumbSize, LastImportDialogThumbSize, "LastImportDialogThumbSize", QVariant(7), HM_RW)       \
  X(Int, tetheredShootingMake, TetheredShootingMake, "TetheredShootingMake", QVariant(0), HM_RW)                      \
  X(Int, defaultMapZoomFactor, DefaultMapZoomFactor, "MapView/DefaultMapZoomFactor", QVariant(10), HM_RW)             \
  X(Int, defaultMapLayer, DefaultMapLayer, "MapView/DefaultMapLayer", QVariant(0), HM_RW)                             \
  X(Bool, useTileCache, UseTileCache, "MapView/UseTileCache", QVariant(false), HM_RW)                                 \
  X(UInt, maxTileCacheSizeInKb, MaxTileCacheSizeInKb, "MapView/MaxTileCacheSizeInKb", QVariant(1000000u), HM_RW)      \
  X(UInt, maxTileCacheTimeInSeconds, MaxTileCacheTimeInSeconds, "MapView/MaxTileCacheTimeInSeconds",                  \
    QVariant(8640000u), HM_RW)                                                                                        \
  X(Bool, useVectorMaps, UseVectorMaps, "MapView/UseVectorMaps", QVariant(true), HM_RW)                               \
  X(Int, slideshowDurationInSeconds, SlideshowDurationInSeconds, "Slideshow/SlideshowDurationInSeconds", QVariant(3), \
    HM_RW)                                                                                                            \
  X(Int, slideshowTransition, SlideshowTransition, "Slideshow/SlideshowTransition", QVariant(1), HM_RW)               \
  X(Int, maskingBrushSize, MaskingBrushSize, "MaskingBrushSize", QVariant(50), HM_RW)                                 \
  X(Int, maskingBrushFeather, MaskingBrushFeather, "MaskingBrushFeather", QVariant(50), HM_RW)                        \
  X(Int, maskingBrushOpacity, MaskingBrushOpacity, "MaskingBrushOpacity", QVariant(50), HM_RW)                        \
  X(Int, warnQuickMaskResetBrushMask, WarnQuickMaskResetBrushMask, "WarnQuickMaskResetBrushMask", QVariant(1), HM_RW) \
  X(Bool, filterStylePreviewWidgetEnabled, FilterStylePreviewWidgetEnabled, "FilterStylePreviewWidgetEnabled",        \
    QVariant(false), HM_RW)

// Start-up, migration and edition-state keys ("PerCameraDefaultSettings", "PortraitDefault" and
// "DenoiseAIDefault" are written last, outside this table).
#define HM_SETTINGS_STARTUP_KEYS(X)                                                                      \
  X(Int, es10MigrateStarted, ES10MigrateStarted, "ES10MigrateStarted", QVariant(0), HM_RW)               \
  X(Int, es10MigrateFinished, ES10MigrateFinished, "ES10MigrateFinished", QVariant(0), HM_RW)            \
  X(Int, dataMigrationFromPreviousVersionFinished, DataMigrationFromPreviousVersionFinished,             \
    "DataMigrationFromPreviousVersionFinished", QVariant(0), HM_RW)                                      \
  X(Int, applicationLaunchCount, ApplicationLaunchCount, "ApplicationLaunchCount", QVariant(0), HM_RW)   \
  X(String, defaultSettingsDate, DefaultSettingsDate, "DefaultSettingsDate", QVariant(QString()), HM_RW) \
  X(String, hostPluginID, HostPluginID, "HostPluginID", QVariant(QString()), HM_WO)

// Browse state, host-application, preview and display keys the cycles carry.
#define HM_SETTINGS_STATE_KEYS(X)                                                                                      \
  X(String, lastBrowsedTab, LastBrowsedTab, "LastBrowsedTab", QVariant(HMConstants::kCatalogTabName), HM_RW)           \
  X(Bool, ybPreviewEnabled, YBPreviewEnabled, "YBPreview", QVariant(true), HM_CUR)                                     \
  X(Bool, photoshopTargetLayerDuplicated, PhotoshopTargetLayerDuplicated, "PhotoshopTargetLayer", QVariant(true),      \
    HM_B2I)                                                                                                            \
  X(Bool, photoshopStartWithLastUsedSettings, PhotoshopStartWithLastUsedSettings,                                      \
    "PhotoshopStartWithLastUsedSettings", QVariant(true), HM_B2I)                                                      \
  X(Int, lightroomColorSpace, LightroomColorSpace, "LightroomColorspace", QVariant(1), HM_RW)                          \
  X(Int, lightroomFileType, LightroomFileType, "LightroomFileType", HMSettingsLightroomFileTypeDefault(), HM_RW)       \
  X(Int, lightroomBitDepth, LightroomBitDepth, "LightroomBitDepth", QVariant(16), HM_RW)                               \
  X(Int, lightroomResolution, LightroomResolution, "LightroomResolution", QVariant(300), HM_RW)                        \
  X(Int, lightroomResolutionUnits, LightroomResolutionUnits, "LightroomResolutionUnits", QVariant(1), HM_RW)           \
  X(Bool, lightroomStackWithOriginal, LightroomStackWithOriginal, "LightroomStackWithOriginal", QVariant(true), HM_RW) \
  X(Bool, lightroomUseOriginalSinglePSD, LightroomUseOriginalSinglePSD, "LightroomUseOriginalWithSinglePSD",           \
    QVariant(true), HM_RW)                                                                                             \
  X(Bool, lightroomAskEditOptionsEveryTime, LightroomAskEditOptionsEveryTime, "LightroomAskEveryTime", QVariant(true), \
    HM_RW)

// Every table, in the order the cycles read and write them.
#define HM_SETTINGS_ALL_KEYS(X)    \
  HM_SETTINGS_DIAGNOSTIC_KEYS(X)   \
  HM_SETTINGS_CACHE_KEYS(X)        \
  HM_SETTINGS_EXPORT_KEYS(X)       \
  HM_SETTINGS_BROWSE_KEYS(X)       \
  HM_SETTINGS_STARTUP_KEYS(X)      \
  HM_SETTINGS_STATE_KEYS(X)        \
  HM_SETTINGS_PREVIEW_KEYS(X)      \
  HM_SETTINGS_HOST_KEYS(X)         \
  HM_SETTINGS_WINDOW_KEYS(X)       \
  HM_SETTINGS_BROWSE_STATE_KEYS(X) \
  HM_SETTINGS_BROWSE_PANES_KEYS(X) \
  HM_SETTINGS_BRUSH_KEYS(X)        \
  HM_SETTINGS_CATALOG_KEYS(X)
