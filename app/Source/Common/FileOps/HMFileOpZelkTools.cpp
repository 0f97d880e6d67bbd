// A settings sidecar found beside its photo under the photo's stem and the settings extension.
#include "HMFileOpZelkTools.h"

#include <QFileInfo>

#include "HMFileUtils.h"
#include "QVNDService.h"

QString HMFileOpZelkTools::sidecarOf(const QString& photoPath) {
  const QFileInfo photo(photoPath);
  const QString settings = photo.absolutePath() + QLatin1Char('/') + HMFileUtils::stemOf(photo.fileName()) +
                           QVNDService::kSidecarExtension;
  return settings != photoPath && HMFileUtils::taken(settings) ? settings : QString();
}
