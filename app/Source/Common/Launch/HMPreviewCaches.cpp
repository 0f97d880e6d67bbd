// The preview, tile-store and disk caches of the launch.
#include "HMPreviewCaches.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <utility>
#include <vector>

#include "HMBadFileTracker.h"
#include "HMCacheVolumes.h"
#include "HMConstants.h"
#include "HMMainWindow.h"
#include "HMPreviewSvcMetadataTools.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVBookmark.h"
#include "QVConfig.h"
#include "QVImage.h"
#include "QVLog.h"
#include "QVPreviewSettingsRender.h"
#include "QVPreviewSvc.h"
#include "QVPrivateFolder.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

namespace {

// An open descriptor closed at the end of its scope.
class TileStoreFd {
 public:
  // The default of -1 stands for no descriptor, and the destructor then closes nothing, so a
  // failed open can be stored here directly and tested with get().
  explicit TileStoreFd(int fd = -1) : fFd(fd) {}
  ~TileStoreFd() {
    if (fFd >= 0) close(fFd);
  }
  // Copying is off because two owners would close the same number twice, and the second close
  // could hit a file opened under that number in between.
  TileStoreFd(const TileStoreFd&) = delete;
  TileStoreFd& operator=(const TileStoreFd&) = delete;
  int get() const { return fFd; }

