// The stand-alone editions' preview disk cache: its folders and the cache's parameters.
#include "QVStandaloneDiskCache.h"

#include <sys/stat.h>

#include <QString>

#include <cerrno>

#include "HMCacheVolumes.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IHMMainWindow.h"
#include "QVImageCacheParams.h"
#include "QVLog.h"
#include "QVQtPathUtils.h"

namespace {

// The browse disk-cache folder: the window's, or without a window the settings' own (no warning).
QVQtPath BrowseCacheBase() {
  QVQtPath base;
  if (IHMMainWindow* window = IHMMainWindow::shared()) {
    window->makeDiskCacheLocation(base);
    return base;
  }
  // Needed as an argument of the call; its value is not used afterwards.
  bool warningPending = false;
  return HMPreviewCaches::diskCacheLocation(HMSettings::sharedInstance(), warningPending,
                                            [](const QString&) { return false; });
}

// Makes the folder (0700) unless it is there; a link or a non-folder in its place is refused.
int MakePrivateFolder(const QString& path) {
  struct stat info {};
  // lstat looks at the link itself, where stat would follow it and report the target folder, so
  // the link test below would never match.
  if (lstat(path.toLocal8Bit().constData(), &info) == 0) {
    if (S_ISLNK(info.st_mode)) return ELOOP;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
  }
  const int result = QVQtPathUtils::createFolder(QVQtPath(path, true));
  if (result != 0) return result;
  // Success is 0, but a failure may be an errno value or a code from createFolder, so callers
  // should test only for non-zero.
  return chmod(path.toLocal8Bit().constData(), 0700) == 0 ? 0 : errno;
}

}  // namespace

QVQtPath QVStandaloneDiskCache::path(const QVQtPath& base) {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  QString name;
  // The first matching edition wins. For the HDR edition a base of /cache gives
  // /cache/HdrSaImageCache; with no match the name stays empty and /cache itself is returned.
  if (config->effectsStandalone())
    name = QStringLiteral("EffectsSaImageCache");
  else if (config->hdrStandalone())
    name = QStringLiteral("HdrSaImageCache");
  else if (config->portraitStandalone())
    name = QStringLiteral("PortraitSaImageCache");
  else if (config->stelvoStandalone())
    name = QStringLiteral("StelvoSaImageCache");
  else if (config->corvaneStandalone())
    name = QStringLiteral("CorvaneSaImageCache");
  else if (config->resizeStandalone())
    name = QStringLiteral("ResizeSaImageCache");
  QVQtPath path(base.path(), true);
  if (!name.isEmpty()) path.append(name, true);
  return path;
}

QVImageCacheParams* QVStandaloneDiskCache::createParams() {
  _QVSize standard{0, 0};
  _QVSize large{0, 0};
  // Fills both sizes, of which only the large one is used below.
  HMUtils::calculateMaxPreviewSize(standard, large);
  auto* params = new QVImageCacheParams();
  const QVQtPath edition = path(BrowseCacheBase());
  const QString folder = edition.path() + QStringLiteral("/FastBrowse");
  int result = edition.isEmpty() ? 1005 : MakePrivateFolder(edition.path());
  // Runs second because this folder lies inside the edition's, and is skipped when that one
  // failed, so the first error is the one logged.
  if (result == 0) result = MakePrivateFolder(folder);
  if (result != 0) {
    QV_LOG_EVENT(result);
    delete params;
    return nullptr;
  }
  params->fFolder = folder;
  // The database sits beside the FastBrowse folder, not in it.
  params->fDatabasePath = edition.path() + QStringLiteral("/FastBrowse.db");
  params->setKindSize(8, QSize(160, 120));
  // Unlike the fixed size above, this one follows the computed preview size.
  params->setKindSize(4, QSize(large.width, large.height));
  return params;
}
