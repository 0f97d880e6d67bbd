// The cataloguer's rows of one file over the SQLite C interface.
#include "QVCatalogFileStore.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <cmath>

#include "QVCatalogFunctions.h"
#include "QVCatalogSchema.h"
#include "QVCatalogStatement.h"
#include "QVCatalogStore.h"
#include "QVCatalogTables.h"
#include "QVCatalogText.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"

namespace QVCatalogFileStore {

namespace {

// The catalogue's own fields of a photo's stored record put into the record read from its file
// (props, JSON), where the file's record does not hold them.
int CatalogKeepOwnFields(sqlite3* db, int64_t id, QByteArray* props) {
  static const char* const kOwn[] = {"aiKeywords", "metadataTemplateGUID", "metadataTemplateChecksum"};
  QVCatalogStatement read(db, "SELECT props FROM photo WHERE item_id = ?1");
  read.bind(1, id);
  const int rc = read.step();
  if (rc == SQLITE_DONE) return SQLITE_OK;
  if (rc != SQLITE_ROW) return rc;
  const QJsonObject stored = QJsonDocument::fromJson(read.text(0).toUtf8()).object();
  if (stored.isEmpty()) return SQLITE_OK;
  QJsonObject fresh = QJsonDocument::fromJson(*props).object();
  bool changed = false;
  for (const char* key : kOwn) {
    const QLatin1String name(key);
    if (stored.contains(name) && !fresh.contains(name)) {
      fresh.insert(name, stored.value(name));
      changed = true;
    }
  }
  if (changed) *props = QJsonDocument(fresh).toJson(QJsonDocument::Compact);
  return SQLITE_OK;
}

constexpr int kCatalogHidden = QVCatalogSchema::kFlagNotCatalogued | QVCatalogSchema::kFlagRemoved;
// What a row read in full from its file no longer waits for.
constexpr int kCatalogReadPending = QVCatalogSchema::kFlagRecordPending | QVCatalogSchema::kFlagCameraFieldsPending;

// A photo catalogued before its record held the camera's fields, its file unchanged: the record
// kept gains those its file gives now (none it holds is replaced), and the row waits no more.
int CatalogAddCameraFields(sqlite3* db, int64_t id, const QByteArray& props, int64_t now) {
  QVCatalogStatement read(db, "SELECT props FROM photo WHERE item_id = ?1");
  read.bind(1, id);
  int rc = read.step();
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_OK : rc;
  QJsonObject stored = QJsonDocument::fromJson(read.text(0).toUtf8()).object();
  const QJsonObject fresh = QJsonDocument::fromJson(props).object();
  bool changed = false;
  for (const char* key : QVCatalogSchema::kCameraFieldKeys) {
    const QLatin1String name(key);
    if (fresh.contains(name) && !stored.contains(name)) {
      stored.insert(name, fresh.value(name));
      changed = true;
    }
  }
  const QByteArray bytes = QJsonDocument(stored).toJson(QJsonDocument::Compact);
  if (changed && !stored.isEmpty() && bytes.size() <= QVExploreService::kMaxMetadataBytes) {
    QVCatalogStatement write(db, "UPDATE photo SET props = ?2 WHERE item_id = ?1");
    write.bind(1, id).bindUtf8(2, bytes);
    rc = write.run();
    if (rc != SQLITE_OK) return rc;
  }
  QVCatalogStatement done(db, "UPDATE item SET flags = flags & ~?2, rev = rev + 1, changed_at = ?3 WHERE id = ?1");
  done.bind(1, id).bind(2, QVCatalogSchema::kFlagCameraFieldsPending).bind(3, now);
  return done.run();
}

void CatalogBindReal(QVCatalogStatement& s, int index, double value) {
  if (std::isfinite(value))
    s.bind(index, value);
  else
    s.bindNull(index);
}

void CatalogBindId(QVCatalogStatement& s, int index, int64_t value) {
  if (value)
    s.bind(index, value);
  else
    s.bindNull(index);
}

// A raw file and a JPEG of the same folder and base name are a pair: the raw's row names the
// JPEG (grouped_jpg_id). Called for either file once its rows are written. Both look-ups read the
// folder's entries by their lower-case name (item_parent_lower_name): the names beginning with
// the base and a dot, in any case, are one range of it.
int CatalogPair(sqlite3* db, int64_t folderId, int64_t id, const QString& name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot <= 0) return SQLITE_OK;
  const QString base = name.left(dot);
  const int type = QVCatalogFunctions::fileType(name);
  if (type == 1) {
    QVCatalogStatement jpeg(db,
                            "UPDATE photo SET grouped_jpg_id = (SELECT j.id FROM item j WHERE j.parent_id = ?2 AND "
                            "lower(j.name) IN (lower(?3 || '.jpg'), lower(?3 || '.jpeg')) AND j.type = 2 AND "
                            "(j.flags & 5) = 0 ORDER BY j.id LIMIT 1) WHERE item_id = ?1");
    jpeg.bind(1, id).bind(2, folderId).bind(3, base);
    return jpeg.run();
  }
  if (type != 4) return SQLITE_OK;
  QVCatalogStatement raws(db,
                          "UPDATE photo SET grouped_jpg_id = ?1 WHERE grouped_jpg_id IS NULL AND item_id IN (SELECT "
                          "r.id FROM item r WHERE r.parent_id = ?2 AND lower(r.name) >= lower(?3) || '.' AND "
                          "lower(r.name) < lower(?3) || '/' AND instr(substr(r.name, length(?3) + 2), '.') = 0 AND "
                          "r.type = 2 AND (r.flags & 5) = 0 AND qv_file_type(r.name) = 1)");
  raws.bind(1, id).bind(2, folderId).bind(3, base);
  return raws.run();
}

// A raw file without a JPEG partner in its folder: the partner it had is gone.
int CatalogUnpair(sqlite3* db, int64_t id, const QString& name) {
  if (QVCatalogFunctions::fileType(name) != 1) return SQLITE_OK;
  QVCatalogStatement none(db, "UPDATE photo SET grouped_jpg_id = NULL WHERE item_id = ?1 AND grouped_jpg_id IS NOT NULL");
  none.bind(1, id);
  return none.run();
}

}  // namespace

