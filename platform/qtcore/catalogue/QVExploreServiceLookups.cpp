// The catalogue service's look-ups: keys of paths and paths of keys, GUIDs, types, parents and
// children, and the predicates of keys. Each runs on the calling thread's read connection;
// only a path the catalogue does not hold yet takes a writer job (its row).
#include <QFileInfo>

#include <functional>
#include <mutex>

#include "QVCatalogRow.h"
#include "QVCatalogSchema.h"
#include "QVCatalogStatement.h"
#include "QVCatalogTables.h"
#include "QVCatalogVolumes.h"
#include "QVCoreTypes.h"
#include "QVExploreService.h"
#include "QVExploreServiceState.h"
#include "QVLog.h"
#include "QVStandInResults.h"

namespace {

// A path the catalogue may hold: absolute, within the length limit, no NUL.
bool ExploreUsablePath(const QString& path) {
  // The limit counts UTF-8 bytes, not characters: a path of "/" and 100 letters "é" measures 201.
  // An empty path fails the first test, since it has no leading slash.
  return path.startsWith(QLatin1Char('/')) && !path.contains(QChar(0)) &&
         path.toUtf8().size() <= QVExploreService::kMaxPathBytes;
}

// The id a key of this catalogue names (0 for any other key).
int64_t ExploreIdOf(const QVExploreKey& key) {
  // Row ids are positive, so 0 can stand for "no such row"; callers test it before they touch the
  // store.
  return key.origin() == QVExploreService::kKeyOrigin && key.identifier() > 0 ? key.identifier() : 0;
}

// Reads the row of key into row: 0, 1016 when absent, or the error.
int ExploreReadRow(const QVExploreKey& key, QVCatalogRow* row) {
  const int64_t id = ExploreIdOf(key);
  // A key of another origin gets the same answer as a missing row. Rows flagged removed or not
  // catalogued still come back with 0, so a caller that cares must test row->flags itself.
  if (!id) return 1016;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  return ExploreCode(store->read([&](sqlite3* db) { return QVCatalogTables::readRow(db, id, false, row); }));
}

// Reads the ids readIds finds under key's id, as keys of this catalogue, into outKeys.
int ExploreReadChildKeys(const QVExploreKey& key, QList<QVExploreKey>* outKeys,
                         const std::function<int(sqlite3*, int64_t, QList<int64_t>*)>& readIds) {
  if (!outKeys) return 1005;
  // Emptied before the key is judged, so a refused key leaves an empty list and not the caller's
  // earlier one.
  outKeys->clear();
  const int64_t id = ExploreIdOf(key);
  if (!id) return 1016;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  QList<int64_t> ids;
  const int rc = store->read([&](sqlite3* db) { return readIds(db, id, &ids); });
  // Ids gathered before a failed read are still turned into keys. The list is complete only when
  // the result is 0.
  outKeys->reserve(ids.size());
  for (int64_t child : ids) outKeys->append(QVExploreKey(QVExploreService::kKeyOrigin, child));
  return ExploreCode(rc);
}

}  // namespace

int QVExploreService::keyFromPath(const QVQtPath& path, QVExploreKey* outKey) {
  if (!outKey) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outKey = QVExploreKey();
  QList<QVExploreKey> keys;
  // The single look-up is a list of one, so it shares the checks and the row making of
  // keysFromPaths: a usable path the catalogue does not hold gets a row here too. On failure the
  // key stays the default one set above.
  const int rc = keysFromPaths({path}, &keys);
  if (rc == 0) *outKey = keys.value(0);
  return rc;
}

