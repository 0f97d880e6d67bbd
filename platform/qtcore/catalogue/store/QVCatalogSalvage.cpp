// The walk over a damaged catalogue's tables and the checked copy of their rows.
#include "QVCatalogSalvage.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <vector>

#include "QVCatalogConnection.h"
#include "QVCatalogSalvageIndexes.h"
#include "QVCatalogSalvageWalk.h"
#include "QVCatalogSchema.h"
#include "QVCatalogStatement.h"
#include "QVCatalogTables.h"
#include "QVExploreService.h"
#include "QVSalvageSource.h"

namespace QVCatalogSalvage {

namespace {

// A read value as it came: its type and content.
struct SalvageValue {
  // Says which one of the fields below was filled; the others keep their defaults, so a reader
  // must look at type before it uses integer, real or bytes.
  int type = SQLITE_NULL;
  int64_t integer = 0;
  double real = 0;
  // A copy of its own, for text and blobs alike: SQLite's column pointer is gone with the next
  // step of the statement.
  QByteArray bytes;
};
using SalvageRow = std::vector<SalvageValue>;

// The values of a read row from column first on.
SalvageRow SalvageRowOf(sqlite3_stmt* s, int first) {
  // The row's size is the select's column count less its keys. The takes below compare it with the
  // number they expect before they index into it.
  const int columns = sqlite3_column_count(s);
  SalvageRow row(static_cast<size_t>(std::max(0, columns - first)));
  for (int c = first; c < columns; ++c) {
    SalvageValue& v = row[size_t(c - first)];
    v.type = sqlite3_column_type(s, c);
    if (v.type == SQLITE_INTEGER) v.integer = sqlite3_column_int64(s, c);
    if (v.type == SQLITE_FLOAT) v.real = sqlite3_column_double(s, c);
    if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB) {
      // The bytes are taken as a blob even for text, so no conversion touches damaged text before
      // SalvageText checks it. SQLite gives a null pointer for an empty blob, which is then kept
      // as zero bytes with its type intact.
      const void* bytes = sqlite3_column_blob(s, c);
      v.bytes = QByteArray(static_cast<const char*>(bytes), bytes ? sqlite3_column_bytes(s, c) : 0);
    }
  }
  return row;
}

// One table's walk: select names the key column(s) first, then the values; the range
// conditions and orders are added here. take gets the key(s) and the values.
struct SalvageTable {
  const char* select;  // "SELECT k, v1, v2 FROM t"
  const char* key;     // the first key's column
  // When set, select must name this column second, since walk reads the two keys from columns 0
  // and 1.
  const char* key2;    // the second key's column (a table keyed by two integers), or null
};

// Runs the table walks of one salvage. The budget and the highest first key are members because
// they belong to the salvage as a whole and not to one table.
class SalvageReader {
 public:
  // The budget grows with the file, and the constant leaves something to spend when the page count
  // is 0: 1,000 pages give 256 * 1,000 + 4,096 = 260,096.
  SalvageReader(sqlite3* db, int64_t pages) : fDb(db), fBudget(256 * pages + 4096) {}

