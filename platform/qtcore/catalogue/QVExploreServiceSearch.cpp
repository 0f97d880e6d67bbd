// The catalogue service's searches: a search node compiled to one statement (every value bound)
// and run on the calling thread's reader; the result views' orders; the filter's tools.
#include <QByteArrayView>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <optional>
#include <vector>

#include "QVCatalogConnection.h"
#include "QVCatalogHits.h"
#include "QVCatalogKeywordLists.h"
#include "QVCatalogListedItems.h"
#include "QVCatalogSearchCounts.h"
#include "QVCatalogSearchPlan.h"
#include "QVCatalogStatement.h"
#include "QVCatalogStore.h"
#include "QVDevivIzuvara.h"
#include "QVExploreFilter.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreServiceState.h"
#include "QVExploreSortParams.h"
#include "QVLog.h"

namespace {

// Item ids as the JSON array text a statement reads with json_each.
QString IdsJson(const std::vector<int64_t>& ids) {
  QJsonArray list;
  for (int64_t id : ids) list.append(qint64(id));
  return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// While it lives, db's reads of the main file go through the connection's page cache instead of
// the file's map: in a fresh process each page first touched through the map costs a fault,
// more than the read call copying it, for rows read once each from pages all over the file.
// The map itself stays where a page of it is in use; the connection's setting comes back at the end.
class SearchReadsUnmapped {
 public:
  explicit SearchReadsUnmapped(sqlite3* db) : fDb(db) {
    QVCatalogStatement size(db, "PRAGMA mmap_size");
    if (size.step() == SQLITE_ROW) fSize = size.int64(0);
    if (fSize > 0) QVCatalogConnection::exec(db, "PRAGMA mmap_size=0;");
  }
  ~SearchReadsUnmapped() {
    if (fSize <= 0) return;
    const QByteArray restore = "PRAGMA mmap_size=" + QByteArray::number(qlonglong(fSize)) + ";";
    QVCatalogConnection::exec(fDb, restore.constData());
  }
  SearchReadsUnmapped(const SearchReadsUnmapped&) = delete;
  SearchReadsUnmapped& operator=(const SearchReadsUnmapped&) = delete;

 private:
  sqlite3* fDb;
  int64_t fSize = 0;
};

struct SearchRow {
  int64_t id;
  int32_t type;
  QString name;
};

void SearchBindAll(QVCatalogStatement& s, const QVCatalogBinds& binds) {
  for (qsizetype k = 0; k < binds.size(); ++k) {
    const QVariant& v = binds[k];
    switch (v.typeId()) {
      case QMetaType::Double: s.bind(int(k + 1), v.toDouble()); break;
      case QMetaType::QString: s.bind(int(k + 1), v.toString()); break;
      case QMetaType::UnknownType: s.bindNull(int(k + 1)); break;
      default: s.bindInteger(int(k + 1), v.toLongLong()); break;
    }
  }
}

// The ORDER BY of a sort (null: by name); nameSort tells that the names are ordered afterwards
// in natural order. folders: whether folders can be among the rows; when they cannot, the
// folders-first term (the same for every row) is left out, so that an index on the sort's
// column can give the order and a first page need not read every hit.
QString SearchOrder(const QVExploreSortParams* sort, QVCatalogBinds* binds, bool* nameSort, bool folders = true) {
  const int32_t type = sort ? sort->sortType() : QVExploreSortParams::kSortName;
  const bool ascending = sort ? sort->ascending() : true;
  const QString dir = ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
  QString order;
  if (folders && (!sort || sort->foldersFirst())) order = QStringLiteral("(i.type <> 1), ");
  *nameSort = false;
  switch (type) {
    case QVExploreSortParams::kSortLabel: order += QStringLiteral("p.label") + dir; break;
    case QVExploreSortParams::kSortModified: order += QStringLiteral("p.mtime") + dir; break;
    case QVExploreSortParams::kSortCapture: order += QStringLiteral("p.capture_date") + dir; break;
    case QVExploreSortParams::kSortFileSize: order += QStringLiteral("p.file_size") + dir; break;
    case QVExploreSortParams::kSortFileType: order += QStringLiteral("qv_file_type(i.name)") + dir; break;
    case QVExploreSortParams::kSortRating: order += QStringLiteral("p.rating") + dir; break;
    case QVExploreSortParams::kSortLikeFlag: order += QStringLiteral("(p.user_flags & 6)") + dir; break;
    case QVExploreSortParams::kSortEditDate: order += QStringLiteral("p.edit_date") + dir; break;
    case QVExploreSortParams::kSortCustom:
      if (sort->containerKey().origin() == QVExploreService::kKeyOrigin && sort->containerKey().identifier() > 0) {
        binds->append(qlonglong(sort->containerKey().identifier()));
        const QString c = QStringLiteral("?%1").arg(binds->size());
        order += QStringLiteral(
                     "(SELECT position FROM custom_order WHERE container_id = %1 AND item_id = i.id) IS NULL, "
                     "(SELECT position FROM custom_order WHERE container_id = %1 AND item_id = i.id)%2")
                     .arg(c, dir);
        break;
      }
      [[fallthrough]];
    default:
      *nameSort = true;
      order += QStringLiteral("i.name COLLATE NOCASE") + dir;
      break;
  }
  return order + QStringLiteral(", i.name COLLATE NOCASE, i.id");
}

// Names compared without regard to case, runs of digits by their value ("img9" before "img10").
int SearchNaturalCompare(const QString& a, const QString& b) {
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].isDigit() && b[j].isDigit()) {
      qsizetype ei = i, ej = j;
      while (ei < a.size() && a[ei].isDigit()) ++ei;
      while (ej < b.size() && b[ej].isDigit()) ++ej;
      QStringView da = QStringView(a).mid(i, ei - i), db = QStringView(b).mid(j, ej - j);
      while (da.size() > 1 && da[0] == u'0') da = da.mid(1);
      while (db.size() > 1 && db[0] == u'0') db = db.mid(1);
      if (da.size() != db.size()) return da.size() < db.size() ? -1 : 1;
      if (const int c = da.compare(db); c != 0) return c;
      i = ei;
      j = ej;
      continue;
    }
    const char16_t x = a[i].unicode(), y = b[j].unicode();
    if (x < 0x80 && y < 0x80) {
      // ASCII folds to ASCII on its own: A-Z to lower case.
      const char16_t fx = x >= u'A' && x <= u'Z' ? char16_t(x + 32) : x;
      const char16_t fy = y >= u'A' && y <= u'Z' ? char16_t(y + 32) : y;
      if (fx != fy) return fx < fy ? -1 : 1;
    } else {
      const QString ca = QString(a[i]).toCaseFolded(), cb = QString(b[j]).toCaseFolded();
      if (const int c = ca.compare(cb); c != 0) return c;
    }
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// Natural name order (the service's text order when it has one), folders first when asked;
// ties by id. Under the service's order each name's key is made once, and two names compare by
// their keys (an empty name first, as that order puts it).
void SearchSortNames(QVExploreService* service, const QVExploreSortParams* sort, std::vector<SearchRow>* rows) {
  const bool ascending = sort ? sort->ascending() : true;
  const bool folders = !sort || sort->foldersFirst();
  const auto& compare = service->fStringCompare;
  std::vector<QCollatorSortKey> keys;
  if (compare && service->fStringSortKey && rows->size() > 1) {
    keys.reserve(rows->size());
    for (const SearchRow& row : *rows) {
      std::optional<QCollatorSortKey> key = service->fStringSortKey(row.name);
      if (!key) break;
      keys.push_back(std::move(*key));
    }
  }
  if (!keys.empty() && keys.size() == rows->size()) {
    std::vector<uint32_t> order(rows->size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = uint32_t(k);
    const std::vector<SearchRow>& r = *rows;
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      if (folders && (r[a].type == 1) != (r[b].type == 1)) return r[a].type == 1;
      int c;
      if (r[a].name.isEmpty() || r[b].name.isEmpty())
        c = r[a].name.isEmpty() ? (r[b].name.isEmpty() ? 0 : -1) : 1;
      else
        c = keys[a].compare(keys[b]);
      if (c != 0) return ascending ? c < 0 : c > 0;
      return r[a].id < r[b].id;
    });
    std::vector<SearchRow> sorted;
    sorted.reserve(rows->size());
    for (const uint32_t k : order) sorted.push_back(std::move((*rows)[k]));
    *rows = std::move(sorted);
    return;
  }
  std::stable_sort(rows->begin(), rows->end(), [&](const SearchRow& a, const SearchRow& b) {
    if (folders && (a.type == 1) != (b.type == 1)) return a.type == 1;
    const int c = compare ? compare(a.name, b.name, Qt::CaseInsensitive) : SearchNaturalCompare(a.name, b.name);
    if (c != 0) return ascending ? c < 0 : c > 0;
    return a.id < b.id;
  });
}

