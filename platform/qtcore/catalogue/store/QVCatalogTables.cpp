// The catalogue's rows over the SQLite C interface.
#include "QVCatalogTables.h"

#include <QDateTime>
#include <QUuid>

#include <algorithm>
#include <iterator>
#include <optional>

#include "QVCatalogConnection.h"
#include "QVCatalogPaths.h"
#include "QVCatalogSchema.h"
#include "QVCatalogStatement.h"
#include "QVCatalogStore.h"
#include "QVCatalogText.h"
#include "QVCatalogVolumes.h"

namespace QVCatalogTables {

namespace {

// A folder row holds only its path within its volume, and the volume's current mount path is put
// in front on each read. A changed mount_path therefore moves the path of every folder on that
// volume without touching the folder rows. An id that is not a folder, or a folder whose volume
// row is absent, gives SQLITE_NOTFOUND.
int CatalogFolderPath(sqlite3* db, int64_t folderId, QString* path) {
  QVCatalogStatement s(db,
                       "SELECT v.mount_path, f.rel_path FROM item f JOIN volume v ON v.id = f.volume_id "
                       "WHERE f.id = ?1 AND f.type = 1");
  s.bind(1, folderId);
  const int rc = s.step();
  if (rc == SQLITE_DONE) return SQLITE_NOTFOUND;
  if (rc != SQLITE_ROW) return rc;
  *path = QVCatalogVolumes::join(s.text(0), s.text(1));
  return SQLITE_OK;
}

// The folder path of folderId through folderPaths when given (the paths found so far in the
// caller's read transaction; SQLITE_NOTFOUND is not kept).
int CatalogFolderPathKept(sqlite3* db, int64_t folderId, QHash<int64_t, QString>* folderPaths, QString* path) {
  if (!folderPaths) return CatalogFolderPath(db, folderId, path);
  auto it = folderPaths->constFind(folderId);
  if (it != folderPaths->constEnd()) {
    *path = it.value();
    return SQLITE_OK;
  }
  const int rc = CatalogFolderPath(db, folderId, path);
  if (rc == SQLITE_OK) folderPaths->insert(folderId, *path);
  return rc;
}

// The path of row from its type, parent and name: a folder's own, a file's in its folder, a
// version's its original's; none for an item without a parent (an album).
int CatalogRowPath(sqlite3* db, QVCatalogRow* row, QHash<int64_t, QString>* folderPaths) {
  int rc = SQLITE_OK;
  // A folder's path is kept under its own id, the same key its files use as parentId, so either
  // one can fill the map for the other.
  if (row->type == 1) {
    rc = CatalogFolderPathKept(db, row->id, folderPaths, &row->path);
  } else if (row->parentId) {
    // A version lies under its original: its path is the original's.
    int64_t folderId = row->parentId;
    QString name = row->name;
    // For a version, parentId is the original and not a folder, so the original's own parent and
    // name replace both values before the folder lookup. If the original's row is gone, folderId
    // still names that missing item, the lookup finds no folder and the path stays empty.
    if (row->type == 6) {
      QVCatalogStatement original(db, "SELECT parent_id, name FROM item WHERE id = ?1");
      original.bind(1, row->parentId);
      if (original.step() == SQLITE_ROW) {
        folderId = original.int64(0);
        name = original.text(1);
      }
    }
    QString folder;
    rc = CatalogFolderPathKept(db, folderId, folderPaths, &folder);
    // The root already ends in a slash: "/" and "a.jpg" give "/a.jpg", while "/p" and "a.jpg" give
    // "/p/a.jpg".
    if (rc == SQLITE_OK) row->path = folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
  }
  // A folder that cannot be found is not an error of the row: the caller gets the row with an
  // empty path. Other SQLite errors are passed on.
  return rc == SQLITE_NOTFOUND ? SQLITE_OK : rc;
}

// An unknown volume is reported as SQLITE_NOTFOUND, which volumeOf takes as the sign to insert it
// and findFolder passes on as a folder not found.
int CatalogVolumeId(sqlite3* db, const QString& uuid, int64_t* outId) {
  QVCatalogStatement s(db, "SELECT id FROM volume WHERE uuid = ?1");
  s.bind(1, uuid);
  const int rc = s.step();
  if (rc == SQLITE_DONE) return SQLITE_NOTFOUND;
  if (rc != SQLITE_ROW) return rc;
  *outId = s.int64(0);
  return SQLITE_OK;
}

// The folder of path and the last component.
void CatalogSplit(const QString& path, QString* folder, QString* name) {
  // "/p/a.jpg" splits into "/p" and "a.jpg". "/a.jpg" has its slash at 0 and gives "/" and
  // "a.jpg". "/" itself gives "/" and an empty name, which ensureFolder has to handle.
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  *folder = slash <= 0 ? QStringLiteral("/") : path.left(slash);
  *name = path.mid(slash + 1);
}

// Whole seconds, the unit of added_at and changed_at.
int64_t CatalogNow() { return QDateTime::currentSecsSinceEpoch(); }

}  // namespace

// Reads the item and, through a left join, its photo row if there is one, then works out the path.
// The columns are read by position, so a column added in the middle of the SELECT would shift the
// numbers below; new ones belong at the end. Without withProps the record comes back empty, and
// writeMedia takes an empty record as "keep the stored one", so such a row can still be written
// back.
int readRow(sqlite3* db, int64_t id, bool withProps, QVCatalogRow* row) {
  QVCatalogStatement s(
      db,
      "SELECT i.type, i.guid, i.parent_id, i.volume_id, i.name, i.rel_path, i.flags, i.sync_state, i.sync_policy, "
      "i.sort_type, i.sort_asc, i.sort_folders_top, i.rev, i.added_at, i.changed_at, p.item_id, p.file_size, "
      "p.mtime, p.file_type, p.capture_date, p.edit_date, p.rating, p.label, p.user_flags, p.settings_state, "
      "p.width, p.height, p.orientation, (SELECT value FROM dict WHERE id = p.camera_id), "
      "(SELECT value FROM dict WHERE id = p.lens_id), p.iso, p.raw_tier, p.duration_ms, "
      "CASE WHEN ?2 THEN p.props END, p.corrupt_state, p.processing_errors, p.processed_at, i.preview_policy, "
      "i.catalog_count, i.watch_count, p.layer_count, p.nde_bits FROM item i LEFT JOIN photo p ON p.item_id = i.id "
      "WHERE i.id = ?1");
  s.bind(1, id).bind(2, withProps ? 1 : 0);
  int rc = s.step();
  if (rc == SQLITE_DONE) return SQLITE_NOTFOUND;
  if (rc != SQLITE_ROW) return rc;
  *row = QVCatalogRow();
  row->id = id;
  row->type = s.integer(0);
  row->guid = s.blob(1);
  row->parentId = s.int64(2);
  row->volumeId = s.int64(3);
  row->name = s.text(4);
  row->relPath = s.text(5);
  row->flags = s.integer(6);
  row->syncState = s.integer(7);
  row->syncPolicy = s.integer(8);
  row->sortType = s.integer(9);
  row->sortAscending = s.integer(10) != 0;
  row->sortFoldersOnTop = s.integer(11) != 0;
  row->revision = s.int64(12);
  row->addedAt = s.int64(13);
  row->changedAt = s.int64(14);
  // These three belong to the item although they stand after the photo columns, so they are read
  // for items without a photo row too.
  row->previewPolicy = s.integer(37);
  row->catalogCount = s.integer(38);
  row->watchCount = s.integer(39);
  // p.item_id is NULL just when the left join found no photo row; the media fields then keep the
  // defaults of a new QVCatalogRow.
  row->hasMedia = !s.isNull(15);
  if (row->hasMedia) {
    row->fileSize = s.int64(16);
    row->mtime = s.int64(17);
    row->fileType = s.integer(18);
    // The flag tells a missing date from a stored date of 0; writeMedia uses it to decide between
    // the value and NULL.
    row->hasCapture = !s.isNull(19);
    row->captureDate = s.int64(19);
    row->hasEdit = !s.isNull(20);
    row->editDate = s.int64(20);
    row->rating = s.integer(21);
    row->label = s.integer(22);
    row->userFlags = s.integer(23);
    row->settingsState = s.integer(24);
    row->width = s.integer(25);
    row->height = s.integer(26);
    // A missing orientation is read as 1, so a later writeMedia of this row stores 1 in place of
    // the NULL.
    row->orientation = s.isNull(27) ? 1 : s.integer(27);
    row->camera = s.text(28);
    row->lens = s.text(29);
    row->iso = s.integer(30);
    row->rawTier = s.integer(31);
    row->durationMs = s.int64(32);
    row->props = s.blob(33);
    row->corruptState = s.integer(34);
    row->processingErrors = s.integer(35);
    row->processedAt = s.int64(36);
    // writeMedia stores no count of 0 or less, so NULL and 0 mean the same to a reader.
    row->layerCount = s.isNull(40) ? 0 : s.integer(40);
    row->ndeBits = s.integer(41);
  }
  return CatalogRowPath(db, row, nullptr);
}

// The light form of readRow for long lists: one small query on item, with the folder paths shared
// through folderPaths, so a thousand files of one folder need that folder's path query once.
// Fields not read here keep their defaults, so this row must not be given to writeItem, which
// would store those defaults over the item's sync, sort and count values.
int readListedRow(sqlite3* db, int64_t id, QHash<int64_t, QString>* folderPaths, QVCatalogRow* row) {
  QVCatalogStatement s(db, "SELECT type, parent_id, name, flags FROM item WHERE id = ?1");
  s.bind(1, id);
  const int rc = s.step();
  if (rc == SQLITE_DONE) return SQLITE_NOTFOUND;
  if (rc != SQLITE_ROW) return rc;
  *row = QVCatalogRow();
  row->id = id;
  row->type = s.integer(0);
  row->parentId = s.int64(1);
  row->name = s.text(2);
  row->flags = s.integer(3);
  return CatalogRowPath(db, row, folderPaths);
}

// The guid is compared as a blob, in the 16 byte RFC 4122 form that ensureFolder and ensureFile
// store. SQLite holds a text value and a blob unequal, so a guid in its written form finds
// nothing.
int findByGuid(sqlite3* db, const QByteArray& guid, int64_t* outId) {
  QVCatalogStatement s(db, "SELECT id FROM item WHERE guid = ?1");
  s.bindBlob(1, guid);
  const int rc = s.step();
  if (rc == SQLITE_DONE) return SQLITE_NOTFOUND;
  if (rc != SQLITE_ROW) return rc;
  *outId = s.int64(0);
  return SQLITE_OK;
}

// The folder is matched by volume and path within it, so it is found again when the volume is
// mounted elsewhere. Flags are not tested: folders marked removed or not catalogued are found as
// well, and ensureFolder relies on this to avoid making a second row.
int findFolder(sqlite3* db, const QString& path, int64_t* outId) {
  const QVCatalogVolumes::Mount mount = QVCatalogVolumes::mountOf(path);
  int64_t volume = 0;
  int rc = CatalogVolumeId(db, mount.uuid, &volume);
  if (rc != SQLITE_OK) return rc;
  QVCatalogStatement s(db, "SELECT id FROM item WHERE type = 1 AND volume_id = ?1 AND rel_path = ?2");
  s.bind(1, volume).bind(2, QVCatalogVolumes::relativePath(mount.root, path));
  rc = s.step();
  if (rc == SQLITE_DONE) return SQLITE_NOTFOUND;
  if (rc != SQLITE_ROW) return rc;
  *outId = s.int64(0);
  return SQLITE_OK;
}

// The mount is looked up for the folder rather than for the file, since the volume and relative
// path are those of the folder row that holds the file.
int findFile(sqlite3* db, const QString& path, int64_t* outId) {
  QString folder, name;
  CatalogSplit(path, &folder, &name);
  const QVCatalogVolumes::Mount mount = QVCatalogVolumes::mountOf(folder);
  return QVCatalogPaths::findFile(db, mount.uuid.toStdString(),
                                  QVCatalogVolumes::relativePath(mount.root, folder).toStdString(), name.toStdString(),
                                  outId);
}

// outType is required, while outFlags may be null when only the type is wanted. Neither is written
// unless the item is found.
int typeOf(sqlite3* db, int64_t id, int32_t* outType, int32_t* outFlags) {
  QVCatalogStatement s(db, "SELECT type, flags FROM item WHERE id = ?1");
  s.bind(1, id);
  const int rc = s.step();
  if (rc == SQLITE_DONE) return SQLITE_NOTFOUND;
  if (rc != SQLITE_ROW) return rc;
  *outType = s.integer(0);
  if (outFlags) *outFlags = s.integer(1);
  return SQLITE_OK;
}

int children(sqlite3* db, int64_t parentId, bool withHidden, QList<int64_t>* ids) {
  // The SQL below and in childFolders spells the two flags as the literal 5, so the build must
  // stop if either constant changes. Items with flags 1, 4 or 5 are left out, while one with flags
  // 8 is listed.
  static_assert((QVCatalogSchema::kFlagRemoved | QVCatalogSchema::kFlagNotCatalogued) == 5);
  QVCatalogStatement s(db, withHidden
                               ? "SELECT id FROM item WHERE parent_id = ?1 ORDER BY name, id"
                               : "SELECT id FROM item WHERE parent_id = ?1 AND (flags & 5) = 0 ORDER BY name, id");
  s.bind(1, parentId);
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) ids->append(s.int64(0));
  // The ids are appended to what the list already holds, and those read before an error stay in
  // it, so the list is complete only when the result is SQLITE_OK.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int childFolders(sqlite3* db, int64_t parentId, QList<int64_t>* ids) {
  QVCatalogStatement s(db, "SELECT id FROM item WHERE parent_id = ?1 AND type = 1 AND (flags & 5) = 0 ORDER BY name, id");
  s.bind(1, parentId);
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) ids->append(s.int64(0));
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// An item must have all bits of flagsSet: with 24, an item with flags 8 is left out and one with
// 56 is listed. With 0 the first flag test passes for every item of the type.
int itemsOfType(sqlite3* db, int32_t type, int32_t flagsSet, QList<int64_t>* ids) {
  QVCatalogStatement s(db,
                       "SELECT id FROM item WHERE type = ?1 AND (flags & ?2) = ?2 AND (flags & ?3) = 0 "
                       "ORDER BY name, id");
  s.bind(1, type).bind(2, flagsSet).bind(3, QVCatalogSchema::kFlagRemoved | QVCatalogSchema::kFlagNotCatalogued);
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) ids->append(s.int64(0));
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Gives the first column of the first row. An aggregate returns a row even over an empty table, so
// max(id) without items is a NULL that reads as 0, which nextId builds on.
int count(sqlite3* db, const char* sql, int64_t* outCount) {
  QVCatalogStatement s(db, sql);
  const int rc = s.step();
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_NOTFOUND : rc;
  *outCount = s.int64(0);
  return SQLITE_OK;
}