int needsWrite(sqlite3* db, int64_t folderId, const Found& found, bool* outNeeded) {
  *outNeeded = true;
  QVCatalogStatement known(db,
                           "SELECT p.file_size, p.mtime, i.flags, i.type FROM item i JOIN photo p ON p.item_id = i.id "
                           "WHERE i.parent_id = ?1 AND i.name = ?2 AND i.type <> 1");
  known.bind(1, folderId).bind(2, found.name);
  const int rc = known.step();
  if (rc == SQLITE_ROW)
    *outNeeded = known.int64(0) != found.size || known.int64(1) != found.mtime ||
                 (known.integer(2) & (kCatalogHidden | kCatalogReadPending)) || known.integer(3) == kExploreItemFile;
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int store(sqlite3* db, QVCatalogStore* store, int64_t folderId, const Found& found, const QVCatalogFileRecord& record,
          bool force, Outcome* outcome, Batch* batch, bool recordLater, Pairing pairing) {
  *outcome = Outcome();
  int64_t id = 0;
  bool differs = true;
  bool pending = false;  // its metadata was never read: the file's rating and label are taken now
  bool fileDiffers = false;
  bool cameraFields = false;  // read before its record held the camera's fields
  outcome->isNew = true;
  int rc = SQLITE_OK;
  if (!found.absent) {
    QVCatalogStatement find(db,
                            "SELECT i.id, i.type, i.flags, p.file_size, p.mtime FROM item i LEFT JOIN photo p "
                            "ON p.item_id = i.id WHERE i.parent_id = ?1 AND i.name = ?2 AND i.type <> 1");
    find.bind(1, folderId).bind(2, found.name);
    rc = find.step();
    if (rc == SQLITE_ROW) {
      id = find.int64(0);
      outcome->isNew = find.integer(1) == kExploreItemFile || (find.integer(2) & kCatalogHidden);
      pending = find.integer(2) & QVCatalogSchema::kFlagRecordPending;
      cameraFields = find.integer(2) & QVCatalogSchema::kFlagCameraFieldsPending;
      fileDiffers = find.int64(3) != found.size || find.int64(4) != found.mtime;
      differs = outcome->isNew || pending || fileDiffers;
    } else if (rc != SQLITE_DONE) {
      return rc;
    }
  }
  outcome->id = id;
  if (!differs && !force && cameraFields) {
    if (!record.read) return SQLITE_OK;
    rc = CatalogAddCameraFields(db, id, record.props, QDateTime::currentSecsSinceEpoch());
    outcome->written = rc == SQLITE_OK;
    return rc;
  }
  if (!differs && !force) return SQLITE_OK;
  // A file held already keeps its rows until its metadata is read.
  if (recordLater && id && !outcome->isNew) return SQLITE_OK;
  const int later = recordLater ? QVCatalogSchema::kFlagRecordPending : 0;
  const int64_t now = QDateTime::currentSecsSinceEpoch();
  const bool fresh = !id;  // a new row: nothing of it is stored yet
  if (!id) {
    if (batch && batch->idsRead) {
      // The job is the writer's alone: the ids after the one it read (meta written at its end).
      id = ++store->maxItemId;
      batch->idsToWrite = true;
    } else {
      id = QVCatalogTables::nextId(db, store);
      if (batch) batch->idsRead = true;
    }
    QVCatalogStatement add(db,
                           "INSERT INTO item (id, type, guid, parent_id, name, flags, added_at, changed_at) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?7, ?6, ?6)");
    add.bind(1, id).bind(2, found.type).bind(4, folderId);
    add.bindBlob(3, found.guid.isEmpty() ? QUuid::createUuid().toRfc4122() : found.guid);
    add.bind(5, found.name).bind(6, now).bind(7, later);
    rc = add.run();
  } else {
    rc = QVCatalogText::drop(db, id);
    if (rc == SQLITE_OK) {
      QVCatalogStatement set(db,
                             "UPDATE item SET type = CASE WHEN type = 4 THEN ?2 ELSE type END, "
                             "flags = (flags & ~?3) | ?5, rev = rev + 1, changed_at = ?4 WHERE id = ?1");
      set.bind(1, id).bind(2, found.type).bind(3, kCatalogHidden | kCatalogReadPending).bind(4, now);
      set.bind(5, later);
      rc = set.run();
    }
  }
  if (rc != SQLITE_OK) return rc;
  int64_t camera = 0, lens = 0;
  int64_t texts[QVCatalogSchema::kRecordTextCount] = {};
  QHash<QString, int64_t>* names = batch ? &batch->names : nullptr;
  // A file read again keeps what only the catalogue knows of the photo (its recognised keywords,
  // its metadata preset): no file holds them, so the file's record would take them away.
  QByteArray propsBytes = record.props;
  if (!fresh && !outcome->isNew && record.read && rc == SQLITE_OK) {
    rc = CatalogKeepOwnFields(db, id, &propsBytes);
    if (rc != SQLITE_OK) return rc;
  }
  const bool keepsProps = record.read && propsBytes.size() <= QVExploreService::kMaxMetadataBytes;
  // The record as stored: its bytes as they are when they are UTF-8 already (as the readers' and
  // the generator's JSON is), else through the checked conversion.
  const bool utf8 = keepsProps && !propsBytes.isEmpty() && QByteArrayView(propsBytes).isValidUtf8();
  const QString props = keepsProps && !utf8 ? QString::fromUtf8(propsBytes) : QString();
  rc = QVCatalogTables::dictId(db, 1, record.camera, &camera, names);
  if (rc == SQLITE_OK) rc = QVCatalogTables::dictId(db, 2, record.lens, &lens, names);
  // The record texts (the place, which is the city, the country, ...): named by the record's
  // maker, or read from the record kept.
  QStringList textValues;
  if (keepsProps && !record.place.isEmpty()) {
    for (const QVCatalogSchema::RecordText& text : QVCatalogSchema::kRecordTexts)
      textValues.append(text.kind == QVCatalogSchema::kDictPlace ? record.place : QString());
  } else if (rc == SQLITE_OK) {
    rc = QVCatalogTables::recordTexts(db, utf8 ? QString::fromUtf8(propsBytes) : props, &textValues);
  }
  for (int k = 0; k < QVCatalogSchema::kRecordTextCount && rc == SQLITE_OK; ++k)
    rc = QVCatalogTables::dictId(db, QVCatalogSchema::kRecordTexts[k].kind, textValues[k], &texts[k], names);
  if (rc != SQLITE_OK) return rc;
  // The user's rating and label come from the file once, when the photo row is made (or, for a row
  // made from its directory entry, when its metadata is first read); later reads keep the catalogue's.
  QVCatalogStatement media(
      db,
      "INSERT INTO photo (item_id, file_size, mtime, file_type, capture_date, width, height, orientation, megapixels, "
      "camera_id, lens_id, iso, props, rating, raw_tier, aperture, shutter, focal_length, exposure_bias, gps_lat, "
      "gps_lon, gps_alt, label, place_id, country_id, state_id, sublocation_id, make_id, model_id) VALUES (?1, ?2, ?3, "
      "?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?26, ?27, "
      "?28, ?29, ?30) ON CONFLICT(item_id) DO UPDATE SET file_size = excluded.file_size, "
      "mtime = excluded.mtime, "
      "capture_date = excluded.capture_date, width = excluded.width, height = excluded.height, "
      "orientation = excluded.orientation, megapixels = excluded.megapixels, camera_id = excluded.camera_id, "
      "lens_id = excluded.lens_id, iso = excluded.iso, props = excluded.props, raw_tier = excluded.raw_tier, "
      "aperture = excluded.aperture, shutter = excluded.shutter, focal_length = excluded.focal_length, "
      "exposure_bias = excluded.exposure_bias, gps_lat = excluded.gps_lat, gps_lon = excluded.gps_lon, "
      "gps_alt = excluded.gps_alt, place_id = excluded.place_id, country_id = excluded.country_id, "
      "state_id = excluded.state_id, sublocation_id = excluded.sublocation_id, make_id = excluded.make_id, "
      "model_id = excluded.model_id, "
      "rating = CASE WHEN ?25 THEN excluded.rating ELSE photo.rating END, "
      "label = CASE WHEN ?25 THEN excluded.label ELSE photo.label END");
  media.bind(1, id).bind(2, found.size).bind(3, found.mtime).bind(4, found.type);
  if (record.hasCapture)
    media.bind(5, record.capture);
  else
    media.bindNull(5);
  media.bind(6, record.width).bind(7, record.height).bind(8, record.orientation);
  media.bind(9, double(record.width) * double(record.height) / 1e6);
  CatalogBindId(media, 10, camera);
  CatalogBindId(media, 11, lens);
  CatalogBindId(media, 12, record.iso);
  if (utf8)
    media.bindUtf8(13, propsBytes);
  else if (keepsProps)
    media.bind(13, props);
  else
    media.bindNull(13);
  media.bind(14, record.rating).bind(15, record.rawTier);
  CatalogBindReal(media, 16, record.aperture);
  CatalogBindReal(media, 17, record.shutter);
  CatalogBindReal(media, 18, record.focalLength);
  CatalogBindReal(media, 19, record.exposureBias);
  CatalogBindReal(media, 20, record.gpsLatitude);
  CatalogBindReal(media, 21, record.gpsLongitude);
  CatalogBindReal(media, 22, record.gpsAltitude);
  media.bind(23, record.label);
  // The record texts: ?24 and ?26-?30, in kRecordTexts' order (the statement's column list).
  static_assert(QVCatalogSchema::kRecordTextCount == 6 &&
                QVCatalogSchema::kRecordTexts[0].kind == QVCatalogSchema::kDictPlace);
  for (int k = 0; k < QVCatalogSchema::kRecordTextCount; ++k) CatalogBindId(media, k == 0 ? 24 : 25 + k, texts[k]);
  media.bind(25, pending || found.marksFromFile ? 1 : 0);
  rc = media.run();
  if (rc == SQLITE_OK && record.read) {
    // A new photo row holds the record's rating and capture date (the statement's values).
    QVCatalogTables::LinkValues values;
    values.rating = record.rating;
    if (record.hasCapture) values.capture = record.capture;
    rc = QVCatalogTables::setKeywords(db, id, record.keywords, batch ? &batch->keywords : nullptr, fresh,
                                      fresh ? &values : nullptr, &outcome->newKeywords);
  }
  if (rc == SQLITE_OK && pairing != Pairing::kLater)
    rc = pairing == Pairing::kNoPartner ? CatalogUnpair(db, id, found.name) : CatalogPair(db, folderId, id, found.name);
  if (rc == SQLITE_OK) {
    if (batch)
      batch->text.append(id);
    else
      rc = QVCatalogText::add(db, id);
  }
  if (rc != SQLITE_OK) return rc;
  outcome->id = id;
  outcome->written = true;
  outcome->fileChanged = !outcome->isNew && (fileDiffers || (force && !found.marksFromFile));
  outcome->firstRead = !outcome->isNew && pending && record.read;
  return SQLITE_OK;
}

int finish(sqlite3* db, QVCatalogStore* store, Batch* batch) {
  int rc = QVCatalogText::addMany(db, batch->text);
  batch->text.clear();
  if (rc == SQLITE_OK && batch->idsToWrite)
    rc = QVCatalogTables::writeMeta(db, "max_item_id", QString::number(store->maxItemId));
  batch->idsRead = batch->idsToWrite = false;
  return rc;
}

}  // namespace QVCatalogFileStore
