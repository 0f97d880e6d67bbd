// Which control started the browse view's current navigation (stored as "BrowseLocationSource").
#pragma once

enum BRLocationSource : int {
  kLocSourceUnknown = -1,
  kLocSourceFolders = 0,
  kLocSourceAlbums = 1,
  kLocSourceCatalog = 2,
  kLocSourceRecent = 3,
  kLocSourceSearch = 4,
  kLocSourceBreadcrumb = 5,
  kLocSourceDefault = 6
};