// A missing key and a failed read both give a null string; nextId turns that into 0 through
// toLongLong.
QString readMeta(sqlite3* db, const char* key) {
  QVCatalogStatement s(db, "SELECT value FROM meta WHERE key = ?1");
  s.bind(1, QString::fromLatin1(key));
  return s.step() == SQLITE_ROW ? s.text(0) : QString();
}

int writeMeta(sqlite3* db, const char* key, const QString& value) {
  QVCatalogStatement s(db, "INSERT OR REPLACE INTO meta (key, value) VALUES (?1, ?2)");
  s.bind(1, QString::fromLatin1(key)).bind(2, value);
  return s.run();
}

// Must run inside the writer's transaction, so that the stored mark and the item made with the new
// id are committed or rolled back together.
int64_t nextId(sqlite3* db, QVCatalogStore* store) {
  // Read in the writer's transaction each time: another process may have written the same file
  // since (the calls before a start and a second program share it).
  int64_t highest = 0;
  count(db, "SELECT max(id) FROM item", &highest);
  // The larger of the two is taken so that ids of deleted items are not handed out again: with
  // items up to 40 and a mark of 42, the next id is 43. The store's value is assigned afresh and
  // not compared, so a number left over from a rolled back transaction has no effect.
  store->maxItemId = std::max<int64_t>(highest, readMeta(db, "max_item_id").toLongLong());
  const int64_t id = ++store->maxItemId;
  writeMeta(db, "max_item_id", QString::number(id));
  return id;
}

