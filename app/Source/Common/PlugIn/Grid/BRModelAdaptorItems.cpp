// The grid model's per-key answers: item types and their cache, containers, parents, paths,
// tool tips, serials, metadata records, the cells' label texts and the badges over containers.
#include <QFileInfo>
#include <QLocale>
#include <QMutexLocker>

#include "BRModelAdaptor.h"
#include "HMUtils.h"
#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVStorageVolumes.h"
#include "QVWidgets.h"
#include "ZarvoBrowserSerialModel.h"

namespace {

// The read flags of the per-key answers: without touching the disk.
constexpr int32_t kItemsReadFlags = QVExploreService::kReadNoDisk;

// "1/250" for fractions of a second, "2" or "1.5" for longer exposures.
QString ShutterText(double seconds) {
  // An unset or negative exposure gives no text rather than a division by zero. Below one second
  // the reciprocal is rounded to a whole number: 0.004 gives "1/250" and 0.3 gives "1/3", from
  // 3.33.
  if (seconds <= 0) return QString();
  if (seconds < 1.0) return QStringLiteral("1/%1").arg(qRound(1.0 / seconds));
  return QString::number(seconds, 'g', 3);
}

}  // namespace

// The single way to the catalogue for the per-key answers here. A returned item carries a
// reference that the caller must release. Null with an error of 0 means that nothing was asked,
// because the key is invalid or there is no service; null with another code means that the read
// failed.
QVExploreBaseItem* BRModelAdaptor::readItem(const QVExploreKey& key, int32_t flags, int* outError) {
  if (outError) *outError = 0;
  if (!mExploreSvc || !key.isValid()) return nullptr;
  QVExploreBaseItem* item = nullptr;
  const int rc = mExploreSvc->readCopy(key, flags, &item);
  if (rc != 0) {
    // 1007 stays out of the log but still reaches the caller through outError.
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    if (outError) *outError = rc;
    // An item that came along with an error is released here, so a caller that gets null has
    // nothing to release.
    if (item) item->Release();
    return nullptr;
  }
  return item;
}

// The lock is held across the read, so two threads that miss the same key do not both go to the
// catalogue. An invalid or unreadable key answers 0, and that answer is not kept, so the next call
// tries again.
int BRModelAdaptor::getTypeByID(const QVExploreKey& key) {
  if (!key.isValid()) return 0;
  QMutexLocker lock(&mItemTypesLock);
  auto it = mItemTypes.constFind(key);
  if (it != mItemTypes.constEnd()) return it.value();
  QVExploreBaseItem* item = readItem(key, kItemsReadFlags);
  if (!item) return 0;
  const auto type = static_cast<ExploreItemType>(item->type());
  item->Release();
  mItemTypes.insert(key, type);
  return type;
}

// Answers from the kept types alone and never reads the catalogue. On false, *type is left
// untouched, so the caller must not use it.
bool BRModelAdaptor::listedTypeOf(const QVExploreKey& key, ExploreItemType* type) {
  QMutexLocker lock(&mItemTypesLock);
  auto it = mItemTypes.constFind(key);
  if (it == mItemTypes.constEnd()) return false;
  *type = it.value();
  return true;
}

// Reads the item at every call, past the types getTypeByID keeps. After a failure the type is
// kExploreItemNone and the error is returned; an invalid key gives the same type with 0.
int BRModelAdaptor::typeFromKey(const QVExploreKey& key, ExploreItemType& type) {
  type = kExploreItemNone;
  int rc = 0;
  QVExploreBaseItem* item = readItem(key, kItemsReadFlags, &rc);
  if (item) {
    type = static_cast<ExploreItemType>(item->type());
    item->Release();
  }
  return rc;
}

// Tells whether setContainer marked the key; the item's type plays no part.
bool BRModelAdaptor::isContainer(const QVExploreKey& key) {
  QMutexLocker lock(&mContainerKeysLock);
  return mContainerKeys.contains(key);
}

void BRModelAdaptor::setContainer(const QVExploreKey& key, bool container) {
  QMutexLocker lock(&mContainerKeysLock);
  if (container) mContainerKeys.insert(key);
  else mContainerKeys.remove(key);
}

// The error can be ignored: a failed read leaves kExploreItemNone, which answers false. The same
// holds for isVersion.
bool BRModelAdaptor::isVideo(const QVExploreKey& key) {
  ExploreItemType type;
  typeFromKey(key, type);
  return type == kExploreItemVideo;
}

