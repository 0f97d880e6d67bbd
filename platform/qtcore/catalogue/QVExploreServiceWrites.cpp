// The catalogue service's writes: update, remove and updatePath, each a job of the writer that
// the caller waits for; their change messages go out once the job's transaction committed.
#include <QDateTime>
#include <QJsonDocument>
#include <QList>

#include <cerrno>
#include <functional>
#include <mutex>
#include <shared_mutex>

#include "CBaseCore.h"
#include "QVCatalogBulkIndexes.h"
#include "QVCatalogMarks.h"
#include "QVCatalogRow.h"
#include "QVCatalogSchema.h"
#include "QVCatalogStatement.h"
#include "QVCatalogTables.h"
#include "QVCatalogText.h"
#include "QVCatalogVolumes.h"
#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVExploreServiceState.h"
#include "QVExploreVersion.h"
#include "QVExploreVideo.h"
#include "QVLog.h"
#include "QVStandInResults.h"

namespace {

// Whether a photo's row as written shows other details than the row stored: dates, size,
// orientation, camera and lens, ISO, length, and the metadata record when one is written (a
// write without one keeps the stored record).
bool ExploreDetailsDiffer(const QVCatalogRow& old, const QVCatalogRow& row) {
  if (!row.hasMedia) return false;
  return old.hasCapture != row.hasCapture || old.captureDate != row.captureDate || old.hasEdit != row.hasEdit ||
         old.editDate != row.editDate || old.width != row.width || old.height != row.height ||
         old.orientation != row.orientation || old.camera != row.camera || old.lens != row.lens || old.iso != row.iso ||
         old.durationMs != row.durationMs || (!row.props.isEmpty() && row.props != old.props);
}

// The service's marks are the catalogue's marks change's (one range, checked by both).
static_assert(QVExploreService::kMinRating == QVCatalogMarks::kMinRating &&
              QVExploreService::kMaxRating == QVCatalogMarks::kMaxRating &&
              QVExploreService::kMaxLabel == QVCatalogMarks::kMaxLabel);

// What a marks change reads and writes of a row.
QVCatalogMarks::Row ExploreMarksRow(const QVCatalogRow& row) {
  QVCatalogMarks::Row marks;
  marks.id = row.id;
  marks.type = row.type;
  marks.flags = row.flags;
  marks.revision = row.revision;
  marks.changedAt = row.changedAt;
  marks.hasMedia = row.hasMedia;
  marks.rating = row.rating;
  marks.label = row.label;
  marks.userFlags = row.userFlags;
  return marks;
}

bool ExploreTextFits(const QString& text, int maxBytes) {
  return !text.contains(QChar(0)) && text.toUtf8().size() <= maxBytes;
}

// The row an item asks to store (under its locker); false when a value is over its limit or a
// mark outside its range.
bool ExploreRowOfItem(const QVExploreBaseItem* item, QVCatalogRow* row) {
  QVExploreItemLocker lock(item);
  row->id = item->key().identifier();
  row->type = item->type();
  row->name = item->name().isEmpty() ? item->path().filename() : item->name();
  row->path = item->path().path();
  if (!ExploreTextFits(row->name, QVExploreService::kMaxNameBytes) ||
      !ExploreTextFits(row->path, QVExploreService::kMaxPathBytes))
    return false;
  if (item->isVirtual()) row->flags |= QVCatalogSchema::kFlagVirtual;
  if (item->isRemoved()) row->flags |= QVCatalogSchema::kFlagRemoved;
  if (!item->exists()) row->flags |= QVCatalogSchema::kFlagMissing;
  row->syncState = item->syncState();
  row->syncPolicy = item->syncPolicy();
  row->sortType = item->sortType();
  row->sortAscending = item->sortAscending();
  row->sortFoldersOnTop = item->sortFoldersOnTop();
  row->revision = item->revision();
  if (const auto* folder = dynamic_cast<const QVExploreFolder*>(item)) {
    if (folder->isCatalogRoot()) row->flags |= QVCatalogSchema::kFlagRoot;
    if (folder->isWatchedRoot()) row->flags |= QVCatalogSchema::kFlagWatchedRoot;
    row->previewPolicy = folder->userPreviewSizePolicy();
    row->catalogCount = folder->catalogCount();
    row->watchCount = folder->watchCount();
    if (folder->isCataloged()) row->flags |= QVCatalogSchema::kFlagScanned;
    if (folder->isFavorite()) row->flags |= QVCatalogSchema::kFlagFavorite;
  }
  if (const auto* media = dynamic_cast<const QVExploreMediaItem*>(item)) {
    row->hasMedia = true;
    row->fileSize = media->fileSize();
    row->mtime = media->modifiedTime();
    row->hasCapture = media->captureDate().isValid();
    if (row->hasCapture) row->captureDate = media->captureDate().toSecsSinceEpoch();
    row->hasEdit = media->editDate().isValid();
    if (row->hasEdit) row->editDate = media->editDate().toSecsSinceEpoch();
    row->rating = media->rating();
    row->label = media->label();
    row->userFlags = media->userFlags();
    if (!QVExploreService::marksFit(row->rating, row->label)) return false;
    row->width = media->width();
    row->height = media->height();
    row->orientation = media->orientation();
    row->camera = media->camera();
    row->lens = media->lens();
    row->iso = media->iso();
    if (!ExploreTextFits(row->camera, QVExploreService::kMaxTextBytes) ||
        !ExploreTextFits(row->lens, QVExploreService::kMaxTextBytes))
      return false;
    if (media->isBadFile()) row->flags |= QVCatalogSchema::kFlagBadFile;
    if (media->hasMetadata()) {
      row->props = QJsonDocument(media->metadata()).toJson(QJsonDocument::Compact);
      if (row->props.size() > QVExploreService::kMaxMetadataBytes) {
        QVLogUTF8("A metadata record of %lld bytes was not stored (the limit is %d)\n",
                  static_cast<long long>(row->props.size()), QVExploreService::kMaxMetadataBytes);
        row->props.clear();
      }
    }
    if (const auto* photo = dynamic_cast<const QVExplorePhoto*>(item)) {
      row->settingsState = photo->settingsState();
      row->rawTier = photo->rawTier();
      row->corruptState = photo->corruptState();
      row->processingErrors = photo->processingErrors();
      row->processedAt = photo->lastProcessedTime();
      row->layerCount = photo->layerCount();
      row->ndeBits = photo->ndeBits();
    }
    if (const auto* video = dynamic_cast<const QVExploreVideo*>(item)) row->durationMs = video->durationMs();
  }
  return true;
}

// The ids below a folder (the folder included).
const char kExploreSubtree[] =
    "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL SELECT item.id FROM item JOIN sub ON item.parent_id = sub.id) ";

// Marks an album (or a smart album) of this machine's and the albums of its kind inside it
// removed, with their members, searches, labels and places kept: an album put back (update of the
// item with its removed mark cleared) holds what it held, under its key and GUID. Each album
// marked is announced as removed.
int ExploreSetAsideAlbums(sqlite3* db, int64_t id, int32_t type, const QString& source,
                          QVCatalogWriter::Changes* changes) {
  QVCatalogStatement s(db, (QByteArray(kExploreSubtree) +
                            "SELECT i.id, i.guid FROM item i WHERE i.id IN sub AND i.type = ?2 AND (i.flags & 1) = 0")
                               .constData());
  s.bind(1, id).bind(2, type);
  QList<std::pair<int64_t, QByteArray>> albums;
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) albums.append({s.int64(0), s.blob(1)});
  if (rc != SQLITE_DONE) return rc;
  for (const auto& [album, guid] : albums) {
    QVCatalogStatement mark(db, "UPDATE item SET flags = flags | 1, changed_at = ?2 WHERE id = ?1");
    mark.bind(1, album).bind(2, QDateTime::currentSecsSinceEpoch());
    rc = mark.run();
    if (rc != SQLITE_OK) return rc;
    _QVExploreServiceChange change;
    change.kind = _QVExploreServiceChange::kRemoved;
    change.itemType = type;
    change.keys = {QVExploreKey(QVExploreService::kKeyOrigin, album)};
    change.guid = ExploreGuidText(guid);
    change.source = source;
    changes->append(change);
  }
  return SQLITE_OK;
}