  // Walks table's keys from 1 to at least hint; reading failures only count.
  // high2: the highest second key (a paired table's).
  void walk(const SalvageTable& table, int64_t hint, int64_t high2,
            const std::function<void(int64_t, int64_t, const SalvageRow&)>& take, int64_t* skipped) {
    // Decides three things together: four range parameters or two, the order's columns, and
    // whether the values start at column 2 or 1.
    const bool paired = table.key2 != nullptr;
    const QByteArray range =
        paired ? QByteArray(" WHERE ") + table.key + " BETWEEN ?1 AND ?2 AND " + table.key2 + " BETWEEN ?3 AND ?4"
               : QByteArray(" WHERE ") + table.key + " BETWEEN ?1 AND ?2";
    const QByteArray order =
        paired ? QByteArray(" ORDER BY ") + table.key + ", " + table.key2 : QByteArray(" ORDER BY ") + table.key;
    // The descending order reverses both keys, so that for a paired table it is the exact mirror
    // of the ascending one.
    const QByteArray reverse = paired ? QByteArray(" ORDER BY ") + table.key + " DESC, " + table.key2 + " DESC"
                                      : QByteArray(" ORDER BY ") + table.key + " DESC";
    const QByteArray up = QByteArray(table.select) + range + order;
    const QByteArray down = QByteArray(table.select) + range + reverse;
    QVCatalogSalvageWalk walker(fDb, up.constData(), down.constData(), paired);
    // The end of the range is settled before the walk, with the caller's hint as a floor; a hint
    // below 0 counts as 0.
    const int64_t high = walker.highestKey(std::max<int64_t>(hint, 0));
    QVCatalogSalvageWalk::Stats stats;
    // Keys are walked from 1, so a row with key 0 or below does not reach take. The upper ends are
    // raised to at least 1, which keeps both ranges valid when the table is empty or no second key
    // is known.
    walker.walk(
        1, std::max<int64_t>(high, 1), 1, std::max<int64_t>(high2, 1), fBudget,
        [&](sqlite3_stmt* s) {
          const int64_t key = sqlite3_column_int64(s, 0);
          const int64_t key2 = paired ? sqlite3_column_int64(s, 1) : 0;
          take(key, key2, SalvageRowOf(s, paired ? 2 : 1));
        },
        &stats);
    *skipped += stats.unreadable;
    // Takes in first keys of whichever table was walked, volumes and keywords included. Second
    // keys are not counted here.
    fHighest = std::max(fHighest, high);
  }
  int64_t highestSeen() const { return fHighest; }

 private:
  sqlite3* fDb;
  int64_t fBudget;
  int64_t fHighest = 0;
};

// Accepts text of at most maxBytes (UTF-8 bytes, not characters) with no NUL and no invalid
// sequence. On a decoding error out has already been written, so a caller that goes on after false
// must clear it.
bool SalvageText(const SalvageValue& v, int maxBytes, QString* out) {
  if (v.type != SQLITE_TEXT || v.bytes.size() > maxBytes || v.bytes.contains('\0')) return false;
  // Stateless makes a sequence cut off at the end of the bytes an error; otherwise the decoder
  // would hold it back for a next call that does not come.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  *out = decoder.decode(v.bytes);
  return !decoder.hasError();
}

// Both ends of the range are allowed. On false out is untouched, and a number stored as text or as
// a float is refused, not converted.
bool SalvageInt(const SalvageValue& v, int64_t low, int64_t high, int64_t* out) {
  if (v.type != SQLITE_INTEGER || v.integer < low || v.integer > high) return false;
  *out = v.integer;
  return true;
}

// An optional integer: NULL or an integer in range.
bool SalvageOptional(const SalvageValue& v, int64_t low, int64_t high, int64_t* out, bool* present) {
  *present = v.type != SQLITE_NULL;
  // NULL is a success that leaves out alone, so the value the caller put there beforehand serves
  // as the column's default.
  if (!*present) return true;
  return SalvageInt(v, low, high, out);
}

}  // namespace

namespace {

// The tables the damaged file holds as tables (a view or anything else of the same name is not read).
QSet<QString> SalvageTables(sqlite3* db) {
  QSet<QString> names;
  // A read error ends the loop just as the last row does. The names read until then stand, and a
  // table that is not among them is later passed over.
  QVCatalogStatement s(db, "SELECT name FROM sqlite_schema WHERE type = 'table'");
  while (s.step() == SQLITE_ROW) names.insert(s.text(0));
  return names;
}

// Reads a count kept as text in meta. A missing row, NULL, a negative number or text that is not
// wholly a number such as "12x" gives 0 with found false, so that a caller can tell a stored 0
// from an unknown one.
int64_t SalvageMetaInt(sqlite3* db, const char* key, bool* found) {
  QVCatalogStatement s(db, "SELECT value FROM meta WHERE key = ?1");
  s.bind(1, QString::fromLatin1(key));
  *found = s.step() == SQLITE_ROW && s.columnType(0) != SQLITE_NULL;
  bool ok = false;
  const int64_t value = *found ? s.text(0).toLongLong(&ok) : 0;
  *found = *found && ok && value >= 0;
  return *found ? value : 0;
}

}  // namespace

