// The catalogue service's photo records: lent as copies, written back whole by update.
#include "QVExploreService.h"

#include <mutex>

#include "QVExplorePhoto.h"
#include "QVStandInResults.h"

int QVExploreService::readPhotoCopy(const QVExploreKey& key, CBaseCore** outPhoto) {
  if (!outPhoto) return 1005;
  *outPhoto = nullptr;
  // *outPhoto is already null here, so a forced result never leaves the caller with an old
  // pointer.
  if (const int forced = QVStandInResults::forced(QStringLiteral("QVExploreService::readPhotoCopy"))) return forced;
  // Identifiers are looked up only for this service's origin, as another origin's number could
  // match an unrelated entry.
  if (key.origin() != kKeyOrigin) return 0;
  std::shared_lock<std::shared_mutex> read(fLock);
  auto found = fEntries.constFind(key.identifier());
  if (found == fEntries.constEnd() || !found->catalogued) return 0;
  // The caller owns this object's first reference; changing it leaves the catalogue as it was
  // until update is called.
  auto* photo = new QVExplorePhoto(key, found->path);
  photo->setBadFile(found->badFile);
  *outPhoto = photo;
  return 0;
}

int QVExploreService::update(CBaseCore* item, int32_t flags, const QString& context) {
  (void)flags;
  (void)context;
  if (const int forced = QVStandInResults::forced(QStringLiteral("QVExploreService::update"))) return forced;
  // A null item and an item of another type both give null here, and so 1005.
  const auto* photo = dynamic_cast<const QVExplorePhoto*>(item);
  if (!photo || photo->key().origin() != kKeyOrigin) return 1005;
  std::unique_lock<std::shared_mutex> write(fLock);
  auto found = fEntries.find(photo->key().identifier());
  if (found == fEntries.end() || !found->catalogued) return 1005;
  // The bad-file flag is the one value taken from the record; the path stays the entry's own.
  found->badFile = photo->isBadFile();
  fUpdatedPaths << found->path.path();
  return 0;
}

void QVExploreService::addPhotoForTesting(const QVQtPath& path) {
  QVExploreKey key;
  // The key is made before fLock is taken, because a shared_mutex must not be locked again by the
  // thread that holds it.
  if (keyFromPath(path, &key) != 0) return;
  std::unique_lock<std::shared_mutex> write(fLock);
  fEntries[key.identifier()].catalogued = true;
}

QStringList QVExploreService::updatedPathsForTesting() const {
  std::shared_lock<std::shared_mutex> read(fLock);
  return fUpdatedPaths;
}