// Deletes the item id and everything below it, with the changes that makes (the writer's job).
int ExploreDeleteTree(sqlite3* db, int64_t id, const QString& source, QVCatalogWriter::Changes* changes) {
  QVCatalogRow old;
  int result = QVCatalogTables::readRow(db, id, false, &old);
  if (result == SQLITE_OK) result = ExploreRemovalChanges(db, id, source, changes);
  if (result == SQLITE_OK) result = QVCatalogText::dropTree(db, id);
  if (result != SQLITE_OK) return result;
  QVCatalogStatement unpair(
      db,
      (QByteArray(kExploreSubtree) + "UPDATE photo SET grouped_jpg_id = NULL WHERE grouped_jpg_id IN sub").constData());
  unpair.bind(1, id);
  result = unpair.run();
  if (result != SQLITE_OK) return result;
  QVCatalogStatement s(db, (QByteArray(kExploreSubtree) + "DELETE FROM item WHERE id IN sub").constData());
  s.bind(1, id);
  result = s.run();
  if (result != SQLITE_OK) return result;
  _QVExploreServiceChange change;
  change.kind = _QVExploreServiceChange::kRemoved;
  change.itemType = old.type;
  change.keys = {QVExploreKey(QVExploreService::kKeyOrigin, id)};
  change.guid = ExploreGuidText(old.guid);
  change.source = source;
  changes->append(change);
  return SQLITE_OK;
}

