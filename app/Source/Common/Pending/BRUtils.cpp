// Browse utilities.
#include "BRUtils.h"

QString BRUtils::getBrowseDiskCacheFolderName() { return QStringLiteral("DovraBrowseCache"); }
