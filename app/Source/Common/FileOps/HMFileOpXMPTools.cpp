// An XMP sidecar found by its photo's name among a folder's names; trashed with raws and videos.
#include "HMFileOpXMPTools.h"

#include "HMFileUtils.h"

QStringList HMFileOpXMPTools::sidecarsOf(const QStringList& names, const QString& folder, const QString& stem) {
  return HMFileUtils::namedBeside(names, folder, stem, {QStringLiteral("xmp")});
}

bool HMFileOpXMPTools::goesToTrashWith(const QString& photoPath) {
  return HMFileUtils::isRaw(photoPath) || HMFileUtils::isVideo(photoPath);
}