// Whether another item than id holds the path a move of id would give it: false, or true with
// *outOther (a catalogued item, or a folder with anything below it), or false with *outOther set
// when what holds it only stands for the path (known by its path alone, or removed and kept for its
// key): the move takes its place, as the file system's did. SQLite's result in *outRc.
bool ExplorePathTaken(sqlite3* db, int64_t id, bool folder, int64_t parent, const QString& name, const QString& target,
                      int64_t* outOther, int* outRc) {
  *outOther = 0;
  *outRc = SQLITE_OK;
  int64_t other = 0;
  int32_t flags = 0, type = 0;
  if (folder) {
    const int found = QVCatalogTables::findFolder(db, target, &other);
    if (found == SQLITE_NOTFOUND || other == id) return false;
    if (found != SQLITE_OK) {
      *outRc = found;
      return false;
    }
  } else {
    QVCatalogStatement s(db,
                         "SELECT id FROM item WHERE parent_id = ?1 AND name = ?2 AND type IN (2, 4, 7) AND id <> ?3");
    s.bind(1, parent).bind(2, name).bind(3, id);
    const int found = s.step();
    if (found == SQLITE_DONE) return false;
    if (found != SQLITE_ROW) {
      *outRc = found;
      return false;
    }
    other = s.int64(0);
  }
  *outRc = QVCatalogTables::typeOf(db, other, &type, &flags);
  if (*outRc != SQLITE_OK) return false;
  *outOther = other;
  const bool standsIn =
      type == kExploreItemFile || (flags & (QVCatalogSchema::kFlagNotCatalogued | QVCatalogSchema::kFlagRemoved)) != 0;
  if (!standsIn) return true;
  if (!folder) return false;
  QList<int64_t> below;
  *outRc = QVCatalogTables::children(db, other, true, &below);
  return !below.isEmpty();
}

}  // namespace

int QVExploreService::update(CBaseCore* item, int32_t options, const QString& source) {
  return update(item, options, nullptr, source);
}