int QVExploreService::keysFromPaths(const QList<QVQtPath>& paths, QList<QVExploreKey>* outKeys) {
  if (!outKeys) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  outKeys->clear();
  // Every path is checked before the store is opened, so one bad path refuses the whole list and
  // no row is made for the good ones.
  for (const QVQtPath& path : paths) {
    if (path.isEmpty() || !ExploreUsablePath(path.path())) {
      QV_LOG_EVENT(kQVResultBadParam);
      return kQVResultBadParam;
    }
  }
  if (paths.isEmpty()) return 0;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  // One slot per path, filled by index in both passes, which keeps the keys in the order of the
  // paths. With paths A, B, C and only B not held, the read fills ids[0] and ids[2] and notes
  // missing = [1]; the writer job then fills ids[1].
  QList<int64_t> ids(paths.size(), 0);
  QList<qsizetype> missing;
  int rc = store->read([&](sqlite3* db) {
    for (qsizetype i = 0; i < paths.size(); ++i) {
      const QString text = paths[i].path();
      const int found = paths[i].isFolder() ? QVCatalogTables::findFolder(db, text, &ids[i])
                                            : QVCatalogTables::findFile(db, text, &ids[i]);
      // An absent path is no error at this stage; it is noted and the loop goes on. Another code
      // ends the read, and then the writer job is skipped as well.
      if (found == SQLITE_NOTFOUND)
        missing.append(i);
      else if (found != SQLITE_OK)
        return found;
    }
    return SQLITE_OK;
  });
  // When all paths are held this is skipped, so such a look-up does not wait for the writer.
  if (rc == SQLITE_OK && !missing.isEmpty()) {
    // Not held yet: rows that keep the paths' keys, marked not catalogued, made in one writer job.
    rc = store->writer().run([&](sqlite3* db, QVCatalogWriter::Changes&) {
      for (qsizetype i : std::as_const(missing)) {
        const QString text = paths[i].path();
        const int made =
            paths[i].isFolder()
                ? QVCatalogTables::ensureFolder(db, store.get(), text, QVCatalogSchema::kFlagNotCatalogued, &ids[i])
                : QVCatalogTables::ensureFile(db, store.get(), text, kExploreItemFile,
                                              QVCatalogSchema::kFlagNotCatalogued, &ids[i]);
        if (made != SQLITE_OK) return made;
      }
      return SQLITE_OK;
    });
  }
  // Keys are appended only once every slot is filled. After an error outKeys is still empty, so
  // the caller gets all keys or none.
  if (rc != SQLITE_OK) return ExploreCode(rc);
  outKeys->reserve(paths.size());
  for (int64_t id : std::as_const(ids)) outKeys->append(QVExploreKey(kKeyOrigin, id));
  return 0;
}

int QVExploreService::heldKeyFromPath(const QVQtPath& path, QVExploreKey* outKey) {
  // These refusals come before outKey is reset, so a bad path leaves the caller's key as it was.
  if (!outKey || path.isEmpty() || !ExploreUsablePath(path.path())) return kQVResultBadParam;
  *outKey = QVExploreKey();
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  const QString text = path.path();
  int64_t id = 0;
  const int rc = store->read([&](sqlite3* db) {
    return path.isFolder() ? QVCatalogTables::findFolder(db, text, &id) : QVCatalogTables::findFile(db, text, &id);
  });
  // Unlike keyFromPath, an unknown path makes no row: the result is 0 with the default key.
  // Callers must look at the key, not just at the code, to learn whether the path is held.
  if (rc == SQLITE_NOTFOUND) return 0;
  if (rc != SQLITE_OK) return ExploreCode(rc);
  *outKey = QVExploreKey(kKeyOrigin, id);
  return 0;
}

int QVExploreService::pathFromKey(const QVExploreKey& key, QVQtPath* outPath, int32_t* outType) {
  if (!outPath) return 1005;
  QVCatalogRow row;
  const int rc = ExploreReadRow(key, &row);
  // Neither output is written on failure. A removed item still gives its last recorded path,
  // because the row's flags are not tested.
  if (rc != 0) return rc;
  *outPath = QVQtPath(row.path, row.type == kExploreItemFolder);
  if (outType) *outType = row.type;
  return 0;
}

int QVExploreService::makePhotoPath(const QVExploreKey& key, int32_t flags, QVQtPath* outPath) {
  if (!outPath) return 1005;
  int32_t type = 0;
  QVQtPath path;
  // Read into a local path, so outPath changes only after the type and disk tests below have
  // passed.
  int rc = pathFromKey(key, &path, &type);
  if (rc != 0) return rc;
  // Folders and albums have a key but no photo file, so asking for one is a bad parameter (1005)
  // and not a missing item (1016).
  if (type == kExploreItemFolder || isKeyAlbumType(type)) return 1005;
  // With kReadNoDisk the recorded path is given unchecked and the disk is not touched. Otherwise
  // something must exist there and be a file; a directory now at that path gives 1016.
  if (!(flags & kReadNoDisk) && !QFileInfo(path.path()).isFile()) return 1016;
  *outPath = path;
  return 0;
}

