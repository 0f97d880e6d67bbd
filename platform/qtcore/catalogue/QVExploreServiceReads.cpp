// The catalogue service's reads: new copies of items, each with one reference for the caller.
#include <functional>
#include <memory>
#include <vector>

#include "QVCatalogConnection.h"
#include "QVCatalogRow.h"
#include "QVCatalogSchema.h"
#include "QVCatalogTables.h"
#include "QVExploreService.h"
#include "QVExploreServiceState.h"
#include "QVStandInResults.h"

// Installs the new test and keeps the one it replaces, so scopes can nest. They must end in
// reverse order, or an outer test would be put back over the wrong one. The batch reads below poll
// the test through readCancelled.
QVExploreService::ScopedReadCancel::ScopedReadCancel(std::function<bool()> cancelled)
    : fPrevious(QVCatalogConnection::exchangeCancel(std::move(cancelled))) {}

QVExploreService::ScopedReadCancel::~ScopedReadCancel() { QVCatalogConnection::exchangeCancel(std::move(fPrevious)); }

namespace {

// The item of id as readCopy gives it, read on db: SQLITE_OK with a null item when there is none
// to give (absent, removed unless asked, not catalogued, a file known by its path only).
int ExploreReadCopyOn(sqlite3* db, int64_t id, int32_t flags, QVExploreBaseItem** outItem) {
  *outItem = nullptr;
  QVCatalogRow row;
  const int rc = QVCatalogTables::readRow(db, id, flags & QVExploreService::kReadMetadata, &row);
  if (rc == SQLITE_NOTFOUND) return SQLITE_OK;
  if (rc != SQLITE_OK) return rc;
  // kReadRemoved lifts this test but not the next: a row that keysFromPaths made just to hold a
  // key gives no item whatever the flags.
  if ((row.flags & QVCatalogSchema::kFlagRemoved) && !(flags & QVExploreService::kReadRemoved)) return SQLITE_OK;
  if (row.flags & QVCatalogSchema::kFlagNotCatalogued) return SQLITE_OK;
  QVExploreBaseItem* item = ExploreItemFromRow(row);
  // These types are more than their row. Their parts are read on the same connection, so inside a
  // batch they belong to the same snapshot as the row.
  if (item && (QVExploreService::isKeyAlbumType(row.type) || row.type == kExploreItemVersion)) {
    const int parts = ExploreReadAlbumParts(db, item);
    if (parts != SQLITE_OK) {
      // The half-read item is dropped here, and outItem is still null, so the caller has nothing
      // to release after an error.
      item->Release();
      return parts;
    }
  }
  *outItem = item;
  return SQLITE_OK;
}

// body on the calling thread's reader, in one read transaction (one snapshot) unless the
// connection is in one already.
int ExploreReadInOneTransaction(QVCatalogStore& store, const std::function<int(sqlite3*)>& body) {
  return store.read([&](sqlite3* db) {
    // Autocommit is on when no transaction is open. SQLite refuses a BEGIN inside another, so a
    // transaction already open is used as it is and left for its owner to end.
    const bool own = sqlite3_get_autocommit(db);
    if (own && QVCatalogConnection::exec(db, "BEGIN;") != SQLITE_OK) return sqlite3_errcode(db);
    const int result = body(db);
    // Runs after a failed body too; otherwise the connection would stay in the transaction and go
    // on reading the old snapshot. The body's result is what counts.
    if (own) QVCatalogConnection::exec(db, "COMMIT;");
    return result;
  });
}

// The frame of a batch read: out emptied and sized for ids, body run in one read transaction;
// the service's code.
template <typename Out>
int ExploreReadBatch(const std::vector<int64_t>& ids, std::vector<Out>* out, const std::function<int(sqlite3*)>& body) {
  if (!out) return 1005;
  out->clear();
  // An empty batch succeeds even without a store.
  if (ids.empty()) return 0;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  out->reserve(ids.size());
  // Entries the body added before an error stay in out.
  const int rc = ExploreReadInOneTransaction(*store, body);
  return rc == SQLITE_OK ? 0 : ExploreCode(rc);
}

}  // namespace

int QVExploreService::readCopy(const QVExploreKey& key, int32_t flags, QVExploreBaseItem** outItem, void* session) {
  if (!outItem) return 1005;
  *outItem = nullptr;
  // A key that cannot name a row here is "no item" (0 and null), not an error, the same answer as
  // for an absent row.
  if (key.origin() != kKeyOrigin || key.identifier() <= 0) return 0;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  const int rc = ExploreRead(store, session,
                             [&](sqlite3* db) { return ExploreReadCopyOn(db, key.identifier(), flags, outItem); });
  return rc == SQLITE_OK ? 0 : ExploreCode(rc);
}

int QVExploreService::readCopies(const std::vector<int64_t>& ids, int32_t flags,
                                 std::vector<QVExploreBaseItem*>* outItems) {
  return ExploreReadBatch(ids, outItems, [&](sqlite3* db) {
    int result = SQLITE_OK;
    for (const int64_t id : ids) {
      // One entry per id, null when there is nothing to give, so positions match: ids 7, 0, 9 with
      // both rows present give item, null, item. After an error the items already added stay in
      // outItems, and their references are the caller's to release.
      QVExploreBaseItem* item = nullptr;
      // Asked before each id, so a long batch stops between two items.
      if (QVCatalogConnection::readCancelled()) result = SQLITE_INTERRUPT;
      else if (id > 0) result = ExploreReadCopyOn(db, id, flags, &item);
      if (result != SQLITE_OK) break;
      outItems->push_back(item);
    }
    return result;
  });
}

