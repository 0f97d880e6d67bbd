// Albums and smart albums: members in album_member, saved searches in smart_album (the node's
// JSON text, never rewritten by a read), their change messages, and the look-ups by name.
#include <QJsonDocument>
#include <QSet>

#include <mutex>

#include "QVCatalogSchema.h"
#include "QVCatalogStatement.h"
#include "QVExploreAlbum.h"
#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreServiceState.h"
#include "QVExploreSmartAlbum2.h"
#include "QVExploreVersion.h"
#include "QVLog.h"

namespace {

// A smart album whose stored text does not load is told once per run.
bool AlbumFirstBadNode(int64_t id) {
  // Both statics are shared by every thread that reads smart albums, so the set is only touched
  // under the lock. The test and the insert happen under one hold; of two threads meeting the same
  // id together, just one gets true and logs.
  static std::mutex sLock;
  static QSet<int64_t> sTold;
  std::lock_guard<std::mutex> hold(sLock);
  if (sTold.contains(id)) return false;
  sTold.insert(id);
  return true;
}

// An album's parent and colour label: the parent must be an album of this catalogue, neither the
// album nor one inside it; a change of parent is announced with kHintParentChanged (otherKey the
// parent before), of the label with kHintUserMetadata.
int ExploreStoreAlbumPlace(sqlite3* db, int64_t id, const ExploreAlbumParts& parts, const QString& source,
                           QList<_QVExploreServiceChange>* changes) {
  // The stored parent and label are read first, so that only real differences are written and
  // announced; storing an unchanged album adds nothing to the change list. No transaction is
  // opened here: writes made before an error return stand unless the caller rolls them back.
  int64_t before = 0;
  int32_t labelBefore = 0;
  {
    QVCatalogStatement s(db,
                         "SELECT i.parent_id, (SELECT l.label FROM album_label l WHERE l.item_id = i.id) FROM item i "
                         "WHERE i.id = ?1");
    s.bind(1, id);
    const int rc = s.step();
    // An id with no row gives SQLITE_DONE, which is turned into SQLITE_NOTFOUND so the caller
    // cannot take a missing album for success.
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_NOTFOUND : rc;
    before = s.int64(0);
    labelBefore = s.integer(1);
  }
  uint32_t hints = 0;
  // Label 0 is kept as the absence of a row, which ExploreReadAlbumParts reads back as 0. Going
  // from 3 to 0 deletes the row, from 0 to 3 inserts one, and 3 to 3 does nothing.
  if (parts.label != labelBefore) {
    QVCatalogStatement s(db, parts.label ? "INSERT OR REPLACE INTO album_label (item_id, label) VALUES (?1, ?2)"
                                         : "DELETE FROM album_label WHERE item_id = ?1");
    s.bind(1, id);
    // The DELETE text has no ?2, so the label is bound for the INSERT alone.
    if (parts.label) s.bind(2, parts.label);
    const int rc = s.run();
    if (rc != SQLITE_OK) return rc;
    hints |= _QVExploreServiceChange::kHintUserMetadata;
  }
  const int64_t parent = parts.albumParent.isValid() && parts.albumParent.origin() == QVExploreService::kKeyOrigin
                             ? parts.albumParent.identifier()
                             : 0;
  // Parent 0 means the top level. A valid key from another origin also came out as 0 above, and is
  // refused here so that it does not silently move the album to the top.
  if (parts.albumParent.isValid() && !parent) return SQLITE_MISMATCH;
  // ExploreAlbumPartsOf sets localAlbum for albums that are not virtual, so for a smart album this
  // function stores just the label.
  if (parts.localAlbum && parent != before) {
    // Up from the new parent: every step an album of this catalogue, none of them the album.
    int64_t step = parent;
    for (int depth = 0; step; ++depth) {
      // Moving album 5 under album 9, whose parent is already 5, walks 9, then 5, and stops with a
      // mismatch before a loop is written. The depth limit ends the walk if the stored parents
      // already form a loop that does not pass through this album.
      if (step == id || depth > 10000) return SQLITE_MISMATCH;
      QVCatalogStatement up(db, "SELECT parent_id FROM item WHERE id = ?1 AND type = 3 AND (flags & 5) = 0");
      up.bind(1, step);
      const int rc = up.step();
      if (rc == SQLITE_DONE) return SQLITE_MISMATCH;
      if (rc != SQLITE_ROW) return rc;
      step = up.int64(0);
    }
    QVCatalogStatement move(db, "UPDATE item SET parent_id = ?2 WHERE id = ?1");
    move.bind(1, id);
    // The top level is written as NULL, not 0; reading it back as an integer gives the 0 that ends
    // the walk above.
    if (parent)
      move.bind(2, parent);
    else
      move.bindNull(2);
    const int rc = move.run();
    if (rc != SQLITE_OK) return rc;
    hints |= _QVExploreServiceChange::kHintParentChanged;
  }
  // A new label and a new parent share one change with both hint bits. otherKey is filled whenever
  // there was a parent before, so a receiver must look at kHintParentChanged to know whether the
  // album moved.
  if (hints) {
    _QVExploreServiceChange change;
    change.kind = _QVExploreServiceChange::kChanged;
    change.itemType = parts.smart ? kExploreItemSmartAlbum : kExploreItemAlbum;
    change.keys = {QVExploreKey(QVExploreService::kKeyOrigin, id)};
    change.hints = hints;
    if (before) change.otherKey = QVExploreKey(QVExploreService::kKeyOrigin, before);
    change.source = source;
    changes->append(change);
  }
  return SQLITE_OK;
}

}  // namespace

