// The catalogue's keywords: the keyword table (a row per level, found by its path) and the
// photos' keywords (photo_keyword), every value bound; the metadata model's reads.
#include <QSet>

#include "QVCatalogFunctions.h"
#include "QVCatalogStatement.h"
#include "QVCatalogTables.h"
#include "QVExploreHierarchicalKeywordsModel.h"
#include "QVExploreMetadataModel.h"
#include "QVExploreService.h"
#include "QVExploreServiceState.h"

namespace {

using Model = QVExploreHierarchicalKeywordsModel;

// A changed photo's message.
_QVExploreServiceChange KeywordChange(int64_t id, int32_t type, const QString& source) {
  _QVExploreServiceChange change;
  change.kind = _QVExploreServiceChange::kChanged;
  change.itemType = type;
  change.keys = {QVExploreKey(QVExploreService::kKeyOrigin, id)};
  change.source = source;
  change.hints = _QVExploreServiceChange::kHintUserMetadata;
  return change;
}

// The photo ids of keys (all of them photos, versions or videos): false otherwise.
bool KeywordPhotos(sqlite3* db, const QList<QVExploreKey>& keys, QList<QPair<int64_t, int32_t>>* out) {
  // No keys at all gives true and an empty list. On false, out may hold the photos met before the
  // bad key, so callers must not use it.
  for (const QVExploreKey& key : keys) {
    if (key.origin() != QVExploreService::kKeyOrigin || key.identifier() <= 0) return false;
    // An item with either of the bits 1 and 4 set in its flags is treated as not found, and so
    // refuses the whole set of keys.
    QVCatalogStatement s(db, "SELECT type FROM item WHERE id = ?1 AND (flags & 5) = 0");
    s.bind(1, key.identifier());
    if (s.step() != SQLITE_ROW || !QVExploreService::isKeyPhotoType(s.integer(0))) return false;
    out->append({key.identifier(), s.integer(0)});
  }
  return true;
}

}  // namespace

// Makes the keyword without putting it on a photo. The second argument is not used, and a keyword
// that already exists is a success without a message.
int QVExploreService::addKeyword(const QString& keyword, bool) {
  const QString path = Model::condenseHierarchicalKeyword(keyword);
  if (!Model::isValidKeyword(path)) return 1005;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  int64_t id = 0;
  return ExploreCode(store->writer().run([&](sqlite3* db, QVCatalogWriter::Changes& changes) {
    bool made = false;
    const int rc = QVCatalogTables::ensureKeyword(db, path, &id, &made);
    if (rc == SQLITE_OK && made) changes.append(_QVExploreServiceChange::keywordMade(path, QString()));
    return rc;
  }));
}

int QVExploreService::addKeyword(const QList<QVExploreKey>& keys, const QString& keyword, const QString& source) {
  const QString path = Model::condenseHierarchicalKeyword(keyword);
  if (!Model::isValidKeyword(path)) return 1005;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  const int rc = store->writer().run([&](sqlite3* db, QVCatalogWriter::Changes& changes) {
    QList<QPair<int64_t, int32_t>> photos;
    // All keys are checked before anything is written, so one bad key leaves every photo unchanged
    // and gives 1005.
    if (!KeywordPhotos(db, keys, &photos)) return SQLITE_MISMATCH;
    int64_t id = 0;
    bool made = false;
    // The keyword is made once, ahead of the loop, so it comes into the list even when keys is
    // empty.
    int result = QVCatalogTables::ensureKeyword(db, path, &id, &made);
    if (result != SQLITE_OK) return result;
    if (made) changes.append(_QVExploreServiceChange::keywordMade(path, source));
    for (const auto& [photo, type] : photos) {
      QVCatalogStatement add(db, "INSERT OR IGNORE INTO photo_keyword (item_id, keyword_id) VALUES (?1, ?2)");
      add.bind(1, photo).bind(2, id);
      result = add.run();
      if (result != SQLITE_OK) return result;
      // No changed row means that the photo already had the keyword, also when its key is given
      // twice. It gets no message and no count, and this must be asked before another write
      // replaces the number.
      if (sqlite3_changes(db) == 0) continue;
      QVCatalogStatement count(db, "SELECT count(*) FROM photo_keyword WHERE item_id = ?1");
      count.bind(1, photo);
      if (count.step() != SQLITE_ROW) return SQLITE_ERROR;
      // The count includes the new link, so a photo may reach the limit exactly but not pass it.
      // One photo over the limit refuses the call for all of them.
      if (count.int64(0) > kMaxKeywordsPerPhoto) return SQLITE_MISMATCH;  // the savepoint undoes the call
      changes.append(KeywordChange(photo, type, source));
    }
    return SQLITE_OK;
  });
  if (rc == SQLITE_MISMATCH) return 1005;
  return ExploreCode(rc);
}

