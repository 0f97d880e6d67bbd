// The grid model's container cells: which photo stands for a folder, album or smart album, the
// additional visible keys that keep its preview flowing, and the cell drawn from that photo.
#include <QMutexLocker>

#include <algorithm>
#include <deque>

#include "BRModelAdaptor.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"

// Dispatches on the record's type, and a type not listed gives a null image. The setting
// mShowFolderPreviews holds back folders only: albums, smart albums and photos are drawn whatever
// it says.
QImage BRModelAdaptor::previewForFolder(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                                        int) {
  // The cell's own record, as its other answers read it.
  QVExploreBaseItem* item = cellItem(key);
  if (!item) return QImage();
  QImage picture;
  switch (item->type()) {
    case kExploreItemFolder:
      if (mShowFolderPreviews) picture = getFolderPreview(item, context, size, false);
      break;
    case kExploreItemPhoto:
      picture = getPhotoImage(item, QString(), context, size, false, true, true);
      break;
    case kExploreItemAlbum:
      picture = getAlbumPreview(item, context, size, false);
      break;
    case kExploreItemSmartAlbum:
      picture = getSmartAlbumPreview(item, context, size, false);
      break;
    default:
      break;
  }
  // The reference obtained through cellItem is given back here for every type, so a new case must
  // leave by break, not by return.
  item->Release();
  return picture;
}

// Looks first at the folder's additional visible keys, then at its recorded preview photo. It
// never searches the folder for a photo itself; with neither key present the result is a null
// image.
QImage BRModelAdaptor::getFolderPreview(QVExploreBaseItem* folder, ZarvoBrowserRenderContext* context,
                                        const QSize& size, bool quick) {
  if (!folder || folder->type() != kExploreItemFolder) return QImage();
  QVExploreKey folderKey;
  QString name;
  {
    // Key and name are copied under the item's lock, which ends with this block, so it is not held
    // during the lookups and the drawing below.
    QVExploreItemLocker lock(folder);
    folderKey = folder->key();
    name = folder->name();
  }
  QList<QVExploreKey> keys = getAdditionalVisibleKeys(folderKey);
  if (keys.isEmpty()) {
    const QVExploreKey recorded = containerPreviewKey(folderKey);
    if (recorded.isValid()) {
      // The recorded photo is registered again as visible. This is how a folder gets its key back
      // after clearAdditionalVisibleKeys, which empties the visible keys but keeps the recorded
      // ones.
      setAdditionalVisibleKeys(folderKey, recorded);
      keys = {recorded};
    }
  }
  if (keys.isEmpty()) return QImage();
  int rc = 0;
  // Kept with the cells' records until a change names it: a folder cell's repaints (one per
  // picture found while folders are explored) read the catalogue once.
  QVExploreBaseItem* photo = cellItem(keys.first(), &rc);
  // A failed read is kept apart from a photo that is gone: on an error the recorded choice stays,
  // so a later repaint can try it again.
  if (rc != 0) return QImage();
  if (!photo) {
    // The photo left the catalogue: forget it so another one can be chosen.
    if (folderKey.origin() != QVExploreKey::kOriginSync) setContainerPreviewKey(folderKey, QVExploreKey());
    return QImage();
  }
  const QImage picture = getPhotoImage(photo, name, context, size, quick, true, true);
  photo->Release();
  return picture;
}

// Takes the opposite order to getFolderPreview: the recorded photo comes first, and the additional
// visible key is tried only if that gave no picture. Nothing is registered or forgotten here.
QImage BRModelAdaptor::getAlbumPreview(QVExploreBaseItem* album, ZarvoBrowserRenderContext* context, const QSize& size,
                                       bool quick) {
  if (!album || album->type() != kExploreItemAlbum) return QImage();
  QVExploreKey albumKey;
  QString ref;
  {
    QVExploreItemLocker lock(album);
    albumKey = album->key();
    ref = album->name();
  }
  QImage picture;
  const QVExploreKey recorded = containerPreviewKey(albumKey);
  if (recorded.isValid()) {
    const int rc = getPhotoImageByKey(recorded, context, size, ref, quick, true, picture);
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    // The picture is tested rather than the code, because getPhotoImageByKey also returns 0 when
    // the photo is missing. Both that case and an error go on to the additional key.
    if (!picture.isNull()) return picture;
  }
  const QList<QVExploreKey> keys = getAdditionalVisibleKeys(albumKey);
  if (!keys.isEmpty()) {
    const int rc = getPhotoImageByKey(keys.first(), context, size, ref, quick, true, picture);
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  }
  return picture;
}

