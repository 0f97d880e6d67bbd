// qvgrid show --folder DIR [--sync] [--cell WxH] [--shot FILE] [--stay]: starts the catalogue
// (with its loader) and the preview service under ZELK_HOME as the main window starts them, opens a
// 1600 x 1000 window with the main grid over the model adaptor and opens DIR (through the background
// job's road, or with --sync under the modal progress). A folder the catalogue has not catalogued
// takes the program's road: made known, its files listed from their directory entries by the open
// itself, their metadata read by the loader after the first screen. When every visible photo cell
// holds a current picture it prints "first screen complete" and one JSON line {"keys","visible",
// "pictures","unavailable","ms_to_first_screen","ms_open_to_first_screen","longest_gap_ms",
// "longest_gap_cause","cpu_ms","resizes","request_width","request_height","listed_from_entries",
// "ms_explored","ms_listed"}
// (since the start, since the open, the longest stall of a 10 ms main-thread tick from the open and
// what held it, user + system CPU, the thumbnail cache's finished resizes, the size the previews were
// asked at, whether the open listed the folder from its directory entries, and when the background
// road's exploration and listing ended, ms since the start or -1), grabs the window to
// --shot and exits 0; with --stay it stays open until SIGTERM, and once the catalogue's loader has
// nothing left to read prints {"ms_to_catalogue_idle","cpu_ms"} and is idle from then on. Exit 1 on
// a failure or when the first screen does not come in 120 s. qvgrid debugpage PATH: DebugPageCommand.h.
#include <CoreFoundation/CFURL.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "BRGridController.h"
#include "BRGridControllerLatencyMonitor.h"
#include "BRGridOnlyController.h"
#include "BRInitGridJob.h"
#include "BRMainThreadSteps.h"
#include "BRModelAdaptor.h"
#include "DebugPageCommand.h"
#include "QVExploreBaseItem.h"
#include "QVExploreParams.h"
#include "QVExploreResultView.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVPreviewSvc.h"
#include "QVProcess.h"
#include "QVQtPathFilter.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoGraphicsView.h"
#include "ZelkRawEngineFiles.h"
#include "ZelkToolDisplay.h"

namespace {

int gSignalPipe[2] = {-1, -1};

void OnTerm(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[1], &byte, 1);
}

void SetRawEngineFiles() { zelktools::SetRawEngineFilesFrom(QStringLiteral(ZELK_LUMORA_DATA_DIR)); }

