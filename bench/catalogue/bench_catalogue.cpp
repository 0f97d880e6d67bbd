// bench_catalogue: the catalogue service's interactive calls through its API on a generated
// catalogue (qvcatalog gen, kept in $TMPDIR per schema version, seed and size), each beside the
// plain SQLite peer running the same statements on the same file in the same run.
//   ZELK_BENCH_PHOTOS (default 100000): the catalogue's size.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "QVExploreAlbum.h"
#include "QVExploreFilter.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMetadataModel.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreSearchParams.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"
#include "QVExploreSortParams.h"
#include "peer_catalogue.h"
#include "peer_sqlite.h"

namespace {

constexpr int kSeed = 1;

// Counts the messages that reach a listener, so that every change is queued on the bus.
class Counter : public QVExploreService::IListener {
 public:
  void message(const QList<_QVExploreServiceChange>& changes) override { count += int(changes.size()); }
  std::atomic<int> count{0};
};

struct Catalogue {
  QVExploreService* service = nullptr;
  PeerCatalogue* peer = nullptr;
  QString root;
  QVExploreKey folder;               // the folder of 10,000 photos
  std::vector<QVExploreKey> photos;  // its photos in name order
  std::vector<QString> names;        // their names
  QVExploreKey album;                // "Album 007" of the generated organisation
  bool ready = false;
};

Catalogue& TheCatalogue() {
  static Catalogue catalogue = [] {
    Catalogue c;
    const qint64 photos = qEnvironmentVariableIsSet("ZELK_BENCH_PHOTOS")
                              ? qEnvironmentVariable("ZELK_BENCH_PHOTOS").toLongLong()
                              : 100000;
    const QString base = QDir::tempPath() + QStringLiteral("/zelk-bench-catalogue/v9-s%1-n%2").arg(kSeed).arg(photos);
    c.root = base + "/photos";
    PeerCatalogueSetup setup;
    setup.datastore = base + "/ExploreService";
    setup.root = c.root;
    setup.photos = photos;
    setup.seed = kSeed;
    setup.reuse = true;
    if (!OpenPeerCatalogue(setup, &c.service, &c.peer)) return c;
    c.service->addListener(new Counter(), 0);
    if (c.service->keyFromPath(QVQtPath(c.root + "/f00000", true), &c.folder) != 0) return c;
    QList<QVExploreKey> children;
    if (c.service->getChildren(c.folder, &children) != 0 || children.size() < 200) return c;
    for (const QVExploreKey& key : children) {
      QVQtPath path;
      c.service->pathFromKey(key, &path);
      c.photos.push_back(key);
      c.names.push_back(path.filename());
    }
    QList<QVExploreKey> albums;
    c.service->getAllAlbums(&albums);
    for (const QVExploreKey& key : albums) {
      QVExploreBaseItem* item = nullptr;
      if (c.service->readAlbumCopy(key, &item) != 0 || !item) continue;
      if (item->name() == QStringLiteral("Album 007")) c.album = key;
      item->Release();
    }
    c.ready = c.peer != nullptr;
    return c;
  }();
  return catalogue;
}

#define CATALOGUE_OR_SKIP(state)                                 \
  Catalogue& c = TheCatalogue();                                 \
  if (!c.ready) {                                                \
    state.SkipWithError("the generated catalogue is not there"); \
    return;                                                      \
  }

// A rating change of one photo: read, changed under its lock, stored (commit and message queued).
void BM_RatingOne_Api(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  size_t i = 0;
  for (auto _ : state) {
    CBaseCore* item = nullptr;
    c.service->readPhotoCopy(c.photos[i++ % c.photos.size()], &item);
    auto* photo = static_cast<QVExplorePhoto*>(item);
    {
      QVExploreItemLocker lock(photo);
      photo->setRating(int32_t(i % 6));
    }
    if (c.service->update(photo, QVExploreService::kUpdateMarksOnly, "bench") != 0) state.SkipWithError("update");
    photo->Release();
  }
}
BENCHMARK(BM_RatingOne_Api)->Unit(benchmark::kMillisecond);

void BM_RatingOne_Peer(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  size_t i = 0;
  for (auto _ : state) {
    const size_t at = i++;
    if (peer_set_rating(c.peer, c.photos[at % c.photos.size()].identifier(), int(i % 6)) != 0)
      state.SkipWithError("update");
  }
}
BENCHMARK(BM_RatingOne_Peer)->Unit(benchmark::kMillisecond);

// 100 selected photos: the API stores one item per call, so 100 calls.
void BM_Rating100_Api(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (size_t i = 0; i < 100; ++i) {
      CBaseCore* item = nullptr;
      c.service->readPhotoCopy(c.photos[i], &item);
      auto* photo = static_cast<QVExplorePhoto*>(item);
      {
        QVExploreItemLocker lock(photo);
        photo->setRating(round % 6);
      }
      c.service->update(photo, QVExploreService::kUpdateMarksOnly, "bench");
      photo->Release();
    }
  }
}
BENCHMARK(BM_Rating100_Api)->Unit(benchmark::kMillisecond);

