// The keyword tree across the library: a keyword renamed, moved or deleted in the catalogue's
// list and on every photo in one write, and each photo's keywords given back exactly for undo.
#include <QHash>
#include <QSet>

#include <algorithm>

#include "QVCatalogStatement.h"
#include "QVCatalogTables.h"
#include "QVExploreHierarchicalKeywordsModel.h"
#include "QVExploreService.h"
#include "QVExploreServiceState.h"

namespace {

using Model = QVExploreHierarchicalKeywordsModel;

// The photos a write changed, by item type: one change message per type, every key in it.
class TreeChangedPhotos {
 public:
  void add(int64_t id, int32_t type) {
    // A photo may be added more than once; only its first add counts, so its key stands in one
    // message only, under the type given then.
    if (fSeen.contains(id)) return;
    fSeen.insert(id);
    fByType[type].append(QVExploreKey(QVExploreService::kKeyOrigin, id));
  }
  void announce(QVCatalogWriter::Changes& changes, const QString& source) const {
    // The map is ordered, so the messages go out by ascending item type. With no photo added,
    // nothing is appended.
    for (auto it = fByType.constBegin(); it != fByType.constEnd(); ++it) {
      _QVExploreServiceChange change;
      change.kind = _QVExploreServiceChange::kChanged;
      change.itemType = it.key();
      change.keys = it.value();
      change.source = source;
      change.hints = _QVExploreServiceChange::kHintUserMetadata;
      changes.append(change);
    }
  }