int QVExploreService::removeKeyword(const QList<QVExploreKey>& keys, const QString& keyword, const QString& source) {
  const QString path = Model::condenseHierarchicalKeyword(keyword);
  if (!Model::isValidKeyword(path)) return 1005;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  const int rc = store->writer().run([&](sqlite3* db, QVCatalogWriter::Changes& changes) {
    QList<QPair<int64_t, int32_t>> photos;
    if (!KeywordPhotos(db, keys, &photos)) return SQLITE_MISMATCH;
    for (const auto& [photo, type] : photos) {
      // Only this exact path is taken off: removing "A" leaves "A|B" on the photo. The keyword's
      // own row stays in the table, and an unknown path deletes nothing.
      QVCatalogStatement s(db,
                           "DELETE FROM photo_keyword WHERE item_id = ?1 AND keyword_id IN (SELECT id FROM keyword "
                           "WHERE path = ?2)");
      s.bind(1, photo).bind(2, path);
      const int result = s.run();
      if (result != SQLITE_OK) return result;
      // Only photos that really lost the link are reported.
      if (sqlite3_changes(db) > 0) changes.append(KeywordChange(photo, type, source));
    }
    return SQLITE_OK;
  });
  if (rc == SQLITE_MISMATCH) return 1005;
  return ExploreCode(rc);
}

int QVExploreService::removeKeyword(const QString& keyword, const QString& source) {
  const QString path = Model::condenseHierarchicalKeyword(keyword);
  if (!Model::isValidKeyword(path)) return 1005;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  return ExploreCode(store->writer().run([&](sqlite3* db, QVCatalogWriter::Changes& changes) {
    // Both statements use this same condition, so the photos reported are those of exactly the
    // keywords deleted. It stands for the keyword and all below it, with ?1 the path and ?2 the
    // path with a bar.
    const char kBelow[] = "SELECT id FROM keyword WHERE path = ?1 OR substr(path, 1, length(?2)) = ?2";
    // The photos must be read before the delete, which removes the rows that tell who carried the
    // keyword. DISTINCT gives a photo with both "A" and "A|B" one message.
    QVCatalogStatement photos(
        db, (QByteArray("SELECT DISTINCT pk.item_id, i.type FROM photo_keyword pk JOIN item i ON i.id = pk.item_id "
                        "WHERE pk.keyword_id IN (") + kBelow + ")")
                .constData());
    photos.bind(1, path).bind(2, path + QLatin1Char('|'));
    int result;
    while ((result = photos.step()) == SQLITE_ROW) changes.append(KeywordChange(photos.int64(0), photos.integer(1), source));
    if (result != SQLITE_DONE) return result;
    QVCatalogStatement drop(db, (QByteArray("DELETE FROM keyword WHERE id IN (") + kBelow + ")").constData());
    drop.bind(1, path).bind(2, path + QLatin1Char('|'));
    return drop.run();
  }));
}

