// The preview caches' folders and volumes: the browse disk-cache folder and the free-space query.
#include "HMCacheVolumes.h"

#include <sys/stat.h>

#include <QFile>

#include <utility>

#include "HMSettings.h"
#include "IHMMainWindow.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVPrivateFolder.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {
// Set before main by the test binaries' hook, read afterwards on the main thread only.
HMPreviewCaches::FreeBytesQuery& FreeBytesForTesting() {
  static HMPreviewCaches::FreeBytesQuery query;
  return query;
}
}  // namespace

HMPreviewCaches::FreeBytesQuery HMPreviewCaches::defaultFreeBytes() {
  if (FreeBytesForTesting()) return FreeBytesForTesting();
  return [](const QString& path, uint64_t* outBytes) {
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path, true)));
    return QVFileMgrGetBytesFreeFromPath(url.get(), outBytes);
  };
}

void HMPreviewCaches::setDefaultFreeBytesForTesting(FreeBytesQuery query) {
  FreeBytesForTesting() = std::move(query);
}

namespace {
// A browse disk-cache folder the caches may use: a real folder, never a link or a file in its
// place (a planted link would send the caches' files elsewhere).
bool DiskCacheFolderUsable(const QVQtPath& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path.path()).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool DiskCachePathPresent(const QVQtPath& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path.path()).constData(), &info) == 0;
}
}  // namespace

QVQtPath HMPreviewCaches::diskCacheLocation(HMSettings* settings, bool& warningPending, const DiskCacheWarning& ask) {
  QVQtPath path = settings->browseDiskCacheLocation();
  if (!path.isEmpty() && DiskCacheFolderUsable(path)) return path;
  const QVQtPath defaultPath = HMSettings::DefaultBrowseCachePath();
  // The default made when missing (0700); a link or a file in its place stays and is refused
  // by the caches when they make their folders in it.
  if (path.isEmpty() || path.path() == defaultPath.path()) {
    if (!DiskCachePathPresent(defaultPath)) QVPrivateFolder::make(defaultPath.path());
    return defaultPath;
  }
  if (DiskCachePathPresent(path))
    QVLogUTF8("The browse disk-cache location %s is not a folder; the default location is used.\n",
              QFile::encodeName(path.path()).constData());
  if (!DiskCachePathPresent(defaultPath)) QVPrivateFolder::make(defaultPath.path());
  if (!settings->isMemoryCacheShowPathNotExistWarning() || !warningPending) return defaultPath;
  warningPending = false;
  const bool reset = ask ? ask(path.path()) : false;
  if (reset) settings->setBrowseDiskCacheLocation(defaultPath);
  return defaultPath;
}

QVQtPath HMPreviewCaches::browseCacheBase(IHMMainWindow* window) {
  QVQtPath base;
  if (window) {
    window->makeDiskCacheLocation(base);
    return base;
  }
  // Without a window (tools, tests) the same resolution; its warning is a log line, once per
  // process, never a box nobody may be there to answer.
  static bool sWarningPending = true;
  return diskCacheLocation(HMSettings::sharedInstance(), sWarningPending, [](const QString& missing) {
    QVLogUTF8("The disk cache location %s cannot be found.  The default location is used.\n",
              QFile::encodeName(missing).constData());
    return false;
  });
}