// Finds the volume by its uuid or adds it, and brings its mount path up to date. The paths of its
// folders follow at once, because CatalogFolderPath joins this row.
int volumeOf(sqlite3* db, const QVCatalogVolumes::Mount& mount, int64_t* outId) {
  int rc = CatalogVolumeId(db, mount.uuid, outId);
  if (rc == SQLITE_NOTFOUND) {
    QVCatalogStatement s(db, "INSERT INTO volume (uuid, mount_path, name, online) VALUES (?1, ?2, ?3, 1)");
    s.bind(1, mount.uuid).bind(2, mount.root).bind(3, mount.name);
    rc = s.run();
    *outId = sqlite3_last_insert_rowid(db);
  } else if (rc == SQLITE_OK) {
    // The comparison with mount_path keeps the row from being written when the volume is still
    // mounted in the same place.
    QVCatalogStatement s(db, "UPDATE volume SET mount_path = ?2, online = 1 WHERE id = ?1 AND mount_path <> ?2");
    s.bind(1, *outId).bind(2, mount.root);
    rc = s.run();
  }
  return rc;
}

int ensureFolder(sqlite3* db, QVCatalogStore* store, const QString& path, int32_t flags, int64_t* outId,
                 bool* outMade) {
  // Set before anything can fail, so each early return reports that no folder was made.
  if (outMade) *outMade = false;
  const QVCatalogVolumes::Mount mount = QVCatalogVolumes::mountOf(path);
  int64_t volume = 0;
  // The volume comes first: findFolder needs its row, and the insert below needs its id.
  int rc = volumeOf(db, mount, &volume);
  if (rc != SQLITE_OK) return rc;
  const QString relative = QVCatalogVolumes::relativePath(mount.root, path);
  // This result decides between linking and inserting further down, so the parent's lookup is
  // tested on its own and must not overwrite rc.
  rc = findFolder(db, path, outId);
  // The parent folder, when the catalogue holds it.
  int64_t parent = 0;
  // The root splits into "/" and an empty name, so without this test it would be found as its own
  // parent.
  if (path != QLatin1String("/")) {
    QString folder, name;
    CatalogSplit(path, &folder, &name);
    // A parent the catalogue does not hold is not made here. The folder then gets a NULL parent_id
    // and stays the top of its tree until the parent is added.
    if (findFolder(db, folder, &parent) != SQLITE_OK) parent = 0;
  }
  if (rc == SQLITE_OK) {
    // A folder already known keeps its flags and an existing parent; only a missing link is filled
    // in. Setting flags on a known folder is left to ensureCataloguedFolder.
    if (parent) {
      QVCatalogStatement s(db, "UPDATE item SET parent_id = ?2 WHERE id = ?1 AND parent_id IS NULL");
      s.bind(1, *outId).bind(2, parent);
      return s.run();
    }
    return SQLITE_OK;
  }
  if (rc != SQLITE_NOTFOUND) return rc;
  const int64_t id = nextId(db, store);
  QString folder, name;
  CatalogSplit(path, &folder, &name);
  // The root has no last component, so it takes the volume's name, or the path itself when the
  // volume has none.
  if (name.isEmpty()) name = mount.name.isEmpty() ? path : mount.name;
  QVCatalogStatement s(db,
                       "INSERT INTO item (id, type, guid, parent_id, volume_id, name, rel_path, flags, added_at, "
                       "changed_at) VALUES (?1, 1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8)");
  s.bind(1, id).bindBlob(2, QUuid::createUuid().toRfc4122()).bind(4, volume).bind(5, name).bind(6, relative);
  s.bind(7, flags).bind(8, CatalogNow());
  if (parent)
    s.bind(3, parent);
  else
    s.bindNull(3);
  rc = s.run();
  // The text index is given only the id, so the item row goes in first.
  if (rc == SQLITE_OK) rc = QVCatalogText::add(db, id);
  if (rc != SQLITE_OK) return rc;
  // Folders already known below this one are linked to it.
  QVCatalogStatement link(db,
                          "UPDATE item SET parent_id = ?1 WHERE type = 1 AND volume_id = ?2 AND parent_id IS NULL "
                          "AND rel_path <> ?3 AND substr(rel_path, 1, length(?3)) = ?3 "
                          "AND instr(substr(rel_path, length(?3) + 1), '/') = 0");
  // With "Photos" the prefix is "Photos/": "Photos/2020" leaves "2020" and is linked,
  // "Photos/2020/May" still has a slash in its rest and is not, and "Photos2" does not match. For
  // a volume's root the prefix is an empty string and not a null one, since NULL would make the
  // comparisons fail; the test rel_path <> ?3 then keeps the root from becoming its own parent.
  // Comparing by substr takes "%" and "_" in names literally, which LIKE would not.
  const QString prefix = relative.isEmpty() ? QString(QLatin1String("")) : relative + QLatin1Char('/');
  link.bind(1, id).bind(2, volume).bind(3, prefix);
  rc = link.run();
  *outId = id;
  if (outMade) *outMade = true;
  return rc;
}

