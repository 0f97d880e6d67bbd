// The named grid themes: "Dark" (the default) and "Light", and the user's cell style saved as a
// small JSON file in a private folder and loaded back by its name.
#pragma once

#include <QString>

#include "ZarvoBrowserTheme.h"

class ZarvoBrowserThemeFactory {
 public:
  static const QString kDefaultTheme;  // "Dark"
  static const QString kLightTheme;    // "Light"
  // The theme of that colour name with the default cell style; a name neither of the two gives
  // the default theme (its name kept as kDefaultTheme).
  static ZarvoBrowserTheme createTheme(const QString& name);
  // Where saved styles are kept (made 0700 when saving); empty: saving answers 1025.
  static void setStorageFolder(const QString& folder);
  static QString storageFolder();
  // Saves the theme's colour name and cell style; *outName the name to load it by. 0, 1025 without
  // a folder, 1003 when the file cannot be written.
  static int saveTheme(const ZarvoBrowserTheme& theme, QString* outName);
  // The saved style of that name over its colour theme: 0, or 1016 when there is none, 1005 when
  // its file is not a style.
  static int loadTheme(const QString& name, ZarvoBrowserTheme* outTheme);
};