// Copies what can be read into target and returns the result of the writes there; unreadable or
// refused rows are counted in skipped. The order of the steps matters: volumes and dict come
// before the items and photos that refer to them, items before their photo rows and memberships,
// keywords before their links, because a reference is kept when its id is in the set an earlier
// step filled.
int salvage(const QString& damaged, sqlite3* target, QVCatalogSalvageCounts* counts) {
  *counts = QVCatalogSalvageCounts();
  // Read-only, untrusted; a file that lost its header through a mended copy.
  QVSalvageSource source(damaged);
  sqlite3* db = source.db();
  if (!db) return SQLITE_OK;  // nothing to read
  // Shared by the lambdas below: a take leaves the result of its insert here, and a walk that
  // finds an error left by an earlier step does nothing.
  int rc = SQLITE_OK;
  const int64_t kMax = INT64_MAX;

  // The GUID, so that keys kept elsewhere go on naming their items.
  {
    QVCatalogStatement s(db, "SELECT value FROM meta WHERE key = 'database_guid'");
    // The text is checked as a UUID but kept as it was stored, so that it compares equal to the
    // keys that were made from it.
    if (s.step() == SQLITE_ROW && !QUuid::fromString(s.text(0)).isNull()) counts->guid = s.text(0);
  }
  {
    // On a damaged table the count may fail; photosBefore then keeps its initial value. The end of
    // the function raises it if more came through than it says.
    QVCatalogStatement s(db, "SELECT count(*) FROM photo");
    if (s.step() == SQLITE_ROW) counts->photosBefore = s.int64(0);
  }
  bool knowsMaxId = false;
  // Serves as the walks' hint and as the floor for the next free id. When it could not be read it
  // is 0, and knowsMaxId makes the end of the function leave extra room.
  const int64_t maxItemId = SalvageMetaInt(db, "max_item_id", &knowsMaxId);
  int64_t pages = 0;
  {
    QVCatalogStatement s(db, "PRAGMA page_count");
    if (s.step() == SQLITE_ROW) pages = s.int64(0);
  }
  // The header's page count may be wrong in a damaged file. Dividing the size by 512, SQLite's
  // smallest page size, cannot give too few pages: a file of 4 MB with pages of 4,096 bytes has
  // 1,024, and counts as 8,192 here.
  pages = std::max<int64_t>(pages, QFileInfo(damaged).size() / 512);
  const QSet<QString> tables = SalvageTables(db);
  SalvageReader reader(db, pages);
  // The second keys of the paired tables are item ids, or keyword ids (set once the keywords are in).
  int64_t high2 = maxItemId;
  // Captures high2 by reference, so the assignments further down change the second key's bound for
  // the walks after them.
  const auto walk = [&](const char* name, const SalvageTable& table, int64_t hint,
                        const std::function<void(int64_t, int64_t, const SalvageRow&)>& take) {
    // A table the file lacks is no error: older or badly damaged files simply bring no rows for
    // it.
    if (rc != SQLITE_OK || !tables.contains(QString::fromLatin1(name))) return;
    reader.walk(table, hint, high2, take, &counts->skipped);
  };

  // Ids that are in target now, not ids merely seen in the damaged file. The later steps test
  // their references against these.
  QSet<int64_t> volumes, dict, folders, keywords;
  QHash<int64_t, int32_t> items;  // the items that came through, by their type
  walk("volume", {"SELECT rowid, uuid, mount_path, name FROM volume", "rowid", nullptr}, 0,
       [&](int64_t id, int64_t, const SalvageRow& row) {
         QString uuid, mount, name;
         if (row.size() != 3 || !SalvageText(row[0], 1024, &uuid) ||
             !SalvageText(row[1], QVExploreService::kMaxPathBytes, &mount) || !mount.startsWith(QLatin1Char('/'))) {
           ++counts->skipped;
           return;
         }
         // The name is not essential, so a bad one does not cost the volume. It is cleared because
         // a failed decoding may have left part of it behind.
         if (row[2].type != SQLITE_NULL && !SalvageText(row[2], QVExploreService::kMaxNameBytes, &name)) name.clear();
         QVCatalogStatement add(
             target, "INSERT OR IGNORE INTO volume (id, uuid, mount_path, name, online) VALUES (?1, ?2, ?3, ?4, 0)");
         add.bind(1, id).bind(2, uuid).bind(3, mount).bind(4, name);
         rc = add.run();
         // An insert that was ignored as a duplicate succeeds with 0 changes; its id is then not
         // added on the strength of a row that was not written.
         if (rc == SQLITE_OK && sqlite3_changes(target)) volumes.insert(id);
       });
  walk("dict", {"SELECT rowid, kind, value FROM dict", "rowid", nullptr}, 0,
       [&](int64_t id, int64_t, const SalvageRow& row) {
         int64_t kind = 0;
         QString value;
         if (row.size() != 2 || !SalvageInt(row[0], 0, 100, &kind) ||
             !SalvageText(row[1], QVExploreService::kMaxTextBytes, &value)) {
           ++counts->skipped;
           return;
         }
         // The id is carried over unchanged, since the photo rows copied later name their camera
         // and lens by it.
         QVCatalogStatement add(target, "INSERT OR IGNORE INTO dict (id, kind, value) VALUES (?1, ?2, ?3)");
         add.bind(1, id).bind(2, kind).bind(3, value);
         rc = add.run();
         if (rc == SQLITE_OK && sqlite3_changes(target)) dict.insert(id);
       });

  // Items: folders need their volume; files need their folder (checked after the walk).
  struct Pending {
    // Items whose parent is linked after the walk. Rows arrive by id, and a child may well have a
    // lower id than its folder.
    int64_t id, type, parent, flags;
  };
  std::vector<Pending> files;
  walk("item",
       {"SELECT rowid, type, guid, parent_id, volume_id, name, rel_path, flags, sync_state, sync_policy, sort_type, "
        "sort_asc, sort_folders_top, rev, added_at, changed_at FROM item",
        "rowid", nullptr},
       maxItemId, [&](int64_t id, int64_t, const SalvageRow& row) {
         // The initial values stand in for NULL columns: ascending order and folders on top are 1,
         // the rest 0.
         int64_t type = 0, parent = 0, volume = 0, flags = 0, sync = 0, policy = 0, sortType = 0, sortAsc = 1, top = 1,
                 rev = 0, added = 0, changed = 0;
         bool hasParent = false, hasVolume = false, present = false;
         QString name, rel;
         // The size is tested first because the tests after it index the row. One required value
         // out of range refuses the whole item, while the optional columns may be NULL. The flag
         // present is shared by those whose absence does not matter.
         const bool ok =
             row.size() == 15 && id > 0 && SalvageInt(row[0], 1, 8, &type) && row[1].type == SQLITE_BLOB &&
             row[1].bytes.size() == 16 && SalvageOptional(row[2], 1, kMax, &parent, &hasParent) &&
             SalvageOptional(row[3], 1, kMax, &volume, &hasVolume) &&
             SalvageText(row[4], QVExploreService::kMaxNameBytes, &name) &&
             (row[5].type == SQLITE_NULL || SalvageText(row[5], QVExploreService::kMaxPathBytes, &rel)) &&
             SalvageInt(row[6], 0, 0xffff, &flags) && SalvageOptional(row[7], 0, 1000, &sync, &present) &&
             SalvageOptional(row[8], 0, 1000, &policy, &present) &&
             SalvageOptional(row[9], 0, 1000, &sortType, &present) &&
             SalvageOptional(row[10], 0, 1, &sortAsc, &present) && SalvageOptional(row[11], 0, 1, &top, &present) &&
             SalvageOptional(row[12], 0, kMax, &rev, &present) && SalvageOptional(row[13], 0, kMax, &added, &present) &&
             SalvageOptional(row[14], 0, kMax, &changed, &present);
         const bool isFolder = type == 1;
         // A folder needs a volume that came through and a relative path stored as text. Of the
         // other types, 3 and 8 may stand without a parent: an item of type 2 with a NULL parent
         // is skipped, one of type 3 is kept.
         if (!ok || (isFolder && (!hasVolume || !volumes.contains(volume) || row[5].type != SQLITE_TEXT)) ||
             (!isFolder && type != 3 && type != 8 && !hasParent)) {
           ++counts->skipped;
           return;
         }
         QVCatalogStatement add(
             target,
             "INSERT OR IGNORE INTO item (id, type, guid, parent_id, volume_id, name, rel_path, flags, "
             "sync_state, sync_policy, sort_type, sort_asc, sort_folders_top, rev, added_at, changed_at) "
             "VALUES (?1, ?2, ?3, NULL, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
         add.bind(1, id).bind(2, type).bindBlob(3, row[1].bytes);
         // For an item that is no folder, a volume or relative path found in the damaged row is
         // dropped, even if it was readable.
         if (isFolder)
           add.bind(4, volume).bind(6, rel);
         else
           add.bindNull(4).bindNull(6);
         add.bind(5, name).bind(7, flags).bind(8, sync).bind(9, policy).bind(10, sortType).bind(11, sortAsc);
         add.bind(12, top).bind(13, rev).bind(14, added).bind(15, changed);
         rc = add.run();
         if (rc != SQLITE_OK || !sqlite3_changes(target)) return;
         items.insert(id, int32_t(type));
         if (isFolder) folders.insert(id);
         // Goes by the flag as salvaged, and runs after the insert because it updates the row just
         // written.
         if (isFolder && (flags & QVCatalogSchema::kFlagRoot)) {
           // A salvaged root counts once, as an upgraded one does (its policy is not salvaged).
           QVCatalogStatement counted(target, "UPDATE item SET catalog_count = 1, watch_count = 1 WHERE id = ?1");
           counted.bind(1, id);
           rc = counted.run();
           if (rc != SQLITE_OK) return;
         }
         // Despite the vector's name, folders with a parent are queued too; the type decides later
         // what a lost parent means for them.
         if (hasParent) files.push_back({id, type, parent, flags});
       });
  // Folders and files whose rows were lost with their pages, from what the indexes still hold.
  {
    std::vector<QVCatalogSalvageIndexes::Rebuilt> rebuilt;
    // Has to run before the parents are linked: it adds to items and folders, so a file that was
    // read whole can find its folder even when that folder's own row was lost.
    if (rc == SQLITE_OK) rc = QVCatalogSalvageIndexes::rebuildItems(db, target, volumes, &items, &folders, &rebuilt);
    for (const QVCatalogSalvageIndexes::Rebuilt& r : rebuilt)
      if (r.parent > 0) files.push_back({r.id, items.value(r.id), r.parent, 0});
  }
  // Parents: a folder's parent that did not come through is forgotten; a file without its
  // folder has no path and goes.
  for (const Pending& p : files) {
    if (rc != SQLITE_OK) break;
    // A folder goes only under a folder, while another item may also lie under an item that is no
    // folder. A folder that fails this matches neither branch and keeps the NULL parent it was
    // inserted with.
    if (folders.contains(p.parent) || (p.type != 1 && items.contains(p.parent))) {
      QVCatalogStatement link(target, "UPDATE item SET parent_id = ?2 WHERE id = ?1");
      link.bind(1, p.id).bind(2, p.parent);
      rc = link.run();
    } else if (p.type != 1) {
      QVCatalogStatement drop(target, "DELETE FROM item WHERE id = ?1");
      drop.bind(1, p.id);
      rc = drop.run();
      // Taking the id out of items as well makes the later walks refuse its photo row, keyword
      // links and memberships, which would otherwise point at a deleted item.
      items.remove(p.id);
      ++counts->skipped;
    }
  }
  // Counted after the parents are settled, so that rebuilt items are in it and dropped ones are
  // not.
  counts->items = items.size();
  for (auto it = items.constBegin(); it != items.constEnd(); ++it)
    counts->photos += it.value() == 2 || it.value() == 6 || it.value() == 7;

  walk(
      "photo",
      {"SELECT rowid, file_size, mtime, file_type, capture_date, edit_date, rating, label, user_flags, settings_state, "
       "width, height, orientation, camera_id, lens_id, iso, raw_tier, duration_ms, props FROM photo",
       "rowid", nullptr},
      maxItemId, [&](int64_t id, int64_t, const SalvageRow& row) {
        // A photo row without its item is skipped, since nothing would give it a name or a folder.
        if (row.size() != 18 || !items.contains(id)) {
          ++counts->skipped;
          return;
        }
        QVCatalogStatement add(target,
                               "INSERT OR IGNORE INTO photo (item_id, file_size, mtime, file_type, capture_date, "
                               "edit_date, rating, label, user_flags, settings_state, width, height, orientation, "
                               "camera_id, lens_id, iso, raw_tier, duration_ms, props) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
                               "?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)");
        add.bind(1, id);
        // Integers in range, else NULL (or 0 for the user's marks); references only to rows that came through.
        const int64_t ranges[][2] = {
            {0, kMax}, {INT64_MIN, kMax}, {0, 100},      {INT64_MIN, kMax}, {INT64_MIN, kMax}, {-1, 5},
            {0, 5},    {0, 0xffff},       {0, 0xffff},   {0, 1000000},      {0, 1000000},      {1, 8},
            {1, kMax}, {1, kMax},         {0, 10000000}, {0, 100},          {0, kMax}};
        // Value c goes to parameter c + 2, as ?1 is the item id. The ranges follow the select's
        // order: for c = 5, the rating, the range is -1 to 5 and the parameter ?7, so a stored 9
        // is written as 0. For c = 9, the width, a stored 2,000,000 becomes NULL. A bad value
        // costs its own column and not the row.
        for (int c = 0; c < 17; ++c) {
          int64_t value = 0;
          bool present = false;
          const bool fits = SalvageOptional(row[size_t(c)], ranges[c][0], ranges[c][1], &value, &present);
          // The camera and the lens. An id whose dict row did not come through is written as NULL,
          // not left dangling.
          const bool reference = c == 12 || c == 13;
          if (fits && present && (!reference || dict.contains(value)))
            add.bind(c + 2, value);
          else if (c >= 5 && c <= 8)
            add.bind(c + 2, 0);
          else
            add.bindNull(c + 2);
        }
        QString props;
        if (SalvageText(row[17], QVExploreService::kMaxMetadataBytes, &props))
          add.bind(19, props);
        else
          add.bindNull(19);
        rc = add.run();
        if (rc == SQLITE_OK && sqlite3_changes(target)) ++counts->records;
      });

  // Photos whose rows were lost keep the marks the photo table's indexes still hold.
  if (rc == SQLITE_OK) rc = QVCatalogSalvageIndexes::rebuildMarks(db, target, items, &counts->records);

  // Keywords: each under its parent when that came through, else under the levels its path
  // names (made when missing).
  QHash<int64_t, int64_t> keywordParents;
  // Parents are left NULL during the walk, because a keyword's parent may have a higher id and
  // arrive later.
  walk("keyword", {"SELECT rowid, parent_id, name, path FROM keyword", "rowid", nullptr}, 0,
       [&](int64_t id, int64_t, const SalvageRow& row) {
         int64_t parent = 0;
         bool hasParent = false;
         QString name, path;
         if (row.size() != 3 || id <= 0 || !SalvageOptional(row[0], 1, kMax, &parent, &hasParent) ||
             !SalvageText(row[1], QVExploreService::kMaxTextBytes, &name) ||
             !SalvageText(row[2], QVExploreService::kMaxTextBytes, &path) || path.isEmpty()) {
           ++counts->skipped;
           return;
         }
         QVCatalogStatement add(target,
                                "INSERT OR IGNORE INTO keyword (id, parent_id, name, path) VALUES (?1, NULL, ?2, ?3)");
         add.bind(1, id).bind(2, name).bind(3, path);
         rc = add.run();
         if (rc != SQLITE_OK || !sqlite3_changes(target)) return;
         keywords.insert(id);
         // A keyword whose path has levels is queued even without a parent id, with 0 in its
         // place; 0 is not in keywords, so the loop below works the parent out from the path.
         if (hasParent || path.contains(QLatin1Char('|'))) keywordParents.insert(id, hasParent ? parent : 0);
       });
  for (auto it = keywordParents.constBegin(); it != keywordParents.constEnd() && rc == SQLITE_OK; ++it) {
    int64_t parent = it.value();
    if (!keywords.contains(parent)) {
      parent = 0;
      QString path;
      {
        // The path is read back from target, which spares keeping every path in memory for the few
        // keywords that need it.
        QVCatalogStatement s(target, "SELECT path FROM keyword WHERE id = ?1");
        s.bind(1, it.key());
        if (s.step() == SQLITE_ROW) path = s.text(0);
      }
      const qsizetype bar = path.lastIndexOf(QLatin1Char('|'));
      // For "Places|Norway|Oslo" the parent's path is "Places|Norway". A bar at position 0 names
      // no level above, so such a keyword stays at the top.
      if (bar > 0) rc = QVCatalogTables::ensureKeyword(target, path.left(bar), &parent);
    }
    // A keyword that names itself as its parent would form a loop, so it is left at the top.
    if (rc != SQLITE_OK || parent == 0 || parent == it.key()) continue;
    QVCatalogStatement link(target, "UPDATE keyword SET parent_id = ?2 WHERE id = ?1");
    link.bind(1, it.key()).bind(2, parent);
    rc = link.run();
  }
  // The second key is now a keyword id, so its range shrinks to the highest keyword that was
  // copied. Keywords made just above are not in the set: a new one may have been given a lost
  // keyword's number, and links to that number must not attach to it.
  high2 = 0;
  for (int64_t id : keywords) high2 = std::max(high2, id);
  walk("photo_keyword", {"SELECT item_id, keyword_id FROM photo_keyword", "item_id", "keyword_id"}, maxItemId,
       [&](int64_t id, int64_t keyword, const SalvageRow&) {
         if (!items.contains(id) || !keywords.contains(keyword)) {
           ++counts->skipped;
           return;
         }
         QVCatalogStatement add(target, "INSERT OR IGNORE INTO photo_keyword (item_id, keyword_id) VALUES (?1, ?2)");
         add.bind(1, id).bind(2, keyword);
         rc = add.run();
       });
  // Albums' members and the custom orders of containers: both ends came through.
  const auto ordered = [&](const char* table, bool albumsOnly) {
    // table and albumsOnly are captured by value because this lambda outlives the call of ordered
    // that made it; the other names belong to salvage and may be referenced.
    return [&, table, albumsOnly](int64_t container, int64_t id, const SalvageRow& row) {
      int64_t position = 0;
      if (row.size() != 1 || !items.contains(container) || !items.contains(id) ||
          (albumsOnly && items.value(container) != 3) || !SalvageInt(row[0], INT64_MIN, kMax, &position)) {
        ++counts->skipped;
        return;
      }
      // A table's name cannot be a bound parameter, so it is pasted in; the two callers below pass
      // literals.
      const QByteArray sql = QByteArray("INSERT OR IGNORE INTO ") + table +
                             (albumsOnly ? " (album_id, item_id, position)" : " (container_id, item_id, position)") +
                             " VALUES (?1, ?2, ?3)";
      QVCatalogStatement add(target, sql.constData());
      add.bind(1, container).bind(2, id).bind(3, position);
      rc = add.run();
    };
  };
  // The second key is an item id again. Items rebuilt from the indexes may lie above both the
  // stored maximum and the keys the walks saw, hence the pass over items as well.
  high2 = std::max(maxItemId, reader.highestSeen());
  for (auto it = items.constBegin(); it != items.constEnd(); ++it) high2 = std::max(high2, it.key());
  walk("album_member", {"SELECT album_id, item_id, position FROM album_member", "album_id", "item_id"}, maxItemId,
       ordered("album_member", true));
  walk("custom_order", {"SELECT container_id, item_id, position FROM custom_order", "container_id", "item_id"},
       maxItemId, ordered("custom_order", false));
  walk("smart_album", {"SELECT item_id, query FROM smart_album", "item_id", nullptr}, maxItemId,
       [&](int64_t id, int64_t, const SalvageRow& row) {
         QString query;
         // items.value gives 0 for an id that is not there, so this one test refuses both a
         // missing item and one of another type.
         if (row.size() != 1 || items.value(id) != 8 || !SalvageText(row[0], QVCatalogConnection::kMaxLength, &query)) {
           ++counts->skipped;
           return;
         }
         QVCatalogStatement add(target, "INSERT OR IGNORE INTO smart_album (item_id, query) VALUES (?1, ?2)");
         add.bind(1, id).bind(2, query);
         rc = add.run();
       });
  walk("album_label", {"SELECT item_id, label FROM album_label", "item_id", nullptr}, maxItemId,
       [&](int64_t id, int64_t, const SalvageRow& row) {
         int64_t label = 0;
         bool hasLabel = false;
         // SalvageOptional accepts NULL, but a label row without a label says nothing, so it is
         // refused separately.
         if (row.size() != 1 || items.value(id) != 3 || !SalvageOptional(row[0], 1, 5, &label, &hasLabel) ||
             !hasLabel) {
           ++counts->skipped;
           return;
         }
         QVCatalogStatement add(target, "INSERT OR IGNORE INTO album_label (item_id, label) VALUES (?1, ?2)");
         add.bind(1, id).bind(2, label);
         rc = add.run();
       });
  walk("publish", {"SELECT item_id, service, remote_id, published_at FROM publish", "item_id", nullptr}, maxItemId,
       [&](int64_t id, int64_t, const SalvageRow& row) {
         QString service, remote;
         int64_t at = 0;
         bool hasAt = false;
         if (row.size() != 3 || !items.contains(id) ||
             !SalvageText(row[0], QVExploreService::kMaxTextBytes, &service) ||
             (row[1].type != SQLITE_NULL && !SalvageText(row[1], QVExploreService::kMaxTextBytes, &remote)) ||
             !SalvageOptional(row[2], INT64_MIN, kMax, &at, &hasAt)) {
           ++counts->skipped;
           return;
         }
         QVCatalogStatement add(
             target,
             "INSERT OR IGNORE INTO publish (item_id, service, remote_id, published_at) VALUES (?1, ?2, ?3, ?4)");
         add.bind(1, id).bind(2, service);
         // NULL is carried over as NULL, which keeps a missing remote id apart from an empty one.
         if (row[1].type == SQLITE_NULL)
           add.bindNull(3);
         else
           add.bind(3, remote);
         // Decided by hasAt and not by the value, as 0 and negative times are accepted by the
         // range above.
         if (hasAt)
           add.bind(4, at);
         else
           add.bindNull(4);
         rc = add.run();
       });

  // Marks still to be written into their files.
  walk("pending_write", {"SELECT item_id, what, queued_at FROM pending_write", "item_id", nullptr}, maxItemId,
       [&](int64_t id, int64_t, const SalvageRow& row) {
         int64_t what = 0, queued = 0;
         if (row.size() != 2 || !items.contains(id) || !SalvageInt(row[0], 1, 3, &what) ||
             !SalvageInt(row[1], INT64_MIN, kMax, &queued)) {
           ++counts->skipped;
           return;
         }
         QVCatalogStatement add(target, "INSERT OR IGNORE INTO pending_write (item_id, what, queued_at) VALUES (?1, ?2, ?3)");
         add.bind(1, id).bind(2, what).bind(3, queued);
         rc = add.run();
       });

  // Ids are never handed out again: past the highest the damaged file named or held (with room
  // for ids it handed out that no readable row shows, when its own count could not be read).
  int64_t highest = std::max(maxItemId, reader.highestSeen());
  for (auto it = items.constBegin(); it != items.constEnd(); ++it) highest = std::max(highest, it.key());
  // The room is added only where it cannot overflow: with an unreadable count and a highest id of
  // 1,200, the stored maximum becomes 66,736.
  if (!knowsMaxId && highest < kMax - 65536) highest += 65536;
  if (rc == SQLITE_OK) rc = QVCatalogTables::writeMeta(target, "max_item_id", QString::number(highest));
  // Each photo's record texts (its place, country, ...) from its record as it came through (the
  // old row's are not copied).
  if (rc == SQLITE_OK) rc = QVCatalogTables::writeAllRecordTexts(target);
  // Keeps the report consistent when the damaged table counted too few: 40 counted, 55 photos and
  // 52 records give 55. A negative value, meaning the count could not be read, is left as it is.
  if (counts->photosBefore >= 0)
    counts->photosBefore = std::max({counts->photosBefore, counts->photos, counts->records});
  return rc;
}

}  // namespace QVCatalogSalvage