// The photo column a sort orders by first, when its values are mostly distinct (dates and
// sizes), so that few hits tie; empty otherwise (by the item's row, or by a rating, label or flag,
// whose every hit ties with many and needs its name).
QString SearchPhotoSortColumn(const QVExploreSortParams* sort) {
  switch (sort ? sort->sortType() : QVExploreSortParams::kSortName) {
    case QVExploreSortParams::kSortModified: return QStringLiteral("p.mtime");
    case QVExploreSortParams::kSortCapture: return QStringLiteral("p.capture_date");
    case QVExploreSortParams::kSortFileSize: return QStringLiteral("p.file_size");
    case QVExploreSortParams::kSortEditDate: return QStringLiteral("p.edit_date");
    default: return QString();
  }
}

// A search over the photo table or the keyword links alone (QVCatalogSearchPlan::photoRows): its
// statement reads each hit's id and sort value, ordered here; only hits that tie on the value are read again for their
// names (the sort's ties: by name as SearchOrder's NOCASE, then by id).
struct SearchPhotoRows {
  QByteArray sql;  // the statement gathering the hits (qv_hits); empty: the search is not of that form
  QVCatalogBinds binds;
  int64_t types = 0;  // the item types listed (1 << type)
  bool ascending = true;
  bool repeats = false;  // an item may come more than once (with the same value)
};

