// Browse utilities.
#include "BRUtils.h"

#include "ZarvoBrowserTheme.h"

QString BRUtils::getBrowseDiskCacheFolderName() { return QStringLiteral("DovraBrowseCache"); }

// Each call builds a new heap object from the default theme; nothing is cached here.
ZarvoBrowserTheme* BRUtils::getBrowseThemeCopy() { return new ZarvoBrowserTheme(ZarvoBrowserTheme::createDefaultTheme()); }