// The first screen of the 10,000-photo folder: its children in name order and 200 items read.
void BM_FirstScreen_Api(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  for (auto _ : state) {
    QList<QVExploreKey> children;
    c.service->getChildren(c.folder, &children);
    QList<QVExploreBaseItem*> items;
    c.service->readCopy(children.mid(0, 200), 0, &items);
    for (QVExploreBaseItem* item : items)
      if (item) item->Release();
    benchmark::DoNotOptimize(children.size());
  }
}
BENCHMARK(BM_FirstScreen_Api)->Unit(benchmark::kMillisecond);

void BM_FirstScreen_Peer(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  std::vector<int64_t> ids(20000);
  for (auto _ : state)
    benchmark::DoNotOptimize(peer_first_screen(c.peer, c.folder.identifier(), ids.data(), 20000, 200));
}
BENCHMARK(BM_FirstScreen_Peer)->Unit(benchmark::kMillisecond);

// The look-ups one by one, idle writer.
void BM_KeyFromPath_Api(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  size_t i = 0;
  for (auto _ : state) {
    QVExploreKey key;
    c.service->keyFromPath(QVQtPath(c.root + "/f00000/" + c.names[i++ % c.names.size()]), &key);
    benchmark::DoNotOptimize(key);
  }
}
BENCHMARK(BM_KeyFromPath_Api)->Unit(benchmark::kMicrosecond);

void BM_KeyFromPath_Peer(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  size_t i = 0;
  for (auto _ : state) {
    const QByteArray name = c.names[i++ % c.names.size()].toUtf8();
    benchmark::DoNotOptimize(peer_file_id(c.peer, c.folder.identifier(), name.constData()));
  }
}
BENCHMARK(BM_KeyFromPath_Peer)->Unit(benchmark::kMicrosecond);

// The peer given what the API is given, the path: the folder's volume and path and the name, one
// statement (the service's).
void BM_KeyFromPath_PeerPath(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  char uuid[256], folder[4096];
  if (peer_folder_place(c.peer, c.folder.identifier(), uuid, sizeof uuid, folder, sizeof folder) != 0) {
    state.SkipWithError("folder");
    return;
  }
  size_t i = 0;
  for (auto _ : state) {
    const QByteArray name = c.names[i++ % c.names.size()].toUtf8();
    benchmark::DoNotOptimize(peer_file_id_at(c.peer, uuid, folder, name.constData()));
  }
}
BENCHMARK(BM_KeyFromPath_PeerPath)->Unit(benchmark::kMicrosecond);

void BM_ReadCopy_Api(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  size_t i = 0;
  for (auto _ : state) {
    QVExploreBaseItem* item = nullptr;
    c.service->readCopy(c.photos[i++ % c.photos.size()], 0, &item);
    if (item) item->Release();
  }
}
BENCHMARK(BM_ReadCopy_Api)->Unit(benchmark::kMicrosecond);

void BM_ReadCopy_Peer(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(peer_read_row(c.peer, c.photos[i++ % c.photos.size()].identifier()));
}
BENCHMARK(BM_ReadCopy_Peer)->Unit(benchmark::kMicrosecond);

void BM_GuidForKey_Api(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  size_t i = 0;
  for (auto _ : state) {
    QString guid;
    c.service->guidForKey(c.photos[i++ % c.photos.size()], &guid);
    benchmark::DoNotOptimize(guid);
  }
}
BENCHMARK(BM_GuidForKey_Api)->Unit(benchmark::kMicrosecond);

void BM_GuidForKey_Peer(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  size_t i = 0;
  unsigned char guid[16];
  for (auto _ : state) benchmark::DoNotOptimize(peer_guid(c.peer, c.photos[i++ % c.photos.size()].identifier(), guid));
}
BENCHMARK(BM_GuidForKey_Peer)->Unit(benchmark::kMicrosecond);

