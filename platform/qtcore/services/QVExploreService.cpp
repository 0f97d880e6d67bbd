// The catalogue service's keys, photo test and discovery.
#include "QVExploreService.h"

#include <QFileInfo>
#include <QStringList>

#include <mutex>

#include "QVCoreTypes.h"
#include "QVImageFormat.h"
#include "QVImageFormatDesc.h"
#include "QVLog.h"
#include "QVPhotoLocationFactory.h"
#include "QVQtCF.h"

// Gives each path a key and answers from the key which path it stands for and whether it is a
// photo or a video. keyFromPath fills two tables from path to id, one for folders and one for
// files, and a third from id to entry, which the lookups by key read. fLock guards all three,
// shared for reading and exclusive for adding. Photos and videos are told by file name;
// discoverPhoto also asks the disk whether the file exists.
std::atomic<bool> QVExploreService::sRunning{false};
std::atomic<bool> QVExploreService::sAboutToShutdown{false};

QVExploreService* QVExploreService::sharedInstance() {
  // A function's static is initialised once even when several threads call first, so the resolver
  // is registered once. It captures service because calling sharedInstance from inside this
  // initialiser would re-enter it.
  static QVExploreService* sInstance = [] {
    auto* service = new QVExploreService();
    QVPhotoLocationFactory::setKeyResolver([service](const QVExploreKey& key, QVQtPath* path, bool* isVersion) {
      if (!service->pathForKey(key, path)) return false;
      if (isVersion) *isVersion = false;
      return true;
    });
    return service;
  }();
  return sInstance;
}

QVExploreService* QVExploreService::sharedInstanceAddRef() {
  QVExploreService* service = sharedInstance();
  service->AddRef();
  return service;
}

bool QVExploreService::hasPhotoExtension(const QString& fileName) {
  if (fileName.isEmpty()) return false;
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(fileName));
  return name.get() && QVImageFormatGetTypeFromName(name.get()) != kQVImageFormatUnknown;
}

int QVExploreService::keyFromPath(const QVQtPath& path, QVExploreKey* outKey) {
  if (!outKey || path.isEmpty()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  const QString text = path.path();
  {
    // A path already known is answered under the shared lock, so repeated lookups do not hold one
    // another up.
    std::shared_lock<std::shared_mutex> read(fLock);
    const QHash<QString, qint64>& ids = path.isFolder() ? fFolderIDs : fFileIDs;
    auto found = ids.constFind(text);
    if (found != ids.constEnd()) {
      *outKey = QVExploreKey(kKeyOrigin, found.value());
      return 0;
    }
  }
  // The extension test runs outside the lock; a second caller with the same path finds the
  // entry made first.
  const bool photo = !path.isFolder() && hasPhotoExtension(path.filename());
  std::unique_lock<std::shared_mutex> write(fLock);
  QHash<QString, qint64>& ids = path.isFolder() ? fFolderIDs : fFileIDs;
  // Looked up again, since another thread may have added the path between the two locks. If two
  // threads both miss while fNextID is 7, the first stores 7 and the second finds 7 here instead
  // of taking 8.
  auto found = ids.constFind(text);
  qint64 id = 0;
  if (found != ids.constEnd()) {
    id = found.value();
  } else {
    id = fNextID++;
    ids.insert(text, id);
    fEntries.insert(id, Entry{path, photo});
  }
  *outKey = QVExploreKey(kKeyOrigin, id);
  return 0;
}

bool QVExploreService::pathForKey(const QVExploreKey& key, QVQtPath* outPath) const {
  // An identifier of another origin could equal an id given out here, so such keys are refused
  // before the lookup.
  if (key.origin() != kKeyOrigin) return false;
  std::shared_lock<std::shared_mutex> read(fLock);
  auto found = fEntries.constFind(key.identifier());
  if (found == fEntries.constEnd()) return false;
  if (outPath) *outPath = found->path;
  return true;
}

bool QVExploreService::isPhotoAnalog(const QVExploreKey& key) const {
  if (key.origin() != kKeyOrigin) return false;
  std::shared_lock<std::shared_mutex> read(fLock);
  auto found = fEntries.constFind(key.identifier());
  return found != fEntries.constEnd() && found->photo;
}

bool QVExploreService::isVideoAnalog(const QVExploreKey& key) const {
  static const QStringList kVideoExtensions = {QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v"),
                                               QStringLiteral("avi"), QStringLiteral("mts"), QStringLiteral("m2ts"),
                                               QStringLiteral("mkv"), QStringLiteral("3gp")};
  QVQtPath path;
  if (!pathForKey(key, &path) || path.isFolder()) return false;
  // suffix() is the part after the last dot: "clip.old.MOV" gives "MOV", which matches "mov"
  // because case is ignored.
  return kVideoExtensions.contains(QFileInfo(path.path()).suffix(), Qt::CaseInsensitive);
}

int QVExploreService::discoverPhoto(const QVQtPath& path, bool* outFound) {
  if (!outFound || path.isEmpty()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  // A missing file is no error: the call returns 0 with *outFound false. No key is made for the
  // path.
  const QFileInfo info(path.path());
  *outFound = info.isFile() && hasPhotoExtension(info.fileName());
  return 0;
}