int ensureCataloguedFolder(sqlite3* db, QVCatalogStore* store, const QString& path, int32_t flags, int64_t* outId,
                           bool* outMade) {
  int result = ensureFolder(db, store, path, flags, outId, outMade);
  if (result != SQLITE_OK) return result;
  // Needed for folders that were already there, whose flags ensureFolder leaves alone, such as one
  // that ensureFile made only to hold a file. The two marks are cleared after the given flags are
  // set, so they end up cleared even if flags contains them. outMade stays false for such a
  // folder, although it is listed only from now on.
  QVCatalogStatement s(db, "UPDATE item SET flags = (flags | ?2) & ~?3 WHERE id = ?1");
  s.bind(1, *outId).bind(2, flags).bind(3, QVCatalogSchema::kFlagNotCatalogued | QVCatalogSchema::kFlagRemoved);
  return s.run();
}

int ensureFile(sqlite3* db, QVCatalogStore* store, const QString& path, int32_t type, int32_t flags, int64_t* outId,
               bool* outMade) {
  if (outMade) *outMade = false;
  QString folder, name;
  CatalogSplit(path, &folder, &name);
  int64_t folderId = 0;
  // A folder made just to hold this file is marked not catalogued, so children and childFolders
  // leave it out unless asked for hidden items. A folder already known keeps its own flags.
  int rc = ensureFolder(db, store, folder, QVCatalogSchema::kFlagNotCatalogued, &folderId);
  if (rc != SQLITE_OK) return rc;
  {
    // A folder of the same name does not count as the file. An item that is found is returned as
    // it stands, even if its type or flags differ from those asked for.
    QVCatalogStatement s(db, "SELECT id FROM item WHERE parent_id = ?1 AND name = ?2 AND type <> 1");
    s.bind(1, folderId).bind(2, name);
    rc = s.step();
    if (rc == SQLITE_ROW) {
      *outId = s.int64(0);
      return SQLITE_OK;
    }
    if (rc != SQLITE_DONE) return rc;
  }
  const int64_t id = nextId(db, store);
  // A file gets no volume_id or rel_path: its place comes from its parent folder, which is how
  // CatalogRowPath builds its path.
  QVCatalogStatement s(db,
                       "INSERT INTO item (id, type, guid, parent_id, name, flags, added_at, changed_at) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7)");
  s.bind(1, id).bind(2, type).bindBlob(3, QUuid::createUuid().toRfc4122()).bind(4, folderId).bind(5, name);
  s.bind(6, flags).bind(7, CatalogNow());
  rc = s.run();
  if (rc == SQLITE_OK) rc = QVCatalogText::add(db, id);
  if (rc != SQLITE_OK) return rc;
  *outId = id;
  if (outMade) *outMade = true;
  return SQLITE_OK;
}