// ---- searches: searchAdvancedSync beside the peer running the statement the service compiles
// (searchStatement) with the same values, sorted by capture date (no natural name sort after).

// The peer's qv_fold: the catalogue's text fold (full Unicode case folding), as the service's own,
// with its shortcut for ASCII text (A-Z to lower case, nothing else changes).
void PeerFold(sqlite3_context* context, int, sqlite3_value** values) {
  if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  const auto* bytes = sqlite3_value_text(values[0]);
  const int size = sqlite3_value_bytes(values[0]);
  if (std::all_of(bytes, bytes + size, [](unsigned char c) { return c < 0x80; })) {
    std::string ascii(reinterpret_cast<const char*>(bytes), size_t(size));
    for (char& ch : ascii)
      if (ch >= 'A' && ch <= 'Z') ch = char(ch + ('a' - 'A'));
    sqlite3_result_text(context, ascii.data(), size, SQLITE_TRANSIENT);
    return;
  }
  const QByteArray folded =
      QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(values[0])), sqlite3_value_bytes(values[0]))
          .toCaseFolded()
          .toUtf8();
  sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

QVExploreSearchNode* SearchLeaf(const std::function<void(QVExploreSearchParams&)>& fill) {
  auto* leaf = new QVExploreSearchNode();
  fill(leaf->leftParams());
  return leaf;
}

// The node of each search case (one reference), photos only, as the grid's search asks.
QVExploreSearchNode* SearchCase(const Catalogue& c, int which) {
  auto* root = new QVExploreSearchNode();
  root->setOperation(QVExploreSearchNode::kOpAll);
  QVExploreSearchParams restriction;
  restriction.setTypes(QSet<int32_t>{2});
  const QVExploreSearchParams::_Value year2018(QDate(2018, 1, 1), QDate(2018, 12, 31));
  QVExploreSearchNode* criteria = nullptr;
  switch (which) {
    case 0:  // a keyword with the keywords below it (Zipf rank 37, about 0.4 % of the photos)
      criteria = SearchLeaf([](QVExploreSearchParams& p) {
        p.addHierarchicalKeyword(QStringLiteral("Topic2|Subject7|Keyword0"), kSearchOpIs);
        p.setHierarchicalKeywordOperator(kSearchOpIs);
      });
      break;
    case 1:  // an album's members
      restriction.setAlbumKey(c.album);
      break;
    case 2:  // a text criterion: the name contains
      criteria = SearchLeaf([](QVExploreSearchParams& p) { p.setName(QStringLiteral("_00777"), kSearchOpContains); });
      break;
    case 3:  // a text criterion: the city contains
      criteria = SearchLeaf([](QVExploreSearchParams& p) { p.setCity(QStringLiteral("place 17"), kSearchOpContains); });
      break;
    case 4:  // a capture-date range (a year, about a tenth of the photos)
      criteria = SearchLeaf([&](QVExploreSearchParams& p) { p.setCaptureDate(year2018, kSearchOpInRange); });
      break;
    case 7:  // the record's country is (records that name one: see bench/README.md)
      criteria = SearchLeaf([](QVExploreSearchParams& p) { p.setCountry(QStringLiteral("Country 5"), kSearchOpIs); });
      break;
    case 8:  // the record's state is
      criteria = SearchLeaf([](QVExploreSearchParams& p) { p.setState(QStringLiteral("State 17"), kSearchOpIs); });
      break;
    case 9:  // the record's camera model is
      criteria = SearchLeaf([](QVExploreSearchParams& p) { p.setCameraModel(QStringLiteral("Model17"), kSearchOpIs); });
      break;
    case 10:  // a topic's keywords and a rating of at least 4 (about 64,000 photos at 1 M)
      criteria = SearchLeaf([](QVExploreSearchParams& p) {
        p.addHierarchicalKeyword(QStringLiteral("Topic1"), kSearchOpIs);
        p.setHierarchicalKeywordOperator(kSearchOpIs);
        p.setRating(QVExploreSearchParams::_Value(QStringLiteral("4")), kSearchOpGreaterThanOrEqual);
      });
      break;
    case 6:  // ten capture years and a rating of at least 4 (about 130,000 photos at 1 M)
      criteria = SearchLeaf([](QVExploreSearchParams& p) {
        p.setCaptureDate(QVExploreSearchParams::_Value(QDate(2015, 1, 1), QDate(2024, 12, 31)), kSearchOpInRange);
        p.setRating(QVExploreSearchParams::_Value(QStringLiteral("4")), kSearchOpGreaterThanOrEqual);
      });
      break;
    default:  // a combination: a topic's keywords, a capture year and rating of at least 3
      criteria = SearchLeaf([&](QVExploreSearchParams& p) {
        p.addHierarchicalKeyword(QStringLiteral("Topic1"), kSearchOpIs);
        p.setHierarchicalKeywordOperator(kSearchOpIs);
        p.setCaptureDate(year2018, kSearchOpInRange);
        p.setRating(QVExploreSearchParams::_Value(QStringLiteral("3")), kSearchOpGreaterThanOrEqual);
      });
      break;
  }
  root->setLeftParams(restriction);
  root->setLeftNode(criteria);
  if (criteria) criteria->Release();
  return root;
}

