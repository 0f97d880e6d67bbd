// The catalogue service's generated records: the writer's bulk path fed without reading files,
// for the command line's generated catalogues and the benchmarks.
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <future>
#include <memory>
#include <utility>
#include <vector>

#include "QVCatalogBulkIndexes.h"
#include "QVCatalogConnection.h"
#include "QVCatalogFileStore.h"
#include "QVCatalogSchema.h"
#include "QVCatalogStatement.h"
#include "QVCatalogTables.h"
#include "QVCatalogText.h"
#include "QVExploreService.h"
#include "QVExploreServiceState.h"

namespace {

// Records per writer job: small, so that interactive jobs wait for little; the writer groups
// bulk jobs into transactions of about 50 ms.
constexpr qsizetype kExploreGeneratedBatch = 500;

QVCatalogFileRecord ExploreRecordOf(const QVExploreService::GeneratedPhoto& photo) {
  QVCatalogFileRecord record;
  record.read = true;
  record.hasCapture = true;
  record.capture = photo.capture;
  record.camera = photo.camera;
  record.lens = photo.lens;
  record.place = photo.place;
  record.iso = photo.iso;
  record.width = photo.width;
  record.height = photo.height;
  record.rating = photo.rating;
  record.label = photo.label;
  QJsonObject props{{"camera", photo.camera}, {"width", photo.width}, {"height", photo.height}};
  if (!photo.lens.isEmpty()) props.insert("lens", photo.lens);
  if (photo.iso) props.insert("iso", photo.iso);
  if (!photo.place.isEmpty()) props.insert("city", photo.place);
  record.keywords = photo.keywords;
  record.props = QJsonDocument(props).toJson(QJsonDocument::Compact);
  return record;
}

// Keyword and dictionary ids made or found by the jobs before, handed to the next job (each job
// of 500 photos would otherwise look every keyword and name up again).
struct ExploreGeneratedIds {
  QHash<QString, int64_t> keywords;  // as QVCatalogFileStore::Batch holds them
  QHash<QString, int64_t> names;
};

// Whether the ids kept still name their rows: a transaction rolled back after they were kept (a
// failed commit) took the rows it made, and those hold the highest ids, since ids are handed out
// upwards; so the row of the highest id of each kind is looked at.
QHash<QString, int64_t>::const_iterator ExploreHighestId(const QHash<QString, int64_t>& hash) {
  auto top = hash.constBegin();
  for (auto it = hash.constBegin(); it != hash.constEnd(); ++it)
    if (it.value() > top.value()) top = it;
  return top;
}

bool ExploreGeneratedIdsHold(sqlite3* db, const ExploreGeneratedIds& ids) {
  if (!ids.keywords.isEmpty()) {
    const auto top = ExploreHighestId(ids.keywords);
    QVCatalogStatement s(db, "SELECT 1 FROM keyword WHERE id = ?1 AND path = ?2");
    s.bind(1, top.value()).bind(2, top.key());
    if (s.step() != SQLITE_ROW) return false;
  }
  if (!ids.names.isEmpty()) {
    const auto top = ExploreHighestId(ids.names);
    const qsizetype nul = top.key().indexOf(QChar(0));  // "kind\0value", as QVCatalogTables::dictId keeps them
    if (nul <= 0) return false;
    QVCatalogStatement s(db, "SELECT 1 FROM dict WHERE id = ?1 AND kind = ?2 AND value = ?3");
    s.bind(1, top.value()).bind(2, top.key().left(nul).toInt()).bind(3, top.key().mid(nul + 1));
    if (s.step() != SQLITE_ROW) return false;
  }
  return true;
}

// A generated photo's rows as the writer stores them, made on the caller's thread (its path cut,
// its GUID and its metadata record's JSON), so that the writer thread only binds and steps.
struct ExploreGeneratedRow {
  QVCatalogFileStore::Found found;
  QVCatalogFileRecord record;
};

std::vector<ExploreGeneratedRow> ExploreGeneratedRows(const QList<QVExploreService::GeneratedPhoto>& photos,
                                                      qsizetype from, qsizetype count) {
  std::vector<ExploreGeneratedRow> rows;
  rows.reserve(size_t(count));
  for (qsizetype at = from; at < from + count; ++at) {
    const QVExploreService::GeneratedPhoto& photo = photos[at];
    ExploreGeneratedRow row;
    QVCatalogFileStore::Found& found = row.found;
    const qsizetype slash = photo.path.lastIndexOf(QLatin1Char('/'));
    found.folder = slash <= 0 ? QStringLiteral("/") : photo.path.left(slash);
    found.name = photo.path.mid(slash + 1);
    found.type = kExploreItemPhoto;
    found.size = photo.size;
    found.mtime = photo.mtime;
    found.guid = QUuid::createUuid().toRfc4122();
    row.record = ExploreRecordOf(photo);
    rows.push_back(std::move(row));
  }
  return rows;
}

// The folders the load made, which held nothing then: a photo stored in one needs no "is it known"
// look-up unless a photo of its name went in before (kept as the name's hash: a hash met again only
// means the look-up is made). Kept from one call to the next while only load jobs write (the
// writer's count of other jobs, and PRAGMA data_version for other connections' commits); a failed
// job drops it.
struct ExploreFreshFolders {
  uint64_t otherJobs = 0;
  int64_t dataVersion = -1;
  QHash<int64_t, QSet<size_t>> names;  // by folder id
};

ExploreFreshFolders& ExploreFreshFoldersNow(sqlite3* db, QVCatalogStore& store) {
  if (!store.loadMemo) store.loadMemo = std::make_shared<ExploreFreshFolders>();
  ExploreFreshFolders& fresh = *std::static_pointer_cast<ExploreFreshFolders>(store.loadMemo);
  int64_t version = -2;  // unknown: nothing is kept
  {
    QVCatalogStatement s(db, "PRAGMA data_version");
    if (s.step() == SQLITE_ROW) version = s.int64(0);
  }
  if (fresh.otherJobs != store.writer().otherJobsRun() || fresh.dataVersion != version || version < 0) {
    fresh.names.clear();
    fresh.otherJobs = store.writer().otherJobsRun();
    fresh.dataVersion = version;
  }
  return fresh;
}

// One job of addGenerated: the rows of a batch (from index at of the list) stored with what they
// share in shared; their ids into ids when it is not empty. SQLite's result.
int ExploreGeneratedJob(sqlite3* db, const std::shared_ptr<QVCatalogStore>& store,
                        std::vector<ExploreGeneratedRow>& batch, qsizetype at,
                        const std::shared_ptr<QHash<QString, int64_t>>& folders,
                        const std::shared_ptr<std::vector<int64_t>>& ids, QVCatalogFileStore::Batch* shared) {
  qsizetype slot = at;
  // In a bulk load the text index takes every photo in one pass at the end, and the
  // RAW+JPEG pairs are made then.
  const bool bulk = QVCatalogBulkIndexes::pending(db);
  ExploreFreshFolders& fresh = ExploreFreshFoldersNow(db, *store);
  for (ExploreGeneratedRow& row : batch) {
    int64_t folder = folders->value(row.found.folder);
    if (!folder) {
      bool made = false;
      const int result = QVCatalogTables::ensureCataloguedFolder(db, store.get(), row.found.folder,
                                                                 QVCatalogSchema::kFlagScanned, &folder, &made);
      if (result != SQLITE_OK) return result;
      folders->insert(row.found.folder, folder);
      if (made) fresh.names.insert(folder, QSet<size_t>());
    }
    if (const auto names = fresh.names.find(folder); names != fresh.names.end()) {
      const size_t name = qHash(row.found.name);
      row.found.absent = !names->contains(name);
      names->insert(name);
    }
    QVCatalogFileStore::Outcome outcome;
    const int result = QVCatalogFileStore::store(
        db, store.get(), folder, row.found, row.record, true, &outcome, shared, false,
        bulk ? QVCatalogFileStore::Pairing::kLater : QVCatalogFileStore::Pairing::kLookUp);
    if (result != SQLITE_OK) return result;
    if (!ids->empty()) (*ids)[size_t(slot)] = outcome.id;
    ++slot;
  }
  if (bulk) shared->text.clear();
  return QVCatalogFileStore::finish(db, store.get(), shared);
}

}  // namespace

