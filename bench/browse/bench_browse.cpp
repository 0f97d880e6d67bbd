// The browse grid's own loops, offscreen at 1920 x 1080 over the real catalogue, preview service,
// model adaptor and main grid (the tool controller of qvgrid answering the grid's questions):
// a rating change at 100,000 catalogued photos with its folder of 10,000 open (update returned,
// the cell's badge record rebuilt and repainted, the change batch's arrival) beside a plain
// SQLite program's UPDATE and commit; a sort of the 10,000 by rating on a worker thread; three
// refreshes of that folder within 200 ms; and the first screen of a folder of raw files. Every
// case runs a 10 ms main-thread tick and reports its longest gap.
//   build/bench/bench/browse/bench_browse            (ZELK_BENCH_PHOTOS, ZELK_BENCH_RAWS: sizes)
#include <benchmark/benchmark.h>

#include <CoreFoundation/CFURL.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "BREditMetaDataMsg.h"
#include "BRGridController.h"
#include "BRUndoCmdEditMetaData.h"
#include "BRGridControllerLatencyMonitor.h"
#include "BRGridOnlyController.h"
#include "BRInitGridJob.h"
#include "BRModelAdaptor.h"
#include "BrowserItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreResultView.h"
#include "QVExploreService.h"
#include "QVExploreSortParams.h"
#include "QVImageFormat.h"
#include "QVPreviewSvc.h"
#include "QVQtPathFilter.h"
#include "ZarvoGraphicsView.h"
#include "peer_catalogue.h"
#include "peer_sqlite.h"
#include "ZelkRawEngineFiles.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// The main thread's longest stall: the largest time between two ticks of a 10 ms timer.
class GapTicker {
 public:
  GapTicker() {
    fTimer.setTimerType(Qt::PreciseTimer);
    fTimer.setInterval(10);
    QObject::connect(&fTimer, &QTimer::timeout, [this] { tick(); });
  }
  void start() {
    fLast = Clock::now();
    fLongest = 0;
    fTimer.start();
  }
  double stop() {
    tick();
    fTimer.stop();
    return fLongest;
  }

 private:
  void tick() {
    fLongest = std::max(fLongest, MsSince(fLast));
    fLast = Clock::now();
  }
  QTimer fTimer;
  Clock::time_point fLast;
  double fLongest = 0;
};