int QVExploreService::guidForKey(const QVExploreKey& key, QString* outGuid) const {
  if (!outGuid) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  outGuid->clear();
  // Sources in order: a forced result, then the GUIDs set for testing, then the item table. The
  // first two answer without a store.
  if (const int forced = QVStandInResults::forced(QStringLiteral("QVExploreService::guidForKey"))) return forced;
  {
    // The lock covers just the list of testing GUIDs and is let go at the end of this block, so
    // the database read below does not hold up a thread that wants to change the service's state.
    std::shared_lock<std::shared_mutex> hold(fLock);
    // The loop runs to the end, so of several entries for one key the last decides. If that one is
    // empty, the look-up goes on to the catalogue.
    for (const auto& [known, guid] : fGuidsForTesting)
      if (known == key) *outGuid = guid;
    if (!outGuid->isEmpty()) return 0;
  }
  const int64_t id = ExploreIdOf(key);
  if (!id) return 0;  // nothing catalogued under the key: no identifier
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  QByteArray guid;
  const int rc = store->read([&](sqlite3* db) {
    QVCatalogStatement s(db, "SELECT guid FROM item WHERE id = ?1");
    s.bind(1, id);
    const int result = s.step();
    if (result == SQLITE_ROW) guid = s.blob(0);
    // No row is success too: guid stays empty and the call does not fail for an item that is gone.
    return result == SQLITE_ROW || result == SQLITE_DONE ? SQLITE_OK : result;
  });
  if (rc != SQLITE_OK) return ExploreCode(rc);
  *outGuid = ExploreGuidText(guid);
  return 0;
}

int QVExploreService::keyForGuid(const QString& guid, QVExploreKey* outKey) {
  if (!outKey) return 1005;
  *outKey = QVExploreKey();
  const QByteArray bytes = ExploreGuidBytes(guid);
  // Text that yields no GUID bytes is a bad parameter, kept apart from a well-formed GUID that no
  // item has; the readCopy that takes a GUID turns 1016 into "no item" but passes 1005 on.
  if (bytes.isEmpty()) return 1005;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  int64_t id = 0;
  const int rc = store->read([&](sqlite3* db) { return QVCatalogTables::findByGuid(db, bytes, &id); });
  if (rc != SQLITE_OK) return ExploreCode(rc);
  *outKey = QVExploreKey(kKeyOrigin, id);
  return 0;
}

int QVExploreService::guidFromPath(const QVQtPath& path, QString* outGuid) {
  if (!outGuid) return 1005;
  QVExploreKey key;
  // This can write: a path not held yet gets its row through keyFromPath before its GUID is read.
  const int rc = keyFromPath(path, &key);
  if (rc != 0) return rc;
  return guidForKey(key, outGuid);
}

int QVExploreService::guidsForKeys(const QList<QVExploreKey>& keys, QStringList* outGuids) {
  if (!outGuids) return 1005;
  outGuids->clear();
  // Each key is a read of its own, so the list is not one snapshot. A key of another origin
  // normally adds an empty string, which keeps GUIDs and keys at the same positions. An error
  // stops the loop and leaves the GUIDs found so far in the list.
  for (const QVExploreKey& key : keys) {
    QString guid;
    const int rc = guidForKey(key, &guid);
    if (rc != 0) return rc;
    outGuids->append(guid);
  }
  return 0;
}

int QVExploreService::typeFromKey(const QVExploreKey& key, int32_t* outType) {
  if (!outType) return 1005;
  *outType = kExploreItemNone;
  const int64_t id = ExploreIdOf(key);
  // A key of another origin is an error here, while exists answers it with false and 0.
  if (!id) return 1016;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  return ExploreCode(store->read([&](sqlite3* db) { return QVCatalogTables::typeOf(db, id, outType, nullptr); }));
}

int QVExploreService::getParentKey(const QVExploreKey& key, QVExploreKey* outParent) {
  if (!outParent) return 1005;
  *outParent = QVExploreKey();
  QVCatalogRow row;
  const int rc = ExploreReadRow(key, &row);
  if (rc != 0) return rc;
  // An item without a parent has parentId 0; the caller then gets the default key and the result
  // 0.
  if (row.parentId) *outParent = QVExploreKey(kKeyOrigin, row.parentId);
  return 0;
}

int QVExploreService::exists(const QVExploreKey& key, bool* outExists) {
  if (!outExists) return 1005;
  *outExists = false;
  const int64_t id = ExploreIdOf(key);
  if (!id) return 0;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  int32_t type = 0, flags = 0;
  const int rc = store->read([&](sqlite3* db) { return QVCatalogTables::typeOf(db, id, &type, &flags); });
  // Absent, removed and foreign keys all give false with 0. A nonzero result therefore means that
  // the question could not be answered, not that the item is missing.
  if (rc == SQLITE_NOTFOUND) return 0;
  if (rc != SQLITE_OK) return ExploreCode(rc);
  *outExists = !(flags & QVCatalogSchema::kFlagRemoved);
  return 0;
}

