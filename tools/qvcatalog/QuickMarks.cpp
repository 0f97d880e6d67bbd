// The quick road of a marks change: the catalogue file taken as the service's start takes it,
// each photo found by its path or its key, the marks written by the catalogue's own marks change, the file
// left as the service's stop leaves it.
#include "QuickMarks.h"

#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include "QVCatalogFileCheck.h"
#include "QVCatalogFileLock.h"
#include "QVCatalogMarks.h"
#include "QVCatalogMounts.h"
#include "QVCatalogOpen.h"
#include "QVCatalogPaths.h"
#include "QVCatalogSchemaFacts.h"
#include "QVCatalogSetChanges.h"
#include "QVCatalogStatementCache.h"
#include "QVCatalogStatistics.h"

namespace QuickMarks {

namespace {

// How long a start waits for another process that holds the catalogue alone (the service's).
constexpr auto kQuickLockWait = std::chrono::milliseconds(30000);
// The longest path the catalogue keeps, in bytes.
constexpr size_t kQuickMaxPathBytes = 4096;

struct Wanted {
  std::optional<int32_t> rating, label, flag;
};

// A number as the service's tool reads it, in the plain form every reading takes ("-12", "3").
bool QuickNumber(const std::string& text, int32_t* out) {
  size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;
  if (text.size() == at || text.size() - at > 9) return false;
  for (size_t k = at; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return false;
  *out = int32_t(std::strtol(text.c_str(), nullptr, 10));
  return true;
}

// The words' marks and paths; false for anything but marks given as plain numbers and at least one path.
bool QuickParse(const std::vector<std::string>& words, Wanted* wanted, std::vector<std::string>* paths) {
  size_t k = 0;
  while (k < words.size() && words[k].compare(0, 2, "--") == 0) {
    const std::string& what = words[k];
    if (k + 1 >= words.size()) return false;
    int32_t value = 0;
    if (!QuickNumber(words[k + 1], &value)) return false;
    if (what == "--rating")
      wanted->rating = value;
    else if (what == "--label")
      wanted->label = value;
    else if (what == "--flag")
      wanted->flag = value;
    else
      return false;  // --write-file, --capture, --metadata and what the tool refuses
    k += 2;
  }
  if (k == words.size() || (!wanted->rating && !wanted->label && !wanted->flag)) return false;
  paths->assign(words.begin() + long(k), words.end());
  return true;
}

bool QuickUtf8(const std::string& text) {
  for (size_t k = 0; k < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    const size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || k + length > text.size()) return false;
    for (size_t m = 1; m < length; ++m)
      if ((static_cast<unsigned char>(text[k + m]) >> 6) != 2) return false;
    if (length == 2 && c < 0xc2) return false;  // overlong
    k += length;
  }
  return true;
}

// The photo's absolute path as the tool makes it of what was typed, when that needs no cleaning:
// empty for a key's text ("1:42"), a relative part ("." or ".."), a doubled or trailing slash,
// or text that is not UTF-8.
std::string QuickAbsolute(const std::string& text) {
  if (text.empty() || (text[0] != '/' && text.find(':') != std::string::npos)) return std::string();
  std::string path = text;
  if (path[0] != '/') {
    char here[PATH_MAX];
    if (!::getcwd(here, sizeof here) || here[0] != '/') return std::string();
    path = std::string(here) + (std::strcmp(here, "/") == 0 ? "" : "/") + text;
  }
  if (path.size() < 2 || path.back() == '/' || path.find("//") != std::string::npos ||
      path.find("/./") != std::string::npos || path.find("/../") != std::string::npos)
    return std::string();
  const auto ends = [&path](const char* tail) {
    const size_t n = std::strlen(tail);
    return path.size() >= n && path.compare(path.size() - n, n, tail) == 0;
  };
  if (ends("/.") || ends("/..") || path.size() > kQuickMaxPathBytes || !QuickUtf8(path)) return std::string();
  return path;
}

// The identifier of a key's text as the tool reads it in its plain form ("1:42": a photo of the
// catalogue, origin 1); 0 for anything else (another origin, a sign, a space, more than 18 digits).
int64_t QuickKey(const std::string& text) {
  if (text.size() < 3 || text.size() > 20 || text.compare(0, 2, "1:") != 0) return 0;
  for (size_t k = 2; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return 0;
  return int64_t(std::strtoll(text.c_str() + 2, nullptr, 10));
}

// The meta table as the service's start reads it: whether it takes the file as it is, without
// making, finishing, naming or upgrading anything; and whether its last session closed it.
bool QuickMetaReady(sqlite3* db, bool alone, bool* cleanClose) {
  QVCatalogStatementCache::Use s(db, "SELECT key, value FROM meta");
  if (s.prepared() != SQLITE_OK) return false;
  int schema = 0;
  bool guid = false, createdBy = false, bulkLoad = false;
  *cleanClose = true;
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    const char* value = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
    if (!key || !value) continue;
    const std::string text(value);
    if (std::strcmp(key, "schema_version") == 0) schema = std::atoi(value);
    // A GUID in its usual text (36 characters of hexadecimal digits and four dashes).
    if (std::strcmp(key, "database_guid") == 0) {
      guid = text.size() == 36;
      for (size_t k = 0; guid && k < text.size(); ++k)
        guid = (k == 8 || k == 13 || k == 18 || k == 23) ? text[k] == '-'
                                                         : std::isxdigit(static_cast<unsigned char>(text[k])) != 0;
    }
    if (std::strcmp(key, "last_clean_close") == 0) *cleanClose = text != "0";
    if (std::strcmp(key, "bulk_load") == 0) bulkLoad = text == "1";
    if (std::strcmp(key, "created_by") == 0) createdBy = !text.empty();
  }
  return rc == SQLITE_DONE && schema == QVCatalogSchema::kVersion && guid && createdBy && !(alone && bulkLoad);
}

// Whether a start holding the lock alone would set something aside first: a catalogue some
// killed start was making.
bool QuickUnfinished(const std::string& core) {
  DIR* dir = ::opendir(core.c_str());
  if (!dir) return true;
  static constexpr char kUnfinished[] = "catalog.sqlite.new-";
  bool found = false;
  while (const dirent* entry = ::readdir(dir))
    if (std::strncmp(entry->d_name, kUnfinished, sizeof(kUnfinished) - 1) == 0) found = true;
  ::closedir(dir);
  return found;
}

int QuickExec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Whether a pending write of a photo's marks into its file waits (the service's start finishes it).
bool QuickPendingWrites(sqlite3* db) {
  QVCatalogStatementCache::Use s(db, "SELECT 1 FROM pending_write LIMIT 1");
  return s.prepared() != SQLITE_OK || sqlite3_step(s.get()) != SQLITE_DONE;
}

// The catalogued photo, version or video at path, with its marks' row: false when the service
// would answer otherwise (not catalogued, removed, no photo row, not found).
// A key's identifier (id > 0) names it without its path.
bool QuickFind(sqlite3* db, const std::vector<QVCatalogMounts::Mount>& mounts, const std::string& path, int64_t id,
               QVCatalogMarks::Row* out) {
  if (id <= 0) {
    std::string folder, name;
    QVCatalogPaths::split(path, &folder, &name);
    const QVCatalogMounts::Mount mount = QVCatalogMounts::holding(mounts, folder);
    if (QVCatalogPaths::findFile(db, mount.uuid, QVCatalogMounts::relativePath(mount.root, folder), name, &id) !=
        SQLITE_OK)
      return false;
  }
  if (QVCatalogMarks::read(db, id, out) != SQLITE_OK) return false;
  const bool media = out->type == 2 || out->type == 6 || out->type == 7;
  const int hidden = QVCatalogSchema::kFlagRemoved | QVCatalogSchema::kFlagNotCatalogued;
  return media && out->hasMedia && (out->flags & hidden) == 0;
}

// Each photo's marks in one transaction, with what the service's writer writes beside them (the
// search sets' counts, the mark that the file is being written, here at once the mark of its
// close, which its stop writes): SQLite's result, everything rolled back when not SQLITE_OK.
int QuickWrite(sqlite3* db, const std::string& path, const std::vector<QVCatalogMarks::Row>& rows,
               const Wanted& wanted) {
  QVCatalogSetChanges changes;
  changes.watch(db);
  int rc = QuickExec(db, "BEGIN IMMEDIATE;");
  if (rc != SQLITE_OK) return rc;
  const int64_t now = int64_t(std::time(nullptr));
  for (const QVCatalogMarks::Row& stored : rows) {
    // The rows were read before this transaction: read again inside it, as the service does.
    QVCatalogMarks::Row row;
    rc = QVCatalogMarks::read(db, stored.id, &row);
    if (rc != SQLITE_OK) break;
    const QVCatalogMarks::Wanted marks{wanted.rating.value_or(row.rating), wanted.label.value_or(row.label),
                                       wanted.flag.value_or(row.userFlags),
                                       (row.flags & QVCatalogSchema::kFlagBadFile) != 0};
    // The marks as a whole in their ranges (a label another program stored out of range refuses a
    // rating alone too): the service answers that.
    if (!QVCatalogMarks::fit(marks.rating, marks.label)) {
      rc = SQLITE_RANGE;
      break;
    }
    rc = QVCatalogMarks::write(db, QVCatalogMarks::next(row, marks, false, now));
    if (rc != SQLITE_OK) break;
  }
  if (rc == SQLITE_OK) rc = changes.bump(db);
  if (rc == SQLITE_OK) {
    // The file changes from here on: its stamp goes before the commit.
    QVCatalogFileCheck::removeStamp(path);
    QVCatalogStatementCache::Use mark(db, "INSERT OR REPLACE INTO meta (key, value) VALUES ('last_clean_close', '1')");
    rc = mark.prepared();
    if (rc == SQLITE_OK) rc = sqlite3_step(mark.get());
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc == SQLITE_OK) rc = QuickExec(db, "COMMIT;");
  if (rc != SQLITE_OK) QuickExec(db, "ROLLBACK;");
  QVCatalogSetChanges::unwatch(db);
  return rc;
}

void QuickClose(sqlite3* db) {
  if (!db) return;
  QVCatalogStatementCache::forget(db);
  sqlite3_close(db);
}

}  // namespace