QVExploreSortParams* SearchSort() {
  auto* sort = new QVExploreSortParams();
  sort->setSet(true);
  sort->setFoldersFirst(false);
  sort->setSortType(QVExploreSortParams::kSortCapture);
  return sort;
}

QByteArray PlainSearch(int which);
std::vector<PeerBind> PeerBinds(const QVariantList& values, std::vector<QByteArray>* texts);

// The ids a statement gives on the peer's connection, in its order.
std::vector<int64_t> PeerIds(const Catalogue& c, const QByteArray& sql, const QVariantList& values) {
  std::vector<QByteArray> texts;
  const std::vector<PeerBind> binds = PeerBinds(values, &texts);
  int64_t* ids = nullptr;
  const int64_t count = peer_search_ids(c.peer, sql.constData(), binds.data(), int(binds.size()), &ids);
  std::vector<int64_t> out(ids, ids + std::max<int64_t>(count, 0));
  std::free(ids);
  return out;
}

void BM_Search_Api(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  const int which = int(state.range(0));
  QVExploreSearchNode* node = SearchCase(c, which);
  QVExploreSortParams* sort = SearchSort();
  int hits = -1;
  std::vector<int64_t> ids;
  for (auto _ : state) {
    QVExploreResultView* view = nullptr;
    if (c.service->searchAdvancedSync(node, sort, &view) != 0) state.SkipWithError("search");
    hits = view ? view->count() : -1;
    if (view) view->Release();
  }
  // The answer, id for id, against the plain SQL and the compiler's whole statement (outside the timing).
  QVExploreResultView* view = nullptr;
  if (c.service->searchAdvancedSync(node, sort, &view) == 0 && view) {
    for (int k = 0; k < view->count(); ++k) ids.push_back(view->keyAt(k).identifier());
    view->Release();
  }
  QByteArray statement;
  QVariantList values;
  QStringList lists;
  bool compiled = c.service->searchStatement(node, sort, &statement, &values, nullptr, nullptr, &lists) == 0 &&
                  peer_define_function(c.peer, "qv_fold", 1, PeerFold) == SQLITE_OK;
  for (const QString& keyword : lists)
    compiled = compiled && peer_keyword_list(c.peer, keyword.toUtf8().constData()) == SQLITE_OK;
  const QByteArray plain = PlainSearch(which);
  const bool asPlain = !plain.isEmpty() && PeerIds(c, plain, {}) == ids;
  const bool asWhole = compiled && PeerIds(c, statement, values) == ids;
  state.counters["hits"] = hits;
  state.counters["ids_as_plain_sql"] = asPlain ? 1 : 0;
  state.counters["ids_as_statement"] = asWhole ? 1 : 0;
  if (!asPlain || !asWhole) state.SkipWithError("the ids differ from the plain SQL's or the statement's");
  node->Release();
  sort->Release();
}
BENCHMARK(BM_Search_Api)->DenseRange(0, 10)->ArgName("case")->Unit(benchmark::kMillisecond);

// The peer's values for a statement's (texts holds the bound texts).
std::vector<PeerBind> PeerBinds(const QVariantList& values, std::vector<QByteArray>* texts) {
  std::vector<PeerBind> binds;
  texts->reserve(size_t(values.size()));
  for (const QVariant& v : values) {
    PeerBind bind{PEER_BIND_NULL, 0, 0, nullptr};
    switch (v.typeId()) {
      case QMetaType::UnknownType: break;
      case QMetaType::Double: bind.kind = PEER_BIND_REAL, bind.real = v.toDouble(); break;
      case QMetaType::QString:
        texts->push_back(v.toString().toUtf8());
        bind.kind = PEER_BIND_TEXT, bind.text = texts->back().constData();
        break;
      default: bind.kind = PEER_BIND_INTEGER, bind.integer = v.toLongLong(); break;
    }
    binds.push_back(bind);
  }
  return binds;
}