// SQLite's NOCASE order of two UTF-8 texts: bytes compared with ASCII letters in lower case,
// then the shorter first.
int SearchNoCaseCompare(QByteArrayView a, QByteArrayView b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype k = 0; k < n; ++k) {
    unsigned char x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Tied hits a photo-table search orders by their names itself, at most (when they are more than a
// quarter of the hits).
constexpr size_t kSearchPhotoTiesAlone = 5000;

// A hit and its sort value (NULL values are kept apart).
using SearchPhotoRow = QVCatalogHits::Hit;

// Tied ids a read of names takes as one range of the item table when they lie at most this far
// apart (a raw file and its JPEG come one after the other: one descent reads both).
constexpr int64_t kSearchTiedRangeGap = 2;
constexpr int64_t kSearchTiedRangeMost = 4095;  // a range's last id minus its first, at most

// Orders rows by value (NULL first when ascending, as SQLite orders), then the hits that tie by
// name and id: SQLite's result, SQLITE_MISMATCH when a value is not an integer (the search
// then runs its own statement; also when most hits tie, the set is not complete or the statement
// does not compile).
int SearchPhotoRowsRun(sqlite3* db, const SearchPhotoRows& plan, const QVCatalogListedItems::Set& listed,
                       std::vector<int64_t>* ids) {
  if (!listed.complete) return SQLITE_MISMATCH;
  std::vector<SearchPhotoRow> rows;
  std::vector<SearchPhotoRow> nulls;
  {
    // Every hit gathered by a step per statement (qv_hits), then the items' types and flags tested here.
    QVCatalogHits::Scope hits;
    QVCatalogStatement s(db, plan.sql.constData());
    // The index the statement names is not there while a bulk load defers it: the whole statement.
    if (s.prepared() != SQLITE_OK) return SQLITE_MISMATCH;
    SearchBindAll(s, plan.binds);
    int rc, gathered = 0;
    while ((rc = s.step()) == SQLITE_ROW) ++gathered;
    if (rc != SQLITE_DONE) return rc;
    if (gathered == 0) return SQLITE_ERROR;
    s.reset();
    if (hits.otherValues) return SQLITE_MISMATCH;
    const auto unlisted = [&](const SearchPhotoRow& hit) { return !listed.listed(hit.id, plan.types); };
    hits.hits.erase(std::remove_if(hits.hits.begin(), hits.hits.end(), unlisted), hits.hits.end());
    hits.nulls.erase(std::remove_if(hits.nulls.begin(), hits.nulls.end(), unlisted), hits.nulls.end());
    rows = std::move(hits.hits);
    nulls = std::move(hits.nulls);
  }
  // Ascending by value; the order within a run of equal values comes from the tie names. The
  // statement often gives a few ascending runs already (one per rating value when the rating
  // index drives it): those are merged, anything else sorted.
  std::vector<size_t> runs{0};
  for (size_t k = 1; k < rows.size() && runs.size() <= 16; ++k)
    if (rows[k] < rows[k - 1]) runs.push_back(k);
  if (runs.size() > 16) {
    std::sort(rows.begin(), rows.end());
  } else {
    runs.push_back(rows.size());
    while (runs.size() > 2) {
      std::vector<size_t> merged{0};
      for (size_t r = 0; r + 2 < runs.size(); r += 2) {
        std::inplace_merge(rows.begin() + ptrdiff_t(runs[r]), rows.begin() + ptrdiff_t(runs[r + 1]),
                           rows.begin() + ptrdiff_t(runs[r + 2]));
        merged.push_back(runs[r + 2]);
      }
      if (runs.size() % 2 == 0) merged.push_back(runs.back());
      runs = std::move(merged);
    }
  }
  // An item that came more than once came with the same value each time: the copies lie side by side.
  if (plan.repeats) {
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [](const SearchPhotoRow& a, const SearchPhotoRow& b) { return a.id == b.id; }),
               rows.end());
    std::sort(nulls.begin(), nulls.end());
    nulls.erase(std::unique(nulls.begin(), nulls.end(),
                            [](const SearchPhotoRow& a, const SearchPhotoRow& b) { return a.id == b.id; }),
                nulls.end());
  }
  if (!plan.ascending) std::reverse(rows.begin(), rows.end());
  if (plan.ascending)
    rows.insert(rows.begin(), nulls.begin(), nulls.end());
  else
    rows.insert(rows.end(), nulls.begin(), nulls.end());
  const size_t nullsFrom = plan.ascending ? 0 : rows.size() - nulls.size();
  const size_t nullsTo = nullsFrom + nulls.size();
  auto tie = [&](size_t a, size_t b) {
    const bool nullA = a >= nullsFrom && a < nullsTo, nullB = b >= nullsFrom && b < nullsTo;
    return nullA == nullB && (nullA || rows[a].value == rows[b].value);
  };
  // The runs of equal values: their names read, each run ordered by name (as SQLite's NOCASE
  // compares) then id.
  std::vector<std::pair<size_t, size_t>> tied;
  size_t tiedHits = 0;
  for (size_t at = 0; at < rows.size();) {
    size_t end = at + 1;
    while (end < rows.size() && tie(at, end)) ++end;
    if (end - at > 1) {
      tied.emplace_back(at, end);
      tiedHits += end - at;
    }
    at = end;
  }
  // Most hits tie (no edit date, one size): SQLite's own sort of the whole statement is faster.
  if (tiedHits > kSearchPhotoTiesAlone && tiedHits > rows.size() / 4) return SQLITE_MISMATCH;
  if (!tied.empty()) {
    // The tied hits in id order (their names are looked up by id), the names in one buffer.
    struct TiedName {
      int64_t id;
      size_t place;             // in names
      size_t at = 0, size = 0;  // in text
    };
    std::vector<TiedName> names;
    names.reserve(tiedHits);
    for (const auto& [from, to] : tied)
      for (size_t k = from; k < to; ++k) names.push_back(TiedName{rows[k].id, names.size()});
    std::vector<TiedName> byId = names;
    std::sort(byId.begin(), byId.end(), [](const TiedName& a, const TiedName& b) { return a.id < b.id; });
    // The ids as ranges of the item table (first id * 4096 + its length less one), ids close
    // together in one range; a row of a range that is no tied hit is passed over.
    QByteArray list("[");
    for (size_t k = 0; k < byId.size();) {
      size_t last = k;
      while (last + 1 < byId.size() && byId[last + 1].id - byId[last].id <= kSearchTiedRangeGap &&
             byId[last + 1].id - byId[k].id <= kSearchTiedRangeMost)
        ++last;
      if (list.size() > 1) list.append(',');
      list.append(QByteArray::number(qlonglong(byId[k].id * (kSearchTiedRangeMost + 1) + (byId[last].id - byId[k].id))));
      k = last + 1;
    }
    list.append(']');
    if (!byId.empty() && (byId.front().id < 0 || byId.back().id > INT64_MAX / (kSearchTiedRangeMost + 1)))
      return SQLITE_MISMATCH;
    QByteArray text;
    {
      // Their pages lie all over the file: read, not mapped.
      const SearchReadsUnmapped unmapped(db);
      // In id order through one cursor (neighbouring rows share their pages).
      QVCatalogStatement s(db,
                           "SELECT i.id, i.name FROM json_each(?1) e CROSS JOIN item i ON i.id BETWEEN e.value / "
                           "4096 AND e.value / 4096 + e.value % 4096");
      static_assert(kSearchTiedRangeMost + 1 == 4096, "the statement's ranges");
      int rc = s.prepared();
      if (rc != SQLITE_OK) return rc;
      s.bindUtf8(1, list);
      auto next = byId.begin();
      while ((rc = s.step()) == SQLITE_ROW) {
        const int64_t id = s.int64(0);
        while (next != byId.end() && next->id < id) ++next;
        if (next == byId.end() || next->id != id) continue;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s.handle(), 1));
        // An id tied twice (two hits of one item cannot be: the hits' ids differ) takes the one name.
        for (auto n = next; n != byId.end() && n->id == id; ++n) {
          n->at = size_t(text.size());
          n->size = name ? size_t(sqlite3_column_bytes(s.handle(), 1)) : 0;
        }
        text.append(name, qsizetype(name ? sqlite3_column_bytes(s.handle(), 1) : 0));
      }
      if (rc != SQLITE_DONE) return rc;
    }
    for (const TiedName& n : byId) names[n.place] = n;
    size_t first = 0;
    for (const auto& [from, to] : tied) {
      const auto begin = names.begin() + ptrdiff_t(first), end = begin + ptrdiff_t(to - from);
      std::sort(begin, end, [&](const TiedName& a, const TiedName& b) {
        const int c = SearchNoCaseCompare(QByteArrayView(text.constData() + a.at, qsizetype(a.size)),
                                          QByteArrayView(text.constData() + b.at, qsizetype(b.size)));
        return c != 0 ? c < 0 : a.id < b.id;
      });
      for (size_t k = from; k < to; ++k) rows[k].id = names[first + (k - from)].id;
      first += to - from;
    }
  }
  ids->clear();
  ids->reserve(rows.size());
  for (const SearchPhotoRow& row : rows) ids->push_back(row.id);
  return SQLITE_OK;
}