bool BRModelAdaptor::isVersion(const QVExploreKey& key) {
  ExploreItemType type;
  typeFromKey(key, type);
  return type == kExploreItemVersion;
}

int BRModelAdaptor::getViewTypeFromKey(const QVExploreKey& key) {
  if (!key.isValid()) return 0;
  // The catalogue keeps one preview type for every item: the standard one.
  return 1;
}

QVExploreKey BRModelAdaptor::parent(const QVExploreKey& key) {
  QVExploreBaseItem* item = readItem(key, kItemsReadFlags);
  if (!item) return {};
  QVExploreKey parentKey;
  {
    // The inner block ends the item's lock before Release, which may drop the last reference to
    // the object the lock belongs to.
    QVExploreItemLocker lock(item);
    parentKey = item->parentKey();
  }
  item->Release();
  return parentKey;
}

QVExploreKey BRModelAdaptor::getObjectIDByPath(const QVQtPath& path) {
  QVExploreKey key;
  if (path.isEmpty() || !mExploreSvc) return key;
  if (const int rc = mExploreSvc->keyFromPath(path, &key); rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  return key;
}

QVQtPath BRModelAdaptor::getObjectPathByID(const QVExploreKey& key) {
  QVQtPath path;
  if (!mExploreSvc || !key.isValid()) return path;
  const int rc = mExploreSvc->makePhotoPath(key, QVExploreService::kReadNoDisk, &path);
  if (rc != 0) {
    // Either code just leads to the second lookup below, so neither is logged.
    if (rc != 1007 && rc != 1016) QVLogEvent(rc, __FILE__, __LINE__);
    // Folders and albums: their own path.
    QVQtPath own;
    if (mExploreSvc->pathFromKey(key, &own) == 0) return own;
  }
  return path;
}

QString BRModelAdaptor::getObjectGuidByID(const QVExploreKey& key) {
  QString guid;
  if (mExploreSvc && key.isValid()) mExploreSvc->guidForKey(key, &guid);
  return guid;
}

QString BRModelAdaptor::getTooltipByID(const QVExploreKey& key) {
  QVExploreBaseItem* item = readItem(key, kItemsReadFlags);
  if (!item) return QString();
  QString text;
  {
    QVExploreItemLocker lock(item);
    text = item->path().path();
  }
  item->Release();
  return text;
}

bool BRModelAdaptor::exists(const QVExploreKey& key) {
  bool found = false;
  if (mExploreSvc) mExploreSvc->exists(key, &found);
  return found;
}

// Serials are counted per guid, so a key is first turned into its guid through the service. A
// caller that already has the guid saves that step with the other overload.
int BRModelAdaptor::serial(const QVExploreKey& key) { return serial(getObjectGuidByID(key)); }

int BRModelAdaptor::serial(const QString& guid) { return mSerialModel->serial(guid); }

// A folder answers for itself, another item through its parent, and a parent that is not a folder
// gives false. The item passed in stays the caller's and is not released here.
bool BRModelAdaptor::isCatalog(QVExploreBaseItem* item) {
  if (!item) return false;
  QVExploreKey folderKey;
  {
    QVExploreItemLocker lock(item);
    if (item->type() == kExploreItemFolder) return static_cast<QVExploreFolder*>(item)->isCataloged();
    folderKey = item->parentKey();
  }
  // Read only after the lock on the first item has ended, so no catalogue read runs while that
  // item is locked.
  QVExploreBaseItem* folder = readItem(folderKey, kItemsReadFlags);
  if (!folder) return false;
  const bool cataloged = folder->type() == kExploreItemFolder && static_cast<QVExploreFolder*>(folder)->isCataloged();
  folder->Release();
  return cataloged;
}

// A record in out carries a reference for the caller to release. A return of 0 with a null out is
// no failure: there is no record to give now, and one may have been requested.
int BRModelAdaptor::getMetaData(const QVExploreKey& key, QVExploreMetadataProperties*& out) {
  out = nullptr;
  int rc = 0;
  // The cells' kept item first; one kept before its record was written is read again.
  for (int attempt = 0; attempt < 2 && !out; ++attempt) {
    // The second attempt goes past the kept items and does not replace the kept one, which stays
    // until a change batch names its key.
    QVExploreBaseItem* item =
        attempt == 0 ? cellItem(key, &rc) : readItem(key, kItemsReadFlags | QVExploreService::kReadMetadata, &rc);
    if (rc != 0) return rc;
    if (!item) return 0;
    const bool media = item->type() == kExploreItemPhoto || item->type() == kExploreItemVersion ||
                       item->type() == kExploreItemVideo;
    if (media) {
      QVExploreItemLocker lock(item);
      out = static_cast<QVExploreMediaItem*>(item)->metadataCopy();
    }
    item->Release();
    // Only media items hold a record, so another type is not read a second time.
    if (!media) break;
  }
  // A key of sync origin is never sent to be catalogued; its missing record simply answers 0.
  if (out || key.origin() == QVExploreKey::kOriginSync) return 0;
  // No record yet: catalogue the file in the background.
  const int request = mMetadataRequestCount.fetch_add(1) + 1;
  rc = mExploreSvc->catalogFileAsync(key, 0, request);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  return rc;
}

// Copies what the labels need from the item under one lock, then builds the text without it. It
// reads through cellItem, so repainting unchanged cells does not go back to the catalogue.
QString BRModelAdaptor::labelForItem(const QVExploreKey& key, ZarvoBrowserLabelType type) {
  // Decided before any read: 7, 8 and numbers outside 1 to 24, such as 25, give the placeholder,
  // while 2 is a known type with empty text.
  if (type == 7 || type == 8 || type < 1 || type > 24) return QStringLiteral("TBD");
  if (type == 2) return QString();
  int rc = 0;
  QVExploreBaseItem* item = cellItem(key, &rc);
  if (rc != 0) {
    HMUtils::QVLogQString(QStringLiteral("BRModelAdaptor::labelForItem() failed: %1.\n").arg(rc));
    return QString();
  }
  if (!item) return QString();
  const int32_t itemType = item->type();
  const bool media = itemType == kExploreItemPhoto || itemType == kExploreItemVersion || itemType == kExploreItemVideo;
  QVExploreMetadataProperties* meta = nullptr;
  QString guid, name;
  QVQtPath itemPath;
  int32_t width = 0, height = 0, cropWidth = 0, cropHeight = 0;
  {
    QVExploreItemLocker lock(item);
    guid = item->guid();
    name = item->name();
    itemPath = item->path();
    if (media) {
      auto* mediaItem = static_cast<QVExploreMediaItem*>(item);
      meta = mediaItem->metadataCopy();
      width = mediaItem->width();
      height = mediaItem->height();
    }
    // Only these two types may be cast to QVExplorePhoto. For a video the crop sizes stay 0.
    if (itemType == kExploreItemPhoto || itemType == kExploreItemVersion) {
      auto* photo = static_cast<QVExplorePhoto*>(item);
      cropWidth = photo->postCropWidth();
      cropHeight = photo->postCropHeight();
    }
  }
  // Called only by types 4, 5 and 6, so the other labels do not pay for the path lookup.
  auto photoPath = [&]() {
    QVQtPath path;
    const int prc = mExploreSvc->makePhotoPath(key, QVExploreService::kReadNoDisk, &path);
    if (prc != 0 && prc != 1007) QVLogEvent(prc, __FILE__, __LINE__);
    return path;
  };
  QString text;
  switch (type) {
    case 1:
      text = guid;
      break;
    case 3:
      text = name.isEmpty() ? itemPath.filename() : name;
      break;
    case 4:
      text = photoPath().baseName();
      break;
    case 5:
      text = photoPath().suffix();
      break;
    case 6:
      text = photoPath().pathOnly().filename();
      break;
    case 10:
      // The cropped size wins, then the record's, then the item's own. With a crop of 3000 by 2000
      // in a 6000 by 4000 record the text is "3000x2000", while type 23 ignores the crop and gives
      // "6000x4000".
      if (QVExploreService::isPhotoAnalog(itemType)) {
        if (cropWidth > 0 && cropHeight > 0) text = QStringLiteral("%1x%2").arg(cropWidth).arg(cropHeight);
        else if (meta && meta->width() > 0) text = QStringLiteral("%1x%2").arg(meta->width()).arg(meta->height());
        else if (width > 0) text = QStringLiteral("%1x%2").arg(width).arg(height);
      }
      break;
    default:
      // The types below need the record and stay empty without it. Type 10 stands outside this
      // switch because it can answer from the item alone.
      if (!meta) break;
      switch (type) {
        case 9:
          if (meta->hasCaptureDate())
            text = QLocale().toString(meta->captureDate().toLocalTime(), QLocale::ShortFormat);
          break;
        case 11:
          text = meta->description();
          break;
        case 12:
        case 13:
          // Copyright and sublocation: the catalogue's record carries neither yet.
          break;
        case 14:
          text = meta->artists().join(QStringLiteral(", "));
          break;
        case 15:
          // Both values must be known, or the label stays empty. 0.004 s at 2.8 gives "1/250 @
          // f/2.8", and an aperture of 8 is written "f/8.0".
          if (meta->hasShutter() && meta->hasAperture())
            text = QStringLiteral("%1 @ f/%2").arg(ShutterText(meta->shutter())).arg(meta->aperture(), 0, 'f', 1);
          break;
        case 16:
          // Here the aperture drops trailing zeros and the ISO follows it: 0.004 s, 8 and 400 give
          // "1/250 @ 8 400". A missing ISO only leaves its place empty.
          if (meta->hasShutter() && meta->hasAperture())
            text = QStringLiteral("%1 @ %2 %3")
                       .arg(ShutterText(meta->shutter()))
                       .arg(meta->aperture(), 0, 'g', -1)
                       .arg(meta->hasIso() ? QString::number(meta->iso()) : QString());
          break;
        case 17:
          if (meta->hasIso()) text = QString::number(meta->iso());
          break;
        case 18:
          if (meta->hasShutter()) text = ShutterText(meta->shutter());
          break;
        case 19:
          if (meta->hasAperture()) text = QStringLiteral("f/%1").arg(meta->aperture(), 0, 'f', 1);
          break;
        case 20:
          text = meta->model();
          break;
        case 21:
          text = meta->lens();
          break;
        case 22:
          text = meta->title();
          break;
        case 23:
          if (meta->width() > 0) text = QStringLiteral("%1x%2").arg(meta->width()).arg(meta->height());
          else if (width > 0) text = QStringLiteral("%1x%2").arg(width).arg(height);
          break;
        case 24:
          // The record carries no duration yet.
          break;
        default:
          break;
      }
  }
  // The record has its own reference, separate from the item's, so both are given back. The cases
  // above leave by break, not return, to reach this point.
  if (meta) meta->Release();
  item->Release();
  return text;
}

// Types without a branch here, photos among them, get kBadgeNone.
BRModelAdaptor::BadgeKind BRModelAdaptor::badgeForItem(const QVExploreKey& key) {
  QVExploreBaseItem* item = readItem(key, kItemsReadFlags);
  if (!item) return kBadgeNone;
  BadgeKind kind = kBadgeNone;
  const int32_t type = item->type();
  if (type == kExploreItemSmartAlbum) {
    kind = kBadgeSmartAlbum;
  } else if (type == kExploreItemAlbum) {
    kind = kBadgeAlbum;
  } else if (type == kExploreItemFolder) {
    QString path;
    bool cataloged = false;
    {
      // Path and flag are copied out so that the volume and cloud folder lookups below run without
      // the item's lock.
      QVExploreItemLocker lock(item);
      path = item->path().path();
      cataloged = static_cast<QVExploreFolder*>(item)->isCataloged();
    }
    QString cloud;
    // The first match wins, so a catalogued volume root shows the drive and a catalogued cloud
    // folder shows the catalogued badge. The cloud tests compare whole paths: only the service's
    // top folder matches, and a folder inside it gets kBadgeFolder.
    if (QVStorageVolumes::isVolumeRoot(path)) kind = kBadgeDrive;
    else if (cataloged) kind = kBadgeCatalogedFolder;
    else if (HMUtils::getDropboxPath(cloud) && QFileInfo(cloud).absoluteFilePath() == path) kind = kBadgeDropbox;
    else if (HMUtils::getGooglePath(cloud) && QFileInfo(cloud).absoluteFilePath() == path) kind = kBadgeGoogleDrive;
    else if (HMUtils::getOneDrivePath(cloud) && QFileInfo(cloud).absoluteFilePath() == path) kind = kBadgeOneDrive;
    else kind = kBadgeFolder;
  }
  item->Release();
  return kind;
}

// A null image means no overlay. badgePicture keeps one picture per kind, so a repeated call costs
// the item read and the folder checks, not another picture load.
QImage BRModelAdaptor::overlayForItem(const QVExploreKey& key) { return badgePicture(badgeForItem(key)); }
