// Browse utilities the settings and the window need: the name of the browse disk-cache folder and
// a copy of the browse theme.
#pragma once

#include <QString>

class ZarvoBrowserTheme;

namespace BRUtils {

QString getBrowseDiskCacheFolderName();
// A copy of the theme the browse grids use, for the caller to release (delete); null when none
// can be made.
ZarvoBrowserTheme* getBrowseThemeCopy();

}  // namespace BRUtils
