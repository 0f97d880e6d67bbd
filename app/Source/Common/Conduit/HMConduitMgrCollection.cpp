// "send_collection" and the host's virtual copies: a host collection becomes an album of the
// catalogue, each virtual copy in it a version of its photo that "send_meta" then fills.
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "HMConduitMgr.h"
#include "HMConstants.h"
#include "HMLrMigrationCacheMgr.h"
#include "QVExploreAlbum.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVHttpMessage.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVQtCF.h"
#include "QVUtilsPlist.h"

namespace {

// Turns an XML request body into catalogue objects through QVExploreService. handleSendCollection
// checks the entries, resolves each to a catalogue key and passes the keys to
// createMigrationAlbum, which stores the album. An entry with an lrId goes through versionOfPhoto,
// and the resulting GUID is kept in fVersionMap. A later "send_meta" with the same lrId reaches
// migrateVirtualCopy, which takes that GUID out of the map and fills the version. The collection
// therefore has to come before the metadata for the two to meet; otherwise migrateVirtualCopy
// makes a version of its own.
const QString kCollectionSource = QStringLiteral("HMConduitMgr");

// A value of another type reads as an empty string, just like a missing key. Callers that must
// tell the two apart test for the key themselves.
QString CollectionString(CFDictionaryRef dictionary, CFStringRef key) {
  CFTypeRef value = dictionary ? CFDictionaryGetValue(dictionary, key) : nullptr;
  return value && CFGetTypeID(value) == CFStringGetTypeID() ? QVQtCF::toQString(value) : QString();
}

// A photo the host names: an absolute path of an existing regular file, no link.
bool CollectionPhotoUsable(const QString& path) {
  const QFileInfo info(path);
  // isFile() follows links, so a link to a regular file would pass without the separate
  // isSymLink() test.
  return !path.isEmpty() && path.size() <= HMConduitMgr::kMaxPathChars && info.isAbsolute() && !info.isSymLink() &&
         info.isFile();
}

// The catalogue's albums by name (the first of a name kept).
QMap<QString, QVExploreKey> CollectionAlbums(QVExploreService* service) {
  QMap<QString, QVExploreKey> byName;
  QList<QVExploreKey> keys;
  // A failed listing gives the same empty map as a catalogue without albums.
  if (service->getAllAlbums(&keys) != 0) return byName;
  QList<QVExploreBaseItem*> items;
  service->readCopy(keys, 0, &items);
  for (QVExploreBaseItem* item : items) {
    if (!item) continue;
    QString name;
    {
      // The name is copied out under the item's lock, which ends with this block, before the item
      // is released below.
      QVExploreItemLocker lock(item);
      name = item->name();
    }
    if (!byName.contains(name)) byName.insert(name, item->key());
    item->Release();
  }
  return byName;
}

}  // namespace

QString HMConduitMgr::nextAlbumName(const QString& name) {
  // The search finds the first underscore followed by a digit, not the last, and whatever follows
  // it must parse as one number. "A_1_2" matches at "_1", the rest "1_2" is no number, and the
  // result is "A_1".
  static const QRegularExpression kNumbered(QStringLiteral("_[0-9]"));
  const QRegularExpressionMatch match = kNumbered.match(name);
  if (!match.hasMatch()) return name + QStringLiteral("_1");
  const int at = int(match.capturedStart());
  bool ok = false;
  const qlonglong number = name.mid(at + 1).toLongLong(&ok);
  // The limit keeps the suffix within 32 bits: "Trip_2147483647" starts again as "Trip_1". Leading
  // zeros are lost, so "Trip_007" becomes "Trip_8".
  const qlonglong next = ok && number >= 0 && number < 0x7fffffffLL ? number + 1 : 1;
  return name.left(at) + QLatin1Char('_') + QString::number(next);
}

// Creates a version of the photo at path and returns its key and GUID through the out parameters,
// which count only when the result is 0. The photo goes through discoverPhoto first, because the
// createVersion hook works from the key of a catalogued photo.
int HMConduitMgr::versionOfPhoto(const QString& path, QString* outGuid, QVExploreKey* outKey) {
  const Hooks& hooks = HMConduitMgr::hooks();
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!hooks.createVersion) return 1025;
  QVExploreBaseItem* item = nullptr;
  bool added = false;
  int rc = service->discoverPhoto(QVQtPath(path), &item, &added);
  // Only the key looked up below is needed, so the item is released at once, before the result is
  // tested, and no return path can leak it.
  if (item) item->Release();
  if (rc != 0) return rc;
  QVExploreKey photo;
  if ((rc = service->keyFromPath(QVQtPath(path), &photo)) != 0) return rc;
  if (!photo.isValid()) return 1016;
  if ((rc = hooks.createVersion(photo, outKey)) != 0) return rc;
  if ((rc = service->guidForKey(*outKey, outGuid)) != 0) return rc;
  // The GUID is what fVersionMap and the migration cache store, so a version without one counts as
  // a failure.
  return outGuid->isEmpty() ? 1016 : 0;
}