int QVExploreService::update(CBaseCore* item, int32_t options, void* session, const QString& source) {
  if (const int forced = QVStandInResults::forced(QStringLiteral("QVExploreService::update"))) return forced;
  auto* base = dynamic_cast<QVExploreBaseItem*>(item);
  if (!base) return 1005;
  const QVExploreKey key = base->key();
  if (key.isValid() && key.origin() != kKeyOrigin) return 1005;
  QVCatalogRow wanted;
  if (!ExploreRowOfItem(base, &wanted)) return 1005;
  const bool versionByGuid =
      wanted.type == kExploreItemVersion && !dynamic_cast<const QVExploreVersion*>(base)->original().isEmpty();
  // A folder of the sync service's (virtual, without a path): its row is its own, with the GUID
  // and the parent the item gives (the service names its folders by GUID).
  const bool syncFolder =
      wanted.type == kExploreItemFolder && wanted.path.isEmpty() && (wanted.flags & QVCatalogSchema::kFlagVirtual);
  QByteArray syncGuid;
  int64_t syncParent = 0;
  // A sync album keeps the service's GUID too.
  const bool syncAlbum = wanted.type == kExploreItemAlbum && (wanted.flags & QVCatalogSchema::kFlagVirtual);
  // A new smart album keeps the GUID it brings (the dates' root album is found by its own).
  const bool ownGuid = syncAlbum || (wanted.type == kExploreItemSmartAlbum && !key.isValid());
  if (syncFolder || ownGuid) {
    QVExploreItemLocker lock(base);
    syncGuid = ExploreGuidBytes(base->guid());
    if (syncGuid.size() != 16) syncGuid.clear();
    const QVExploreKey parent = base->parentKey();
    if (parent.isValid() && parent.origin() == kKeyOrigin) syncParent = parent.identifier();
  }
  if (!key.isValid() && wanted.path.isEmpty() && !isKeyAlbumType(wanted.type) && !versionByGuid && !syncFolder)
    return 1005;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  int64_t id = key.isValid() ? key.identifier() : 0;
  const bool interactive = !(options & kUpdateBackground);
  const int pending = !isKeyPhotoType(wanted.type)
                          ? 0
                          : ((options & kUpdateWriteFile) ? QVCatalogSchema::kPendingFile : 0) |
                                ((options & kUpdateRefreshSidecar) ? QVCatalogSchema::kPendingSidecar : 0);
  const ExploreAlbumParts parts = ExploreAlbumPartsOf(base);
  if (!parts.searchFits || !marksFit(0, parts.label)) return 1005;
  QByteArray versionOf;
  if (const auto* version = dynamic_cast<const QVExploreVersion*>(base)) {
    QVExploreItemLocker lock(base);
    if (!version->original().isEmpty()) {
      versionOf = ExploreGuidBytes(version->original());
      if (versionOf.size() != 16) return 1005;
    }
  }
  QByteArray storedGuid;  // the row's, handed to an item that brought none
  const int rc = ExploreWrite(
      store, session,
      [&](sqlite3* db, QVCatalogWriter::Changes& changes) {
        bool made = false;
        int result = SQLITE_OK;
        if (!id) {
          // A new item: its row, found again when its path is already known.
          if (syncFolder) {
            id = QVCatalogTables::nextId(db, store.get());
            QVCatalogStatement s(db,
                                 "INSERT INTO item (id, type, guid, parent_id, name, added_at, changed_at) "
                                 "VALUES (?1, 1, coalesce(?2, randomblob(16)), ?3, ?4, ?5, ?5)");
            s.bind(1, id);
            if (syncGuid.isEmpty())
              s.bindNull(2);
            else
              s.bindBlob(2, syncGuid);
            if (syncParent)
              s.bind(3, syncParent);
            else
              s.bindNull(3);
            s.bind(4, wanted.name).bind(5, QDateTime::currentSecsSinceEpoch());
            result = s.run();
            made = true;
          } else if (wanted.type == kExploreItemFolder) {
            result = QVCatalogTables::ensureFolder(db, store.get(), wanted.path, 0, &id, &made);
          } else if (wanted.type == kExploreItemVersion) {
            // A new version: a row of its own under its original photo.
            QVCatalogStatement original(db,
                                        "SELECT id, name FROM item WHERE type = 2 AND (flags & 5) = 0 AND (guid = ?1 "
                                        "OR (?1 IS NULL AND id = ?2))");
            if (versionOf.isEmpty())
              original.bindNull(1);
            else
              original.bindBlob(1, versionOf);
            int64_t byPath = 0;
            if (versionOf.isEmpty()) QVCatalogTables::findFile(db, wanted.path, &byPath);
            original.bind(2, byPath);
            if (original.step() != SQLITE_ROW) return SQLITE_MISMATCH;
            const int64_t originalId = original.int64(0);
            const QString originalName = original.text(1);
            original.reset();
            id = QVCatalogTables::nextId(db, store.get());
            QVCatalogStatement s(db,
                                 "INSERT INTO item (id, type, guid, parent_id, name, added_at, changed_at) "
                                 "VALUES (?1, 6, randomblob(16), ?2, ?3, ?4, ?4)");
            // Its own name when it brings one ("IMG_0001v1.CR3"), else its original's.
            s.bind(1, id)
                .bind(2, originalId)
                .bind(3, wanted.name.isEmpty() ? originalName : wanted.name)
                .bind(4, QDateTime::currentSecsSinceEpoch());
            result = s.run();
            made = true;
          } else if (isKeyAlbumType(wanted.type)) {
            id = QVCatalogTables::nextId(db, store.get());
            QVCatalogStatement s(db,
                                 "INSERT INTO item (id, type, guid, name, added_at, changed_at) "
                                 "VALUES (?1, ?2, coalesce(?5, randomblob(16)), ?3, ?4, ?4)");
            s.bind(1, id).bind(2, wanted.type).bind(3, wanted.name).bind(4, QDateTime::currentSecsSinceEpoch());
            if (ownGuid && !syncGuid.isEmpty())
              s.bindBlob(5, syncGuid);
            else
              s.bindNull(5);
            result = s.run();
            made = true;
          } else {
            result = QVCatalogTables::ensureFile(db, store.get(), wanted.path, wanted.type, 0, &id, &made);
          }
          if (result != SQLITE_OK) return result;
        }
        QVCatalogRow old;
        // The stored metadata record too when the write may change it (its details, below).
        const bool withProps = !(options & (kUpdateMarksOnly | kUpdateEditBitsOnly));
        result = QVCatalogTables::readRow(db, id, withProps, &old);
        if (result != SQLITE_OK) return result;
        storedGuid = old.guid;
        // A row known only by its path becomes an item now; one of another kind is refused.
        const bool wasFile = old.type == kExploreItemFile || (old.flags & QVCatalogSchema::kFlagNotCatalogued);
        if (!wasFile && old.type != wanted.type && !(isKeyPhotoType(old.type) && isKeyPhotoType(wanted.type)))
          return SQLITE_MISMATCH;
        if (wasFile && !made && key.isValid()) return SQLITE_MISMATCH;  // never catalogued: no record to update
        if ((options & kUpdateEditBitsOnly) && !made && !wasFile) {
          // The edit bits alone: the rest of the row stays as stored, whatever another write (a
          // turn, a rating) put there since the item was read.
          QVCatalogStatement bits(db, "UPDATE photo SET nde_bits = ?1 WHERE item_id = ?2");
          bits.bind(1, wanted.ndeBits).bind(2, id);
          result = bits.run();
          if (result == SQLITE_OK && !(options & kUpdateNoMessage) && old.ndeBits != wanted.ndeBits) {
            _QVExploreServiceChange change;
            change.kind = _QVExploreServiceChange::kChanged;
            change.itemType = old.type;
            change.keys = {QVExploreKey(kKeyOrigin, id)};
            change.guid = ExploreGuidText(old.guid);
            change.source = source;
            changes.append(change);
          }
          return result;
        }
        QVCatalogRow row = wanted;
        row.id = id;
        // Renames of files and folders go through updatePath; an album's name is its own.
        if (!isKeyAlbumType(old.type) || row.name.isEmpty()) row.name = old.name;
        const bool renamed = row.name != old.name;
        const int kept = QVCatalogSchema::kFlagRoot | QVCatalogSchema::kFlagWatchedRoot | QVCatalogSchema::kFlagScanned;
        if (old.type == kExploreItemFolder && (options & kUpdateMarksOnly)) row.flags |= old.flags & kept;
        if (options & kUpdateMarksOnly) {
          // Only the user's marks: everything else stays as stored (the row read above, in this
          // transaction), and the marks' row as a marks change makes it.
          QVCatalogRow full = old;
          full.props.clear();
          const QVCatalogMarks::Row marked = QVCatalogMarks::next(
              ExploreMarksRow(old),
              {wanted.rating, wanted.label, wanted.userFlags, (wanted.flags & QVCatalogSchema::kFlagBadFile) != 0},
              (options & kUpdateKeepDates) != 0, QDateTime::currentSecsSinceEpoch());
          full.rating = marked.rating;
          full.label = marked.label;
          full.userFlags = marked.userFlags;
          full.flags = marked.flags;
          full.revision = marked.revision;
          full.changedAt = marked.changedAt;
          row = full;
        } else {
          row.flags &= ~QVCatalogSchema::kFlagNotCatalogued;
          row.revision = (options & kUpdateKeepDates) ? old.revision : old.revision + 1;
          row.changedAt = (options & kUpdateKeepDates) ? old.changedAt : QDateTime::currentSecsSinceEpoch();
        }
        if ((options & kUpdateMarksOnly) && !made && !wasFile) {
          // Marks change no text the index holds: the two rows' changed columns alone.
          result = QVCatalogMarks::write(db, ExploreMarksRow(row));
        } else {
          // In a bulk load the text index takes every item it does not hold in one pass at the
          // load's end, so the item's entry is only taken out here (a new row has none).
          const bool textLater = QVCatalogBulkIndexes::pending(db);
          if (!(textLater && made)) result = QVCatalogText::drop(db, id);
          if (result == SQLITE_OK) result = QVCatalogTables::writeItem(db, row);
          // A sync folder's parent is the one its item names now (the service's folders move
          // with the account, not on a disk).
          if (result == SQLITE_OK && syncFolder && old.path.isEmpty()) {
            QVCatalogStatement parent(db, "UPDATE item SET parent_id = ?2 WHERE id = ?1");
            parent.bind(1, id);
            if (syncParent)
              parent.bind(2, syncParent);
            else
              parent.bindNull(2);
            result = parent.run();
          }
          if (result == SQLITE_OK && row.hasMedia) result = QVCatalogTables::writeMedia(db, row);
          if (result == SQLITE_OK && !textLater) result = QVCatalogText::add(db, id);
        }
        if (result == SQLITE_OK && (parts.album || parts.smart || !parts.folderChildren.isEmpty()))
          result = ExploreStoreAlbumParts(db, id, parts, source, &changes);
        // The file's write to come, recorded with the marks it writes: a write cut short is
        // finished later.
        if (result == SQLITE_OK && pending) result = ExploreQueueWrite(db, id, pending);
        if (result != SQLITE_OK) return result;
        if (!(options & kUpdateNoMessage)) {
          _QVExploreServiceChange change;
          change.kind = (made || wasFile || (old.flags & QVCatalogSchema::kFlagRemoved))
                            ? _QVExploreServiceChange::kAdded
                            : _QVExploreServiceChange::kChanged;
          change.itemType = row.type;
          change.keys = {QVExploreKey(kKeyOrigin, id)};
          change.guid = ExploreGuidText(old.guid);
          change.source = source;
          if (old.rating != row.rating || old.label != row.label || old.userFlags != row.userFlags)
            change.hints |= _QVExploreServiceChange::kHintUserMetadata;
          if ((old.flags ^ row.flags) & QVCatalogSchema::kFlagBadFile)
            change.hints |= _QVExploreServiceChange::kHintBadFile;
          if (renamed) change.hints |= _QVExploreServiceChange::kHintPath;
          if ((old.flags ^ row.flags) & QVCatalogSchema::kFlagMissing)
            change.hints |= _QVExploreServiceChange::kHintMissing;
          if (old.fileSize != row.fileSize || old.mtime != row.mtime)
            change.hints |= _QVExploreServiceChange::kHintFileChanged;
          if (row.corruptState == QVExplorePhoto::kCorruptSidecarConflict &&
              old.corruptState != QVExplorePhoto::kCorruptSidecarConflict)
            change.hints |= _QVExploreServiceChange::kHintSidecarConflict;
          // A photo's details changed and its marks did not: its cell and the metadata shown of
          // it are read again (the marks have their own hint).
          const bool details = change.kind == _QVExploreServiceChange::kChanged && isKeyPhotoType(row.type) &&
                               !(options & kUpdateMarksOnly) &&
                               !(change.hints & _QVExploreServiceChange::kHintUserMetadata) &&
                               ExploreDetailsDiffer(old, row);
          if (details) change.hints |= _QVExploreServiceChange::kHintMetadata;
          changes.append(change);
          if (details) {
            _QVExploreServiceChange cell = change;
            cell.kind = _QVExploreServiceChange::kDetailsChanged;
            cell.hints = _QVExploreServiceChange::kHintDetails;
            changes.append(cell);
          }
        }
        return SQLITE_OK;
      },
      interactive);
  if (rc == SQLITE_MISMATCH) return 1005;
  if (rc != SQLITE_OK) return ExploreCode(rc);
  {
    QVExploreItemLocker lock(base);
    base->setKey(QVExploreKey(kKeyOrigin, id));
    base->setRemoved(false);
    // A new item is known by its GUID too (an album opened, a photo's settings) from now on.
    if (base->guid().isEmpty()) base->setGuid(ExploreGuidText(storedGuid));
  }
  ExploreAlbumPartsStored(base);
  if (isPhotoAnalog(wanted.type)) {
    std::unique_lock<std::shared_mutex> write(fLock);
    fUpdatedPaths << wanted.path;
  }
  if (pending) {
    // The catalogue keeps its change; the file's write answers for itself. Writes still pending
    // from before (a write cut short) are finished with it.
    const int written = ExploreFinishWrite(store, id);
    ExploreFinishPendingWrites(store);
    return written;
  }
  return 0;
}