void BM_Search_Peer(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  QVExploreSearchNode* node = SearchCase(c, int(state.range(0)));
  QVExploreSortParams* sort = SearchSort();
  QByteArray sql;
  QVariantList values;
  QStringList lists;
  const int rc = c.service->searchStatement(node, sort, &sql, &values, nullptr, nullptr, &lists);
  node->Release();
  sort->Release();
  if (rc != 0 || peer_define_function(c.peer, "qv_fold", 1, PeerFold) != SQLITE_OK) {
    state.SkipWithError("searchStatement");
    return;
  }
  // The keyword lists the statement tests, read once before the timed runs (the service keeps its own).
  for (const QString& keyword : lists)
    if (peer_keyword_list(c.peer, keyword.toUtf8().constData()) != SQLITE_OK) state.SkipWithError("keyword list");
  std::vector<QByteArray> texts;
  const std::vector<PeerBind> binds = PeerBinds(values, &texts);
  if (qEnvironmentVariableIsSet("ZELK_BENCH_SQL")) {  // the statement and its values, for EXPLAIN
    QStringList shown;
    for (const QVariant& v : values) shown.append(v.isValid() ? v.toString() : QStringLiteral("NULL"));
    std::fprintf(stderr, "case %d: %s\n  values: %s\n", int(state.range(0)), sql.constData(),
                 shown.join(QStringLiteral(" | ")).toUtf8().constData());
  }
  int64_t hits = -1;
  for (auto _ : state) hits = peer_search(c.peer, sql.constData(), binds.data(), int(binds.size()));
  if (hits < 0) state.SkipWithError("peer_search");
  state.counters["hits"] = double(hits);
}
BENCHMARK(BM_Search_Peer)->DenseRange(0, 10)->ArgName("case")->Unit(benchmark::kMillisecond);

// A first page and the count, as a grid shows a large result: the compiler's statement for the
// grid's own sort (capture date, folders first) with LIMIT 200 (term:1 puts back the folders-first
// term a photos-only search leaves out, as it was before), and separately its count(*) (the same
// conditions), on the peer's connection. The first page stops early only when the statement's
// order follows an index.
struct PeerStatements {
  QByteArray page, count;
  QVariantList values;
  bool ok = false;
};

PeerStatements PeerFirstPageStatements(const Catalogue& c, int which, bool foldersTerm) {
  PeerStatements out;
  QVExploreSearchNode* node = SearchCase(c, which);
  auto* sort = new QVExploreSortParams();
  sort->setSortType(QVExploreSortParams::kSortCapture);
  QByteArray sql;
  const int rc = c.service->searchStatement(node, sort, &sql, &out.values);
  node->Release();
  sort->Release();
  const qsizetype from = sql.indexOf(" FROM item i"), order = sql.lastIndexOf(" ORDER BY ");
  if (rc != 0 || from < 0 || order < from) return out;
  out.page = sql + " LIMIT 200";
  if (foldersTerm && !out.page.contains("(i.type <> 1)")) out.page.insert(order + 10, "(i.type <> 1), ");
  out.count = "SELECT count(*), 0, 0, ''" + sql.mid(from, order - from);
  out.ok = true;
  return out;
}

// Runs one of those statements (page or count) with their bound values; the rows of its last run.
int64_t RunPeerStatement(benchmark::State& state, const Catalogue& c, const PeerStatements& s, const QByteArray& sql) {
  if (!s.ok) {
    state.SkipWithError("searchStatement");
    return -1;
  }
  std::vector<QByteArray> texts;
  const std::vector<PeerBind> binds = PeerBinds(s.values, &texts);
  int64_t rows = -1;
  for (auto _ : state) rows = peer_search(c.peer, sql.constData(), binds.data(), int(binds.size()));
  if (rows < 0) state.SkipWithError("peer_search");
  return rows;
}

void BM_Search_PeerFirstPage(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  const PeerStatements s = PeerFirstPageStatements(c, int(state.range(0)), state.range(1) != 0);
  const int64_t rows = RunPeerStatement(state, c, s, s.page);
  if (rows >= 0) state.counters["rows"] = double(rows);
}
BENCHMARK(BM_Search_PeerFirstPage)
    ->ArgsProduct({{4, 6}, {0, 1}})
    ->ArgNames({"case", "term"})
    ->Unit(benchmark::kMillisecond);