// Relies on the additional visible keys alone, without falling back to a recorded photo, and
// passes the guid where folders and albums pass their name.
QImage BRModelAdaptor::getSmartAlbumPreview(QVExploreBaseItem* smartAlbum, ZarvoBrowserRenderContext* context,
                                            const QSize& size, bool quick) {
  if (!smartAlbum || smartAlbum->type() != kExploreItemSmartAlbum) return QImage();
  QVExploreKey key;
  QString guid;
  {
    QVExploreItemLocker lock(smartAlbum);
    key = smartAlbum->key();
    guid = smartAlbum->guid();
  }
  const QList<QVExploreKey> keys = getAdditionalVisibleKeys(key);
  if (keys.isEmpty()) return QImage();
  QVExploreBaseItem* photo = readItem(keys.first(), 0);
  if (!photo) return QImage();
  const QImage picture = getPhotoImage(photo, guid, context, size, quick, true, true);
  photo->Release();
  return picture;
}

int BRModelAdaptor::getPhotoImageByKey(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                                       const QString& ref, bool quick, bool forContainer, QImage& image) {
  int rc = 0;
  QVExploreBaseItem* photo = readItem(key, 0, &rc);
  if (rc != 0) return rc;
  // A missing photo counts as success and leaves the image untouched, so callers must check the
  // image as well as the code.
  if (!photo) return 0;
  image = getPhotoImage(photo, ref, context, size, quick, forContainer, true);
  photo->Release();
  return 0;
}

// Returns the recorded photo if there is one, otherwise searches below the container and records
// what it finds. Either way a valid result is also registered as an additional visible key.
QVExploreKey BRModelAdaptor::photoForParentPreview(QVExploreBaseItem* container) {
  QVExploreKey result;
  if (!mExploreSvc || !container) return result;
  QVExploreKey containerKey;
  {
    QVExploreItemLocker lock(container);
    containerKey = container->key();
  }
  const int limit = containerKey.origin() == QVExploreKey::kOriginSync ? 6 : 300;
  result = containerPreviewKey(containerKey);
  if (!result.isValid()) {
    QList<QVExploreKey> children;
    int rc = mExploreSvc->getChildren(containerKey, &children);
    if (rc != 0 && rc != 1007 && rc != 1025) QVLogEvent(rc, __FILE__, __LINE__);
    std::deque<QVExploreKey> pending;
    if (rc == 0) pending.assign(children.cbegin(), children.cend());
    int visited = 0;
    // The queue starts with all direct children, and each container read adds only its first child
    // at the back. With child folders A and B, whose first children are photos A1 and B1, the
    // order is A, B, A1, and A1 is chosen with visited at 2.
    while (!pending.empty() && visited < limit) {
      const QVExploreKey next = pending.front();
      pending.pop_front();
      QVExploreBaseItem* item = readItem(next, QVExploreService::kReadNoDisk, &rc);
      // An error ends the search with no result, so nothing is recorded and the next call searches
      // afresh.
      if (rc != 0) break;
      if (!item) {
        ++visited;
        continue;
      }
      const int32_t type = item->type();
      item->Release();
      if (QVExploreService::isPhotoAnalog(type) || QVExploreService::isVideoAnalog(type)) {
        result = next;
        break;
      }
      QList<QVExploreKey> grandChildren;
      rc = mExploreSvc->getChildren(next, &grandChildren);
      // This entry is skipped without counting towards the limit. The loop still ends, since the
      // entry has left the queue and added nothing to it.
      if (rc == 1025) continue;
      if (rc != 0) {
        if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
        break;
      }
      if (!grandChildren.isEmpty()) pending.push_back(grandChildren.first());
      ++visited;
    }
    if (result.isValid()) setContainerPreviewKey(containerKey, result);
  }
  if (result.isValid()) setAdditionalVisibleKeys(containerKey, result);
  return result;
}

QVExploreKey BRModelAdaptor::containerPreviewKey(const QVExploreKey& container) {
  QMutexLocker lock(&mAdditionalKeysLock);
  return mContainerPreviewKeys.value(container);
}

// Walks every recorded container, as this map has no reverse index; one photo may stand for
// several containers.
QList<QVExploreKey> BRModelAdaptor::containersPictured(const QVExploreKey& photo) {
  QMutexLocker lock(&mAdditionalKeysLock);
  QList<QVExploreKey> containers;
  for (auto it = mContainerPreviewKeys.cbegin(); it != mContainerPreviewKeys.cend(); ++it)
    if (it.value() == photo) containers << it.key();
  return containers;
}