// A search node's plan (the criteria it ignores logged): 0, or the plan's refusal.
int SearchPlanOf(const QVExploreSearchNode* node, std::unique_ptr<QVCatalogSearchPlan>* plan) {
  const int rc = QVCatalogSearchPlan::make(node, QDateTime::currentSecsSinceEpoch(), plan);
  if (rc != 0) return rc;
  for (const QString& line : (*plan)->ignored())
    QVLogUTF8("The catalogue's search ignores a criterion: %s\n", line.toUtf8().constData());
  return 0;
}

// The plan's form over the photo table or the keyword links alone, when it has one (photo->sql
// empty otherwise). Made before the join order's choice, which marks the plan's terms.
void SearchPhotoForm(const QVCatalogSearchPlan& plan, const QVExploreSortParams* sort, SearchPhotoRows* photo) {
  *photo = SearchPhotoRows();
  const QString column = SearchPhotoSortColumn(sort);
  QVCatalogBinds binds;
  const QStringList rows =
      column.isEmpty() ? QStringList() : plan.photoRows(column, &binds, &photo->types, &photo->repeats);
  if (rows.isEmpty()) return;
  // Each statement's rows gathered by its own step (qv_hits): an aggregate over the statements'
  // compound would take each row through a co-routine (a third more time in SQLite).
  QStringList gather;
  for (const QString& statement : rows)
    gather.append(QStringLiteral("SELECT qv_hits(hit, value) FROM (%1)").arg(statement));
  photo->sql = gather.join(QStringLiteral(" UNION ALL ")).toUtf8();
  photo->binds = binds;
  photo->ascending = sort ? sort->ascending() : true;
}

