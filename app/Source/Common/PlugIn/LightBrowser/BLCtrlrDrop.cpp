// The light browser controller's drop test: what a drop onto the start page may open.
#include <QFileInfo>

#include "BLCtrlr.h"
#include "SupportedImageTypes.h"

namespace {

// A local file (not a folder) with a supported suffix.
bool IsSupportedFile(const QFileInfo& info) {
  return info.isFile() && SupportedImageTypes::instance()->isSupported(info.suffix());
}

}  // namespace

bool BLCtrlr::canHandleUrls(const QList<QUrl>& urls) const {
  // Only local files are ever taken; a remote URL is refused whatever the edition.
  const bool manyAndFolders = isHDR() || isStelvo() || isResize();
  if (urls.size() == 1) {
    if (!urls.first().isLocalFile()) return false;
    const QFileInfo info(urls.first().toLocalFile());
    if (info.isFile()) return IsSupportedFile(info);
    return manyAndFolders && info.isDir();
  }
  if (!manyAndFolders || urls.size() < 2) return false;
  for (const QUrl& url : urls)
    if (!url.isLocalFile() || !IsSupportedFile(QFileInfo(url.toLocalFile()))) return false;
  return true;
}
