// The settings store's default place of the browse disk cache: the browse module's cache folder
// in the user's application data (defined here, with the browse module, because the store lies
// below it).
#include "BRUtils.h"
#include "HMSettings.h"
#include "QVQtPathUtils.h"

QVQtPath HMSettings::DefaultBrowseCachePath() {
  return QVQtPath(QVQtPathUtils::getUserAppDataPath().path() + "/" + BRUtils::getBrowseDiskCacheFolderName(), true);
}