int writeItem(sqlite3* db, const QVCatalogRow& row) {
  // The catalogue's own marks stay as stored: whether the text index holds the row, and whether its
  // file is still to be read (a listed photo written back before its reading is read all the same).
  constexpr int kStoreOwned = QVCatalogSchema::kFlagTextIndexed | QVCatalogSchema::kFlagRecordPending |
                              QVCatalogSchema::kFlagCameraFieldsPending;
  // Only an existing item is changed. Its guid, parent, volume, relative path and added_at are not
  // written, so changes to those fields of row are dropped here.
  QVCatalogStatement s(
      db,
      "UPDATE item SET type = ?2, name = ?3, flags = ?4 | (flags & ?12), sync_state = ?5, sync_policy = ?6, "
      "sort_type = ?7, sort_asc = ?8, sort_folders_top = ?9, rev = ?10, changed_at = ?11, preview_policy = ?13, "
      "catalog_count = ?14, watch_count = ?15 WHERE id = ?1");
  // The caller's copies of the store's own marks are stripped here and the stored ones are put
  // back by (flags & ?12). Both halves are needed: without the first an old row could set a mark
  // again, without the second it would clear one.
  s.bind(1, row.id).bind(2, row.type).bind(3, row.name).bind(4, row.flags & ~kStoreOwned);
  s.bind(5, row.syncState).bind(12, kStoreOwned);
  s.bind(6, row.syncPolicy).bind(7, row.sortType).bind(8, row.sortAscending ? 1 : 0);
  s.bind(9, row.sortFoldersOnTop ? 1 : 0).bind(10, row.revision).bind(11, row.changedAt);
  s.bind(13, row.previewPolicy).bind(14, row.catalogCount).bind(15, row.watchCount);
  const int rc = s.run();
  if (rc != SQLITE_OK) return rc;
  // SQLite counts a matched row as changed even when its values stay the same, so 0 means that no
  // item has this id.
  return sqlite3_changes(db) == 1 ? SQLITE_OK : SQLITE_NOTFOUND;
}

// Gives the id of value among the entries of its kind, adding it when new. The ids in known are
// used without a query, so the map must not outlive a transaction that is rolled back, or it would
// hand out ids of entries that are gone.
int dictId(sqlite3* db, int32_t kind, const QString& value, int64_t* outId, QHash<QString, int64_t>* known) {
  *outId = 0;
  // An empty text has no entry: the id stays 0, and callers store that as NULL.
  if (value.isEmpty()) return SQLITE_OK;
  // The zero character keeps kind and value apart: without it, kind 1 with "2x" and kind 12 with
  // "x" would share the key "12x".
  const QString knownKey = known ? QString::number(kind) + QChar(0) + value : QString();
  if (known) {
    if (const auto it = known->constFind(knownKey); it != known->constEnd()) {
      *outId = it.value();
      return SQLITE_OK;
    }
  }
  QVCatalogStatement find(db, "SELECT id FROM dict WHERE kind = ?1 AND value = ?2");
  find.bind(1, kind).bind(2, value);
  int rc = find.step();
  if (rc == SQLITE_ROW) {
    *outId = find.int64(0);
  } else if (rc == SQLITE_DONE) {
    QVCatalogStatement add(db, "INSERT INTO dict (kind, value) VALUES (?1, ?2)");
    add.bind(1, kind).bind(2, value);
    rc = add.run();
    *outId = sqlite3_last_insert_rowid(db);
    if (rc != SQLITE_OK) return rc;
  } else {
    return rc;
  }
  if (known) known->insert(knownKey, *outId);
  return SQLITE_OK;
}