int QVExploreService::fillEmptyMetadataFields(const QVExploreKey& key, const QJsonObject& fields,
                                              const QString& source, bool* outFilled) {
  if (outFilled) *outFilled = false;
  if (!key.isValid() || key.origin() != kKeyOrigin) return 1016;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  const int64_t id = key.identifier();
  bool filled = false;
  const int rc = store->writer().run(
      [&](sqlite3* db, QVCatalogWriter::Changes& changes) {
        QVCatalogRow old;
        int result = QVCatalogTables::readRow(db, id, true, &old);
        if (result != SQLITE_OK) return result;
        if (!isKeyPhotoType(old.type) || !old.hasMedia || (old.flags & QVCatalogSchema::kFlagNotCatalogued))
          return SQLITE_NOTFOUND;
        QJsonObject record = QJsonDocument::fromJson(old.props).object();
        bool changed = false;
        for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
          const QString value = it.value().toString();
          if (value.isEmpty() || !record.value(it.key()).toString().trimmed().isEmpty()) continue;
          record.insert(it.key(), value);
          changed = true;
        }
        if (!changed) return SQLITE_OK;
        const QByteArray props = QJsonDocument(record).toJson(QJsonDocument::Compact);
        if (props.size() > kMaxMetadataBytes) return SQLITE_TOOBIG;
        // The record's texts are in the text index: its entry is made again.
        result = QVCatalogText::drop(db, id);
        if (result != SQLITE_OK) return result;
        {
          QVCatalogStatement media(db, "UPDATE photo SET props = ?2 WHERE item_id = ?1");
          media.bind(1, id).bind(2, QString::fromUtf8(props));
          if ((result = media.run()) != SQLITE_OK) return result;
          if ((result = QVCatalogTables::writeRecordTexts(db, id, QString::fromUtf8(props))) != SQLITE_OK)
            return result;
          QVCatalogStatement item(db, "UPDATE item SET rev = rev + 1, changed_at = ?2 WHERE id = ?1");
          item.bind(1, id).bind(2, QDateTime::currentSecsSinceEpoch());
          if ((result = item.run()) != SQLITE_OK) return result;
        }
        if (!QVCatalogBulkIndexes::pending(db) && (result = QVCatalogText::add(db, id)) != SQLITE_OK) return result;
        filled = true;
        // What the pane and the cells show of the photo changed.
        _QVExploreServiceChange change;
        change.kind = _QVExploreServiceChange::kChanged;
        change.itemType = old.type;
        change.keys = {key};
        change.guid = ExploreGuidText(old.guid);
        change.source = source;
        change.hints = _QVExploreServiceChange::kHintMetadata;
        changes.append(change);
        _QVExploreServiceChange cell = change;
        cell.kind = _QVExploreServiceChange::kDetailsChanged;
        cell.hints = _QVExploreServiceChange::kHintDetails;
        changes.append(cell);
        return SQLITE_OK;
      },
      false);
  if (rc != SQLITE_OK) return ExploreCode(rc);
  if (outFilled) *outFilled = filled;
  return 0;
}

