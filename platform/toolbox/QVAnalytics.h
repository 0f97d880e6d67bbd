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