// The process's user + system CPU time so far, in milliseconds.
double CpuMs() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// The usage on standard error with code 2 (a usage error), or on standard output with 0 (asked for).
int Usage(FILE* to = stderr) {
  std::fprintf(to, "usage: qvgrid show --folder DIR [--sync] [--cell WxH] [--shot FILE] [--stay] | debugpage PATH\n");
  return to == stderr ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (zelktools::AsksForHelp(argc, argv)) return Usage(stdout);
  if (argc < 2) return Usage();
  // The debug page is a file; "show" puts the grid in a window.
  if (std::strcmp(argv[1], "debugpage") == 0)
    zelktools::UseOffscreenWithoutDisplay();
  else if (!zelktools::CanShowWindows("qvgrid"))
    return 1;
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (!args.isEmpty() && args.first() == QLatin1String("debugpage")) return RunDebugPageCommand(args.mid(1));
  if (args.isEmpty() || args.takeFirst() != QLatin1String("show")) return Usage();
  QString folder, shot;
  QSize cell(160, 120);
  bool sync = false, stay = false;
  while (!args.isEmpty()) {
    const QString arg = args.takeFirst();
    if (arg == QLatin1String("--folder") && !args.isEmpty()) folder = args.takeFirst();
    else if (arg == QLatin1String("--shot") && !args.isEmpty()) shot = args.takeFirst();
    else if (arg == QLatin1String("--cell") && !args.isEmpty()) {
      const QStringList parts = args.takeFirst().split(QLatin1Char('x'));
      if (parts.size() != 2 || parts[0].toInt() < 16 || parts[1].toInt() < 16 || parts[0].toInt() > 2048 ||
          parts[1].toInt() > 2048)
        return Usage();
      cell = QSize(parts[0].toInt(), parts[1].toInt());
    } else if (arg == QLatin1String("--sync")) sync = true;
    else if (arg == QLatin1String("--stay")) stay = true;
    else return Usage();
  }
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return Usage();
  folder = QFileInfo(folder).absoluteFilePath();
  const QString home = qEnvironmentVariable("ZELK_HOME");
  if (home.isEmpty()) {
    std::fprintf(stderr, "qvgrid: ZELK_HOME must name the home to run in\n");
    return 2;
  }
  QElapsedTimer clock;
  clock.start();

  // The services as the main window starts them: the catalogue in the home, the preview service
  // with a worker per processor.
  SetRawEngineFiles();
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(home + "/ExploreService", true)));
  bool upgrade = false;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (catalogue->initialize(nullptr, &params, false, upgrade) != 0) return 1;
  if (QVPreviewSvc::initialize("Zelk Lumora", "sRGB") != 0) return 1;
  QVPreviewSvc* preview = QVPreviewSvc::sharedInstance();
  preview->fMaxPreviewSize = QSize(1024, 1024);
  preview->fMemoryCacheSize = 512 * 1024;
  QVPreviewSvcClientConfig config;
  // A worker per processor this process may run on (under taskset fewer than the machine's), as
  // qvpreview bench is given them.
  cpu_set_t usable;
  CPU_ZERO(&usable);
  const int processors =
      sched_getaffinity(0, sizeof(usable), &usable) == 0 ? CPU_COUNT(&usable) : QVProcessGetNumProcessors();
  config.fThreads.insert(3, std::max(1, std::min(processors, QVProcessGetNumProcessors())));
  preview->setFSMConfig(config);
  // The loader's first job scans the catalogued folders again for what changed meanwhile; the
  // program's launch gives it its splash, so the open here waits for it as well.
  if (catalogue->runLoaderThread() != 0) return 1;
  catalogue->waitCatalogerIdle(30000);
  // The folder's key, as the browse controller's open takes it: a folder not catalogued yet is made
  // known and explored by the open itself, before its listing.
  const QVQtPath folderPath(folder, true);
  bool catalogued = false;
  catalogue->isFolderCataloged(folderPath, &catalogued);
  QVExploreKey folderKey;
  const bool exploreFirst = catalogue->keyFromPath(folderPath, &folderKey) != 0 || !folderKey.isValid() || !catalogued;
  if (exploreFirst) {
    QVExploreBaseItem* item = nullptr;
    const int rc = catalogue->discoverFolder(folderPath, &item);
    if (rc != 0 || !item) {
      std::fprintf(stderr, "qvgrid: the folder could not be made known: %d\n", rc != 0 ? rc : 1026);
      return 1;
    }
    folderKey = item->key();
    item->Release();
  }

  int exitCode = 1;
  {
    BRModelAdaptor adaptor;
    adaptor.activate();
    BRGridOnlyController controller;
    controller.adaptor = &adaptor;
    controller.folder = folderKey;
    ZarvoGraphicsView view;
    view.resize(1600, 1000);
    BRGridController grid(&controller, 0, &view, &adaptor);
    controller.grid = &grid;
    grid.gridControllerSetup(false);
    grid.setCellSize(cell);
    view.show();
    grid.activate();

    // The main thread's longest stall from the open on: the largest time between two 10 ms ticks.
    // What held it then: the named grid step and the events that took the most of that gap.
    const qint64 openMs = clock.elapsed();
    BRMainThreadSteps::LongestGap gap;
    gap.restart(openMs);
    BRMainThreadSteps::instance()->start();
    const auto tick = [&] { gap.tick(clock.elapsed()); };
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, tick);
    ticker.start();

    ZarvoBrowserOpenParams_t request;
    request.containerKey = folderKey;
    request.asynchronous = !sync;
    request.exploreFirst = exploreFirst;
    if (grid.openContainer(request) != 0) return 1;
    std::unique_ptr<BRInitGridJob> job;
    // When the background road's exploration and listing ended, in ms since the start (-1: none).
    std::atomic<qint64> exploredMs{-1}, listedMs{-1};
    std::thread searcher;
    if (!sync) {
      // The background grid job's road: the search off the main thread, applied on it.
      job = std::make_unique<BRInitGridJob>();
      job->setOpenParams(request);
      QVExploreSearchNode* node = controller.createSearchParams();
      searcher = std::thread([&adaptor, node, &job, &grid, &folderPath, exploreFirst, &clock, &exploredMs, &listedMs] {
        // The grid job's exploration of a folder not catalogued yet, then its listing.
        if (exploreFirst) {
          QVExploreKey explored;
          if (const int rc = adaptor.explorePath(folderPath, QVQtPathFilter(), 0, false, 0, false, 0, nullptr, explored);
              rc != 0)
            std::fprintf(stderr, "qvgrid: exploring the folder failed: %d\n", rc);
          exploredMs.store(clock.elapsed());
        }
        QVExploreResultView* result = nullptr;
        adaptor.searchAdvanced(node, false, nullptr, result);
        listedMs.store(clock.elapsed());
        node->Release();
        job->setResultView(result);
        if (result) result->Release();
        QMetaObject::invokeMethod(&grid, [&job, &grid] { grid.asyncSearchDone(job.get()); }, Qt::QueuedConnection);
      });
    }

    bool done = false;
    bool shown = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (shown) {
        // Staying: the metadata the open left to the loader is read after the first screen.
        if (!catalogue->waitCatalogerIdle(0) && clock.elapsed() < 600000) return;
        poll.stop();
        QJsonObject idle{{"ms_to_catalogue_idle", double(clock.elapsed())}, {"cpu_ms", CpuMs()}};
        std::printf("%s\n", QJsonDocument(idle).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        return;
      }
      if (grid.count() == 0 && clock.elapsed() < 120000) return;
      view.viewport()->update();
      const BRGridControllerLatencyMonitor::FirstScreen screen = BRGridControllerLatencyMonitor::firstScreen(grid, adaptor);
      const bool complete = screen.complete();
      if (!complete && clock.elapsed() < 120000) return;
      ticker.stop();
      tick();
      BRMainThreadSteps::instance()->stop();
      done = complete;
      if (complete) std::printf("first screen complete\n");
      QJsonObject line{{"keys", grid.count()},
                       {"visible", screen.visible},
                       {"pictures", screen.pictures},
                       {"unavailable", screen.unavailable},
                       {"ms_to_first_screen", double(clock.elapsed())},
                       {"ms_open_to_first_screen", double(clock.elapsed() - openMs)},
                       {"longest_gap_ms", double(gap.ms)},
                       {"longest_gap_cause", gap.cause},
                       {"cpu_ms", CpuMs()},
                       {"resizes", double(grid.cache() ? grid.cache()->resizesDone() : -1)},
                       {"request_width", adaptor.requestSize().width()},
                       {"request_height", adaptor.requestSize().height()},
                       {"listed_from_entries", exploreFirst},
                       {"ms_explored", double(exploredMs.load())},
                       {"ms_listed", double(listedMs.load())}};
      std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
      std::fflush(stdout);
      if (!shot.isEmpty()) view.window()->grab().save(shot);
      if (!stay || !complete) {
        poll.stop();
        app.quit();
      } else {
        shown = true;
      }
    });
    poll.start();

    std::unique_ptr<QSocketNotifier> term;
    if (stay && ::pipe(gSignalPipe) == 0) {
      std::signal(SIGTERM, OnTerm);
      term = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
      QObject::connect(term.get(), &QSocketNotifier::activated, &app, &QApplication::quit);
    }
    app.exec();
    if (searcher.joinable()) searcher.join();
    exitCode = done ? 0 : 1;
    grid.deactivate();
    grid.shutdown();
    adaptor.shutdown();
  }
  QVPreviewSvc::shutdown();
  QVExploreService::shutdown();
  return exitCode;
}