int writeMedia(sqlite3* db, const QVCatalogRow& row) {
  int64_t camera = 0, lens = 0;
  // Kind 1 holds the cameras and kind 2 the lenses; the ids are needed before the photo row can
  // refer to them.
  int rc = dictId(db, 1, row.camera, &camera);
  if (rc == SQLITE_OK) rc = dictId(db, 2, row.lens, &lens);
  if (rc != SQLITE_OK) return rc;
  // An upsert changes the row in place, so columns not named here, such as those of the record
  // texts, survive; a replace would delete the row first. A NULL overwrites the stored value
  // except in props, layer_count and nde_bits, where it means "keep". nde_bits tests ?25 itself
  // because the inserted value has already been turned from NULL into 0 and could no longer show
  // that none was given.
  QVCatalogStatement s(db,
                       "INSERT INTO photo (item_id, file_size, mtime, file_type, capture_date, edit_date, "
                       "rating, label, user_flags, settings_state, width, height, orientation, megapixels, "
                       "camera_id, lens_id, iso, raw_tier, duration_ms, md_format, props, corrupt_state, "
                       "processing_errors, processed_at, layer_count, nde_bits) VALUES "
                       "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, 1, ?20, "
                       "?21, ?22, ?23, ?24, coalesce(?25, 0)) "
                       "ON CONFLICT(item_id) DO UPDATE SET file_size = excluded.file_size, mtime = excluded.mtime, "
                       "file_type = excluded.file_type, capture_date = excluded.capture_date, "
                       "edit_date = excluded.edit_date, rating = excluded.rating, label = excluded.label, "
                       "user_flags = excluded.user_flags, settings_state = excluded.settings_state, "
                       "width = excluded.width, height = excluded.height, orientation = excluded.orientation, "
                       "megapixels = excluded.megapixels, camera_id = excluded.camera_id, lens_id = excluded.lens_id, "
                       "iso = excluded.iso, raw_tier = excluded.raw_tier, duration_ms = excluded.duration_ms, "
                       "props = coalesce(excluded.props, props), corrupt_state = excluded.corrupt_state, "
                       "processing_errors = excluded.processing_errors, processed_at = excluded.processed_at, "
                       "layer_count = coalesce(excluded.layer_count, layer_count), "
                       "nde_bits = coalesce(?25, nde_bits)");
  s.bind(1, row.id).bind(2, row.fileSize).bind(3, row.mtime).bind(4, row.fileType);
  if (row.hasCapture)
    s.bind(5, row.captureDate);
  else
    s.bindNull(5);
  if (row.hasEdit)
    s.bind(6, row.editDate);
  else
    s.bindNull(6);
  s.bind(7, row.rating).bind(8, row.label).bind(9, row.userFlags).bind(10, row.settingsState);
  s.bind(11, row.width).bind(12, row.height).bind(13, row.orientation);
  // 6000 by 4000 gives 24.0. Both sides become double before the multiplication, so a large
  // product cannot overflow an integer.
  s.bind(14, double(row.width) * double(row.height) / 1e6);
  if (camera)
    s.bind(15, camera);
  else
    s.bindNull(15);
  if (lens)
    s.bind(16, lens);
  else
    s.bindNull(16);
  s.bind(17, row.iso).bind(18, row.rawTier).bind(19, row.durationMs);
  // An empty record is bound as NULL so that the upsert keeps the stored one, as for a row read
  // without its props.
  if (row.props.isEmpty())
    s.bindNull(20);
  else
    s.bind(20, QString::fromUtf8(row.props));
  s.bind(21, row.corruptState).bind(22, row.processingErrors);
  // 0 stands for "not processed" and is stored as NULL, which also clears a time stored earlier.
  if (row.processedAt)
    s.bind(23, row.processedAt);
  else
    s.bindNull(23);
  // A count of 0 or less leaves a stored count as it is.
  if (row.layerCount > 0)
    s.bind(24, row.layerCount);
  else
    s.bindNull(24);
  // Here 0 is a value of its own and is written; only a negative number keeps the stored bits, or
  // gives 0 in a new row.
  if (row.ndeBits >= 0)
    s.bind(25, row.ndeBits);
  else
    s.bindNull(25);
  rc = s.run();
  // A row written without a record keeps its stored one, and with it its record texts.
  if (rc != SQLITE_OK || row.props.isEmpty()) return rc;
  // This comes after the upsert because it updates the photo row, which must exist by then.
  return writeRecordTexts(db, row.id, QString::fromUtf8(row.props));
}

namespace {

// The record text of key (QVCatalogSchema::kRecordTexts) in the JSON of expression props.
QString TablesRecordTextSql(const char* key, const QString& props) {
  // json_valid is tested first because the JSON functions raise an error on malformed text, which
  // would fail the whole statement; this way the result is NULL. Numbers, lists and objects under
  // the key give NULL as well. The key goes into the SQL as it stands, so it must not hold a
  // quote.
  return QStringLiteral("CASE WHEN json_valid(%2) AND json_type(%2, '$.%1') = 'text' THEN json_extract(%2, '$.%1') END")
      .arg(QLatin1String(key), props);
}

}  // namespace