int QVExploreService::setBulkLoad(bool on) {
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  // The deferred indexes go (and come back, built in one pass each) in a transaction of their
  // own; a load that never reaches its end leaves the mark, and the next open builds them.
  const auto indexes = [on](sqlite3* db) {
    int rc = QVCatalogConnection::exec(db, "BEGIN IMMEDIATE;");
    if (rc != SQLITE_OK) return rc;
    rc = on ? QVCatalogBulkIndexes::begin(db) : QVCatalogBulkIndexes::finish(db);
    if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, "COMMIT;");
    if (rc != SQLITE_OK) QVCatalogConnection::exec(db, "ROLLBACK;");
    return rc;
  };
  int rc = SQLITE_OK;
  if (on) {
    rc = store->writer().setBulkLoad(true);
    if (rc == SQLITE_OK) rc = store->writer().runAlone(indexes);
  } else {
    // Built while the bulk page cache is still there; what the load kept of its folders goes.
    rc = store->writer().runAlone([&indexes, &store](sqlite3* db) {
      store->loadMemo.reset();
      return indexes(db);
    });
    const int off = store->writer().setBulkLoad(false);
    if (rc == SQLITE_OK) rc = off;
  }
  return ExploreCode(rc);
}

int QVExploreService::addGenerated(const QList<GeneratedPhoto>& photos, const std::function<bool()>& progress,
                                   QList<QVExploreKey>* outKeys) {
  if (outKeys) outKeys->clear();
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  for (const GeneratedPhoto& photo : photos)
    if (!photo.path.startsWith(QLatin1Char('/')) || photo.path.toUtf8().size() > kMaxPathBytes ||
        !marksFit(photo.rating, photo.label))
      return 1005;
  // The folders' ids, made on the writer's thread as their first photo comes (read there only).
  auto folders = std::make_shared<QHash<QString, int64_t>>();
  // The stored ids in the list's order: each job fills its own range (read after every job ended).
  auto ids = std::make_shared<std::vector<int64_t>>(outKeys ? size_t(photos.size()) : 0);
  auto kept = std::make_shared<ExploreGeneratedIds>();  // read and changed on the writer's thread only
  std::vector<std::future<int>> jobs;
  for (qsizetype at = 0; at < photos.size(); at += kExploreGeneratedBatch) {
    if (progress && progress()) break;
    auto batch = std::make_shared<std::vector<ExploreGeneratedRow>>(
        ExploreGeneratedRows(photos, at, std::min<qsizetype>(kExploreGeneratedBatch, photos.size() - at)));
    jobs.push_back(store->writer().postLoad(
        [batch, folders, store, ids, at, kept](sqlite3* db, QVCatalogWriter::Changes&) {
          QVCatalogFileStore::Batch shared;  // what the job's photos share
          if (!ExploreGeneratedIdsHold(db, *kept)) *kept = ExploreGeneratedIds();
          // The folders made by a transaction that rolled back are gone too (item ids are never
          // handed out twice, so the newest folder tells).
          if (!folders->isEmpty()) {
            QVCatalogStatement folder(db, "SELECT 1 FROM item WHERE id = ?1 AND type = 1");
            folder.bind(1, ExploreHighestId(*folders).value());
            if (folder.step() != SQLITE_ROW) folders->clear();
          }
          shared.keywords = kept->keywords;
          shared.names = kept->names;
          const int rc = ExploreGeneratedJob(db, store, *batch, at, folders, ids, &shared);
          // A job that failed takes its whole transaction back (QVCatalogWriter::postLoad), the
          // jobs' of before in it too: none of the ids (nor the folders') are kept.
          if (rc == SQLITE_OK) {
            kept->keywords = std::move(shared.keywords);
            kept->names = std::move(shared.names);
          } else {
            *kept = ExploreGeneratedIds();
            folders->clear();
            if (store->loadMemo) std::static_pointer_cast<ExploreFreshFolders>(store->loadMemo)->names.clear();
          }
          return rc;
        }));
  }
  int rc = SQLITE_OK;
  for (std::future<int>& job : jobs) {
    const int result = job.get();
    if (rc == SQLITE_OK) rc = result;
  }
  if (rc != SQLITE_OK) return ExploreCode(rc);
  if (jobs.size() * size_t(kExploreGeneratedBatch) < size_t(photos.size())) return 1007;
  if (outKeys) {
    outKeys->reserve(photos.size());
    for (int64_t id : *ids) outKeys->append(QVExploreKey(kKeyOrigin, id));
  }
  return 0;
}