int QVExploreService::keywordsOf(const QVExploreKey& key, QStringList* outKeywords) {
  if (!outKeywords) return 1005;
  outKeywords->clear();
  // A key of another origin is no error: it has no keywords here, so the list stays empty.
  if (key.origin() != kKeyOrigin) return 0;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  return ExploreCode(store->read([&](sqlite3* db) {
    QVCatalogStatement s(db,
                         "SELECT k.path FROM photo_keyword pk JOIN keyword k ON k.id = pk.keyword_id WHERE "
                         "pk.item_id = ?1 ORDER BY k.path");
    s.bind(1, key.identifier());
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) outKeywords->append(s.text(0));
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }));
}

int QVExploreService::keywordsOf(const QList<QVExploreKey>& keys, QHash<int64_t, QStringList>* outKeywords) {
  if (!outKeywords) return 1005;
  outKeywords->clear();
  // The ids travel as one JSON array in a single bound value, so the SQL stays the same for any
  // number of keys: 12 and 7 become "[12,7]".
  QByteArray ids("[");
  for (const QVExploreKey& key : keys) {
    if (key.origin() != kKeyOrigin) continue;
    // A size above 1 means that an id already follows the bracket, so a comma is due.
    if (ids.size() > 1) ids.append(',');
    ids.append(QByteArray::number(qint64(key.identifier())));
  }
  ids.append(']');
  // Just "[]": no key was of this origin, and the store is not asked.
  if (ids.size() == 2) return 0;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  return ExploreCode(store->read([&](sqlite3* db) {
    // Each id once (a selection may name a photo twice), then its links by the primary key.
    QVCatalogStatement s(db,
                         "SELECT pk.item_id, k.path FROM (SELECT DISTINCT value AS id FROM json_each(?1)) e "
                         "CROSS JOIN photo_keyword pk ON pk.item_id = e.id JOIN keyword k ON k.id = pk.keyword_id "
                         "ORDER BY pk.item_id, k.path");
    s.bindUtf8(1, ids);
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) (*outKeywords)[s.int64(0)].append(s.text(1));
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }));
}

QStringList QVExploreService::normalizeKeywordsToMKL(const QStringList& keywords) {
  // The copy belongs to this method and is released below. It is null without a store or after a
  // failed read; the keywords are then only condensed.
  Model* model = metadataModel()->getHierarchicalKeywordsModelCopy();
  QStringList out;
  for (const QString& keyword : keywords) {
    QString normal;
    if (model)
      model->normalizeKeywordToMKL(keyword, &normal);
    else
      normal = Model::condenseHierarchicalKeyword(keyword);
    // Invalid results are left out without an error, and of equal ones the first keeps its place,
    // so the result can be shorter than the input.
    if (Model::isValidKeyword(normal) && !out.contains(normal)) out.append(normal);
  }
  if (model) model->Release();
  return out;
}

QVExploreMetadataModel* QVExploreService::metadataModel() {
  // Made on the first call and kept until the program ends; callers share this one object and must
  // not delete it.
  static QVExploreMetadataModel sModel;
  return &sModel;
}

// Reads the whole keyword table into a new model, which the caller owns and must release. Null
// means no store or a failed read, while a catalogue without keywords gives an empty model.
QVExploreHierarchicalKeywordsModel* QVExploreMetadataModel::getHierarchicalKeywordsModelCopy() const {
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return nullptr;
  auto* model = new Model();
  const int rc = store->read([&](sqlite3* db) {
    // The count is of photos linked to that very keyword; those linked only to a keyword below it
    // are not in it. In path order a parent comes before its children.
    QVCatalogStatement s(db,
                         "SELECT k.path, (SELECT count(*) FROM photo_keyword pk WHERE pk.keyword_id = k.id) FROM "
                         "keyword k ORDER BY k.path");
    int step;
    while ((step = s.step()) == SQLITE_ROW) model->add(s.text(0), s.integer(1));
    return step == SQLITE_DONE ? SQLITE_OK : step;
  });
  if (rc != SQLITE_OK) {
    // A partly filled model is never handed out.
    model->Release();
    return nullptr;
  }
  return model;
}