void BM_Search_PeerCount(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  const PeerStatements s = PeerFirstPageStatements(c, int(state.range(0)), false);
  RunPeerStatement(state, c, s, s.count);
}
BENCHMARK(BM_Search_PeerCount)->Arg(4)->Arg(6)->ArgName("case")->Unit(benchmark::kMillisecond);

// The plain SQL a developer would write for each search case, the planner choosing the order
// (plain_searches.sql: the same hits in the same order; LIKE is enough for these ASCII texts), run
// on the peer's connection: the statement of "-- case N:", empty when there is none.
QByteArray PlainSearch(int which) {
  QFile file(QStringLiteral(ZELK_BENCH_PLAIN_SQL));
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  const QByteArray heading = "-- case " + QByteArray::number(which) + ":";
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (qsizetype k = 0; k + 1 < lines.size(); ++k)
    if (lines[k].startsWith(heading)) return lines[k + 1];
  return QByteArray();
}

void BM_Search_Naive(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  const QByteArray sql = PlainSearch(int(state.range(0)));
  if (sql.isEmpty()) {
    state.SkipWithError("no plain SQL for the case");
    return;
  }
  int64_t hits = -1;
  for (auto _ : state) hits = peer_search(c.peer, sql.constData(), nullptr, 0);
  if (hits < 0) state.SkipWithError("peer_search");
  state.counters["hits"] = double(hits);
}
BENCHMARK(BM_Search_Naive)->DenseRange(0, 10)->ArgName("case")->Unit(benchmark::kMillisecond);

// Keyword completion for a two-letter prefix over 10,000 keywords (made once in the kept
// catalogue: "Completion|Kw00000" ... under one parent, so the prefix "kw" matches all of them).
void BM_KeywordCompletion_Api(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  const int64_t have = peer_search(c.peer, "SELECT id, 0, NULL, path FROM keyword WHERE parent_id = "
                                           "(SELECT id FROM keyword WHERE path = 'Completion')", nullptr, 0);
  for (int k = int(std::max<int64_t>(have, 0)); k < 10000; ++k)
    if (c.service->addKeyword(QStringLiteral("Completion|Kw%1").arg(k, 5, 10, QLatin1Char('0')), false) != 0) {
      state.SkipWithError("addKeyword");
      return;
    }
  QVExploreMetadataModel* model = c.service->metadataModel();
  size_t found = 0;
  for (auto _ : state) found = size_t(model->makeAutocompleteModel(QVExploreMetadataModel::kCompleteKeywords, "kw").size());
  state.counters["shown"] = double(found);
  state.counters["keywords"] = double(peer_search(c.peer, "SELECT id, 0, NULL, path FROM keyword", nullptr, 0));
}
BENCHMARK(BM_KeywordCompletion_Api)->Unit(benchmark::kMillisecond);

// A rating change as the user sees it: update, then a listener holding the result view of the
// smart album "rating >= 4" ("Smart 08" of the generated organisation) re-tests the changed item
// with matchAdvanced and updates its view; timed until it has.
class Retester : public QVExploreService::IListener {
 public:
  Retester(QVExploreService* service, QVExploreSearchNode* node, QVExploreResultView* view)
      : fService(service), fNode(node), fView(view), fTools(service->createToolsForFilter()) {}
  void message(const QList<_QVExploreServiceChange>& changes) override {
    for (const _QVExploreServiceChange& change : changes)
      for (const QVExploreKey& key : change.keys) {
        QVExploreBaseItem* item = nullptr;
        if (fService->readCopy(key, 0, &item) != 0 || !item) continue;
        const bool in = QVExploreFilter::matchAdvanced(fNode, item, true, true, fTools);
        item->Release();
        if (in)
          fView->add(key);
        else
          fView->remove(key);
        std::lock_guard<std::mutex> hold(fLock);
        fLast = key;
        fLastIn = in;
        ++fSeen;
        fDone.notify_all();
      }
  }
  // Waits until key has been re-tested (at most 5 s): its answer.
  bool waitFor(const QVExploreKey& key, int seenBefore, bool* outIn) {
    std::unique_lock<std::mutex> hold(fLock);
    const bool ok = fDone.wait_for(hold, std::chrono::seconds(5), [&] { return fSeen > seenBefore && fLast == key; });
    *outIn = fLastIn;
    return ok;
  }
  int seen() {
    std::lock_guard<std::mutex> hold(fLock);
    return fSeen;
  }
  ~Retester() override { fTools->Release(); }