int QVExploreService::remove(const QVExploreKey& key, const QString& source, bool, void* session) {
  if (key.origin() != kKeyOrigin || key.identifier() <= 0) return 1005;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  const int64_t id = key.identifier();
  const int rc = ExploreWrite(store, session, [&](sqlite3* db, QVCatalogWriter::Changes& changes) {
    int32_t type = 0, flags = 0;
    const int found = QVCatalogTables::typeOf(db, id, &type, &flags);
    if (found == SQLITE_OK && isKeyAlbumType(type) && !(flags & QVCatalogSchema::kFlagVirtual))
      return ExploreSetAsideAlbums(db, id, type, source, &changes);
    return ExploreDeleteTree(db, id, source, &changes);
  });
  return ExploreCode(rc);
}

int QVExploreService::updatePath(const QVQtPath& oldPath, const QVQtPath& newPath, const QString& source) {
  if (oldPath.isEmpty() || newPath.isEmpty()) return 1005;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  int64_t id = 0;
  const int rc = store->read([&](sqlite3* db) {
    return oldPath.isFolder() ? QVCatalogTables::findFolder(db, oldPath.path(), &id)
                              : QVCatalogTables::findFile(db, oldPath.path(), &id);
  });
  if (rc != SQLITE_OK) return ExploreCode(rc);
  return updatePath(QVExploreKey(kKeyOrigin, id), newPath, source);
}