 private:
  QSet<int64_t> fSeen;
  QMap<int32_t, QList<QVExploreKey>> fByType;
};

// The rows of a keyword and of every keyword below it, parents before their children.
int TreeRows(sqlite3* db, const QString& path, QList<QPair<int64_t, QString>>* out) {
  // The second value ends in a bar, so "Bird" finds "Bird|Owl" but not "Birdhouse". Comparing with
  // substr also keeps a % or _ in a keyword from acting as a wildcard, as it would with LIKE. A
  // parent's path is a shorter prefix of its child's, so ordering by length puts it first.
  QVCatalogStatement s(db,
                       "SELECT id, path FROM keyword WHERE path = ?1 OR substr(path, 1, length(?2)) = ?2 ORDER BY "
                       "length(path), path");
  s.bind(1, path).bind(2, path + QLatin1Char('|'));
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) out->append({s.int64(0), s.text(1)});
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Every keyword of each photo that carries the keyword (or, with below, one under it): the
// lists by photo id, and the photos by type for the change messages.
int TreePhotosCarrying(sqlite3* db, const QString& path, bool below, QMap<int64_t, QStringList>* lists,
                       QHash<int64_t, int32_t>* types) {
  // The inner select picks the photos and the outer one reads all their keywords, not just the
  // matching ones, because undo needs the whole list.
  QVCatalogStatement s(db,
                       "SELECT pk.item_id, k.path, i.type FROM photo_keyword pk JOIN keyword k ON k.id = pk.keyword_id "
                       "JOIN item i ON i.id = pk.item_id WHERE pk.item_id IN (SELECT c.item_id FROM photo_keyword c "
                       "JOIN keyword w ON w.id = c.keyword_id WHERE w.path = ?1 OR (?3 AND substr(w.path, 1, "
                       "length(?2)) = ?2)) ORDER BY pk.item_id, k.path");
  s.bind(1, path).bind(2, path + QLatin1Char('|')).bind(3, below ? 1 : 0);
  int rc;
  QSet<int64_t> done;  // a photo met through an earlier keyword keeps the list read then
  // The set is filled once, before the first row, and not added to in the loop: a photo new to
  // this call may have several rows, and all of them must reach its list.
  for (auto it = lists->constBegin(); it != lists->constEnd(); ++it) done.insert(it.key());
  while ((rc = s.step()) == SQLITE_ROW) {
    const int64_t id = s.int64(0);
    if (done.contains(id)) continue;
    (*lists)[id].append(s.text(1));
    types->insert(id, s.integer(2));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void TreeGiveBefore(const QMap<int64_t, QStringList>& lists, QVExploreService::KeywordLists* out) {
  if (!out) return;
  for (auto it = lists.constBegin(); it != lists.constEnd(); ++it)
    out->insert(QVExploreKey(QVExploreService::kKeyOrigin, it.key()), it.value());
}

QString TreeParent(const QString& path) {
  // "A|B|C" gives "A|B"; a top-level "A" has no bar and gives an empty string, which callers read
  // as no parent.
  const qsizetype bar = path.lastIndexOf(QLatin1Char('|'));
  return bar < 0 ? QString() : path.left(bar);
}

}  // namespace

int QVExploreService::renameKeyword(const QString& fromKeyword, const QString& toKeyword, const QString& source,
                                    KeywordLists* outBefore) {
  if (outBefore) outBefore->clear();
  const QString from = Model::condenseHierarchicalKeyword(fromKeyword);
  const QString to = Model::condenseHierarchicalKeyword(toKeyword);
  if (!Model::isValidKeyword(from) || !Model::isValidKeyword(to)) return 1005;
  // A keyword cannot go below itself: "Birds" to "Birds|Owls" is refused, while "Birds" to
  // "Birdsong" passes because the bar is part of the test.
  if (to.startsWith(from + QLatin1Char('|'))) return 1005;
  if (to == from) return 0;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  KeywordLists before;
  const int rc = store->writer().run([&](sqlite3* db, QVCatalogWriter::Changes& changes) {
    // Cleared here as well, so that a further run of the lambda would not add to lists left by an
    // earlier one.
    before.clear();
    QList<QPair<int64_t, QString>> rows;
    int result = TreeRows(db, from, &rows);
    // A keyword that is not in the table ends the write with no change, no message and no lists.
    if (result != SQLITE_OK || rows.isEmpty()) return result;
    QMap<int64_t, QStringList> lists;
    QHash<int64_t, int32_t> types;
    // The lists must be read before the first row is changed; later the old paths can no longer be
    // found.
    result = TreePhotosCarrying(db, from, true, &lists, &types);
    if (result != SQLITE_OK) return result;
    bool madeTop = false;
    for (const auto& [id, path] : rows) {
      // The part after the old path is kept: with from "A|B" and to "C", the row "A|B|D" becomes
      // "C" plus "|D", so "C|D".
      const QString renamed = to + path.mid(from.size());
      // A valid target can still give an invalid path further down, so every row is tested. The
      // mismatch code stops the write and becomes 1005 after the run.
      if (!Model::isValidKeyword(renamed)) return SQLITE_MISMATCH;
      const QString parent = TreeParent(renamed);
      int64_t parentId = 0;
      if (!parent.isEmpty()) {
        // For the top row this makes the levels of the target that do not exist yet. For the rows
        // below, the parent was handled in an earlier turn, so its new path is found; this is why
        // parents must come first.
        result = QVCatalogTables::ensureKeyword(db, parent, &parentId);
        if (result != SQLITE_OK) return result;
      }
      QVCatalogStatement find(db, "SELECT id FROM keyword WHERE path = ?1");
      find.bind(1, renamed);
      result = find.step();
      if (result == SQLITE_ROW) {
        // The new path is taken: the renamed keyword's photos and children join that keyword.
        const int64_t kept = find.int64(0);
        QVCatalogStatement move(db,
                                "INSERT OR IGNORE INTO photo_keyword (item_id, keyword_id, rating, capture_date) "
                                "SELECT item_id, ?1, rating, capture_date FROM photo_keyword WHERE keyword_id = ?2");
        // A photo that carries both keywords already has its link to the kept one; the insert
        // ignores the second, and the kept link's rating and date stay.
        move.bind(1, kept).bind(2, id);
        if ((result = move.run()) != SQLITE_OK) return result;
        // The children change parent before the old row is deleted, so that none points at a
        // missing id. Their paths still start with the old one and are rewritten in their own
        // turns of the loop.
        QVCatalogStatement adopt(db, "UPDATE keyword SET parent_id = ?1 WHERE parent_id = ?2");
        adopt.bind(1, kept).bind(2, id);
        if ((result = adopt.run()) != SQLITE_OK) return result;
        QVCatalogStatement drop(db, "DELETE FROM keyword WHERE id = ?1");
        drop.bind(1, id);
        if ((result = drop.run()) != SQLITE_OK) return result;
      } else if (result == SQLITE_DONE) {
        QVCatalogStatement change(db, "UPDATE keyword SET path = ?1, name = ?2, parent_id = ?3 WHERE id = ?4");
        // The name is the last level: for "C|D" the parent has size 1, so the name starts at
        // position 2 and is "D".
        change.bind(1, renamed).bind(2, renamed.mid(parent.isEmpty() ? 0 : parent.size() + 1));
        // An id of 0 means that no parent was looked up; a top-level keyword stores NULL, not 0.
        if (parentId)
          change.bind(3, parentId);
        else
          change.bindNull(3);
        change.bind(4, id);
        if ((result = change.run()) != SQLITE_OK) return result;
        // Set only when the top row itself takes the new path. After a join the target existed
        // before, so no keyword is reported as made.
        if (path == from) madeTop = true;
      } else {
        return result;
      }
    }
    if (madeTop) changes.append(_QVExploreServiceChange::keywordMade(to, source));
    TreeChangedPhotos changed;
    for (auto it = types.constBegin(); it != types.constEnd(); ++it) changed.add(it.key(), it.value());
    changed.announce(changes, source);
    TreeGiveBefore(lists, &before);
    return SQLITE_OK;
  });
  // Translated before ExploreCode, as the lambda uses this code for a refused argument and not for
  // a database error.
  if (rc == SQLITE_MISMATCH) return 1005;
  const int code = ExploreCode(rc);
  // The caller gets the lists only when the write succeeded; after any failure outBefore stays
  // empty.
  if (code == 0 && outBefore) *outBefore = std::move(before);
  return code;
}

int QVExploreService::moveKeyword(const QString& fromKeyword, const QString& newParent, const QString& source,
                                  KeywordLists* outBefore) {
  if (outBefore) outBefore->clear();
  const QString from = Model::condenseHierarchicalKeyword(fromKeyword);
  if (!Model::isValidKeyword(from)) return 1005;
  // Without a bar lastIndexOf gives -1, so the leaf starts at 0 and is the whole keyword.
  const QString leaf = from.mid(from.lastIndexOf(QLatin1Char('|')) + 1);
  const QString parent = Model::condenseHierarchicalKeyword(newParent);
  // A move is a rename that keeps the last level: "A|B" under "D" becomes "D|B", and with an empty
  // parent "B". The rename also refuses a move below the keyword itself, as "A" under "A" would be
  // "A|A", and does nothing when the parent is unchanged.
  return renameKeyword(from, parent.isEmpty() ? leaf : parent + QLatin1Char('|') + leaf, source, outBefore);
}

int QVExploreService::deleteKeywords(const QStringList& keywords, const QString& source, KeywordLists* outBefore) {
  if (outBefore) outBefore->clear();
  QStringList paths;
  for (const QString& keyword : keywords) {
    const QString path = Model::condenseHierarchicalKeyword(keyword);
    // One invalid keyword refuses the whole call before the store is opened for writing.
    if (!Model::isValidKeyword(path)) return 1005;
    if (!paths.contains(path)) paths.append(path);
  }
  if (paths.isEmpty()) return 0;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  KeywordLists before;
  const int rc = store->writer().run([&](sqlite3* db, QVCatalogWriter::Changes& changes) {
    before.clear();
    QMap<int64_t, QStringList> lists;
    QHash<int64_t, int32_t> types;
    int result = SQLITE_OK;
    // All paths share the same lists, so a photo that carries two of the keywords is read once,
    // with the list it had before the write.
    for (const QString& path : paths)
      if ((result = TreePhotosCarrying(db, path, true, &lists, &types)) != SQLITE_OK) return result;
    QHash<QString, int64_t> known;
    for (auto it = lists.constBegin(); it != lists.constEnd(); ++it) {
      const QStringList after = Model::withoutKeywords(it.value(), paths, true);
      // The same size means that nothing was taken out, so the photo's links need no rewriting.
      if (after.size() == it.value().size()) continue;
      if ((result = QVCatalogTables::setKeywords(db, it.key(), after, &known)) != SQLITE_OK) return result;
    }
    for (const QString& path : paths) {
      // A path below an earlier one in the list is already gone by its turn; the delete then
      // matches no row, which is no error.
      QVCatalogStatement drop(db, "DELETE FROM keyword WHERE path = ?1 OR substr(path, 1, length(?2)) = ?2");
      drop.bind(1, path).bind(2, path + QLatin1Char('|'));
      if ((result = drop.run()) != SQLITE_OK) return result;
    }
    TreeChangedPhotos changed;
    for (auto it = types.constBegin(); it != types.constEnd(); ++it) changed.add(it.key(), it.value());
    changed.announce(changes, source);
    TreeGiveBefore(lists, &before);
    return SQLITE_OK;
  });
  const int code = ExploreCode(rc);
  if (code == 0 && outBefore) *outBefore = std::move(before);
  return code;
}

int QVExploreService::restoreKeywords(const KeywordLists& photos, const QStringList& list, const QStringList& drop,
                                      const QString& source) {
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  const int rc = store->writer().run([&](sqlite3* db, QVCatalogWriter::Changes& changes) {
    TreeChangedPhotos changed;
    QHash<QString, int64_t> known;
    int result = SQLITE_OK;
    // The photos come before the drops at the end: a keyword made by the undone change is still
    // linked to them until their old lists are set, and a linked keyword is not dropped.
    for (auto it = photos.constBegin(); it != photos.constEnd(); ++it) {
      if (it.key().origin() != kKeyOrigin) return SQLITE_MISMATCH;
      QVCatalogStatement item(db, "SELECT type FROM item WHERE id = ?1");
      item.bind(1, it.key().identifier());
      result = item.step();
      if (result == SQLITE_DONE) continue;  // gone since: nothing to give back
      if (result != SQLITE_ROW) return result;
      const int32_t type = item.integer(0);
      if (!isKeyPhotoType(type)) continue;  // a folder or album carries no keywords
      QStringList paths;
      for (const QString& keyword : it.value()) {
        const QString path = Model::condenseHierarchicalKeyword(keyword);
        // An invalid keyword in a photo's list refuses the whole call, since the list could not be
        // given back exactly.
        if (!Model::isValidKeyword(path)) return SQLITE_MISMATCH;
        if (!paths.contains(path)) paths.append(path);
      }
      // The limit is tested on the distinct condensed paths, so repeated keywords do not count
      // twice.
      if (paths.size() > kMaxKeywordsPerPhoto) return SQLITE_MISMATCH;
      QStringList made;
      result = QVCatalogTables::setKeywords(db, it.key().identifier(), paths, &known, false, nullptr, &made);
      if (result != SQLITE_OK) return result;
      // Keywords that had to be made again are reported here, ahead of the photos' messages, which
      // are appended at the end.
      for (const QString& path : std::as_const(made))
        changes.append(_QVExploreServiceChange::keywordMade(path, source));
      changed.add(it.key().identifier(), type);
    }
    // This brings back keywords that no photo carries; those in the photos' lists exist by now. An
    // invalid one is skipped here, not refused.
    for (const QString& keyword : list) {
      const QString path = Model::condenseHierarchicalKeyword(keyword);
      if (!Model::isValidKeyword(path)) continue;
      int64_t id = 0;
      if ((result = QVCatalogTables::ensureKeyword(db, path, &id)) != SQLITE_OK) return result;
    }
    // The longest first, so that a child leaves before its parent is asked.
    QStringList dropped;
    for (const QString& keyword : drop) dropped.append(Model::condenseHierarchicalKeyword(keyword));
    std::sort(dropped.begin(), dropped.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& path : std::as_const(dropped)) {
      // A keyword still on a photo, or with a child left, stays in the table; a path that is not
      // there deletes nothing.
      QVCatalogStatement gone(db,
                              "DELETE FROM keyword WHERE path = ?1 AND NOT EXISTS (SELECT 1 FROM photo_keyword pk "
                              "WHERE pk.keyword_id = keyword.id) AND NOT EXISTS (SELECT 1 FROM keyword c WHERE "
                              "c.parent_id = keyword.id)");
      gone.bind(1, path);
      if ((result = gone.run()) != SQLITE_OK) return result;
    }
    changed.announce(changes, source);
    return SQLITE_OK;
  });
  if (rc == SQLITE_MISMATCH) return 1005;
  return ExploreCode(rc);
}
