// The index scans of a damaged catalogue and the rows made from them.
#include "QVCatalogSalvageIndexes.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QUuid>

#include <functional>

#include "QVCatalogSchema.h"
#include "QVCatalogStatement.h"
#include "QVExploreService.h"

namespace QVCatalogSalvageIndexes {

namespace {

// Reads every entry of an index that can be read: forwards until a read fails, then backwards
// (select with its order reversed) until one fails; an entry may be handed over twice.
void IndexScan(sqlite3* db, const QByteArray& select, const char* order, const char* reverse,
               const std::function<void(sqlite3_stmt*)>& take) {
  // The second pass reaches what lies beyond the unreadable spot: if the first stops after entry
  // 39 of 100 and the second, coming from the end, after entry 60, only entries 40 to 59 are lost.
  // Whatever take does must therefore bear the same entry twice.
  for (const char* by : {order, reverse}) {
    const QByteArray sql = select + " ORDER BY " + by;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
      sqlite3_finalize(s);
      return;  // no such index
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) take(s);
    sqlite3_finalize(s);
    if (rc == SQLITE_DONE) return;  // read whole
  }
}

bool IndexText(sqlite3_stmt* s, int column, int maxBytes, QString* out) {
  // The stored type is tested before the text is asked for, since sqlite3_column_text would
  // convert a number or blob to text.
  if (sqlite3_column_type(s, column) != SQLITE_TEXT || sqlite3_column_bytes(s, column) > maxBytes) return false;
  const QByteArray bytes(reinterpret_cast<const char*>(sqlite3_column_text(s, column)), sqlite3_column_bytes(s, column));
  if (bytes.contains('\0')) return false;
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  *out = decoder.decode(bytes);
  // The decoder knows of malformed UTF-8 only after decoding, so out is already written when this
  // returns false; callers use it only on true.
  return !decoder.hasError();
}

// The indexes read here do not give a file's type, so its suffix decides: "CLIP.MOV" becomes type
// 7, while "a.jpg" or a name with no suffix becomes type 2.
bool IndexVideo(const QString& name) {
  static const char* const kVideos[] = {".mp4", ".mov", ".m4v", ".avi", ".mkv", ".mts", ".m2ts", ".3gp", ".webm"};
  for (const char* suffix : kVideos)
    if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace

int rebuildItems(sqlite3* db, sqlite3* target, const QSet<int64_t>& volumes, QHash<int64_t, int32_t>* items,
                 QSet<int64_t>* folders, std::vector<Rebuilt>* rebuilt) {
  QHash<int64_t, QByteArray> guids;
  // INDEXED BY makes the statement fail to prepare where the index is absent, instead of falling
  // back to a scan of the table. The rowid and the guid both lie in the index entry, so lost table
  // pages do not matter.
  IndexScan(db, "SELECT rowid, guid FROM item INDEXED BY sqlite_autoindex_item_1 WHERE guid IS NOT NULL", "guid",
            "guid DESC", [&](sqlite3_stmt* s) {
              if (sqlite3_column_type(s, 1) == SQLITE_BLOB && sqlite3_column_bytes(s, 1) == 16)
                guids.insert(sqlite3_column_int64(s, 0),
                             QByteArray(static_cast<const char*>(sqlite3_column_blob(s, 1)), 16));
            });
  struct Place {
    int64_t parent;
    QString name;
  };
  // Holds anything that has a parent and a usable name, folders and files alike; which of them are
  // folders is learnt only from the scan of item_folder_path below.
  QHash<int64_t, Place> places;
  IndexScan(db, "SELECT rowid, parent_id, name FROM item INDEXED BY item_parent_name WHERE parent_id IS NOT NULL",
            "parent_id, name", "parent_id DESC, name DESC", [&](sqlite3_stmt* s) {
              QString name;
              if (sqlite3_column_type(s, 1) == SQLITE_INTEGER && sqlite3_column_int64(s, 1) > 0 &&
                  IndexText(s, 2, QVExploreService::kMaxNameBytes, &name) && !name.isEmpty())
                places.insert(sqlite3_column_int64(s, 0), {sqlite3_column_int64(s, 1), name});
            });
  // An item keeps its GUID when the index still gave 16 bytes for it, otherwise it gets a new
  // random one.
  const auto guidOf = [&guids](int64_t id) {
    const QByteArray kept = guids.value(id);
    if (kept.size() == 16) return kept;
    return QUuid::createUuid().toRfc4122();
  };
  int rc = SQLITE_OK;
  // Folders: by their volume and path.
  struct Folder {
    int64_t id, volume;
    QString path;
  };
  std::vector<Folder> lost;
  IndexScan(db, "SELECT rowid, volume_id, rel_path FROM item INDEXED BY item_folder_path WHERE type = 1",
            "volume_id, rel_path", "volume_id DESC, rel_path DESC", [&](sqlite3_stmt* s) {
              const int64_t id = sqlite3_column_int64(s, 0);
              QString path;
              // Only volumes that came through are accepted, because volume_id references the
              // volume table.
              if (id > 0 && !items->contains(id) && sqlite3_column_type(s, 1) == SQLITE_INTEGER &&
                  volumes.contains(sqlite3_column_int64(s, 1)) &&
                  IndexText(s, 2, QVExploreService::kMaxPathBytes, &path))
                lost.push_back({id, sqlite3_column_int64(s, 1), path});
            });
  for (const Folder& f : lost) {
    if (rc != SQLITE_OK) break;
    if (items->contains(f.id)) continue;  // read twice
    // A folder no entry places under another is a root the user catalogued.
    const bool root = !places.contains(f.id);
    // A root has no name entry, so its name is the last part of its path: "2023/Trips/Rome" gives
    // "Rome", and a path without a slash is taken whole.
    const QString name = root ? f.path.section(QLatin1Char('/'), -1) : places.value(f.id).name;
    QVCatalogStatement add(target,
                           "INSERT OR IGNORE INTO item (id, type, guid, volume_id, name, rel_path, flags, catalog_count, "
                           "watch_count) VALUES (?1, 1, ?2, ?3, ?4, ?5, ?6, ?7, ?7)");
    add.bind(1, f.id).bindBlob(2, guidOf(f.id)).bind(3, f.volume).bind(4, name).bind(5, f.path);
    add.bind(6, int64_t(QVCatalogSchema::kFlagScanned |
                       (root ? QVCatalogSchema::kFlagRoot | QVCatalogSchema::kFlagWatchedRoot : 0)));
    // A root counts once as catalogued and once as watched, as the upgrade from version 11 to 12
    // sets it; ?7 fills both columns.
    add.bind(7, int64_t(root ? 1 : 0));
    rc = add.run();
    // OR IGNORE drops a row whose id, GUID or volume and path is already taken. No change then
    // means no item, so it must not enter items, folders or rebuilt.
    if (rc != SQLITE_OK || !sqlite3_changes(target)) continue;
    items->insert(f.id, 1);
    folders->insert(f.id);
    // parent_id stays NULL in the new row and the parent is only reported. For a folder, that
    // parent is not checked to have come through.
    rebuilt->push_back({f.id, root ? 0 : places.value(f.id).parent});
  }
  // Photos and videos: by their folder and name. Their records are read again from their files
  // (a photo row without the file's size and time differs from the file) with the marks kept:
  // never marked as never read, which would take the file's rating and label instead.
  for (auto it = places.constBegin(); it != places.constEnd() && rc == SQLITE_OK; ++it) {
    // The folders made above are already in this set, so this loop must run after theirs. An entry
    // whose parent is not a known folder is passed over.
    if (items->contains(it.key()) || !folders->contains(it.value().parent)) continue;
    const int type = IndexVideo(it.value().name) ? 7 : 2;
    QVCatalogStatement add(target,
                           "INSERT OR IGNORE INTO item (id, type, guid, name, flags) VALUES (?1, ?2, ?3, ?4, 0)");
    add.bind(1, it.key()).bind(2, int64_t(type)).bindBlob(3, guidOf(it.key())).bind(4, it.value().name);
    rc = add.run();
    if (rc != SQLITE_OK || !sqlite3_changes(target)) continue;
    items->insert(it.key(), type);
    rebuilt->push_back({it.key(), it.value().parent});
  }
  return rc;
}

int rebuildMarks(sqlite3* db, sqlite3* target, const QHash<int64_t, int32_t>& items, int64_t* records) {
  QSet<int64_t> made;
  int rc = SQLITE_OK;
  // column: the photo row's column the index holds; from its first key on.
  const auto take = [&](const char* column, int64_t low, int64_t high, bool makes) {
    // The four parameters are copied because they end with the call of take, while rc and made are
    // shared by reference across all three scans.
    return [&, column, low, high, makes](sqlite3_stmt* s) {
      const int64_t id = sqlite3_column_int64(s, 0);
      const int32_t type = items.value(id);
      // An id not in items yields type 0 and is refused here. After a failed write the scan runs
      // on, but nothing more is written.
      if (rc != SQLITE_OK || (type != 2 && type != 6 && type != 7) || sqlite3_column_type(s, 1) != SQLITE_INTEGER)
        return;
      const int64_t value = sqlite3_column_int64(s, 1);
      if (value < low || value > high) return;
      if (makes) {
        QVCatalogStatement add(target, "INSERT OR IGNORE INTO photo (item_id, rating) VALUES (?1, ?2)");
        add.bind(1, id).bind(2, value);
        rc = add.run();
        if (rc == SQLITE_OK && sqlite3_changes(target)) made.insert(id);
        return;
      }
      // Only rows made by the rating scan are changed, so a photo row that came through by itself
      // keeps its own label and flags.
      if (!made.contains(id)) return;
      // A column name cannot be bound as a parameter; it comes only from the literals passed to
      // take below.
      const QByteArray sql = QByteArray("UPDATE photo SET ") + column + " = ?2 WHERE item_id = ?1";
      QVCatalogStatement set(target, sql.constData());
      set.bind(1, id).bind(2, value);
      rc = set.run();
    };
  };
  // This scan must come first, as it makes the rows the next two update. The rating is never NULL,
  // so this index has an entry for each photo row, whereas the label and flag indexes leave out
  // zeros, which the columns' defaults supply. A rating of 6 is out of range and makes no row.
  IndexScan(db, "SELECT item_id, rating FROM photo INDEXED BY photo_rating_capture WHERE rating IS NOT NULL",
            "rating, capture_date", "rating DESC, capture_date DESC", take("rating", -1, 5, true));
  IndexScan(db, "SELECT item_id, label FROM photo INDEXED BY photo_label WHERE label <> 0", "label", "label DESC",
            take("label", 0, 5, false));
  IndexScan(db, "SELECT item_id, user_flags FROM photo INDEXED BY photo_user_flags WHERE user_flags <> 0",
            "user_flags", "user_flags DESC", take("user_flags", 0, 0xffff, false));
  *records += made.size();
  return rc;
}

}  // namespace QVCatalogSalvageIndexes