// The search's statement (searchStatement). namesOrderedAfter: a name sort's rows are put in their
// order after the statement whatever order they come in, so the statement leaves its ORDER BY out.
void SearchCompile(QVCatalogSearchPlan* plan, const QVExploreSortParams* sort, QByteArray* outSql,
                   QVariantList* outBinds, bool* outNameSort, bool* outGroup, QStringList* outKeywordLists,
                   bool namesOrderedAfter = false) {
  // Join order: which list drives the search, from the counts the catalogue keeps.
  if (std::shared_ptr<QVCatalogStore> store = ExploreStore()) QVCatalogSearchCounts::chooseDriving(store.get(), plan);
  QVCatalogBinds binds;
  const QString where = plan->where(&binds);
  bool nameSort = false;
  const QString order = SearchOrder(sort, &binds, &nameSort, plan->includesFolders());
  // The grouped JPEG only when grouping: a photo's row is then read only where a test or the
  // sort needs it (a capture-date range and sort are answered by the capture index alone).
  *outSql = (QStringLiteral("SELECT i.id, i.type, %1, i.name FROM item i LEFT JOIN photo p ON p.item_id = i.id "
                            "WHERE ")
                 .arg(plan->groupRawPlusJpg() ? QStringLiteral("p.grouped_jpg_id") : QStringLiteral("NULL")) +
             where + (nameSort && namesOrderedAfter ? QString() : QStringLiteral(" ORDER BY ") + order))
                .toUtf8();
  *outBinds = binds;
  if (outNameSort) *outNameSort = nameSort;
  if (outGroup) *outGroup = plan->groupRawPlusJpg();
  if (outKeywordLists) *outKeywordLists = plan->keywordLists();
}

}  // namespace