Outcome run(const std::string& datastore, const std::vector<std::string>& words) {
  Wanted wanted;
  std::vector<std::string> typed;
  if (!QuickParse(words, &wanted, &typed)) return Outcome::kHandOver;
  if ((wanted.rating || wanted.label) && !QVCatalogMarks::fit(wanted.rating.value_or(0), wanted.label.value_or(0)))
    return Outcome::kHandOver;
  // Each photo by its path, or by its key (the path then left empty).
  std::vector<std::string> paths;
  std::vector<int64_t> keys;
  for (const std::string& text : typed) {
    keys.push_back(QuickKey(text));
    paths.push_back(keys.back() > 0 ? std::string() : QuickAbsolute(text));
    if (keys.back() <= 0 && paths.back().empty()) return Outcome::kHandOver;
  }
  const std::string core = datastore + "/Core";
  const std::string path = core + "/catalog.sqlite";
  // A catalogue file of its own (not a link to one kept elsewhere, nothing to make or set aside).
  struct stat info {};
  if (::lstat(core.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return Outcome::kHandOver;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return Outcome::kHandOver;
  QVCatalogFileLock lock(core + "/catalog.lock");
  if (lock.acquire(kQuickLockWait) != 0) return Outcome::kHandOver;
  const bool alone = lock.tryAlone();
  // Alone, the service's start looks at the file first: any sign of damage is its to judge.
  if (alone && (QuickUnfinished(core) || ::access(QVCatalogFileCheck::damageMarker(path).c_str(), F_OK) == 0 ||
                !QVCatalogFileCheck::wholeLength(path)))
    return Outcome::kHandOver;
  sqlite3* db = nullptr;
  if (QVCatalogOpen::open(path.c_str(), false, SQLITE_OPEN_READWRITE, &db) != SQLITE_OK ||
      QVCatalogOpen::makeWriter(db, false) != SQLITE_OK) {
    QuickClose(db);
    return Outcome::kHandOver;
  }
  // As the service's writer: the log is copied into the file at the stop, never inside a commit.
  sqlite3_wal_autocheckpoint(db, 0);
  bool cleanClose = true;
  bool ready = QuickMetaReady(db, alone, &cleanClose);
  // Changed since its last close (by another program, or a session that did not close): the look
  // at its header, length and tree roots; where they disagree the service checks it whole.
  if (ready && alone && !(cleanClose && QVCatalogFileCheck::matchesStamp(path)))
    ready = QVCatalogFileCheck::disagreement(path, db).empty();
  // The look done, the file is shared with the processes that open it.
  if (alone) lock.share();
  bool stale = true;
  int64_t size = 0;
  ready = ready && !QuickPendingWrites(db) && QVCatalogStatistics::stale(db, &stale, &size) == SQLITE_OK && !stale;
  std::vector<QVCatalogMarks::Row> rows;
  if (ready) {
    // (The mounts are read only for photos named by their paths.)
    std::vector<QVCatalogMounts::Mount> mounts;
    if (std::any_of(paths.begin(), paths.end(), [](const std::string& photo) { return !photo.empty(); })) {
      mounts = QVCatalogMounts::read();
      QVCatalogMounts::order(&mounts);
    }
    for (size_t k = 0; k < paths.size(); ++k) {
      QVCatalogMarks::Row row;
      if (!(ready = QuickFind(db, mounts, paths[k], keys[k], &row))) break;
      rows.push_back(row);
    }
  }
  if (!ready || QuickWrite(db, path, rows, wanted) != SQLITE_OK) {
    QuickClose(db);
    return Outcome::kHandOver;
  }
  // The stop: the log copied into the file and emptied, the connection closed, and the last
  // process to close the file leaves its stamp.
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  QuickClose(db);
  if (lock.tryAlone()) QVCatalogFileCheck::writeStamp(path);
  lock.release();
  return Outcome::kDone;
}

}  // namespace QuickMarks
