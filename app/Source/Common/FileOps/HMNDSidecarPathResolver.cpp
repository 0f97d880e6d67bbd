// The settings service's sidecar paths from the catalogue, remembered to tell a move.
#include "HMNDSidecarPathResolver.h"

#include <QFileInfo>

#include "HMFileUtils.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVExploreVersion.h"
#include "QVLog.h"
#include "QVNDService.h"

namespace {

constexpr int kResolverNoCatalogue = 1063;
constexpr int kResolverBadParam = 1005;
constexpr int kResolverNoOriginalNamed = 1001;
constexpr int kResolverNotAVersion = 1076;
// The one failure getSidecarPath() finds itself after reading the catalogue that it returns
// without logging.
constexpr int kResolverOriginalGone = 1077;

// Passes rc through, so that a call can be logged and returned in one expression; 0 and 1007 leave
// no event.
int ResolverLogged(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
  return rc;
}

}  // namespace

// The slash stays with the folder, so "/p/x.jpg" splits into "/p/" and "x.jpg". A bare "x.jpg"
// gives slash = -1: the folder is empty and mid(0) takes the whole name.
QString HMNDSidecarPathResolver::sidecarPathFor(const QString& photoPath) {
  if (photoPath.isEmpty()) return QString();
  const int slash = int(photoPath.lastIndexOf(QLatin1Char('/')));
  const QString folder = slash < 0 ? QString() : photoPath.left(slash + 1);
  return folder + HMFileUtils::stemOf(photoPath.mid(slash + 1)) + QVNDService::kSidecarExtension;
}

// Any failure, a missing catalogue or an unknown key among them, reads as not local; the caller
// cannot tell the two apart.
bool HMNDSidecarPathResolver::isLocalPhoto(const QString& guid) {
  QVRef<QVExploreService> catalogue(QVExploreService::sharedInstanceAddRef());
  if (!catalogue || guid.isEmpty()) return false;
  QVExploreKey key;
  if (ResolverLogged(catalogue->keyForGuid(guid, &key), __FILE__, __LINE__) != 0) return false;
  bool local = false;
  ResolverLogged(catalogue->isLocal(key, &local), __FILE__, __LINE__);
  return local;
}

// Takes the remembered path, resolves the current one from the catalogue and compares the two. The
// lock is held only around each use of the cache, never during the catalogue reads. On every early
// return the path is empty, changed is false and the remembered answer stays as it was.
int HMNDSidecarPathResolver::getSidecarPath(const QString& guid, QVQtPath& outPath, bool& outChanged) {
  outPath = QVQtPath();
  outChanged = false;
  QVRef<QVExploreService> catalogue(QVExploreService::sharedInstanceAddRef());
  if (!catalogue) return kResolverNoCatalogue;
  if (guid.isEmpty()) return ResolverLogged(kResolverBadParam, __FILE__, __LINE__);
  QVQtPath cached;
  bool known = false;
  {
    QReadLocker read(&fLock);
    // An empty path is a valid remembered answer, so whether the GUID is known has to be asked
    // apart from its value.
    known = fCache.contains(guid);
    cached = fCache.value(guid);
  }
  QVExploreBaseItem* item = nullptr;
  int rc = catalogue->readCopy(guid, 0, &item);
  if (rc != 0) return ResolverLogged(rc, __FILE__, __LINE__);
  // No item without an error is no failure: the caller gets 0 and an empty path, and nothing is
  // remembered.
  if (!item) return 0;
  QString photoPath;
  const int32_t type = item->type();
  if (type == kExploreItemPhoto || type == kExploreItemVideo) {
    QVExploreItemLocker lock(item);
    photoPath = item->path().path();
  } else if (type == kExploreItemVersion) {
    // A version has its sidecar beside its original's file, so this takes two reads: the version
    // for the original's GUID, then the original for its path.
    QString original;
    auto* version = dynamic_cast<QVExploreVersion*>(item);
    if (version) {
      QVExploreItemLocker lock(version);
      original = version->original();
    }
    if (!version) rc = kResolverNotAVersion;
    else if (original.isEmpty()) rc = kResolverNoOriginalNamed;
    if (rc == 0) {
      QVExploreBaseItem* base = nullptr;
      rc = catalogue->readCopy(original, 0, &base);
      if (rc == 0 && !base) rc = kResolverOriginalGone;
      if (base) {
        QVExploreItemLocker lock(base);
        photoPath = base->path().path();
        base->Release();
      }
    }
  }
  // Released before rc is looked at, so that the failing cases give up their reference too.
  item->Release();
  if (rc != 0) {
    if (rc != kResolverOriginalGone) ResolverLogged(rc, __FILE__, __LINE__);
    return rc;
  }
  // No sidecar beside a photo that is not there: the record may still give the place a file
  // operation (a rename taken back) has just left, and a sidecar written there would name nothing.
  if (!photoPath.isEmpty() && !QFileInfo(photoPath).isFile()) return 0;
  const QVQtPath resolved = photoPath.isEmpty() ? QVQtPath() : QVQtPath(sidecarPathFor(photoPath));
  // The first answer for a GUID counts as changed, even an empty one. After "/a/x.zelk" was given,
  // the same path again is unchanged, and "/b/x.zelk" is changed.
  outChanged = !known || resolved != cached;
  outPath = resolved;
  {
    QWriteLocker write(&fLock);
    fCache.insert(guid, resolved);
  }
  return 0;
}

// Goes from path to key to a copy of the photo, and takes the GUID from that copy.
int HMNDSidecarPathResolver::getPhotoGUID(const QVQtPath& path, QString& outGuid) {
  outGuid.clear();
  QVRef<QVExploreService> catalogue(QVExploreService::sharedInstanceAddRef());
  if (!catalogue) return kResolverNoCatalogue;
  if (path.isEmpty()) return ResolverLogged(kResolverBadParam, __FILE__, __LINE__);
  QVExploreKey key;
  if (const int rc = catalogue->keyFromPath(path, &key)) return ResolverLogged(rc, __FILE__, __LINE__);
  CBaseCore* photo = nullptr;
  if (const int rc = catalogue->readPhotoCopy(key, &photo)) return ResolverLogged(rc, __FILE__, __LINE__);
  if (auto* item = dynamic_cast<QVExploreBaseItem*>(photo)) {
    QVExploreItemLocker lock(item);
    outGuid = item->guid();
  }
  // Released through the pointer that was read, so that an object of another type, which leaves
  // the GUID empty, is let go as well.
  if (photo) photo->Release();
  return 0;
}

// Gives the path as the catalogue records it; unlike getSidecarPath() it neither checks that the
// file is there nor remembers the answer.
int HMNDSidecarPathResolver::getPhotoPath(const QString& guid, QVQtPath& outPath) {
  outPath = QVQtPath();
  QVRef<QVExploreService> catalogue(QVExploreService::sharedInstanceAddRef());
  if (!catalogue) return kResolverNoCatalogue;
  if (guid.isEmpty()) return ResolverLogged(kResolverBadParam, __FILE__, __LINE__);
  QVExploreBaseItem* item = nullptr;
  if (const int rc = catalogue->readCopy(guid, 0, &item)) return ResolverLogged(rc, __FILE__, __LINE__);
  if (!item) return 0;
  // An item of another type leaves the path empty and still returns 0, so callers must test the
  // path and not just the code.
  if (QVExploreService::isKeyPhotoType(item->type())) {
    QVExploreItemLocker lock(item);
    outPath = item->path();
  }
  item->Release();
  return 0;
}