int QVExploreService::updatePath(const QVExploreKey& key, const QVQtPath& newPath, const QString& source) {
  return updatePath(key, newPath, nullptr, source);
}

int QVExploreService::updatePath(const QVExploreKey& key, const QVQtPath& newPath, void* session,
                                 const QString& source) {
  if (key.origin() != kKeyOrigin || key.identifier() <= 0 || newPath.isEmpty()) return 1005;
  const QString target = newPath.path();
  if (!target.startsWith(QLatin1Char('/')) || !ExploreTextFits(target, kMaxPathBytes) ||
      !ExploreTextFits(newPath.filename(), kMaxNameBytes))
    return 1005;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  const int64_t id = key.identifier();
  bool taken = false;
  const int rc = ExploreWrite(store, session, [&](sqlite3* db, QVCatalogWriter::Changes& changes) {
    QVCatalogRow old;
    int result = QVCatalogTables::readRow(db, id, false, &old);
    if (result != SQLITE_OK) return result;
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    const QString parentPath = slash <= 0 ? QStringLiteral("/") : target.left(slash);
    const QString name = target.mid(slash + 1);
    // One item per path: a catalogued item at the target refuses the move; one that only stands
    // for the path gives its place up.
    int64_t folderId = 0;
    if (old.type != kExploreItemFolder) {
      result =
          QVCatalogTables::ensureFolder(db, store.get(), parentPath, QVCatalogSchema::kFlagNotCatalogued, &folderId);
      if (result != SQLITE_OK) return result;
    }
    int64_t other = 0;
    taken = ExplorePathTaken(db, id, old.type == kExploreItemFolder, folderId, name, target, &other, &result);
    if (result != SQLITE_OK) return result;
    if (taken) return SQLITE_CONSTRAINT;
    if (other) result = ExploreDeleteTree(db, other, source, &changes);
    // The text index holds the name, not the folder: a move that keeps the name leaves an indexed
    // entry as it is (a drop and add would write the same entry again, a segment of its own).
    const bool reindex = old.name != name || !(old.flags & QVCatalogSchema::kFlagTextIndexed);
    if (result == SQLITE_OK && reindex) result = QVCatalogText::drop(db, id);
    if (result != SQLITE_OK) return result;
    if (old.type == kExploreItemFolder) {
      const QVCatalogVolumes::Mount mount = QVCatalogVolumes::mountOf(target);
      const QString fromRel = old.relPath;
      const QString toRel = QVCatalogVolumes::relativePath(mount.root, target);
      // A move to another volume takes the folder and its tree there.
      int64_t volume = 0;
      result = QVCatalogTables::volumeOf(db, mount, &volume);
      if (result != SQLITE_OK) return result;
      int64_t parent = 0;
      if (QVCatalogTables::findFolder(db, parentPath, &parent) != SQLITE_OK) parent = 0;
      // Its own row, then the relative paths of the folders below it.
      QVCatalogStatement self(db,
                              "UPDATE item SET volume_id = ?6, rel_path = ?2, name = ?3, parent_id = ?4, "
                              "changed_at = ?5 WHERE id = ?1");
      self.bind(1, id).bind(2, toRel).bind(3, name).bind(5, QDateTime::currentSecsSinceEpoch()).bind(6, volume);
      if (parent)
        self.bind(4, parent);
      else
        self.bindNull(4);
      result = self.run();
      if (result != SQLITE_OK) return result;
      const QString fromPrefix = fromRel.isEmpty() ? QString(QLatin1String("")) : fromRel + QLatin1Char('/');
      const QString toPrefix = toRel.isEmpty() ? QString(QLatin1String("")) : toRel + QLatin1Char('/');
      QVCatalogStatement below(db,
                               "UPDATE item SET volume_id = ?5, rel_path = ?3 || substr(rel_path, length(?2) + 1) "
                               "WHERE type = 1 AND volume_id = ?1 AND id <> ?4 AND "
                               "substr(rel_path, 1, length(?2)) = ?2");
      below.bind(1, old.volumeId).bind(2, fromPrefix).bind(3, toPrefix).bind(4, id).bind(5, volume);
      result = below.run();
    } else {
      QVCatalogStatement s(db, "UPDATE item SET parent_id = ?2, name = ?3, changed_at = ?4 WHERE id = ?1");
      s.bind(1, id).bind(2, folderId).bind(3, name).bind(4, QDateTime::currentSecsSinceEpoch());
      result = s.run();
    }
    if (result == SQLITE_OK && reindex) result = QVCatalogText::add(db, id);
    if (result != SQLITE_OK) return result;
    _QVExploreServiceChange change;
    change.kind = _QVExploreServiceChange::kChanged;
    change.itemType = old.type;
    change.keys = {key};
    change.guid = ExploreGuidText(old.guid);
    change.hints = _QVExploreServiceChange::kHintPath;
    change.source = source;
    changes.append(change);
    return SQLITE_OK;
  });
  if (taken) return EEXIST;
  return ExploreCode(rc);
}