int HMConduitMgr::migrateVirtualCopy(const QString& path, const QString& lrId, CFDataRef raw, CFDictionaryRef body) {
  QVLogUTF8("HMConduitMgr::handleSendMetaData - > Migrating virtual copy\n");
  // Returns 0, so the host sees success although its metadata is dropped. handleSendCollection
  // answers 1063 in the same state.
  if (!QVExploreService::sRunning) {
    QVLogUTF8("HMConduitMgr::handleSendMetaData - > Explore not ready, Ignoring MetaData file\n");
    return 0;
  }
  QVExploreService* service = QVExploreService::sharedInstance();
  // The version the collection made for this copy; a new one when there is none (or it is gone).
  QString guid = fVersionMap.take(lrId);
  QVExploreKey key;
  if (!guid.isEmpty() && (service->keyForGuid(guid, &key) != 0 || !key.isValid())) guid.clear();
  if (guid.isEmpty()) {
    if (const int rc = versionOfPhoto(path, &guid, &key); rc != 0) return rc;
  }
  // The develop settings wait for the version's migration, keyed by its GUID.
  int rc = HMLrMigrationCacheMgr::sharedInstance()->setLrMetaDataForPhotoVersion(raw, path, guid);
  if (rc != 0) return rc;

  // The metadata goes onto the version itself: the host's photo and its sidecar stay as they are.
  QVMetaDataRef meta = metaRecordOf(body);
  if (!meta) return 1002;
  QVMetaDataReconcile(meta);
  QVRef<QVExploreMetadataProperties> from(new QVExploreMetadataProperties());
  from->fromQVMetadata(meta);
  // The fields are now in the properties object, so the record can be released here, ahead of the
  // returns below.
  QVMetaDataRelease(meta);
  QVExploreBaseItem* read = nullptr;
  if ((rc = service->readCopy(key, QVExploreService::kReadMetadata, &read)) != 0) return rc;
  // Keeps the item until the function ends, including the return for an item that is not a media
  // item.
  QVRef<QVExploreBaseItem> held(read);
  auto* version = dynamic_cast<QVExploreMediaItem*>(read);
  if (!version) return 1016;
  {
    // Reading the record, merging into it and setting it back happen under one lock, so no other
    // holder of the lock can change the metadata in between. The lock is gone before update()
    // stores the version.
    QVExploreItemLocker lock(version);
    QVRef<QVExploreMetadataProperties> record(version->metadataCopy());
    if (!record) record = QVRef<QVExploreMetadataProperties>(new QVExploreMetadataProperties());
    record->mergeLocked(from.get(), false, false);
    version->setMetadata(record->toJson(true));
    // A rating outside 0 to 5 leaves the version's own rating as it was.
    if (from->hasRating() && from->rating() >= 0 && from->rating() <= 5) version->setRating(from->rating());
  }
  return service->update(version, 0, kCollectionSource);
}

int HMConduitMgr::createMigrationAlbum(QString name, const QString& parentName, const QList<QVExploreKey>& keys) {
  QVExploreService* service = QVExploreService::sharedInstance();
  QVLogUTF8("HMConduitMgr::CreateAlbum -> AlbumName %s\n", name.toUtf8().constData());
  const QMap<QString, QVExploreKey> albums = CollectionAlbums(service);
  // A taken name is numbered on, five times at most.
  for (int attempt = 0; attempt < 5 && albums.contains(name); ++attempt) name = nextAlbumName(name);
  if (albums.contains(name)) {
    QVLogUTF8("HMConduitMgr::CreateAlbum - > no free album name\n");
    return 1005;
  }
  QVExploreKey parent;
  // "0" means no parent, like an empty name. An unknown parent is only logged, and the album is
  // stored with an invalid parent key.
  if (!parentName.isEmpty() && parentName != QLatin1String("0")) {
    parent = albums.value(parentName);
    if (!parent.isValid())
      QVLogUTF8("HMConduitMgr::CreateAlbum - > no parent album %s\n", parentName.toUtf8().constData());
  }
  QVRef<QVExploreAlbum> album(new QVExploreAlbum());
  {
    QVExploreItemLocker lock(album.get());
    album->setName(name);
    album->setParentKey(parent);
  }
  // The album is stored once before it has photos; for an empty collection this is the whole job.
  int rc = service->update(album.get(), 0, kCollectionSource);
  if (rc != 0 || keys.isEmpty()) return rc;
  {
    QVExploreItemLocker lock(album.get());
    for (const QVExploreKey& key : keys) album->addItem(key);
  }
  rc = service->update(album.get(), 0, kCollectionSource);
  if (rc == 0) QVLogUTF8("HMConduitMgr::CreateAlbum - > Album Created\n");
  return rc;
}