int QVExploreService::isLocal(const QVExploreKey& key, bool* outLocal) {
  if (!outLocal) return 1005;
  *outLocal = false;
  // A foreign key is plainly not local, so it gives false and 0. A key of this catalogue whose row
  // is absent gives 1016 from the read below. The final test asks for a mounted volume, not for
  // the file itself.
  if (key.origin() != kKeyOrigin) return 0;
  QVCatalogRow row;
  const int rc = ExploreReadRow(key, &row);
  if (rc != 0) return rc;
  *outLocal = !(row.flags & QVCatalogSchema::kFlagVirtual) && !row.path.isEmpty() &&
              QVCatalogVolumes::isMounted(QVCatalogVolumes::mountOf(row.path).root);
  return 0;
}

bool QVExploreService::isVolumeOnline(const QVQtPath& path) const {
  if (path.isEmpty()) return false;
  // The mount is tested first, so a path on an unmounted volume is answered without looking for it
  // on disk. Unlike isLocal, the path itself must exist as well.
  return QVCatalogVolumes::isMounted(QVCatalogVolumes::mountOf(path.path()).root) && QFileInfo::exists(path.path());
}

int QVExploreService::getPhotoDimensions(const QVExploreKey& key, int32_t* outWidth, int32_t* outHeight) {
  if (!outWidth || !outHeight) return 1005;
  *outWidth = *outHeight = 0;
  QVCatalogRow row;
  const int rc = ExploreReadRow(key, &row);
  if (rc != 0) return rc;
  *outWidth = row.width;
  *outHeight = row.height;
  return 0;
}

int QVExploreService::getFileMetadata(const QVExploreKey& key, int64_t* outSize, int64_t* outModified) {
  if (!outSize || !outModified) return 1005;
  QVCatalogRow row;
  const int rc = ExploreReadRow(key, &row);
  // On failure both outputs keep the caller's values, where getPhotoDimensions sets its own to 0
  // first.
  if (rc != 0) return rc;
  *outSize = row.fileSize;
  *outModified = row.mtime;
  return 0;
}

bool QVExploreService::isPhotoAnalog(const QVExploreKey& key) const {
  QVCatalogRow row;
  if (ExploreReadRow(key, &row) != 0) return false;
  // A row made by keysFromPaths for a file not yet catalogued has the type kExploreItemFile, which
  // says nothing of the content, so the name's extension decides.
  if (row.type == kExploreItemFile) return hasPhotoExtension(row.name);
  return isPhotoAnalog(row.type);
}

bool QVExploreService::isVideoAnalog(const QVExploreKey& key) const {
  QVCatalogRow row;
  // Judged by the stored type alone. As in the predicates below, a failed read also gives false,
  // so false does not prove that the item is of another type.
  return ExploreReadRow(key, &row) == 0 && isVideoAnalog(row.type);
}

bool QVExploreService::isVersion(const QVExploreKey& key) const {
  QVCatalogRow row;
  return ExploreReadRow(key, &row) == 0 && row.type == kExploreItemVersion;
}

bool QVExploreService::isFolder(const QVExploreKey& key) const {
  QVCatalogRow row;
  return ExploreReadRow(key, &row) == 0 && row.type == kExploreItemFolder;
}

bool QVExploreService::isAlbum(const QVExploreKey& key) const {
  QVCatalogRow row;
  return ExploreReadRow(key, &row) == 0 && isKeyAlbumType(row.type);
}

int QVExploreService::getChildren(const QVExploreKey& key, QList<QVExploreKey>* outKeys) {
  return ExploreReadChildKeys(key, outKeys, [](sqlite3* db, int64_t id, QList<int64_t>* ids) {
    int32_t type = 0, flags = 0;
    // Only kExploreItemAlbum takes its children from album_member. Other types, and an id whose
    // type cannot be read, go on to the children look-up at the end.
    if (QVCatalogTables::typeOf(db, id, &type, &flags) == SQLITE_OK && type == kExploreItemAlbum) {
      // An album's children are its members, in the album's order.
      QVCatalogStatement s(db, "SELECT item_id FROM album_member WHERE album_id = ?1 ORDER BY position, item_id");
      s.bind(1, id);
      int step;
      while ((step = s.step()) == SQLITE_ROW) ids->append(s.int64(0));
      // A loop over steps also ends on an error such as an interrupt; without this test a cut-off
      // list would pass for a whole one.
      return step == SQLITE_DONE ? SQLITE_OK : step;
    }
    return QVCatalogTables::children(db, id, false, ids);
  });
}