 private:
  QVExploreService* fService;
  QVExploreSearchNode* fNode;
  QVExploreResultView* fView;
  QVExploreFilterTools* fTools;
  std::mutex fLock;
  std::condition_variable fDone;
  QVExploreKey fLast;
  bool fLastIn = false;
  int fSeen = 0;
};

void BM_RatingSeenBySmartAlbum_Api(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  QVExploreBaseItem* album = nullptr;
  if (c.service->getSmartAlbumByNameCopy(QStringLiteral("Smart 08"), &album) != 0 || !album) {
    state.SkipWithError("no smart album Smart 08");
    return;
  }
  QVExploreSearchNode* node = static_cast<QVExploreSmartAlbum2*>(album)->searchNode();
  QVExploreResultView* view = nullptr;
  if (!node || c.service->listSmartAlbum(album->key(), nullptr, &view) != 0 || !view) {
    album->Release();
    state.SkipWithError("listSmartAlbum");
    return;
  }
  auto* retester = new Retester(c.service, node, view);
  c.service->addListener(retester, 0);
  size_t i = 0;
  for (auto _ : state) {
    const QVExploreKey key = c.photos[(i * 37) % c.photos.size()];
    const int rating = (i++ % 2) ? 1 : 4;
    const int before = retester->seen();
    CBaseCore* item = nullptr;
    c.service->readPhotoCopy(key, &item);
    auto* photo = static_cast<QVExplorePhoto*>(item);
    {
      QVExploreItemLocker lock(photo);
      photo->setRating(rating);
    }
    if (c.service->update(photo, QVExploreService::kUpdateMarksOnly, "bench") != 0) state.SkipWithError("update");
    photo->Release();
    bool in = false;
    if (!retester->waitFor(key, before, &in) || in != (rating >= 4)) state.SkipWithError("not re-tested");
  }
  c.service->removeListener(retester);
  state.counters["view"] = view->count();
  retester->Release();
  view->Release();
  album->Release();
}
BENCHMARK(BM_RatingSeenBySmartAlbum_Api)->Unit(benchmark::kMillisecond);

// Generated records for a folder of their own.
QList<QVExploreService::GeneratedPhoto> Generated(const QString& folder, int count) {
  QList<QVExploreService::GeneratedPhoto> list;
  for (int i = 0; i < count; ++i) {
    QVExploreService::GeneratedPhoto photo;
    photo.path = folder + QStringLiteral("/G_%1.jpg").arg(i, 6, 10, QLatin1Char('0'));
    photo.size = 1000 + i;
    photo.mtime = photo.capture = 1500000000 + i;
    photo.width = 6000;
    photo.height = 4000;
    photo.camera = QStringLiteral("Maker%1 Model%2").arg(i % 7).arg(i % 50);
    photo.lens = QStringLiteral("Lens %1mm").arg(10 + i % 80);
    list.append(photo);
  }
  return list;
}

// 10,000 generated records into the catalogue (a new folder each time).
void BM_Add10k_Api(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  for (auto _ : state) {
    state.PauseTiming();
    const auto list = Generated(c.root + "/added-" + QUuid::createUuid().toString(QUuid::Id128), 10000);
    state.ResumeTiming();
    if (c.service->addGenerated(list, nullptr) != 0) state.SkipWithError("addGenerated");
  }
}
BENCHMARK(BM_Add10k_Api)->Unit(benchmark::kMillisecond)->Iterations(1);