int HMConduitMgr::handleSendCollection(const QVQtServerMsg& msg) {
  if (!QVExploreService::sRunning) return 1063;
  QVExploreService* service = QVExploreService::sharedInstance();
  const QString name = QVQtCF::toQString(QVHttpMessageGetParamString(msg.request(), CFSTR("collectionName")));
  const QString parent = QVQtCF::toQString(QVHttpMessageGetParamString(msg.request(), CFSTR("collectionParent")));
  const QString hostName = QVQtCF::toQString(QVHttpMessageGetParamString(msg.request(), CFSTR("host")));
  // Names as the album name dialog takes them.
  if (name.trimmed().isEmpty() || name.toUtf8().size() > kMaxAlbumNameBytes || name.contains(QChar(0)) ||
      parent.toUtf8().size() > kMaxAlbumNameBytes)
    return 1006;
  CFDataRef raw = QVHttpMessageGetRawContent(msg.request());
  QVQtCF::Ref<CFDictionaryRef> body(raw ? QVUtilsCreateDictionaryFromXMLData(nullptr, raw, 0, nullptr) : nullptr);
  CFTypeRef photos = body ? CFDictionaryGetValue(body.get(), CFSTR("photos")) : nullptr;
  // A missing body or a "photos" value that is no array counts as zero entries, and an empty album
  // is still made.
  const CFIndex count =
      photos && CFGetTypeID(photos) == CFArrayGetTypeID() ? CFArrayGetCount(static_cast<CFArrayRef>(photos)) : 0;
  if (count > kMaxCollectionPhotos) return 1026;
  QVLogUTF8("HMConduitMgr::CreateAlbum - > Creating album\n");

  // Every photo is checked before anything is made: a bad entry makes nothing.
  struct Entry {
    QString path;
    QString lrId;
  };
  QList<Entry> entries;
  for (CFIndex i = 0; i < count; ++i) {
    CFTypeRef value = CFArrayGetValueAtIndex(static_cast<CFArrayRef>(photos), i);
    if (!value || CFGetTypeID(value) != CFDictionaryGetTypeID()) continue;
    const auto entry = static_cast<CFDictionaryRef>(value);
    // Presence is noted apart from the value: an lrId stored as a number reads as an empty string,
    // fails identifierUsable and refuses the request, instead of passing as a plain photo.
    const bool hasId = CFDictionaryContainsKey(entry, CFSTR("lrId"));
    Entry made{CollectionString(entry, CFSTR("path")), CollectionString(entry, CFSTR("lrId"))};
    if (!hasId && !CFDictionaryContainsKey(entry, CFSTR("path"))) continue;  // neither: skipped
    if ((hasId && !identifierUsable(made.lrId)) || !CollectionPhotoUsable(made.path)) {
      QVLogUTF8("HMConduitMgr::CreateAlbum - > entry %ld refused\n", long(i));
      return 1006;
    }
    entries.append(made);
  }

  QList<QVExploreKey> keys;
  QSet<QVExploreKey> taken;
  for (const Entry& entry : entries) {
    QVExploreKey key;
    int rc = 0;
    if (!entry.lrId.isEmpty()) {
      QString guid;
      rc = versionOfPhoto(entry.path, &guid, &key);
      // insert() replaces, so when an lrId occurs twice the later GUID is the one "send_meta" will
      // find.
      if (rc == 0) fVersionMap.insert(entry.lrId, guid);
    } else {
      QVExploreBaseItem* item = nullptr;
      bool added = false;
      rc = service->discoverPhoto(QVQtPath(entry.path), &item, &added);
      if (item) item->Release();
      if (rc == 0) rc = service->keyFromPath(QVQtPath(entry.path), &key);
      if (rc == 0 && !key.isValid()) rc = 1016;
      if (rc == 0) QVLogUTF8("HMConduitMgr::CreateAlbum -> adding path %s\n", entry.path.toUtf8().constData());
    }
    if (rc != 0) {
      QVLogUTF8("HMConduitMgr::CreateAlbum - > %s not added (%d): no album\n", entry.path.toUtf8().constData(), rc);
      return rc;
    }
    // A photo listed twice enters the album once. The set answers the lookup while the list keeps
    // the host's order.
    if (!taken.contains(key)) {
      taken.insert(key);
      keys.append(key);
    }
  }
  // Reached only when every entry was resolved. Any other host name leaves the field as it was;
  // once set, isBusy() reports true until the field is cleared.
  if (hostName.compare(QVQtCF::toQString(HMConstants::kHostTextLightroom), Qt::CaseInsensitive) == 0)
    host = kHostLightroom;
  return createMigrationAlbum(name, parent, keys);
}