// Gathers what has to be stored while the item is locked. ExploreStoreAlbumParts then works from
// this value alone and never touches the item, so the database work needs no item lock.
ExploreAlbumParts ExploreAlbumPartsOf(QVExploreBaseItem* item) {
  ExploreAlbumParts parts;
  QVExploreItemLocker lock(item);
  if (auto* album = dynamic_cast<QVExploreAlbum*>(item)) {
    parts.album = true;
    parts.adds = album->pendingAdds();
    parts.removes = album->pendingRemoves();
    parts.label = album->label();
    parts.localAlbum = !album->isVirtual();
    parts.albumParent = album->parentKey();
  }
  if (auto* smart = dynamic_cast<QVExploreSmartAlbum2*>(item)) {
    parts.smart = true;
    // What cannot be listed is not stored (a search beyond the bounds is never read back).
    parts.searchFits = !smart->searchNode() || smart->searchNode()->checkBounds() == 0;
    // Without a node the query text is passed on as it was read, so a stored search that failed to
    // load survives being saved again. A node beyond the bounds yields a null text;
    // ExploreStoreAlbumParts does not consult searchFits, so it has to be tested before storing.
    parts.query = !smart->searchNode() ? smart->query() : parts.searchFits ? smart->searchNode()->toString() : QString();
    parts.albumType = smart->albumType();
    parts.label = smart->label();
    parts.subAlbums = smart->subAlbums();
  }
  if (auto* folder = dynamic_cast<QVExploreFolder*>(item)) parts.folderChildren = folder->pendingChildren();
  return parts;
}

// Belongs after a successful store: the pending lists are the only record here of what was asked
// for, and clearing them earlier would leave a failed store nothing to retry.
void ExploreAlbumPartsStored(QVExploreBaseItem* item) {
  QVExploreItemLocker lock(item);
  if (auto* album = dynamic_cast<QVExploreAlbum*>(item)) album->clearPending();
  if (auto* folder = dynamic_cast<QVExploreFolder*>(item)) folder->clearPendingChildren();
}

