// The key walk over a damaged settings store's records.
#include "QVNDSettingsSalvage.h"

#include <QByteArray>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include "QVCatalogSalvageWalk.h"
#include "QVSalvageSource.h"

namespace QVNDSettingsSalvage {

namespace {

// The longest text and record kept: a photo's key or name is short; its record is a settings
// archive, capped where the archive reader caps it.
constexpr int kSalvageTextBytes = 4096;
// 64 << 20 is 67,108,864 bytes. A blob of exactly that size is still kept; one byte more makes the
// whole row count as skipped, as nothing is ever cut to fit.
constexpr int kSalvageDataBytes = 64 << 20;

// Checks the stored type first, because asking SQLite for the text of a number or a blob would
// convert it and hide the damage. out is only meaningful when the answer is true.
bool SalvageText(sqlite3_stmt* s, int column, QByteArray* out) {
  if (sqlite3_column_type(s, column) != SQLITE_TEXT) return false;
  const int bytes = sqlite3_column_bytes(s, column);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  if (bytes > kSalvageTextBytes || (bytes > 0 && !text)) return false;
  *out = QByteArray(text, bytes);
  // Bytes that are not UTF-8 decode to the replacement character and so encode differently: a lone
  // FF comes back as EF BF BD and is refused. A zero byte is refused too.
  return !out->contains('\0') && QString::fromUtf8(*out).toUtf8() == *out;
}

}  // namespace

// Walks the damaged table by rowid and puts each row that passes its checks through one reused
// insert. The caller owns the transaction: nothing here begins, commits or rolls back, so after a
// failed write the caller decides about the rows already inserted.
int salvage(const QString& damaged, sqlite3* target, QVNDSettingsSalvageCounts* counts) {
  *counts = QVNDSettingsSalvageCounts();
  QVSalvageSource source(damaged);
  // A source that gives no connection is a reading failure, not a writing one: the counts stay
  // zero and target is untouched.
  if (!source.db()) return SQLITE_OK;
  const char* up =
      "SELECT rowid, photo_guid, key, data, usage, uuid, name, plugin_ids, modified FROM photo_settings "
      "WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid";
  const char* down =
      "SELECT rowid, photo_guid, key, data, usage, uuid, name, plugin_ids, modified FROM photo_settings "
      "WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid DESC";
  QVCatalogSalvageWalk walker(source.db(), up, down, false);
  // SQLite's smallest page is 512 bytes, so this is never below the number of pages in the file. A
  // file of 1 MiB gives 2048, and the walk below gets 256 * 2048 + 4096 = 528,384 as its last
  // number.
  const int64_t pages = std::max<int64_t>(1, QFileInfo(damaged).size() / 512);
  const int64_t high = walker.highestKey(0);
  sqlite3_stmt* insert = nullptr;
  int rc = sqlite3_prepare_v2(target,
                              "INSERT OR IGNORE INTO photo_settings(photo_guid, key, data, usage, uuid, name, "
                              "plugin_ids, modified) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                              -1, &insert, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(insert);
    return rc;
  }
  QSet<QByteArray> photos;
  QVCatalogSalvageWalk::Stats stats;
  walker.walk(
      1, std::max<int64_t>(high, 1), 1, 1, 256 * pages + 4096,
      [&](sqlite3_stmt* s) {
        // After the first failed insert the walk may still hand over rows; they are ignored so
        // that rc keeps the first error.
        if (rc != SQLITE_OK) return;
        QByteArray guid, key, uuid, name, plugins;
        const bool ok = SalvageText(s, 1, &guid) && !guid.isEmpty() && SalvageText(s, 2, &key) && !key.isEmpty() &&
                        sqlite3_column_type(s, 3) == SQLITE_BLOB && sqlite3_column_bytes(s, 3) > 0 &&
                        sqlite3_column_bytes(s, 3) <= kSalvageDataBytes &&
                        sqlite3_column_type(s, 4) == SQLITE_INTEGER && SalvageText(s, 5, &uuid) &&
                        SalvageText(s, 6, &name) && SalvageText(s, 7, &plugins) &&
                        sqlite3_column_type(s, 8) == SQLITE_INTEGER;
        const int64_t usage = ok ? sqlite3_column_int64(s, 4) : 0;
        // A usage of 65535 passes and 65536 is refused. The value is only read once the row's
        // types are known to be right.
        if (!ok || usage < 0 || usage > 0xffff) {
          ++counts->skipped;
          return;
        }
        // A stepped statement takes no new bindings until it is reset.
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, guid.constData(), int(guid.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 3, sqlite3_column_blob(s, 3), sqlite3_column_bytes(s, 3), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 4, usage);
        sqlite3_bind_text(insert, 5, uuid.constData(), int(uuid.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 7, plugins.constData(), int(plugins.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 8, sqlite3_column_int64(s, 8));
        const int step = sqlite3_step(insert);
        if (step != SQLITE_DONE) {
          rc = step;
          return;
        }
        // A row whose photo and key are already in target is ignored by the insert: the step still
        // answers SQLITE_DONE but changes nothing, so the row counts neither as a record nor as
        // skipped.
        if (sqlite3_changes(target) > 0) {
          ++counts->records;
          photos.insert(guid);
        }
      },
      &stats);
  sqlite3_finalize(insert);
  counts->skipped += stats.unreadable;
  counts->photos = photos.size();
  return rc;
}

}  // namespace QVNDSettingsSalvage
