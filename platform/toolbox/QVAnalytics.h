// The names of the usage-analytics features the application reports (reporting itself comes
// with the application's toolbox; nothing is sent from here).
#pragma once

constexpr const char* kQVAnalyticsShutdownTime = "ShutdownTime";
constexpr const char* kQVAnalyticsBrowseRootCatalogedFolderCount = "BrowseRootCatalogedFolderCount";
constexpr const char* kQVAnalyticsBrowseCatalogedFolderCount = "BrowseCatalogedFolderCount";
constexpr const char* kQVAnalyticsBrowseCatalogedPhotoCount = "BrowseCatalogedPhotoCount";
constexpr const char* kQVAnalyticsBrowseRecoverDatabase = "BrowseRecoverDatabase";
constexpr const char* kQVAnalyticsBrowseRecoverNdDatabase = "BrowseRecoverNdDatabase";
constexpr const char* kQVAnalyticsUsingZelkSidecars = "UsingZelkSidecars";
constexpr const char* kQVAnalyticsBrowseMoveCache = "BrowseMoveCache";
// How the application was started (the launch feature), and a crash report sent since the last run.
constexpr const char* kQVAnalyticsAppStoreLaunched = "AppStoreLaunched";
constexpr const char* kQVAnalyticsStandaloneLaunched = "StandaloneLaunched";
constexpr const char* kQVAnalyticsPhotoshopLaunched = "PhotoshopLaunched";
constexpr const char* kQVAnalyticsLightroomLaunched = "LightroomLaunched";
constexpr const char* kQVAnalyticsPhotosLaunched = "PhotosLaunched";
constexpr const char* kQVAnalyticsAffinityPhotoLaunched = "AffinityPhotoLaunched";
constexpr const char* kQVAnalyticsCorelPaintLaunched = "CorelPaintLaunched";
constexpr const char* kQVAnalyticsCaptureOneLaunched = "CaptureOneLaunched";
constexpr const char* kQVAnalyticsInvalidLaunched = "InvalidLaunched";
constexpr const char* kQVAnalyticsCrashReportDidSendCrashReport = "CrashReportDidSendCrashReport";

// The document manager's features: documents opened (by type), their sizes, documents saved.
constexpr const char* kQVAnalyticsDocumentsOpened = "DocumentsOpened";
constexpr const char* kQVAnalyticsDocumentSizesOpened = "DocumentSizesOpened";
constexpr const char* kQVAnalyticsDocumentsSaved = "DocumentsSaved";
// The decoder a photo opened for editing was read with, and an editable cloud preview opened.
constexpr const char* kQVAnalyticsUsedLibRaw = "UsedLibRaw";
constexpr const char* kQVAnalyticsLoadedImageUsingLibRaw = "LoadedImageUsingLibRaw";
constexpr const char* kQVAnalyticsLoadedImageUsingImageIO = "LoadedImageUsingImageIO";
constexpr const char* kQVAnalyticsLoadedImageUsingQVLumora = "LoadedImageUsingQVLumora";
constexpr const char* kQVAnalyticsLoadedImageUsingAdobeDNG = "LoadedImageUsingAdobeDNG";
constexpr const char* kQVAnalyticsLoadedImageUsingDefault = "LoadedImageUsingDefault";
constexpr const char* kQVAnalyticsZelkSyncEditProxy = "ZelkSyncEditProxy";
// A folder or an album of the sync service was opened in the browse grid.
constexpr const char* kQVAnalyticsZelkSyncBrowseFolder = "ZelkSyncBrowseFolder";
constexpr const char* kQVAnalyticsZelkSyncBrowseAlbum = "ZelkSyncBrowseAlbum";

// A smart album was chosen in the smart-albums pane.
constexpr const char* kQVAnalyticsBrowseReadMetadataFromPhoto = "BrowseReadMetadataFromPhoto";
constexpr const char* kQVAnalyticsBrowseSelectSmartAlbum = "BrowseSelectSmartAlbum";
constexpr const char* kQVAnalyticsBrowseAddCatalogedFolder = "BrowseAddCatalogedFolder";
// The light browser module became active.
constexpr const char* kQVAnalyticsBrowseModule = "BrowseModule";

// The import dialog opened, an import started from it, and the kind of source it came from (a
// camera or phone, a folder picked by hand, a card or other volume).
constexpr const char* kQVAnalyticsImportActionOpen = "ImportActionOpen";
constexpr const char* kQVAnalyticsImportActionImport = "ImportActionImport";
constexpr const char* kQVAnalyticsImportSourcePTP = "ImportSourcePTP";
constexpr const char* kQVAnalyticsImportSourceManual = "ImportSourceManual";
constexpr const char* kQVAnalyticsImportSourceMassStorage = "ImportSourceMassStorage";