int ExploreStoreAlbumParts(sqlite3* db, int64_t id, const ExploreAlbumParts& parts, const QString& source,
                           QList<_QVExploreServiceChange>* changes) {
  // A folder's added children: each must already lie in it (a version by its original).
  for (const QVExploreKey& key : parts.folderChildren) {
    // This loop only checks and writes nothing, since a child's place is already its parent_id.
    if (key.origin() != QVExploreService::kKeyOrigin) return SQLITE_MISMATCH;
    // Types 2 and 7 must have the folder as their direct parent. A type 6 item is looked up one
    // level higher: for folder 4, version 12 with original 11 passes when the parent of 11 is 4.
    QVCatalogStatement child(db,
                             "SELECT 1 FROM item c WHERE c.id = ?2 AND (c.flags & 5) = 0 AND ((c.type IN (2, 7) AND "
                             "c.parent_id = ?1) OR (c.type = 6 AND (SELECT o.parent_id FROM item o WHERE o.id = "
                             "c.parent_id) = ?1))");
    child.bind(1, id).bind(2, key.identifier());
    const int rc = child.step();
    if (rc == SQLITE_DONE) return SQLITE_MISMATCH;
    if (rc != SQLITE_ROW) return rc;
  }
  if (parts.album) {
    const int placed = ExploreStoreAlbumPlace(db, id, parts, source, changes);
    if (placed != SQLITE_OK) return placed;
    QList<QVExploreKey> added, removed;
    int64_t position = 0;
    {
      // New members go behind the present ones. In an empty album max is NULL, coalesce makes it
      // 0, and the first member gets position 1.
      QVCatalogStatement last(db, "SELECT coalesce(max(position), 0) FROM album_member WHERE album_id = ?1");
      last.bind(1, id);
      if (last.step() == SQLITE_ROW) position = last.int64(0);
    }
    for (const QVExploreKey& key : parts.adds) {
      if (key.origin() != QVExploreService::kKeyOrigin || key.identifier() <= 0) return SQLITE_MISMATCH;
      QVCatalogStatement type(db, "SELECT type FROM item WHERE id = ?1 AND (flags & 5) = 0");
      type.bind(1, key.identifier());
      // Both a missing or flagged item and one that is not a photo type end the whole store with a
      // mismatch; a bad key is not skipped.
      if (type.step() != SQLITE_ROW || !QVExploreService::isKeyPhotoType(type.integer(0))) return SQLITE_MISMATCH;
      QVCatalogStatement add(db, "INSERT OR IGNORE INTO album_member (album_id, item_id, position) VALUES (?1, ?2, ?3)");
      add.bind(1, id).bind(2, key.identifier()).bind(3, position + 1);
      const int rc = add.run();
      if (rc != SQLITE_OK) return rc;
      // An ignored insert reports zero changes, so a key that is already a member keeps its old
      // position, uses up no number and is not announced. With a highest position of 4 and adds A,
      // B, C where B is already in, A gets 5 and C gets 6.
      if (sqlite3_changes(db) > 0) {
        added.append(key);
        ++position;
      }
    }
    for (const QVExploreKey& key : parts.removes) {
      // Unlike an add, a removal with a foreign key is passed over, because such a key can never
      // have been stored as a member.
      if (key.origin() != QVExploreService::kKeyOrigin) continue;
      // Removals run after the adds, so a key present in both lists ends up outside the album.
      // Only rows really deleted are announced.
      QVCatalogStatement drop(db, "DELETE FROM album_member WHERE album_id = ?1 AND item_id = ?2");
      drop.bind(1, id).bind(2, key.identifier());
      const int rc = drop.run();
      if (rc != SQLITE_OK) return rc;
      if (sqlite3_changes(db) > 0) removed.append(key);
    }
    // Added and removed members go out as two separate changes, in the order the writes were made,
    // and an empty list sends none.
    for (const auto& [keys, hint] : {std::pair{added, uint32_t(_QVExploreServiceChange::kHintAddedToParent)},
                                     std::pair{removed, uint32_t(_QVExploreServiceChange::kHintRemovedFromParent)}}) {
      if (keys.isEmpty()) continue;
      _QVExploreServiceChange change;
      change.kind = _QVExploreServiceChange::kChanged;
      change.itemType = kExploreItemAlbum;
      change.keys = {QVExploreKey(QVExploreService::kKeyOrigin, id)};
      change.hints = hint;
      change.hintKeys = keys;
      change.source = source;
      changes->append(change);
    }
  }
  if (parts.smart) {
    // Its colour label (a smart album's place is its parent date album's, stored below).
    const int placed = ExploreStoreAlbumPlace(db, id, parts, source, changes);
    if (placed != SQLITE_OK) return placed;
    QVCatalogStatement query(db, "INSERT OR REPLACE INTO smart_album (item_id, query) VALUES (?1, ?2)");
    query.bind(1, id).bind(2, parts.query.isNull() ? QString("") : parts.query);
    int rc = query.run();
    if (rc != SQLITE_OK) return rc;
    // The date album bit is cleared and then set again if wanted, in one statement, which leaves
    // the item's other flag bits as they were.
    QVCatalogStatement flags(db, "UPDATE item SET flags = (flags & ~?2) | ?3 WHERE id = ?1");
    flags.bind(1, id).bind(2, QVCatalogSchema::kFlagDateAlbum)
        .bind(3, parts.albumType == QVExploreSmartAlbum2::kDateAlbum ? QVCatalogSchema::kFlagDateAlbum : 0);
    rc = flags.run();
    if (rc != SQLITE_OK) return rc;
    for (const QVExploreKey& key : parts.subAlbums) {
      // An album listed as its own sub-album would become its own parent, and the recursive query
      // in ExploreRemovalChanges would not end on such a loop.
      if (key.origin() != QVExploreService::kKeyOrigin || key.identifier() == id) return SQLITE_MISMATCH;
      QVCatalogStatement sub(db, "UPDATE item SET parent_id = ?1 WHERE id = ?2 AND type = 8");
      sub.bind(1, id).bind(2, key.identifier());
      rc = sub.run();
      if (rc != SQLITE_OK) return rc;
      // SQLite counts a matched row as changed even when the value stays the same, so storing the
      // same sub-albums again passes. Zero means that the key names no item of type 8.
      if (sqlite3_changes(db) == 0) return SQLITE_MISMATCH;
    }
  }
  return SQLITE_OK;
}

