// The walk over a damaged catalogue's tables and the checked copy of their rows.
#include "QVCatalogSalvage.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QUuid>

#include <functional>
#include <vector>

#include "QVCatalogConnection.h"
#include "QVCatalogStatement.h"
#include "QVCatalogTables.h"
#include "QVExploreService.h"
#include "QVSqliteProcess.h"

namespace QVCatalogSalvage {

namespace {

// A read value as it came: its type and content.
struct SalvageValue {
  int type = SQLITE_NULL;
  int64_t integer = 0;
  double real = 0;
  QByteArray bytes;
};
using SalvageRow = std::vector<SalvageValue>;

// Walks table (the program's column list) in rowid order, calling take for every row read;
// a batch that fails to read is skipped by seeking past it in growing steps.
void SalvageWalk(sqlite3* db, const char* sql, int columns, const std::function<void(int64_t, const SalvageRow&)>& take,
                 int64_t* skipped) {
  int64_t last = 0;
  int64_t step = 1;
  int failures = 0;
  QVCatalogStatement s(db, sql);
  if (s.prepared() != SQLITE_OK) return;  // the table is not readable at all
  while (failures < 64) {
    s.reset();
    s.bind(1, last);
    int rc;
    int rows = 0;
    while ((rc = s.step()) == SQLITE_ROW) {
      const int64_t rowid = s.int64(0);
      if (rowid <= last) break;  // never backwards
      last = rowid;
      SalvageRow row(static_cast<size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        SalvageValue& v = row[size_t(c)];
        v.type = sqlite3_column_type(s.handle(), c + 1);
        if (v.type == SQLITE_INTEGER) v.integer = s.int64(c + 1);
        if (v.type == SQLITE_FLOAT) v.real = s.real(c + 1);
        if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB) v.bytes = s.blob(c + 1);
      }
      take(rowid, row);
      ++rows;
      step = 1;
    }
    if (rc == SQLITE_DONE) return;
    // Unreadable here: seek past it.
    ++*skipped;
    ++failures;
    if (last > INT64_MAX - step) return;
    last += step;
    if (step < (int64_t(1) << 40)) step *= 4;
    (void)rows;
  }
}

bool SalvageText(const SalvageValue& v, int maxBytes, QString* out) {
  if (v.type != SQLITE_TEXT || v.bytes.size() > maxBytes || v.bytes.contains('\0')) return false;
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  *out = decoder.decode(v.bytes);
  return !decoder.hasError();
}

bool SalvageInt(const SalvageValue& v, int64_t low, int64_t high, int64_t* out) {
  if (v.type != SQLITE_INTEGER || v.integer < low || v.integer > high) return false;
  *out = v.integer;
  return true;
}

// An optional integer: NULL or an integer in range.
bool SalvageOptional(const SalvageValue& v, int64_t low, int64_t high, int64_t* out, bool* present) {
  *present = v.type != SQLITE_NULL;
  if (!*present) return true;
  return SalvageInt(v, low, high, out);
}

}  // namespace