QStringList QVExploreMetadataModel::makeAutocompleteModel(int kind, const QString& prefix, int limit) const {
  QStringList out;
  // Tested first because SQLite takes a negative LIMIT as no limit at all.
  if (limit <= 0) return out;
  // The prefix is folded here and the stored text by qv_fold in the SQL, so that both sides are
  // compared in folded form.
  QString folded = QVCatalogFunctions::fold(prefix.trimmed());
  // No prefix is the empty one (a null text would be bound as NULL and match nothing).
  if (folded.isNull()) folded = QString::fromUtf8("");
  // The labels are a fixed list in this order and need no store; an empty prefix matches all of
  // them.
  if (kind == kCompleteLabels) {
    for (const char* name : {"None", "Red", "Yellow", "Green", "Blue", "Purple"})
      if (QVCatalogFunctions::fold(QString::fromLatin1(name)).startsWith(folded) && out.size() < limit)
        out.append(QString::fromLatin1(name));
    return out;
  }
  const char* sql = nullptr;
  switch (kind) {
    case kCompleteKeywords:
      // The prefix is compared with the last level, but the full path is returned: "Ow" finds
      // "Birds|Owls", "Bi" does not.
      sql = "SELECT path FROM keyword WHERE substr(qv_fold(name), 1, length(?1)) = ?1 ORDER BY path LIMIT ?2";
      break;
    case kCompleteAuthors:
      // The CASE gives json_each an empty object when props is not valid JSON or artists is not an
      // array. The photo then yields no rows, where malformed text would make the statement fail.
      sql = "SELECT DISTINCT a.value FROM photo p, json_each(CASE WHEN json_valid(p.props) AND json_type(p.props, "
            "'$.artists') = 'array' THEN p.props ELSE '{}' END, '$.artists') a WHERE a.type = 'text' AND "
            "substr(qv_fold(a.value), 1, length(?1)) = ?1 ORDER BY a.value LIMIT ?2";
      break;
    case kCompleteSerialNumbers:
      // Only a serial number stored as text is offered; one stored as a JSON number is passed
      // over.
      sql = "SELECT DISTINCT json_extract(p.props, '$.serialNumber') AS s FROM photo p WHERE json_valid(p.props) AND "
            "json_type(p.props, '$.serialNumber') = 'text' AND substr(qv_fold(json_extract(p.props, "
            "'$.serialNumber')), 1, length(?1)) = ?1 ORDER BY s LIMIT ?2";
      break;
    default:
      return out;
  }
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return out;
  store->read([&](sqlite3* db) {
    QVCatalogStatement s(db, sql);
    // The prefix is used for its length and for the comparison, so an empty one compares '' with
    // '' and lets every text value through, up to the limit.
    s.bind(1, folded).bind(2, limit);
    int step;
    while ((step = s.step()) == SQLITE_ROW) out.append(s.text(0));
    return step == SQLITE_DONE ? SQLITE_OK : step;
  });
  return out;
}

QStringList QVExploreMetadataModel::cameraSNs() const {
  QStringList out;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return out;
  store->read([&](sqlite3* db) {
    // The quoted bars are literal text between model and serial number: "M" with "123" gives
    // "M||123". The coalesce is needed because joining with NULL gives NULL; without a text serial
    // number the entry is "M||". Photos without a model are left out.
    QVCatalogStatement s(db,
                         "SELECT DISTINCT json_extract(p.props, '$.model') || '||' || coalesce(CASE WHEN "
                         "json_type(p.props, '$.serialNumber') = 'text' THEN json_extract(p.props, '$.serialNumber') "
                         "END, '') AS c FROM photo p WHERE json_valid(p.props) AND json_type(p.props, '$.model') = "
                         "'text' AND json_extract(p.props, '$.model') <> '' ORDER BY c");
    int step;
    while ((step = s.step()) == SQLITE_ROW) out.append(s.text(0));
    return step == SQLITE_DONE ? SQLITE_OK : step;
  });
  return out;
}