// Fills in what lies outside the item's own row, chosen by the item's class; other classes are
// left alone and return SQLITE_OK.
int ExploreReadAlbumParts(sqlite3* db, QVExploreBaseItem* item) {
  const int64_t id = item->key().identifier();
  if (auto* version = dynamic_cast<QVExploreVersion*>(item)) {
    QVCatalogStatement s(db, "SELECT o.guid FROM item v JOIN item o ON o.id = v.parent_id WHERE v.id = ?1");
    s.bind(1, id);
    const int rc = s.step();
    if (rc == SQLITE_ROW) version->setOriginal(ExploreGuidText(s.blob(0)));
    // A version whose original cannot be found is not an error; its original is simply left unset.
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
  if (auto* album = dynamic_cast<QVExploreAlbum*>(item)) {
    // item_id breaks ties between equal positions, so the order is the same on each read.
    QVCatalogStatement s(db, "SELECT item_id FROM album_member WHERE album_id = ?1 ORDER BY position, item_id");
    s.bind(1, id);
    QList<QVExploreKey> keys;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) keys.append(QVExploreKey(QVExploreService::kKeyOrigin, s.int64(0)));
    // The keys are handed over only after the last row, so a read that fails midway does not leave
    // the album with half its members.
    if (rc != SQLITE_DONE) return rc;
    album->setChildKeys(keys);
    QVCatalogStatement label(db, "SELECT label FROM album_label WHERE item_id = ?1");
    label.bind(1, id);
    rc = label.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
    album->setLabel(rc == SQLITE_ROW ? label.integer(0) : 0);
  }
  if (auto* smart = dynamic_cast<QVExploreSmartAlbum2*>(item)) {
    // The LEFT JOIN still returns a row for a smart album with nothing in smart_album, so its type
    // and sub-albums are read all the same.
    QVCatalogStatement s(db,
                         "SELECT s.query, i.flags, (SELECT group_concat(c.id) FROM item c WHERE c.parent_id = i.id "
                         "AND c.type = 8) FROM item i LEFT JOIN smart_album s ON s.item_id = i.id WHERE i.id = ?1");
    s.bind(1, id);
    const int rc = s.step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_OK : rc;
    const QString text = s.text(0);
    smart->setAlbumType((s.integer(1) & QVCatalogSchema::kFlagDateAlbum) ? QVExploreSmartAlbum2::kDateAlbum
                                                                        : QVExploreSmartAlbum2::kSavedSearch);
    QList<QVExploreKey> subs;
    // group_concat gives NULL when there are no sub-albums. Skipping empty parts turns that into
    // an empty list instead of a single key 0, while "7,9" gives the keys 7 and 9.
    for (const QString& sub : s.text(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
      subs.append(QVExploreKey(QVExploreService::kKeyOrigin, sub.toLongLong()));
    smart->setSubAlbums(subs);
    QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
    // A node is attached only if the text loads. Otherwise the album stays without one, the read
    // still succeeds, and listSmartAlbum returns an empty view for it.
    if (!text.isEmpty() && node->loadJson(text.toUtf8()) == 0) {
      smart->setSearchNode(node.get());
    } else if (!text.isEmpty() && AlbumFirstBadNode(id)) {
      QVLogUTF8("The smart album %lld keeps a stored search that does not load; it lists no photos\n",
                qlonglong(id));
    }
    smart->setQuery(text);  // as stored, whether it loaded or not
    QVCatalogStatement label(db, "SELECT label FROM album_label WHERE item_id = ?1");
    label.bind(1, id);
    const int labelled = label.step();
    if (labelled != SQLITE_ROW && labelled != SQLITE_DONE) return labelled;
    smart->setLabel(labelled == SQLITE_ROW ? label.integer(0) : 0);
  }
  return SQLITE_OK;
}

// Only reads, and must run before the rows are deleted, since it finds the affected albums and
// versions through them. The item itself gets no removal change here.
int ExploreRemovalChanges(sqlite3* db, int64_t id, const QString& source, QList<_QVExploreServiceChange>* changes) {
  const char kTree[] =
      "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL SELECT item.id FROM item JOIN sub ON item.parent_id = sub.id) ";
  {
    // Grouping gives one change per album however many members it loses: if items 5 and 6 both lie
    // under the removed item and in album 20, album 20 gets a single change with both as hintKeys.
    QVCatalogStatement s(db, (QByteArray(kTree) + "SELECT am.album_id, group_concat(am.item_id) FROM album_member am "
                                                  "WHERE am.item_id IN sub GROUP BY am.album_id")
                                 .constData());
    s.bind(1, id);
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
      _QVExploreServiceChange change;
      change.kind = _QVExploreServiceChange::kChanged;
      change.itemType = kExploreItemAlbum;
      change.keys = {QVExploreKey(QVExploreService::kKeyOrigin, s.int64(0))};
      change.hints = _QVExploreServiceChange::kHintRemovedFromParent;
      for (const QString& member : s.text(1).split(QLatin1Char(',')))
        change.hintKeys.append(QVExploreKey(QVExploreService::kKeyOrigin, member.toLongLong()));
      change.source = source;
      changes->append(change);
    }
    if (rc != SQLITE_DONE) return rc;
  }
  // A version's parent is its original, so the same walk reaches the versions that go with it. The
  // starting item is excluded even when it is a version.
  QVCatalogStatement v(db, (QByteArray(kTree) + "SELECT i.id, i.guid FROM item i WHERE i.id IN sub AND i.type = 6 "
                                                "AND i.id <> ?1")
                               .constData());
  v.bind(1, id);
  int rc;
  while ((rc = v.step()) == SQLITE_ROW) {
    _QVExploreServiceChange change;
    change.kind = _QVExploreServiceChange::kRemoved;
    change.itemType = kExploreItemVersion;
    change.keys = {QVExploreKey(QVExploreService::kKeyOrigin, v.int64(0))};
    // The guid is carried along because it can no longer be looked up once the row is gone.
    change.guid = ExploreGuidText(v.blob(1));
    change.source = source;
    changes->append(change);
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QVExploreService::getSmartAlbumByNameCopy(const QString& name, QVExploreBaseItem** outAlbum) {
  if (!outAlbum) return 1005;
  *outAlbum = nullptr;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  int64_t id = 0;
  const int rc = store->read([&](sqlite3* db) {
    // Names need not be unique; the lowest id wins, so repeated calls agree.
    QVCatalogStatement s(db, "SELECT id FROM item WHERE type = 8 AND name = ?1 AND (flags & 1) = 0 ORDER BY id LIMIT 1");
    s.bind(1, name);
    const int step = s.step();
    if (step == SQLITE_ROW) id = s.int64(0);
    return step == SQLITE_ROW || step == SQLITE_DONE ? SQLITE_OK : step;
  });
  if (rc != SQLITE_OK) return ExploreCode(rc);
  // No match is a success with a null album, so callers must test the pointer as well as the code.
  if (!id) return 0;
  return readSmartAlbumCopy(QVExploreKey(kKeyOrigin, id), outAlbum);
}

int QVExploreService::listSmartAlbum(const QVExploreKey& key, const QVExploreSortParams* sort,
                                     QVExploreResultView** outView, const std::function<bool()>& progress) {
  if (!outView) return 1005;
  *outView = nullptr;
  QVExploreBaseItem* item = nullptr;
  const int rc = readSmartAlbumCopy(key, &item);
  if (rc != 0) return rc;
  auto* smart = dynamic_cast<QVExploreSmartAlbum2*>(item);
  // A smart album without a usable search gives an empty view and 0. An item that is missing or of
  // another class also gets an empty view, but with 1016.
  if (!smart || !smart->searchNode()) {
    if (item) item->Release();
    *outView = new QVExploreResultView();
    return smart ? 0 : 1016;
  }
  const int found = searchAdvancedSync(smart->searchNode(), sort, outView, progress);
  // The search node is borrowed from the item, so the item is released only after the search has
  // returned.
  item->Release();
  return found;
}
