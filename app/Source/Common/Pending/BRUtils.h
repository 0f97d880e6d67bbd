// Browse utilities the settings need: the name of the browse disk-cache folder.
#pragma once

#include <QString>

namespace BRUtils {

QString getBrowseDiskCacheFolderName();

}  // namespace BRUtils
