// The in-memory filter: the item's values gathered, then the search plan's answer.
#include "QVExploreFilter.h"

#include <QDateTime>
#include <QJsonDocument>

#include "QVCatalogFunctions.h"
#include "QVCatalogSearchPlan.h"
#include "QVCatalogStatement.h"
#include "QVCatalogStore.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreServiceState.h"
#include "QVLog.h"

namespace {

// Decides whether one item matches a search node by turning the node into a plan, gathering the
// item's values into one struct and matching the two. Values come in layers: the item under its
// lock, then the catalogue's rows, then the tools' answers about edits, a later layer replacing
// what an earlier one set. Without tools only the first layer is used. Dates become seconds of
// their wall-clock reading: FilterSeconds relabels date and time as UTC without converting, so
// 10:00 in a UTC+2 zone counts as 10:00 UTC.
std::optional<int64_t> FilterSeconds(const QDateTime& date) {
  if (!date.isValid()) return std::nullopt;
  return QDateTime(date.date(), date.time(), Qt::UTC).toSecsSinceEpoch();
}

// What the catalogue holds of the item beyond the item itself.
int FilterRead(sqlite3* db, bool withProps, QVCatalogItemValues* v) {
  {
    // The folder column needs the CASE because the parent of a type 6 row is another item, so the
    // folder is that item's parent.
    QVCatalogStatement s(
        db,
        "SELECT i.flags, p.nde_bits, p.layer_count, CASE WHEN i.type = 1 THEN (SELECT qv_join(v.mount_path, "
        "i.rel_path, NULL) FROM volume v WHERE v.id = i.volume_id) ELSE (SELECT qv_join(v.mount_path, f.rel_path, "
        "i.name) FROM item f JOIN volume v ON v.id = f.volume_id WHERE f.id = i.parent_id) END, CASE WHEN i.type = 6 "
        "THEN (SELECT o.parent_id FROM item o WHERE o.id = i.parent_id) ELSE i.parent_id END, EXISTS (SELECT 1 FROM "
        "photo r WHERE r.grouped_jpg_id = i.id), CASE WHEN ?2 THEN p.props END FROM item i LEFT JOIN photo p ON "
        "p.item_id = i.id WHERE i.id = ?1");
    s.bind(1, v->id).bind(2, withProps ? 1 : 0);
    const int rc = s.step();
    // No row means the catalogue does not know the id: the values taken from the item stand and
    // the other queries are skipped.
    if (rc == SQLITE_DONE) return SQLITE_OK;
    if (rc != SQLITE_ROW) return rc;
    // Replaces the value taken from isRemoved. The mask tests bits 1 and 4, so flags 4 or 12 hide
    // the item and flags 8 does not.
    v->hidden = (s.integer(0) & 0x5) != 0;
    v->ndeBits = s.integer(1);
    if (!s.isNull(2)) v->layerCount = s.int64(2);
    v->path = s.text(3);
    v->folder = s.int64(4);
    v->groupedUnderRaw = s.integer(5) != 0;
    if (withProps && !s.isNull(6)) v->props = QJsonDocument::fromJson(s.text(6).toUtf8()).object();
  }
  {
    QVCatalogStatement s(db,
                         "SELECT k.path FROM photo_keyword pk JOIN keyword k ON k.id = pk.keyword_id WHERE "
                         "pk.item_id = ?1");
    s.bind(1, v->id);
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) v->keywordPaths.append(QVCatalogFunctions::fold(s.text(0)));
    if (rc != SQLITE_DONE) return rc;
  }
  {
    QVCatalogStatement s(db,
                         "SELECT a.id, a.name FROM album_member am JOIN item a ON a.id = am.album_id WHERE "
                         "am.item_id = ?1");
    s.bind(1, v->id);
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
      v->albums.insert(s.int64(0));
      v->albumNames.append(QVCatalogFunctions::fold(s.text(1)));
    }
    if (rc != SQLITE_DONE) return rc;
  }
  if (v->folder) {
    // Collects the folder itself and the folders above it: folder 7 inside 3 inside 1 gives
    // ancestors 7, 3 and 1. UNION drops repeated ids, so even a loop of parents ends the
    // recursion.
    QVCatalogStatement s(db,
                         "WITH RECURSIVE up(id) AS (SELECT ?1 UNION SELECT item.parent_id FROM item JOIN up ON "
                         "item.id = up.id WHERE item.type = 1 AND item.parent_id IS NOT NULL) SELECT up.id, "
                         "item.flags FROM up JOIN item ON item.id = up.id WHERE item.type = 1");
    s.bind(1, v->folder);
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
      v->ancestors.insert(s.int64(0));
      if (s.integer(1) & 0x8) v->roots.insert(s.int64(0));
    }
    if (rc != SQLITE_DONE) return rc;
  }
  return SQLITE_OK;
}

}  // namespace