std::vector<uint32_t> ExploreNameOrder(QVExploreService* service, const QStringList& names, bool ascending) {
  std::vector<SearchRow> rows;
  rows.reserve(size_t(names.size()));
  for (qsizetype i = 0; i < names.size(); ++i) rows.push_back(SearchRow{int64_t(i), kExploreItemPhoto, names[i]});
  QVRef<QVExploreSortParams> sort(new QVExploreSortParams());
  sort->setAscending(ascending);
  sort->setFoldersFirst(false);
  SearchSortNames(service, sort.get(), &rows);
  std::vector<uint32_t> order;
  order.reserve(rows.size());
  for (const SearchRow& row : rows) order.push_back(uint32_t(row.id));
  return order;
}

int QVExploreService::searchStatement(const QVExploreSearchNode* node, const QVExploreSortParams* sort,
                                      QByteArray* outSql, QVariantList* outBinds, bool* outNameSort, bool* outGroup,
                                      QStringList* outKeywordLists) {
  if (!outSql || !outBinds) return 1005;
  std::unique_ptr<QVCatalogSearchPlan> plan;
  const int rc = SearchPlanOf(node, &plan);
  if (rc != 0) return rc;
  SearchCompile(plan.get(), sort, outSql, outBinds, outNameSort, outGroup, outKeywordLists);
  return 0;
}