int QVExploreService::resolveSidecarConflict(const QVExploreKey& key, bool* outChanged) {
  if (outChanged) *outChanged = false;
  QVExploreBaseItem* read = nullptr;
  int rc = readCopy(key, 0, &read);
  if (rc != 0) return rc;
  if (!read) return 1016;
  QVRef<QVExploreBaseItem> owned(read);
  auto* photo = dynamic_cast<QVExplorePhoto*>(read);
  if (!photo) return 1005;
  QString path;
  {
    QVExploreItemLocker lock(photo);
    if (photo->corruptState() != QVExplorePhoto::kCorruptSidecarConflict) return 0;
    path = photo->path().path();
  }
  std::function<int(const QString&, bool&)> update;
  {
    QVExploreServiceState& state = TheExploreState();
    std::shared_lock<std::shared_mutex> lock(state.lock);
    update = state.sidecarUpdate;
  }
  bool changed = false;
  if (update) {
    rc = update(path, changed);
    if (rc != 0) return rc;
  }
  {
    QVExploreItemLocker lock(photo);
    photo->setCorruptState(0);
  }
  rc = this->update(photo, 0, QStringLiteral("QVExploreService::resolveSidecarConflict"));
  if (rc == 0 && outChanged) *outChanged = changed;
  return rc;
}