int recordTexts(sqlite3* db, const QString& props, QStringList* outTexts) {
  outTexts->clear();
  // The list has one entry per record text even when props is empty or the read fails, so entry k
  // belongs to kRecordTexts[k] and writeRecordTexts can index it freely.
  for (int k = 0; k < QVCatalogSchema::kRecordTextCount; ++k) outTexts->append(QString());
  if (props.isEmpty()) return SQLITE_OK;
  // Built once, on the first call. Every column reads the same parameter ?1, so one bind serves
  // them all, and the columns stand in the order of kRecordTexts.
  static const QByteArray sSql = [] {
    QStringList columns;
    for (const QVCatalogSchema::RecordText& text : QVCatalogSchema::kRecordTexts)
      columns.append(TablesRecordTextSql(text.key, QStringLiteral("?1")));
    return (QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))).toUtf8();
  }();
  QVCatalogStatement read(db, sSql.constData());
  read.bind(1, props);
  const int rc = read.step();
  if (rc != SQLITE_ROW) return rc;
  for (int k = 0; k < QVCatalogSchema::kRecordTextCount; ++k)
    if (!read.isNull(k)) (*outTexts)[k] = read.text(k);
  return SQLITE_OK;
}

int writeRecordTexts(sqlite3* db, int64_t id, const QString& props) {
  QStringList texts;
  int rc = recordTexts(db, props, &texts);
  // An id stays 0 for a text that is missing or empty, and the loop at the end binds it as NULL,
  // which clears the column.
  int64_t ids[QVCatalogSchema::kRecordTextCount] = {};
  for (int k = 0; k < QVCatalogSchema::kRecordTextCount && rc == SQLITE_OK; ++k)
    rc = dictId(db, QVCatalogSchema::kRecordTexts[k].kind, texts[k], &ids[k]);
  if (rc != SQLITE_OK) return rc;
  static const QByteArray sSql = [] {
    QStringList sets, differs;
    // ?1 is the item, so text k has parameter 2 + k; the binding loop below counts the same way,
    // and the two must change together.
    int bind = 2;
    for (const QVCatalogSchema::RecordText& text : QVCatalogSchema::kRecordTexts) {
      sets.append(QStringLiteral("%1 = ?%2").arg(QLatin1String(text.column)).arg(bind));
      // IS NOT treats NULL as a value, so a change from NULL to an id, or back, is seen; with <>
      // the comparison would be NULL and the row would be skipped. A photo whose texts are
      // unchanged is not written.
      differs.append(QStringLiteral("%1 IS NOT ?%2").arg(QLatin1String(text.column)).arg(bind));
      ++bind;
    }
    return QStringLiteral("UPDATE photo SET %1 WHERE item_id = ?1 AND (%2)")
        .arg(sets.join(QStringLiteral(", ")), differs.join(QStringLiteral(" OR ")))
        .toUtf8();
  }();
  QVCatalogStatement set(db, sSql.constData());
  set.bind(1, id);
  for (int k = 0; k < QVCatalogSchema::kRecordTextCount; ++k) {
    if (ids[k])
      set.bind(2 + k, ids[k]);
    else
      set.bindNull(2 + k);
  }
  return set.run();
}

int writeAllRecordTexts(sqlite3* db) {
  // Each kind over a temporary table of the photos' texts of that kind: its dictionary entries,
  // then the rows whose column differs.
  int rc = SQLITE_OK;
  for (const QVCatalogSchema::RecordText& text : QVCatalogSchema::kRecordTexts) {
    // nullif turns an empty text into NULL, as dictId does, so both ways of writing agree. The
    // left join keeps photos without a text and gives them a NULL id, which clears an outdated
    // column. The table is emptied for each kind because it is used again by the next.
    const QString sql =
        QStringLiteral(
            "CREATE TEMP TABLE IF NOT EXISTS record_text (item_id INTEGER PRIMARY KEY, text TEXT);"
            "DELETE FROM temp.record_text;"
            "INSERT INTO temp.record_text SELECT item_id, nullif(%1, '') FROM photo;"
            "INSERT OR IGNORE INTO dict (kind, value) SELECT DISTINCT %2, text FROM temp.record_text WHERE text IS NOT "
            "NULL;"
            "UPDATE photo SET %3 = c.id FROM (SELECT s.item_id, d.id FROM temp.record_text s LEFT JOIN dict d ON "
            "d.kind = %2 AND d.value = s.text) AS c WHERE photo.item_id = c.item_id AND photo.%3 IS NOT c.id;")
            .arg(TablesRecordTextSql(text.key, QStringLiteral("props")))
            .arg(text.kind)
            .arg(QLatin1String(text.column));
    rc = QVCatalogConnection::exec(db, sql.toUtf8().constData());
    if (rc != SQLITE_OK) break;
  }
  // The table is dropped after a failure too, and the first error is the one reported.
  const int drop = QVCatalogConnection::exec(db, "DROP TABLE IF EXISTS temp.record_text;");
  return rc != SQLITE_OK ? rc : drop;
}