int salvage(const QString& damaged, sqlite3* target, QVCatalogSalvageCounts* counts) {
  *counts = QVCatalogSalvageCounts();
  sqlite3* db = nullptr;
  QVSqlitePrepareProcess();
  // A FIFO or a device set aside in the catalogue's place holds nothing to salvage; SQLite's
  // read-only open of it would wait for a writer for ever.
  if (!QVCatalogConnection::isFileOrMissing(damaged)) return SQLITE_OK;
  if (sqlite3_open_v2(QFile::encodeName(damaged).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW,
                      nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return SQLITE_OK;  // nothing to read
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, QVCatalogConnection::kMaxLength);
  int rc = SQLITE_OK;
  const int64_t kMax = INT64_MAX;

  // The GUID, so that keys kept elsewhere go on naming their items.
  {
    QVCatalogStatement s(db, "SELECT value FROM meta WHERE key = 'database_guid'");
    if (s.step() == SQLITE_ROW && !QUuid::fromString(s.text(0)).isNull()) counts->guid = s.text(0);
  }
  {
    QVCatalogStatement s(db, "SELECT count(*) FROM photo");
    if (s.step() == SQLITE_ROW) counts->photosBefore = s.int64(0);
  }

  QSet<int64_t> volumes, dict, items, folders;
  SalvageWalk(
      db, "SELECT rowid, uuid, mount_path, name FROM volume WHERE rowid > ?1 ORDER BY rowid", 3,
      [&](int64_t id, const SalvageRow& row) {
        QString uuid, mount, name;
        if (rc != SQLITE_OK || !SalvageText(row[0], 1024, &uuid) ||
            !SalvageText(row[1], QVExploreService::kMaxPathBytes, &mount) || !mount.startsWith(QLatin1Char('/'))) {
          ++counts->skipped;
          return;
        }
        if (row[2].type != SQLITE_NULL && !SalvageText(row[2], QVExploreService::kMaxNameBytes, &name)) name.clear();
        QVCatalogStatement add(
            target, "INSERT OR IGNORE INTO volume (id, uuid, mount_path, name, online) VALUES (?1, ?2, ?3, ?4, 0)");
        add.bind(1, id).bind(2, uuid).bind(3, mount).bind(4, name);
        rc = add.run();
        if (rc == SQLITE_OK && sqlite3_changes(target)) volumes.insert(id);
      },
      &counts->skipped);
  SalvageWalk(
      db, "SELECT rowid, kind, value FROM dict WHERE rowid > ?1 ORDER BY rowid", 2,
      [&](int64_t id, const SalvageRow& row) {
        int64_t kind = 0;
        QString value;
        if (rc != SQLITE_OK || !SalvageInt(row[0], 0, 100, &kind) ||
            !SalvageText(row[1], QVExploreService::kMaxTextBytes, &value)) {
          ++counts->skipped;
          return;
        }
        QVCatalogStatement add(target, "INSERT OR IGNORE INTO dict (id, kind, value) VALUES (?1, ?2, ?3)");
        add.bind(1, id).bind(2, kind).bind(3, value);
        rc = add.run();
        if (rc == SQLITE_OK && sqlite3_changes(target)) dict.insert(id);
      },
      &counts->skipped);

  // Items: folders need their volume; files need their folder (checked after the walk).
  struct Pending {
    int64_t id, type, parent, flags;
  };
  std::vector<Pending> files;
  SalvageWalk(
      db,
      "SELECT rowid, type, guid, parent_id, volume_id, name, rel_path, flags, sync_state, sync_policy, sort_type, "
      "sort_asc, sort_folders_top, rev, added_at, changed_at FROM item WHERE rowid > ?1 ORDER BY rowid",
      15,
      [&](int64_t id, const SalvageRow& row) {
        int64_t type = 0, parent = 0, volume = 0, flags = 0, sync = 0, policy = 0, sortType = 0, sortAsc = 1, top = 1,
                rev = 0, added = 0, changed = 0;
        bool hasParent = false, hasVolume = false, present = false;
        QString name, rel;
        const bool ok =
            rc == SQLITE_OK && SalvageInt(row[0], 1, 8, &type) && row[1].type == SQLITE_BLOB &&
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
        if (isFolder)
          add.bind(4, volume).bind(6, rel);
        else
          add.bindNull(4).bindNull(6);
        add.bind(5, name).bind(7, flags).bind(8, sync).bind(9, policy).bind(10, sortType).bind(11, sortAsc);
        add.bind(12, top).bind(13, rev).bind(14, added).bind(15, changed);
        rc = add.run();
        if (rc != SQLITE_OK || !sqlite3_changes(target)) return;
        items.insert(id);
        if (isFolder) folders.insert(id);
        if (hasParent) files.push_back({id, type, parent, flags});
      },
      &counts->skipped);
  // Parents: a folder's parent that did not come through is forgotten; a file without its
  // folder has no path and goes.
  for (const Pending& p : files) {
    if (rc != SQLITE_OK) break;
    if (folders.contains(p.parent) || (p.type != 1 && items.contains(p.parent))) {
      QVCatalogStatement link(target, "UPDATE item SET parent_id = ?2 WHERE id = ?1");
      link.bind(1, p.id).bind(2, p.parent);
      rc = link.run();
    } else if (p.type != 1) {
      QVCatalogStatement drop(target, "DELETE FROM item WHERE id = ?1");
      drop.bind(1, p.id);
      rc = drop.run();
      items.remove(p.id);
      ++counts->skipped;
    }
  }
  counts->items = items.size();

  SalvageWalk(
      db,
      "SELECT rowid, file_size, mtime, file_type, capture_date, edit_date, rating, label, user_flags, settings_state, "
      "width, height, orientation, camera_id, lens_id, iso, raw_tier, duration_ms, props FROM photo "
      "WHERE rowid > ?1 ORDER BY rowid",
      18,
      [&](int64_t id, const SalvageRow& row) {
        if (rc != SQLITE_OK || !items.contains(id)) {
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
            {0, 100},  {0, 0xffff},       {0, 0xffff},   {0, 1000000},      {0, 1000000},      {1, 8},
            {1, kMax}, {1, kMax},         {0, 10000000}, {0, 100},          {0, kMax}};
        for (int c = 0; c < 17; ++c) {
          int64_t value = 0;
          bool present = false;
          const bool fits = SalvageOptional(row[size_t(c)], ranges[c][0], ranges[c][1], &value, &present);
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
        if (rc == SQLITE_OK && sqlite3_changes(target)) ++counts->photos;
      },
      &counts->skipped);
  // Each photo's record texts (its place, country, ...) from its record as it came through (the
  // old row's are not copied).
  if (rc == SQLITE_OK) rc = QVCatalogTables::writeAllRecordTexts(target);
  QVCatalogStatement::forget(db);
  sqlite3_close(db);
  if (counts->photosBefore < counts->photos) counts->photosBefore = counts->photos;
  return rc;
}

}  // namespace QVCatalogSalvage