// keyFromPath, readCopy without metadata and guidForKey on a reader thread while the writer runs
// bulk jobs: each call timed, the 99th percentile reported (microseconds).
void BM_LookupsUnderBulk_Api(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  std::atomic<bool> stop{false};
  std::thread bulk([&] {
    while (!stop)
      c.service->addGenerated(Generated(c.root + "/bulk-" + QUuid::createUuid().toString(QUuid::Id128), 5000), nullptr);
  });
  std::vector<double> keyTimes, readTimes, guidTimes;
  size_t i = 0;
  using Clock = std::chrono::steady_clock;
  const auto micros = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
  };
  for (auto _ : state) {
    const size_t at = i++ % c.photos.size();
    auto t0 = Clock::now();
    QVExploreKey key;
    c.service->keyFromPath(QVQtPath(c.root + "/f00000/" + c.names[at]), &key);
    auto t1 = Clock::now();
    QVExploreBaseItem* item = nullptr;
    c.service->readCopy(key, 0, &item);
    auto t2 = Clock::now();
    QString guid;
    c.service->guidForKey(key, &guid);
    auto t3 = Clock::now();
    if (item) item->Release();
    keyTimes.push_back(micros(t0, t1));
    readTimes.push_back(micros(t1, t2));
    guidTimes.push_back(micros(t2, t3));
  }
  stop = true;
  bulk.join();
  const auto p99 = [](std::vector<double>& times) {
    if (times.empty()) return 0.0;
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, size_t(double(times.size()) * 0.99))];
  };
  state.counters["keyFromPath_p99_us"] = p99(keyTimes);
  state.counters["readCopy_p99_us"] = p99(readTimes);
  state.counters["guidForKey_p99_us"] = p99(guidTimes);
}
BENCHMARK(BM_LookupsUnderBulk_Api)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// The main thread's longest gap between 10 ms heartbeats while another thread catalogues 1,500
// JPEGs; each beat stores one rating, as a menu would (an interactive job of the writer).
void BM_MainThreadGap_Api(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  const QString folder = QDir::tempPath() + "/zelk-bench-gap-" + QUuid::createUuid().toString(QUuid::Id128);
  QDir().mkpath(folder);
  QProcess convert;
  convert.start("convert", {"-size", "64x48", "xc:gray", folder + "/seed.jpg"});
  if (!convert.waitForFinished(-1) || convert.exitCode() != 0) {
    state.SkipWithError("ImageMagick's convert is needed");
    return;
  }
  for (int i = 0; i < 1500; ++i) QFile::copy(folder + "/seed.jpg", folder + QStringLiteral("/g%1.jpg").arg(i));
  QFile::remove(folder + "/seed.jpg");
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    QVExploreBaseItem* root = nullptr;
    c.service->discoverFolder(QVQtPath(folder, true), &root);
    const QVExploreKey key = root ? root->key() : QVExploreKey();
    if (root) root->Release();
    std::atomic<bool> done{false};
    const int gapThreads = QThread::idealThreadCount();
    std::thread worker([&] {
      // As many readers as the application's cataloguer runs: the processors this process may
      // run on (std::thread::hardware_concurrency counts the machine's, and under taskset gave
      // seven readers a processor, which kept the main and writer threads waiting for one).
      c.service->catalogFolderSync({key}, 0, gapThreads, nullptr);
      done = true;
    });
    double longest = 0;
    // The longest gap's steps: the wake after the beat's sleep came late by, the read, the update.
    double lateWake = 0, read = 0, write = 0;
    int beats = 0;
    const auto ms = [](Clock::time_point from, Clock::time_point to) {
      return std::chrono::duration<double, std::milli>(to - from).count();
    };
    Clock::time_point last = Clock::now();
    while (!done) {
      const Clock::time_point due = last + std::chrono::milliseconds(10);
      std::this_thread::sleep_until(due);
      const Clock::time_point woke = Clock::now();
      CBaseCore* item = nullptr;
      c.service->readPhotoCopy(c.photos[size_t(beats) % c.photos.size()], &item);
      auto* photo = static_cast<QVExplorePhoto*>(item);
      {
        QVExploreItemLocker lock(photo);
        photo->setRating(beats % 6);
      }
      const Clock::time_point wasRead = Clock::now();
      c.service->update(photo, QVExploreService::kUpdateMarksOnly, "bench");
      photo->Release();
      const Clock::time_point now = Clock::now();
      if (ms(last, now) > longest) {
        longest = ms(last, now);
        lateWake = ms(due, woke);
        read = ms(woke, wasRead);
        write = ms(wasRead, now);
      }
      last = now;
      ++beats;
    }
    worker.join();
    state.counters["longest_gap_ms"] = longest;
    state.counters["gap_late_wake_ms"] = lateWake;
    state.counters["gap_read_ms"] = read;
    state.counters["gap_update_ms"] = write;
    state.counters["beats"] = beats;
    state.counters["readers"] = gapThreads;
  }
  QDir(folder).removeRecursively();
}
BENCHMARK(BM_MainThreadGap_Api)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Catalogue& c = TheCatalogue();
  if (c.peer) peer_close(c.peer);
  if (c.service) {
    c.service->flushMessagesAndShutdownBus();
    QVExploreService::shutdown();
    c.service->Release();
  }
  return 0;
}