// An invalid photo removes the entry, so the map holds only valid photos and a lookup that finds
// nothing yields an invalid key.
void BRModelAdaptor::setContainerPreviewKey(const QVExploreKey& container, const QVExploreKey& photo) {
  QMutexLocker lock(&mAdditionalKeysLock);
  if (photo.isValid())
    mContainerPreviewKeys.insert(container, photo);
  else
    mContainerPreviewKeys.remove(container);
}

void BRModelAdaptor::setAdditionalVisibleKeys(const QVExploreKey& container, const QVExploreKey& photo) {
  if (!container.isValid() || !photo.isValid()) return;
  QMutexLocker lock(&mAdditionalKeysLock);
  // Must come before the insert, because it reads the old entry to find which photos to unlink. If
  // F moves from P1 to P2, F leaves P1's parents and then joins P2's. Setting the same photo twice
  // likewise leaves F listed once.
  forgetAdditionalKeyParents(container);
  mAdditionalVisibleKeys.insert(container, {photo});
  mAdditionalKeyParents[photo].append(container);
  mAdditionalKeysChangeCount.fetch_add(1);
}

// Takes no lock itself: the caller must already hold mAdditionalKeysLock. It changes only the
// photo-to-containers map, and leaves the container's own entry for the caller to replace or
// remove.
void BRModelAdaptor::forgetAdditionalKeyParents(const QVExploreKey& container) {
  const auto was = mAdditionalVisibleKeys.constFind(container);
  if (was == mAdditionalVisibleKeys.cend()) return;
  for (const QVExploreKey& photo : was.value()) {
    const auto parents = mAdditionalKeyParents.find(photo);
    if (parents == mAdditionalKeyParents.end()) continue;
    parents.value().removeAll(container);
    // A photo without containers loses its entry, so the reverse map doesn't gather empty lists.
    if (parents.value().isEmpty()) mAdditionalKeyParents.erase(parents);
  }
}

void BRModelAdaptor::clearAdditionalVisibleKeys() {
  QMutexLocker lock(&mAdditionalKeysLock);
  // Both maps are emptied under one lock, since each mirrors the other.
  mAdditionalVisibleKeys.clear();
  mAdditionalKeyParents.clear();
}

QList<QVExploreKey> BRModelAdaptor::getAdditionalVisibleKeys(const QVExploreKey& container) {
  QMutexLocker lock(&mAdditionalKeysLock);
  return mAdditionalVisibleKeys.value(container);
}

// Drops the container's visible keys but not its recorded preview photo. The change count rises
// even if the container had no keys.
void BRModelAdaptor::removeAdditionalVisibleKeys(const QVExploreKey& container) {
  if (!container.isValid()) return;
  QMutexLocker lock(&mAdditionalKeysLock);
  forgetAdditionalKeyParents(container);
  mAdditionalVisibleKeys.remove(container);
  mAdditionalKeysChangeCount.fetch_add(1);
}

// Returns a copy made under the lock. A photo standing for two containers appears in it twice.
QList<QVExploreKey> BRModelAdaptor::additionalKeys() {
  QMutexLocker lock(&mAdditionalKeysLock);
  QList<QVExploreKey> all;
  for (auto it = mAdditionalVisibleKeys.cbegin(); it != mAdditionalVisibleKeys.cend(); ++it) all += it.value();
  return all;
}

QVExploreKey BRModelAdaptor::parentOfAdditionalKey(const QVExploreKey& photo) {
  QMutexLocker lock(&mAdditionalKeysLock);
  const auto parents = mAdditionalKeyParents.constFind(photo);
  // An invalid key tells the caller that the photo stands for no container.
  if (parents == mAdditionalKeyParents.cend() || parents.value().isEmpty()) return QVExploreKey();
  // The first in the containers' order, as a walk of them would find.
  return *std::min_element(parents.value().cbegin(), parents.value().cend());
}

void BRModelAdaptor::setShowFolderPreviews(bool show) {
  if (show == mShowFolderPreviews) return;
  // Turning previews off clears the visible keys of albums and smart albums too, not just those of
  // folders. Turning them on registers nothing here; getFolderPreview does so when a folder with a
  // recorded photo is next drawn.
  if (!show) clearAdditionalVisibleKeys();
  mShowFolderPreviews = show;
}