int QVExploreService::getChildFolders(const QVExploreKey& key, QList<QVExploreKey>* outKeys) {
  return ExploreReadChildKeys(key, outKeys, [](sqlite3* db, int64_t id, QList<int64_t>* ids) {
    return QVCatalogTables::childFolders(db, id, ids);
  });
}

int QVExploreService::getRootCatalogedFolders(QList<QVExploreKey>* outKeys) {
  if (!outKeys) return 1005;
  outKeys->clear();
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  QList<int64_t> ids;
  const int rc = store->read([&](sqlite3* db) {
    return QVCatalogTables::itemsOfType(db, kExploreItemFolder, QVCatalogSchema::kFlagRoot, &ids);
  });
  // As in ExploreReadChildKeys, keys found before an error are kept and the code tells whether the
  // list is whole.
  for (int64_t id : ids) outKeys->append(QVExploreKey(kKeyOrigin, id));
  return ExploreCode(rc);
}

int QVExploreService::getAllAlbums(QList<QVExploreKey>* outKeys) {
  if (!outKeys) return 1005;
  outKeys->clear();
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  QList<int64_t> ids;
  const int rc = store->read([&](sqlite3* db) { return QVCatalogTables::itemsOfType(db, kExploreItemAlbum, 0, &ids); });
  for (int64_t id : ids) outKeys->append(QVExploreKey(kKeyOrigin, id));
  return ExploreCode(rc);
}

int QVExploreService::albumsOf(const QVExploreKey& key, QList<QVExploreKey>* outKeys) {
  if (!outKeys) return 1005;
  outKeys->clear();
  const int64_t id = ExploreIdOf(key);
  if (!id) return 1016;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  QList<int64_t> ids;
  const int rc = store->read([&](sqlite3* db) {
    // The reverse of an album's member list. Smart albums fall out by type and removed albums by
    // flag. NOCASE makes "Trip" and "trip" tie, and the id then fixes their order. The item's own
    // row is not checked, so an unknown id gives an empty list and 0.
    QVCatalogStatement s(db,
                         "SELECT a.id FROM album_member m JOIN item a ON a.id = m.album_id "
                         "WHERE m.item_id = ?1 AND a.type = ?2 AND (a.flags & ?3) = 0 ORDER BY a.name COLLATE NOCASE, a.id");
    s.bind(1, id);
    s.bind(2, int64_t(kExploreItemAlbum));
    s.bind(3, int64_t(QVCatalogSchema::kFlagRemoved));
    int step;
    while ((step = s.step()) == SQLITE_ROW) ids.append(s.int64(0));
    return step == SQLITE_DONE ? SQLITE_OK : step;
  });
  outKeys->reserve(ids.size());
  for (int64_t album : ids) outKeys->append(QVExploreKey(kKeyOrigin, album));
  return ExploreCode(rc);
}

int QVExploreService::getAllSmartAlbums(QList<QVExploreKey>* outKeys) {
  if (!outKeys) return 1005;
  outKeys->clear();
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  QList<int64_t> ids;
  const int rc =
      store->read([&](sqlite3* db) { return QVCatalogTables::itemsOfType(db, kExploreItemSmartAlbum, 0, &ids); });
  for (int64_t id : ids) outKeys->append(QVExploreKey(kKeyOrigin, id));
  return ExploreCode(rc);
}

int QVExploreService::isFolderCataloged(const QVQtPath& path, bool* outCataloged) {
  if (!outCataloged || path.isEmpty()) return 1005;
  *outCataloged = false;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  int64_t id = 0;
  int32_t type = 0, flags = 0;
  const int rc = store->read([&](sqlite3* db) {
    // Both look-ups share one read call. The path is only searched for, so asking about an unknown
    // folder adds no row.
    int result = QVCatalogTables::findFolder(db, path.path(), &id);
    if (result == SQLITE_OK) result = QVCatalogTables::typeOf(db, id, &type, &flags);
    return result;
  });
  // A folder without a row is simply not catalogued. A row alone is not enough either, since
  // keysFromPaths makes rows for paths merely asked about: kFlagScanned must be set and
  // kFlagRemoved clear.
  if (rc == SQLITE_NOTFOUND) return 0;
  *outCataloged =
      rc == SQLITE_OK && (flags & QVCatalogSchema::kFlagScanned) && !(flags & QVCatalogSchema::kFlagRemoved);
  return ExploreCode(rc);
}
