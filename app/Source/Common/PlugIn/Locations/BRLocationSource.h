// Which control started the browse view's current navigation (stored as "BrowseLocationSource").
#pragma once

// The numbers are stored: they keep their meaning across versions.
enum BRLocationSource : int {
  kLocSourceUnknown = -1,  // no control (start-up, the default path)
  kLocSourceNone = 0,
  kLocSourceOther = 1,
  kLocSourceGridView = 2,  // a double click or Return in the grid
  kLocSourceBreadcrumbs = 3,
  kLocSourceFilmstrip = 4,
  kLocSourceLocalDrives = 5,
  kLocSourceFavorites = 6,
  kLocSourceCatalogs = 7,
  kLocSourceSync = 8,
  kLocSourceAlbums = 9,
  kLocSourceSmartAlbums = 10,
  kLocSourceDateAlbums = 11,
  kLocSourceRecents = 12,
  kLocSourceShortcuts = 13,       // the browse shortcut buttons of the tool well
  kLocSourceBrowseDirectory = 14  // the File menu's folder chooser
};