// Serves events until done() or ms have passed; whether done() came true.
bool Spin(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

void SetRawEngineFiles() { zelktools::SetRawEngineFilesFrom(QStringLiteral(ZELK_LUMORA_DATA_DIR)); }

int EnvInt(const char* name, int fallback) {
  return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}

// The time each photo's change batch reached the catalogue's listeners (bus thread).
class BatchClock : public QVExploreService::IListener {
 public:
  void message(const QList<_QVExploreServiceChange>& changes) override {
    std::lock_guard<std::mutex> lock(fLock);
    for (const _QVExploreServiceChange& change : changes)
      for (const QVExploreKey& key : change.keys) fSeen[key] = Clock::now();
  }
  bool seen(const QVExploreKey& key, Clock::time_point after, Clock::time_point* at) {
    std::lock_guard<std::mutex> lock(fLock);
    auto it = fSeen.find(key);
    if (it == fSeen.end() || it->second < after) return false;
    *at = it->second;
    return true;
  }

 private:
  std::mutex fLock;
  std::map<QVExploreKey, Clock::time_point> fSeen;
};

// A grid over the model adaptor in a 1920 x 1080 view, opened on a folder through the
// background job's road and filled.
struct Grid {
  BRModelAdaptor adaptor;
  BRGridOnlyController controller;
  ZarvoGraphicsView view;
  std::unique_ptr<BRGridController> grid;

  explicit Grid(const QVExploreKey& folder) {
    adaptor.activate();
    controller.adaptor = &adaptor;
    controller.folder = folder;
    view.resize(1920, 1080);
    grid = std::make_unique<BRGridController>(&controller, 0, &view, &adaptor);
    controller.grid = grid.get();
    grid->gridControllerSetup(false);
    grid->setCellSize(QSize(160, 120));
    view.show();
    grid->activate();
  }
  ~Grid() {
    grid->deactivate();
    grid->shutdown();
    adaptor.shutdown();
  }
  // Opens the folder and waits until the grid holds its listing: whether it did.
  bool open(int ms) {
    ZarvoBrowserOpenParams_t request;
    request.containerKey = controller.folder;
    request.asynchronous = true;
    if (grid->openContainer(request) != 0) return false;
    auto job = std::make_unique<BRInitGridJob>();
    job->setOpenParams(request);
    QVExploreSearchNode* node = controller.createSearchParams();
    std::atomic<bool> searched{false};
    std::thread searcher([this, node, &job, &searched] {
      QVExploreResultView* result = nullptr;
      adaptor.searchAdvanced(node, false, nullptr, result);
      node->Release();
      job->setResultView(result);
      if (result) result->Release();
      searched = true;
    });
    const bool done = Spin([&] { return searched.load(); }, ms);
    searcher.join();
    if (!done) return false;
    grid->asyncSearchDone(job.get());
    return Spin([&] { return grid->count() > 0; }, ms);
  }
};

// ---- a rating change at 100,000 catalogued photos ----

struct Catalogue {
  QVExploreService* service = nullptr;
  PeerCatalogue* peer = nullptr;
  QVExploreKey folder;  // the folder of 10,000 photos
  BatchClock* batches = nullptr;
  std::unique_ptr<Grid> grid;
  bool ready = false;
};

Catalogue& TheCatalogue() {
  static Catalogue catalogue = [] {
    Catalogue c;
    // The generated catalogue holds all but the open folder's 10,000, which are real small JPEGs
    // catalogued from their files (their cells then have metadata records, as a user's do).
    const int photos = EnvInt("ZELK_BENCH_PHOTOS", 100000);
    const int open = std::min(photos, 10000);
    PeerCatalogueSetup setup;
    setup.datastore = qEnvironmentVariable("ZELK_HOME") + "/ExploreService";
    setup.root = qEnvironmentVariable("ZELK_HOME") + "/photos";
    setup.photos = photos - open;
    QString report;
    const bool opened = OpenPeerCatalogue(setup, &c.service, &c.peer, &report);
    if (!report.isEmpty()) std::fprintf(stderr, "qvcatalog gen: %s", report.toUtf8().constData());
    if (!opened) return c;
    c.batches = new BatchClock();
    c.service->addListener(c.batches, 100);
    const QString folder = qEnvironmentVariable("ZELK_HOME") + "/open";
    QDir().mkpath(folder);
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int i = 0; i < open; ++i) {
      picture.fill(QColor::fromHsv(i % 360, 120, 200));
      if (!picture.save(folder + QStringLiteral("/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0')), "JPEG")) return c;
    }
    QVExploreService::ExploreParams explore;
    explore.catalogTree = false;
    const QElapsedTimer read = [] {
      QElapsedTimer t;
      t.start();
      return t;
    }();
    if (c.service->explore(QVQtPath(folder, true), QVQtPathFilter(), explore, nullptr, &c.folder) != 0)
      return c;
    std::fprintf(stderr, "the open folder catalogued in %lld ms\n", static_cast<long long>(read.elapsed()));
    c.grid = std::make_unique<Grid>(c.folder);
    if (!c.grid->open(120000)) return c;
    c.grid->view.viewport()->repaint();
    QCoreApplication::processEvents();
    c.ready = c.peer != nullptr && !c.grid->grid->visibleKeys().isEmpty();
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

// The next rating of a visible cell (one more star than it shows, round from 5 to 0).
int NextRating(BRGridController& grid, const QVExploreKey& key, size_t i) {
  BrowserItem* cell = grid.itemForKey(key);
  return cell && cell->metadata().rating >= 0 ? (cell->metadata().rating + 1) % 6 : int(i % 6);
}

// Waits until the cell of key shows rating, then repaints its rectangle; whether it came.
bool CellShowsRating(Catalogue& c, const QVExploreKey& key, int rating) {
  BRGridController& grid = *c.grid->grid;
  const bool shown = Spin(
      [&] {
        BrowserItem* now = grid.itemForKey(key);
        return now && now->metadata().rating == rating;
      },
      2000);
  c.grid->view.viewport()->repaint(grid.cellRect(grid.indexOfKey(key)));
  return shown;
}

// One visible photo's rating changed through the catalogue on the main thread, its cell's badge
// record rebuilt (as the grid does for a changed photo) and its cell repainted with the new
// stars; the change batch's arrival at a 100 ms listener recorded beside.
void BM_RatingChange(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  BRGridController& grid = *c.grid->grid;
  const QList<QVExploreKey> visible = grid.visibleKeys();
  std::vector<double> updates, repaints, arrivals;
  GapTicker gaps;
  gaps.start();
  size_t i = 0;
  for (auto _ : state) {
    const QVExploreKey key = visible[int(i % size_t(visible.size()))];
    const int rating = NextRating(grid, key, i++);
    const Clock::time_point start = Clock::now();
    CBaseCore* item = nullptr;
    c.service->readPhotoCopy(key, &item);
    auto* photo = static_cast<QVExplorePhoto*>(item);
    if (!photo) {
      state.SkipWithError("readPhotoCopy");
      break;
    }
    {
      QVExploreItemLocker lock(photo);
      photo->setRating(rating);
    }
    const int rc = c.service->update(photo, QVExploreService::kUpdateMarksOnly, "bench");
    photo->Release();
    updates.push_back(MsSince(start));
    if (rc != 0) {
      state.SkipWithError("update");
      break;
    }
    grid.scheduleBrowserItemMetaDataUpdate(key);
    const bool shown = CellShowsRating(c, key, rating);
    repaints.push_back(MsSince(start));
    state.SetIterationTime(repaints.back() / 1000.0);
    if (!shown) {
      BItemMetadataParams params;
      const int got = grid.getMetadataParams(key, params);
      BrowserItem* now = grid.itemForKey(key);
      std::fprintf(stderr, "cell %p rating %d, record rc %d rating %d, wanted %d\n", static_cast<void*>(now),
                   now ? now->metadata().rating : -9, got, params.rating, rating);
      state.SkipWithError("the cell never showed the new rating");
      break;
    }
    Clock::time_point at;
    if (Spin([&] { return c.batches->seen(key, start, &at); }, 1000))
      arrivals.push_back(std::chrono::duration<double, std::milli>(at - start).count());
  }
  state.counters["update_p50_ms"] = Percentile(updates, 0.5);
  state.counters["update_p99_ms"] = Percentile(updates, 0.99);
  state.counters["repainted_p50_ms"] = Percentile(repaints, 0.5);
  state.counters["repainted_p99_ms"] = Percentile(repaints, 0.99);
  state.counters["batch_p50_ms"] = Percentile(arrivals, 0.5);
  state.counters["batch_p99_ms"] = Percentile(arrivals, 0.99);
  state.counters["longest_gap_ms"] = gaps.stop();
}
BENCHMARK(BM_RatingChange)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// The quick edit as the keyboard makes it: the undoable edit command for one visible photo (its
// old value read, the item written, the cell's badge record rebuilt), all on the main thread,
// until its cell is repainted with the new stars; then its undo.
void BM_RatingQuickEdit(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  BRGridController& grid = *c.grid->grid;
  const QList<QVExploreKey> visible = grid.visibleKeys();
  std::vector<double> edits, repaints, undos;
  GapTicker gaps;
  gaps.start();
  size_t i = 0;
  for (auto _ : state) {
    const QVExploreKey key = visible[int(i % size_t(visible.size()))];
    const int rating = NextRating(grid, key, i++);
    const Clock::time_point start = Clock::now();
    BRUndoCmdEditMetaData command(nullptr, &grid, {key}, BREditMetaDataMsg(BREditMetaDataTypeRating, rating));
    command.redo();
    edits.push_back(MsSince(start));
    if (command.result() != 0) {
      state.SkipWithError("the edit command failed");
      break;
    }
    const bool shown = CellShowsRating(c, key, rating);
    repaints.push_back(MsSince(start));
    state.SetIterationTime(repaints.back() / 1000.0);
    if (!shown) {
      state.SkipWithError("the cell never showed the new rating");
      break;
    }
    const Clock::time_point undoStart = Clock::now();
    command.undo();
    undos.push_back(MsSince(undoStart));
  }
  state.counters["edit_main_thread_p50_ms"] = Percentile(edits, 0.5);
  state.counters["edit_main_thread_p99_ms"] = Percentile(edits, 0.99);
  state.counters["repainted_p50_ms"] = Percentile(repaints, 0.5);
  state.counters["repainted_p99_ms"] = Percentile(repaints, 0.99);
  state.counters["undo_p50_ms"] = Percentile(undos, 0.5);
  state.counters["longest_gap_ms"] = gaps.stop();
}
BENCHMARK(BM_RatingQuickEdit)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor: the same UPDATE and commit from a plain SQLite program on the same file.
void BM_RatingChange_PeerSqlite(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  const QList<QVExploreKey> visible = c.grid->grid->visibleKeys();
  std::vector<double> times;
  size_t i = 0;
  for (auto _ : state) {
    const QVExploreKey& key = visible[int(i % size_t(visible.size()))];
    const Clock::time_point start = Clock::now();
    if (peer_set_rating(c.peer, key.identifier(), int(i++ % 6)) != 0) state.SkipWithError("peer_set_rating");
    times.push_back(MsSince(start));
  }
  state.counters["p50_ms"] = Percentile(times, 0.5);
  state.counters["p99_ms"] = Percentile(times, 0.99);
}
BENCHMARK(BM_RatingChange_PeerSqlite)->Iterations(100)->Unit(benchmark::kMillisecond);

// A sort of the 10,000 by rating (descending) and back by name, each on a worker thread as the
// sort command runs it, while the main thread serves the grid: the longest gap of its tick.
void BM_SortByRating(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  BRGridController& grid = *c.grid->grid;
  double longest = 0;
  bool rating = true;
  for (auto _ : state) {
    QVRef<QVExploreSortParams> params(new QVExploreSortParams());
    params->setSet(true);
    params->setSortType(rating ? 7 : 4);
    params->setAscending(!rating);
    params->setContainerKey(c.folder);
    rating = !rating;
    GapTicker gaps;
    gaps.start();
    std::atomic<bool> sorted{false};
    std::thread sorter([&] {
      grid.changeSort(*params.get(), false);
      sorted = true;
    });
    Spin([&] { return sorted.load(); }, 60000);
    sorter.join();
    c.grid->view.viewport()->repaint();
    longest = std::max(longest, gaps.stop());
  }
  state.counters["longest_gap_ms"] = longest;
}
BENCHMARK(BM_SortByRating)->Iterations(10)->Unit(benchmark::kMillisecond);

// ---- three refreshes within 200 ms ----

// Three refreshes of the open folder of 10,000, 100 ms apart: each opens the grid's container
// again and runs the folder's search on a worker thread, as the refresh's job does; the results of
// the first two come back as an older generation's and are dropped, the third's fills the grid.
// Timed from the first refresh to the filled grid; the longest gap of the main thread's tick.
void BM_ThreeRefreshes(benchmark::State& state) {
  CATALOGUE_OR_SKIP(state);
  Grid& shown = *c.grid;
  double longest = 0;
  // The main thread's own steps, so that the longest gap has a name: the longest open of the
  // container, the filling with the last result, and the repaint after it.
  double openMs = 0, fillMs = 0, paintMs = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    GapTicker gaps;
    gaps.start();
    constexpr int kRefreshes = 3;
    std::vector<std::thread> searchers;
    std::vector<std::unique_ptr<BRInitGridJob>> jobs;
    std::atomic<int> searched{0};
    bool opened = true;
    for (int i = 0; i < kRefreshes; ++i) {
      if (i > 0) Spin([&] { return MsSince(start) >= 100.0 * i; }, 1000);
      ZarvoBrowserOpenParams_t request;
      request.containerKey = c.folder;
      request.asynchronous = true;
      const Clock::time_point openStart = Clock::now();
      opened = opened && shown.grid->openContainer(request) == 0;
      openMs = std::max(openMs, MsSince(openStart));
      jobs.push_back(std::make_unique<BRInitGridJob>());
      jobs.back()->setOpenParams(request);
      BRInitGridJob* job = jobs.back().get();
      QVExploreSearchNode* node = shown.controller.createSearchParams();
      searchers.emplace_back([&shown, node, job, &searched] {
        QVExploreResultView* result = nullptr;
        shown.adaptor.searchAdvanced(node, false, nullptr, result);
        node->Release();
        job->setResultView(result);
        if (result) result->Release();
        ++searched;
      });
    }
    const bool done = Spin([&] { return searched.load() == kRefreshes; }, 60000);
    for (std::thread& searcher : searchers) searcher.join();
    if (!opened || !done) {
      state.SkipWithError("a refresh did not open or search");
      break;
    }
    const Clock::time_point fillStart = Clock::now();
    shown.grid->asyncSearchDone(jobs.back().get());
    fillMs = std::max(fillMs, MsSince(fillStart));
    Spin([&] { return shown.grid->count() > 0; }, 60000);
    const Clock::time_point paintStart = Clock::now();
    shown.view.viewport()->repaint();
    paintMs = std::max(paintMs, MsSince(paintStart));
    state.SetIterationTime(MsSince(start) / 1000.0);
    longest = std::max(longest, gaps.stop());
  }
  state.counters["longest_gap_ms"] = longest;
  state.counters["open_ms"] = openMs;
  state.counters["fill_ms"] = fillMs;
  state.counters["repaint_ms"] = paintMs;
}
BENCHMARK(BM_ThreeRefreshes)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- the first screen of a folder of raw files ----

struct RawFolder {
  QVExploreKey folder;
  bool ready = false;
};

RawFolder& TheRawFolder() {
  static RawFolder raws = [] {
    RawFolder r;
    if (!TheCatalogue().service) return r;
    const QString path = qEnvironmentVariable("ZELK_HOME") + "/raws";
    if (QProcess::execute("/usr/bin/python3", {ZELK_SOURCE_DIR "/tests/fixtures/rawgen.py", path, "--bench",
                                               QString::number(EnvInt("ZELK_BENCH_RAWS", 10000)), "2048x1365"}) != 0)
      return r;
    QVExploreService::ExploreParams explore;
    explore.catalogTree = true;
    r.ready = QVExploreService::sharedInstance()->explore(QVQtPath(path, true), QVQtPathFilter(), explore, nullptr,
                                                          &r.folder) == 0;
    return r;
  }();
  return raws;
}

// A new grid opened on the catalogued folder of raws, warm, until every visible cell holds its
// current picture: once, since the preview service keeps what it made in memory.
void BM_FirstScreen(benchmark::State& state) {
  RawFolder& raws = TheRawFolder();
  if (!raws.ready) {
    state.SkipWithError("the raw folder is not there");
    return;
  }
  double longest = 0;
  int cells = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    GapTicker gaps;
    gaps.start();
    Grid grid(raws.folder);
    bool complete = grid.open(120000);
    complete = complete && Spin(
                               [&] {
                                 grid.view.viewport()->repaint();
                                 const auto screen =
                                     BRGridControllerLatencyMonitor::firstScreen(*grid.grid, grid.adaptor);
                                 cells = screen.visible;
                                 return screen.complete();
                               },
                               120000);
    state.SetIterationTime(MsSince(start) / 1000.0);
    longest = std::max(longest, gaps.stop());
    if (!complete) {
      state.SkipWithError("no complete first screen in 120 s");
      break;
    }
  }
  state.counters["cells"] = cells;
  state.counters["workers"] = std::max(1, QThread::idealThreadCount());
  state.counters["longest_gap_ms"] = longest;
}
BENCHMARK(BM_FirstScreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  // The benchmark's own home, removed at the end.
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  qputenv("ZELK_HOME", QFile::encodeName(home.path()));
  QApplication app(argc, argv);
  SetRawEngineFiles();
  if (QVPreviewSvc::initialize("Zelk Lumora", "sRGB") != 0) return 1;
  QVPreviewSvc* preview = QVPreviewSvc::sharedInstance();
  preview->fMaxPreviewSize = QSize(1024, 1024);
  preview->fMemoryCacheSize = 512 * 1024;
  QVPreviewSvcClientConfig config;
  config.fThreads.insert(3, std::max(1, QThread::idealThreadCount()));
  preview->setFSMConfig(config);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TheCatalogue().grid.reset();
  if (TheCatalogue().peer) peer_close(TheCatalogue().peer);
  QVPreviewSvc::shutdown();
  QVExploreService::shutdown();
  if (TheCatalogue().service) TheCatalogue().service->Release();
  return 0;
}