 private:
  int fFd;
};

// Whether the entry name of folder (the folder itself for an empty name) lies on another file
// system than device or is the root of a mount: a bind mount of a folder of the same file
// system keeps the device, and only the mount-root mark tells it. A failed look counts as
// another mount.
bool TileStoreIsOtherMount(int folder, const char* name, dev_t device) {
  // An empty name needs AT_EMPTY_PATH so that statx looks at the descriptor itself.
  // AT_NO_AUTOMOUNT keeps the look from triggering an automount.
  struct statx info {};
  const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (*name ? 0 : AT_EMPTY_PATH);
  if (statx(folder, name, flags, STATX_TYPE, &info) != 0) return true;
  if (makedev(info.stx_dev_major, info.stx_dev_minor) != device) return true;
  // The mask says whether the mount-root mark is reported at all. Where it is not, the device
  // comparison above decides alone.
  return (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 && (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

// Opens the folder at relative (components joined by "/") below root, one component at a time,
// refusing links and folders of another mount: the descriptor, or -1.
int OpenTileStoreFolderBelow(int root, dev_t device, const QStringList& relative) {
  // A duplicate, since the loop closes current at each step while root stays the caller's. With an
  // empty relative the duplicate itself is returned, so the caller closes the result in either
  // case.
  int current = dup(root);
  for (const QString& name : relative) {
    if (current < 0) return -1;
    // O_NOFOLLOW guards the last component of a path only, which is why the names are opened one
    // by one: a link at any level then fails the open and ends in -1.
    const int next =
        openat(current, QFile::encodeName(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(current);
    current = next;
    // Checked on the opened descriptor rather than by name, so the folder tested is the one that
    // is used afterwards.
    if (current >= 0 && TileStoreIsOtherMount(current, "", device)) {
      close(current);
      return -1;
    }
  }
  return current;
}

// lstat looks at the entry itself, so a link that points to a folder is not a real folder here.
bool IsRealFolder(const QString& path) {
  struct stat info {};
  return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// A percentage of zero or below means no share is set, and the whole physical memory is the base.
uint64_t HMPreviewCaches::imageMemoryBase(uint64_t physicalMemory, double imagePercent) {
  if (imagePercent > 0) return static_cast<uint64_t>(static_cast<double>(physicalMemory) * imagePercent / 100.0);
  return physicalMemory;
}

// With 16 GiB, an image share of 50 and a preview share of 25, the base is 8589934592 bytes and
// the result 2097152 KiB. A preview share of 10 gives about 838860 KiB, which the minimum lifts to
// 1200000.
uint64_t HMPreviewCaches::previewMemoryCacheKiB(uint64_t physicalMemory, double imagePercent, int previewPercent) {
  const uint64_t base = imageMemoryBase(physicalMemory, imagePercent);
  const float share = static_cast<float>(previewPercent) / 100.0f;
  const uint64_t size = static_cast<uint64_t>(static_cast<float>(base) * share / 1024.0f);
  return size < kMinPreviewMemoryCacheKiB ? kMinPreviewMemoryCacheKiB : size;
}

// 8 processors give 6 threads, 3 give 1, and 2, 1 or a count of zero also give 1, so there is at
// least one worker.
int HMPreviewCaches::previewWorkerThreads(int processors) { return processors >= 3 ? processors - 2 : 1; }

// The service must be initialized before anything is set on its shared instance, so a failing
// initialize returns before the tools, the configuration and the callback are touched. fitSize
// goes no further than the log line.
int HMPreviewCaches::startPreviewService(HMSettings* settings, const QString& productKey, QSize maxPreviewSize,
                                         QSize fitSize) {
  QVPreviewSvc::sCurrentSettingsKey = HMConstants::currentNDESettingsKey();
  QVLogUTF8("Magic Size: %dx%d Fit Size: %dx%d\n", maxPreviewSize.width(), maxPreviewSize.height(), fitSize.width(),
            fitSize.height());
  const int rc = QVPreviewSvc::initialize(productKey, settings->workingColorSpace());
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  previews->fMaxPreviewSize = maxPreviewSize;
  previews->setMetadataTools(new HMPreviewSvcMetadataTools());
  previews->setBadFilesProvider(HMBadFileTracker::sharedInstance());
  previews->loadConfig(QVConfig::sharedInstance());
  // Edited photos show their edit in the "accurate" state.
  QVPreviewSettingsRender::install();
  // The callback asks for the shared instance at each call instead of keeping the pointer from
  // above, and does nothing when there is no service.
  QVConfig::sharedInstance()->registerCallback(QString::fromUtf8(QVPreviewSvc::kConfigPreviewSvc),
                                               [](QVConfig* config) {
                                                 if (QVPreviewSvc* service = QVPreviewSvc::sharedInstance())
                                                   service->loadConfig(config);
                                               });

  // The value is in KiB, not bytes, and is set directly after loadConfig has run, so it replaces a
  // size that call may have left.
  const uint64_t cacheSize =
      previewMemoryCacheKiB(static_cast<uint64_t>(QVProcessGetPhysicalMem()), settings->qvImageCacheMemoryPercent(),
                            settings->previewServiceMaxMemCacheSizePercent());
  previews->fMemoryCacheSize = cacheSize;
  QVLogUTF8("Setting memory cache size to %ld.\n", static_cast<long>(cacheSize));

  const int threads = previewWorkerThreads(QVProcessGetNumProcessors());
  QVPreviewSvcClientConfig config;
  // Both classes get the full count, not a share of it: 8 processors mean 6 threads for class 3
  // and 6 more for class 2.
  config.fThreads.insert(3, threads);
  config.fThreads.insert(2, threads);
  previews->setFSMConfig(config);
  previews->pause();
  return 0;
}

// The clean-up does what it can: entries that cannot be opened, looked at or removed are passed
// over, and the result is 0 even when the folder itself does not open, with a count of 0.
int HMPreviewCaches::cleanupTileStore(const QString& folder, int* outRemoved) {
  int removed = 0;
  const TileStoreFd root(open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat rootInfo {};
  if (root.get() >= 0 && fstat(root.get(), &rootInfo) == 0) {
    // Breadth first: each entry of a listed folder joins the work list; folders are listed in
    // turn and remembered, everything else is removed where it stands.
    std::vector<QStringList> work{QStringList()};
    std::vector<QStringList> subfolders;
    for (size_t next = 0; next < work.size(); ++next) {
      // A copy, not a reference: the push_back calls below can move the vector's elements while
      // this path is still in use.
      const QStringList relative = work[next];
      // Each folder is reached again from root by its path, so a deep tree does not keep one
      // descriptor open per level.
      const int fd = OpenTileStoreFolderBelow(root.get(), rootInfo.st_dev, relative);
      if (fd < 0) continue;  // a link, another file system, or gone
      // On success the listing owns fd and closedir closes it; only when fdopendir fails must fd
      // be closed here.
      DIR* listing = fdopendir(fd);
      if (!listing) {
        close(fd);
        continue;
      }
      while (struct dirent* entry = readdir(listing)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
        struct stat info {};
        if (fstatat(dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
          if (TileStoreIsOtherMount(dirfd(listing), entry->d_name, rootInfo.st_dev)) continue;  // never entered
          // The same path goes into both lists: work to be listed later, subfolders to be removed
          // at the end, once its contents have gone.
          work.push_back(relative + QStringList(name));
          subfolders.push_back(relative + QStringList(name));
        } else {
          // The result is not looked at, so an entry that could not be removed is counted as well.
          unlinkat(dirfd(listing), entry->d_name, 0);  // a link goes as a link
          ++removed;
        }
      }
      closedir(listing);
    }
    // The emptied subfolders, innermost first (breadth-first order reversed).
    for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it) {
      // Splits the path into parent and name. If the store holds a and b, and a holds c, the list
      // is a, b, a/c and the removal runs a/c, b, a, so a is empty when its turn comes.
      QStringList parent = *it;
      const QString name = parent.takeLast();
      const TileStoreFd fd(OpenTileStoreFolderBelow(root.get(), rootInfo.st_dev, parent));
      // AT_REMOVEDIR takes empty folders only, so a folder that still holds something, such as a
      // skipped mount, stays along with the folders above it.
      if (fd.get() >= 0) unlinkat(fd.get(), QFile::encodeName(name).constData(), AT_REMOVEDIR);
    }
  }
  QVLogUTF8("Cleanup: Removed %d tile store files.\n", removed);
  if (outRemoved) *outRemoved = removed;
  return 0;
}

// warn is left unset, so a refused folder is passed over silently unless the caller adds a warning
// of its own.
HMPreviewCaches::TileStoreHooks HMPreviewCaches::defaultTileStoreHooks() {
  TileStoreHooks hooks;
  hooks.freeBytes = defaultFreeBytes();
  hooks.appDataFolder = [](QString* outPath) {
    CFURLRef url = nullptr;
    const int rc = HMUtils::userAppDataPath(url);
    if (rc != 0) return rc;
    QVQtCF::Ref<CFURLRef> owned(url);
    *outPath = QVQtPathUtils::pathFromURL(url);
    return 0;
  };
  return hooks;
}

// Settles the base folder first, then the store folder in it, and only then tells the image
// records. An error returns before the settings and the image records are changed.
int HMPreviewCaches::prepareTileStore(HMSettings* settings, const QString& productName, bool supportsNonDestructive,
                                      bool storeBuild, const TileStoreHooks& hooks, QString* outFolder) {
  QString base;
  QString chosen;
  if (QVBookmark* bookmark = settings->memoryCachePath()) {  // a new reference
    chosen = bookmark->path();
    bookmark->release();
  }
  if (!chosen.isEmpty()) {
    uint64_t freeBytes = 0;
    // The tests run left to right and stop at the first failure. A missing freeBytes hook refuses
    // the folder; exactly 2147483648 free bytes are enough, one byte less is not.
    const bool accepted = QFileInfo(chosen).isDir() && HMUtils::isPathWriteable(chosen) && hooks.freeBytes &&
                          hooks.freeBytes(chosen, &freeBytes) == 0 && freeBytes >= kMinTileStoreFreeBytes &&
                          !QFileInfo(chosen + QLatin1Char('/') + productName + QLatin1String(kMemCacheDir)).isSymLink();
    if (accepted)
      base = chosen;
    else if (hooks.warn)
      hooks.warn(chosen);
  }
  if (base.isEmpty()) {
    // Reached when no folder was chosen and when the chosen one was refused. Without a hook there
    // is no fallback, and -1 is returned.
    const int rc = hooks.appDataFolder ? hooks.appDataFolder(&base) : -1;
    if (rc != 0) {
      QV_LOG_EVENT(rc);
      return rc;
    }
  }
  const QString folder = base + QLatin1Char('/') + productName + QLatin1String(kMemCacheDir);
  struct stat info {};
  // lstat, so that a link is seen as a link, even a dangling one, and refused below rather than
  // cleaned or created through.
  if (lstat(QFile::encodeName(folder).constData(), &info) == 0) {
    if (!IsRealFolder(folder)) {
      const int rc = S_ISLNK(info.st_mode) ? ELOOP : ENOTDIR;
      QV_LOG_EVENT(rc);
      return rc;
    }
    cleanupTileStore(folder);
  } else {
    const int rc = QVPrivateFolder::make(folder);
    if (rc != 0) {
      QV_LOG_EVENT(rc);
      return rc;
    }
  }
  // Type 1 is replaced by 0 in the settings before the type is handed on two lines below, so the
  // image records do not get 1 from here.
  if (settings->tileStoreType() == 1) settings->setTileStoreType(0);
  if (!supportsNonDestructive || storeBuild) settings->setWriteNonDestructiveSidecars(false);
  QVImageSetTileStoreType(settings->tileStoreType());
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(folder, true)));
  QVImageSetCacheFolderPath(url.get());
  // An absolute amount wins over the percentage; 0 means that none is set.
  if (settings->qvImageCacheMemoryAbsolute() != 0)
    QVImageSetCacheMemAbsolute(settings->qvImageCacheMemoryAbsolute());
  else
    QVImageSetCacheMemPercent(settings->qvImageCacheMemoryPercent());
  if (outFolder) *outFolder = folder;
  return 0;
}

void HMPreviewCaches::showMemoryCacheLocationWarning(QWidget* parent, HMSettings* settings, const QString& path) {
  // Once the user has turned the message off, the fallback to the default folder happens without a
  // word.
  if (!settings->isMemoryCacheShowPathNotExistWarning()) return;
  ZarvoMessageBox box(QStringLiteral("Memory Cache Location"),
                      QObject::tr("The memory cache location %1 doesn't exist.  The default location is going to be "
                                  "used.")
                          .arg(path),
                      parent);
  box.setIcon(QMessageBox::Warning);
  box.setStandardButtons(QMessageBox::Ok);
  // The box is the parent and deletes the check box with itself, so it must be read before the box
  // goes out of scope.
  auto* dontShow = new QCheckBox(QObject::tr("Don't show this message again"), &box);
  box.setCheckBox(dontShow);
  if (box.exec() == QMessageBox::Ok && dontShow->isChecked()) settings->setMemoryCacheShowPathNotExistWarning(false);
}

bool HMPreviewCaches::showDiskCacheLocationWarning(QWidget* parent, const QString& missingPath) {
  ZarvoMessageBox box(QStringLiteral("Disk Cache Location"), QObject::tr("The disk cache location cannot be found."),
                      parent);
  box.setIcon(QMessageBox::Warning);
  box.setInformativeText(QObject::tr("The location %1 cannot be found.  The default location will be used for this "
                                     "section or you can reset to the default.")
                             .arg(missingPath));
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Reset);
  // True means the user asked for the reset; with any other answer the caller gets false.
  return box.exec() == QMessageBox::Reset;
}