int QVExploreService::searchAdvancedSync(const QVExploreSearchNode* node, const QVExploreSortParams* sort,
                                         QVExploreResultView** outView, const std::function<bool()>& progress,
                                         void* session) {
  if (!outView) return 1005;
  *outView = new QVExploreResultView();
  std::unique_ptr<QVCatalogSearchPlan> plan;
  int rc = SearchPlanOf(node, &plan);
  if (rc != 0) return rc;
  SearchPhotoRows photo;
  SearchPhotoForm(*plan, sort, &photo);
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  std::vector<SearchRow> rows;
  std::unordered_map<int64_t, int64_t> grouped;
  QVCatalogConnection::ScopedCancel cancel(progress);
  // Over the photo table or the keyword links alone: the ids straight into the view's vector, the
  // items' types and flags from the set kept in memory, checked against the change count in the
  // statement's own snapshot (one read transaction for both, unless a session already holds one).
  bool photoDone = false;
  std::vector<int64_t> photoIds;
  if (!photo.sql.isEmpty()) {
    rc = ExploreRead(store, session, [&](sqlite3* db) {
      std::shared_ptr<const QVCatalogListedItems::Set> listed;
      const bool own = sqlite3_get_autocommit(db);
      if (own && QVCatalogConnection::exec(db, "BEGIN;") != SQLITE_OK) return sqlite3_errcode(db);
      int result = store->listedItems().prepare(db, &listed);
      if (result == SQLITE_OK) result = SearchPhotoRowsRun(db, photo, *listed, &photoIds);
      if (own) QVCatalogConnection::exec(db, "COMMIT;");
      return result;
    });
    photoDone = rc == SQLITE_OK;
    // A value that is no integer, most hits tying, ids past the set's reach or an index missing:
    // the whole statement.
    if (rc == SQLITE_MISMATCH) rc = SQLITE_OK;
  }
  if (photoDone) {
    (*outView)->assign(std::move(photoIds), {});
    return 0;
  }
  QByteArray sql;
  QVCatalogBinds binds;
  bool nameSort = false, group = false;
  QStringList keywordLists;
  // Under the service's text order with its keys the names' order made afterwards is total (ties
  // by id) and does not depend on the order the rows come in: the statement gives them unordered.
  const bool namesOrderedAfter = fStringCompare && fStringSortKey;
  if (rc == SQLITE_OK) SearchCompile(plan.get(), sort, &sql, &binds, &nameSort, &group, &keywordLists, namesOrderedAfter);
  if (rc == SQLITE_OK) rc = ExploreRead(store, session, [&](sqlite3* db) {
    // Keyword lists kept in memory: checked against the change count in the statement's own
    // snapshot (one read transaction for both, unless a session already holds one).
    QVCatalogKeywordLists::Scope lists;
    const bool own = !keywordLists.isEmpty() && sqlite3_get_autocommit(db);
    if (own && QVCatalogConnection::exec(db, "BEGIN;") != SQLITE_OK) return sqlite3_errcode(db);
    int result = keywordLists.isEmpty() ? SQLITE_OK : store->keywordLists().prepare(db, keywordLists, &lists);
    if (result == SQLITE_OK) {
      QVCatalogStatement s(db, sql.constData());
      result = s.prepared();
      if (result == SQLITE_OK) {
        SearchBindAll(s, binds);
        int step;
        while ((step = s.step()) == SQLITE_ROW) {
          rows.push_back(SearchRow{s.int64(0), s.integer(1), nameSort ? s.text(3) : QString()});
          if (group && !s.isNull(2)) grouped.emplace(s.int64(0), s.int64(2));
        }
        result = step == SQLITE_DONE ? SQLITE_OK : step;
      }
    }
    if (own) QVCatalogConnection::exec(db, "COMMIT;");
    return result;
  });
  if (rc == SQLITE_INTERRUPT || (rc != SQLITE_OK && QVCatalogConnection::readCancelled())) return 1007;
  if (rc != SQLITE_OK) {
    QVLogUTF8("The catalogue's search failed (%d)\n", rc);
    return ExploreCode(rc);
  }
  if (nameSort) SearchSortNames(this, sort, &rows);
  std::vector<int64_t> ids;
  ids.reserve(rows.size());
  for (const SearchRow& row : rows) ids.push_back(row.id);
  (*outView)->assign(std::move(ids), std::move(grouped));
  return 0;
}

QVExploreFilterTools* QVExploreService::createToolsForFilter() {
  QVRef<IQVToolsForFilterFactory> factory;
  {
    std::shared_lock<std::shared_mutex> hold(fLock);
    factory = QVRef<IQVToolsForFilterFactory>::Retain(static_cast<IQVToolsForFilterFactory*>(fToolsForFilterFactory));
  }
  if (factory)
    if (QVExploreFilterTools* tools = factory->createToolsForFilter(this, false)) return tools;
  return new QVExploreFilterTools();
}