// Walks the path from the top and makes each level that is missing: "A|B|C" ensures "A", then
// "A|B" under it, then "A|B|C". outId receives the id of the last level.
int ensureKeyword(sqlite3* db, const QString& path, int64_t* outId, bool* outMade) {
  const QStringList levels = path.split(QLatin1Char('|'));
  int64_t parent = 0;
  if (outMade) *outMade = false;
  for (qsizetype k = 0; k < levels.size(); ++k) {
    const QString at = levels.mid(0, k + 1).join(QLatin1Char('|'));
    QVCatalogStatement add(db, "INSERT OR IGNORE INTO keyword (parent_id, name, path) VALUES (?1, ?2, ?3)");
    if (parent)
      add.bind(1, parent);
    else
      add.bindNull(1);
    add.bind(2, levels[k]).bind(3, at);
    int rc = add.run();
    if (rc != SQLITE_OK) return rc;
    // Only the last level counts, so parents made on the way are not reported. The number must be
    // read before another insert replaces it; an ignored insert leaves it at 0.
    if (outMade && k + 1 == levels.size()) *outMade = sqlite3_changes(db) > 0;
    // The id is looked up by path because an ignored insert does not set the last inserted row id.
    QVCatalogStatement find(db, "SELECT id FROM keyword WHERE path = ?1");
    find.bind(1, at);
    rc = find.step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_NOTFOUND : rc;
    parent = find.int64(0);
  }
  *outId = parent;
  return SQLITE_OK;
}

int setKeywords(sqlite3* db, int64_t id, const QStringList& paths, QHash<QString, int64_t>* known, bool fresh,
                const LinkValues* values, QStringList* outMade) {
  int rc = SQLITE_OK;
  // With fresh the caller vouches that the item has no links yet. If it had some, they would stay
  // beside the new ones.
  if (!fresh) {
    QVCatalogStatement clear(db, "DELETE FROM photo_keyword WHERE item_id = ?1");
    clear.bind(1, id);
    rc = clear.run();
  }
  // Each link holds the photo's rating and capture date (the searches' index by keyword holds
  // them beside it): given, or read once here (none for an item without a photo row).
  LinkValues stored;
  if (values) {
    stored = *values;
  } else if (rc == SQLITE_OK && !paths.isEmpty()) {
    QVCatalogStatement photo(db, "SELECT rating, capture_date FROM photo WHERE item_id = ?1");
    photo.bind(1, id);
    rc = photo.step();
    if (rc == SQLITE_ROW) {
      // A NULL stays an empty optional and is bound as NULL again, so an absent rating is not
      // mistaken for 0.
      if (!photo.isNull(0)) stored.rating = photo.int64(0);
      if (!photo.isNull(1)) stored.capture = photo.int64(1);
    }
    rc = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
  const std::optional<int64_t>& rating = stored.rating;
  const std::optional<int64_t>& capture = stored.capture;
  // The links go in a few at a time, one statement for each few (a photo has about three).
  static const char* const kLinks[] = {
      "INSERT OR IGNORE INTO photo_keyword (item_id, keyword_id, rating, capture_date) VALUES (?1, ?4, ?2, ?3)",
      "INSERT OR IGNORE INTO photo_keyword (item_id, keyword_id, rating, capture_date) VALUES (?1, ?4, ?2, ?3), "
      "(?1, ?5, ?2, ?3)",
      "INSERT OR IGNORE INTO photo_keyword (item_id, keyword_id, rating, capture_date) VALUES (?1, ?4, ?2, ?3), "
      "(?1, ?5, ?2, ?3), (?1, ?6, ?2, ?3)",
      "INSERT OR IGNORE INTO photo_keyword (item_id, keyword_id, rating, capture_date) VALUES (?1, ?4, ?2, ?3), "
      "(?1, ?5, ?2, ?3), (?1, ?6, ?2, ?3), (?1, ?7, ?2, ?3)"};
  constexpr int kMostLinks = int(std::size(kLinks));
  int64_t keywords[kMostLinks];
  int waiting = 0;
  // Writes the waiting links with the statement for exactly that many, so it must not be called
  // when none wait. With six keywords, four go in within the loop and the last two after it,
  // through kLinks[1].
  const auto link = [&]() {
    QVCatalogStatement add(db, kLinks[waiting - 1]);
    add.bind(1, id);
    if (rating)
      add.bind(2, *rating);
    else
      add.bindNull(2);
    if (capture)
      add.bind(3, *capture);
    else
      add.bindNull(3);
    for (int k = 0; k < waiting; ++k) add.bind(4 + k, keywords[k]);
    waiting = 0;
    return add.run();
  };
  // Paths beyond the first 10000 are left out without an error. A failed delete or photo read
  // above keeps the loop from starting.
  for (qsizetype k = 0; rc == SQLITE_OK && k < std::min<qsizetype>(paths.size(), 10000); ++k) {
    // value gives 0 for a path not in the map, so 0 means "look it up" here. A path repeated in
    // the list is harmless, as its second link is ignored on insert.
    int64_t keyword = known ? known->value(paths[k]) : 0;
    if (!keyword) {
      bool made = false;
      rc = ensureKeyword(db, paths[k], &keyword, &made);
      if (rc != SQLITE_OK) break;
      if (made && outMade) outMade->append(paths[k]);
      if (known) known->insert(paths[k], keyword);
    }
    keywords[waiting++] = keyword;
    if (waiting == kMostLinks) rc = link();
  }
  if (rc == SQLITE_OK && waiting) rc = link();
  return rc;
}

// The item row stays, and readRow then reports it with hasMedia false. An item without a photo row
// is no error, since the delete simply matches nothing.
int removeMedia(sqlite3* db, int64_t id) {
  QVCatalogStatement s(db, "DELETE FROM photo WHERE item_id = ?1");
  s.bind(1, id);
  return s.run();
}

}  // namespace QVCatalogTables