// The output is reset even though the call answers 1025, so a caller never reads a stale value.
int QVExploreFilterTools::getNDESettings(const QString&, int& outBits) const {
  outBits = 0;
  return 1025;
}

int QVExploreFilterTools::getEditDate(const QString&, QDateTime& outDate) const {
  outDate = QDateTime();
  return 1025;
}

bool QVExploreFilter::matchAdvanced(const QVExploreSearchNode* node, const QVExploreBaseItem* item, bool, bool,
                                    const QVExploreFilterTools* tools) {
  if (!item) return false;
  std::unique_ptr<QVCatalogSearchPlan> plan;
  // The plan is made before the item is locked; a node that gives no plan matches nothing.
  if (QVCatalogSearchPlan::make(node, QDateTime::currentSecsSinceEpoch(), &plan) != 0) return false;
  QVCatalogItemValues v;
  bool withProps = true;
  QString guid;
  {
    // The cast is for the locker, which takes a non-const item. The enclosing block ends the lock
    // before the catalogue is read, so the two are not held together.
    auto* unlocked = const_cast<QVExploreBaseItem*>(item);
    QVExploreItemLocker lock(unlocked);
    // An identifier from another origin could equal an unrelated row's id here, so it becomes 0
    // and the catalogue read below is skipped.
    v.id = item->key().origin() == QVExploreService::kKeyOrigin ? item->key().identifier() : 0;
    v.type = item->type();
    v.syncState = item->syncState();
    v.name = item->name();
    v.path = item->path().path();
    v.hidden = item->isRemoved();
    guid = item->guid();
    if (const auto* media = dynamic_cast<const QVExploreMediaItem*>(item)) {
      v.media = true;
      v.fileSize = media->fileSize();
      v.capture = FilterSeconds(media->captureDate());
      v.edit = FilterSeconds(media->editDate());
      v.rating = media->rating();
      v.label = media->label();
      v.userFlags = media->userFlags();
      v.width = media->width();
      v.height = media->height();
      v.iso = media->iso();
      v.lens = media->lens();
      // Metadata already loaded with the item is used as it is, which spares the query fetching
      // and parsing the props column.
      if (media->hasMetadata()) {
        v.props = media->metadata();
        withProps = false;
      }
    }
  }
  if (tools && v.id > 0) {
    std::shared_ptr<QVCatalogStore> store = ExploreStore();
    if (store) {
      const int rc = store->read([&](sqlite3* db) { return FilterRead(db, withProps && v.media, &v); });
      if (rc != SQLITE_OK) QVLogUTF8("The catalogue's filter could not read item %lld (%d)\n", qlonglong(v.id), rc);
    }
  }
  if (tools && tools->asksEditFacts() && v.media && !guid.isEmpty()) {
    // The application's own answer wins over the columns; a photo it cannot read keeps them.
    int bits = 0;
    if (tools->getNDESettings(guid, bits) == 0) v.ndeBits = bits;
    QDateTime edited;
    // The conversion to UTC must come first because FilterSeconds drops the zone: 12:00 at UTC+2
    // is stored as 10:00 UTC.
    if (tools->getEditDate(guid, edited) == 0 && edited.isValid()) v.edit = FilterSeconds(edited.toUTC());
  }
  return plan->match(v);
}