int QVExploreService::sortIds(const QVExploreSortParams* sort, std::vector<int64_t>* ids) {
  if (!ids) return 1005;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  QVCatalogBinds binds{IdsJson(*ids)};
  bool nameSort = false;
  const QString order = SearchOrder(sort, &binds, &nameSort);
  const QByteArray sql = (QStringLiteral("SELECT i.id, i.type, i.name FROM item i LEFT JOIN photo p ON p.item_id = "
                                         "i.id WHERE i.id IN (SELECT value FROM json_each(?1)) ORDER BY ") +
                          order)
                             .toUtf8();
  std::vector<SearchRow> rows;
  const int rc = store->read([&](sqlite3* db) {
    QVCatalogStatement s(db, sql.constData());
    SearchBindAll(s, binds);
    int step;
    while ((step = s.step()) == SQLITE_ROW) rows.push_back(SearchRow{s.int64(0), s.integer(1), s.text(2)});
    return step == SQLITE_DONE ? SQLITE_OK : step;
  });
  if (rc != SQLITE_OK) return ExploreCode(rc);
  if (nameSort) SearchSortNames(this, sort, &rows);
  ids->clear();
  for (const SearchRow& row : rows) ids->push_back(row.id);
  return 0;
}

int QVExploreService::countOffline(const std::vector<int64_t>& ids, int* outCount) {
  if (!outCount) return 1005;
  *outCount = 0;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  const QString text = IdsJson(ids);
  const int rc = store->read([&](sqlite3* db) {
    QVCatalogStatement s(db,
                         "SELECT count(*) FROM item i JOIN item f ON f.id = i.parent_id JOIN volume v ON v.id = "
                         "f.volume_id WHERE i.id IN (SELECT value FROM json_each(?1)) AND v.online = 0");
    s.bind(1, text);
    const int step = s.step();
    if (step != SQLITE_ROW) return step;
    *outCount = s.integer(0);
    return SQLITE_OK;
  });
  return rc == SQLITE_OK ? 0 : ExploreCode(rc);
}

int QVExploreService::readCaptureDates(const std::vector<int64_t>& ids,
                                       std::vector<std::pair<int64_t, std::optional<int64_t>>>* out) {
  if (!out) return 1005;
  out->clear();
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  const QString text = IdsJson(ids);
  out->reserve(ids.size());
  const int rc = store->read([&](sqlite3* db) {
    QVCatalogStatement s(db,
                         "SELECT i.id, p.capture_date FROM item i LEFT JOIN photo p ON p.item_id = i.id "
                         "WHERE i.id IN (SELECT value FROM json_each(?1))");
    s.bind(1, text);
    int step = SQLITE_ROW;
    while ((step = s.step()) == SQLITE_ROW)
      out->emplace_back(s.int64(0), s.isNull(1) ? std::nullopt : std::optional<int64_t>(s.int64(1)));
    return step == SQLITE_DONE ? SQLITE_OK : step;
  });
  if (rc != SQLITE_OK) out->clear();
  return rc == SQLITE_OK ? 0 : ExploreCode(rc);
}

int QVExploreService::setCustomOrder(const QVExploreKey& container, const QList<QVExploreKey>& keys) {
  if (container.origin() != kKeyOrigin || container.identifier() <= 0) return 1005;
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return 1063;
  const int rc = store->writer().run([&](sqlite3* db, QVCatalogWriter::Changes&) {
    QVCatalogStatement clear(db, "DELETE FROM custom_order WHERE container_id = ?1");
    clear.bind(1, container.identifier());
    int r = clear.run();
    for (qsizetype k = 0; r == SQLITE_OK && k < keys.size(); ++k) {
      if (keys[k].origin() != kKeyOrigin) continue;
      QVCatalogStatement add(db,
                             "INSERT OR IGNORE INTO custom_order (container_id, item_id, position) VALUES (?1, ?2, ?3)");
      add.bind(1, container.identifier()).bind(2, keys[k].identifier()).bind(3, int64_t(k));
      r = add.run();
    }
    return r;
  });
  return rc == SQLITE_OK ? 0 : ExploreCode(rc);
}