int QVExploreService::readListedItems(const std::vector<int64_t>& ids, std::vector<ListedItem>* outItems) {
  return ExploreReadBatch(ids, outItems, [&](sqlite3* db) {
    // One map serves the whole batch, so that rows in the same folder can share its path.
    QHash<int64_t, QString> folderPaths;
    int result = SQLITE_OK;
    for (const int64_t id : ids) {
      // A default entry stands for an id with nothing to list, which keeps the entries in step
      // with ids.
      ListedItem listed;
      if (QVCatalogConnection::readCancelled()) {
        result = SQLITE_INTERRUPT;
        break;
      }
      QVCatalogRow row;
      // Ids of 0 or less take the not-found way without a query.
      result = id > 0 ? QVCatalogTables::readListedRow(db, id, &folderPaths, &row) : SQLITE_NOTFOUND;
      if (result == SQLITE_NOTFOUND) {
        result = SQLITE_OK;
      } else if (result != SQLITE_OK) {
        break;
      } else if (isKeyAlbumType(row.type) || row.type == kExploreItemVersion) {
        // Read whole, as readCopy reads them (their parts too).
        QVExploreBaseItem* item = nullptr;
        // Flags of 0 apply readCopy's default rules: a removed or uncatalogued album or version
        // gives a null item, and the entry stays at its defaults.
        result = ExploreReadCopyOn(db, id, 0, &item);
        if (result != SQLITE_OK) break;
        if (item) {
          listed.type = item->type();
          listed.path = item->path().path();
          // Just the type and path are wanted, so the reference is given back at once.
          item->Release();
        }
      } else if (!(row.flags & (QVCatalogSchema::kFlagRemoved | QVCatalogSchema::kFlagNotCatalogued)) &&
                 (row.type == kExploreItemFolder || row.type == kExploreItemPhoto || row.type == kExploreItemVideo)) {
        // Folders, photos and videos are answered from the row, with no item object made. The
        // condition repeats the flag tests of ExploreReadCopyOn and must stay in line with them.
        listed.type = row.type;
        listed.path = QVQtPath(row.path, row.type == kExploreItemFolder).path();
      }
      outItems->push_back(std::move(listed));
    }
    return result;
  });
}

int QVExploreService::readCopy(const QString& guid, int32_t flags, QVExploreBaseItem** outItem, void* session) {
  if (!outItem) return 1005;
  *outItem = nullptr;
  QVExploreKey key;
  const int rc = keyForGuid(guid, &key);
  // An unknown GUID is answered like an absent key: 0 and a null item. A malformed one still
  // returns 1005.
  if (rc == 1016) return 0;
  if (rc != 0) return rc;
  return readCopy(key, flags, outItem, session);
}

int QVExploreService::readCopy(const QList<QVExploreKey>& keys, int32_t flags, QList<QVExploreBaseItem*>* outItems,
                               void* session) {
  if (!outItems) return 1005;
  outItems->clear();
  for (const QVExploreKey& key : keys) {
    QVExploreBaseItem* item = nullptr;
    // Each key is read by its own call, so unlike readCopies this does not itself put the list in
    // one snapshot.
    const int rc = readCopy(key, flags, &item, session);
    if (rc != 0) {
      // All or nothing: the references taken so far are given back before the list is emptied.
      // Entries can be null, for keys without an item.
      for (QVExploreBaseItem* read : *outItems)
        if (read) read->Release();
      outItems->clear();
      return rc;
    }
    outItems->append(item);
  }
  return 0;
}

namespace {

// Reads key and keeps the item only when its type passes the test.
template <class Test>
int ExploreReadTyped(QVExploreService* service, const QVExploreKey& key, QVExploreBaseItem** outItem, Test test) {
  if (!outItem) return 1005;
  const int rc = service->readCopy(key, 0, outItem);
  // An item of the wrong type is not an error: its reference is released and the caller gets 0
  // with null, the same as for no item.
  if (rc == 0 && *outItem && !test((*outItem)->type())) {
    (*outItem)->Release();
    *outItem = nullptr;
  }
  return rc;
}

}  // namespace

int QVExploreService::readPhotoCopy(const QVExploreKey& key, CBaseCore** outPhoto) {
  if (!outPhoto) return 1005;
  *outPhoto = nullptr;
  if (const int forced = QVStandInResults::forced(QStringLiteral("QVExploreService::readPhotoCopy"))) return forced;
  // A local of the item's type is needed because a CBaseCore** cannot be passed as a
  // QVExploreBaseItem**; the pointer itself converts afterwards.
  QVExploreBaseItem* item = nullptr;
  const int rc = ExploreReadTyped(this, key, &item, [](int32_t type) { return isPhotoAnalog(type); });
  *outPhoto = item;
  return rc;
}

int QVExploreService::readFolderCopy(const QVExploreKey& key, QVExploreBaseItem** outFolder) {
  return ExploreReadTyped(this, key, outFolder, [](int32_t type) { return type == kExploreItemFolder; });
}

int QVExploreService::readVersionCopy(const QVExploreKey& key, QVExploreBaseItem** outVersion) {
  return ExploreReadTyped(this, key, outVersion, [](int32_t type) { return type == kExploreItemVersion; });
}

int QVExploreService::readAlbumCopy(const QVExploreKey& key, QVExploreBaseItem** outAlbum) {
  // A smart album gives null here, as an ordinary album does in readSmartAlbumCopy.
  return ExploreReadTyped(this, key, outAlbum, [](int32_t type) { return type == kExploreItemAlbum; });
}

int QVExploreService::readSmartAlbumCopy(const QVExploreKey& key, QVExploreBaseItem** outAlbum) {
  return ExploreReadTyped(this, key, outAlbum, [](int32_t type) { return type == kExploreItemSmartAlbum; });
}
