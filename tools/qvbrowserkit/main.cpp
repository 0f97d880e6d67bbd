// qvbrowserkit: shows the browser widget kit over the tool's own model and reports when every
// visible cell holds its picture.
//   qvbrowserkit show [--keys N | --folder DIR] [--cell WxH] [--badges] [--scroll-to INDEX]
//                     [--select INDEX] [--filmstrip] [--shot FILE] [--stay]
// Prints one JSON line {"keys","items","columns","rows","first_visible","last_visible",
// "ms_to_first_screen"} (also "ms_set_scene", and "strip_items" with the filmstrip) and exits 0
// (unless --stay); a folder without picture files: exit 1 with {"error": …}; bad arguments: 2.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>

#include "BrowserItem.h"
#include "KitToolModel.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserController.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoFilmstripController.h"
#include "ZarvoGraphicsView.h"
#include "ZelkToolDisplay.h"

namespace {

// Two minutes, counted from the start of main, so Qt's start-up and the making of the model use up
// part of it. When it runs out, the JSON line is still printed, with an "error" added, and the
// exit code is 3.
constexpr int kKitToolTimeoutMs = 120000;

void PrintJson(const QJsonObject& object) {
  // Flushed at once: with --stay the program runs on after the line, and a reader on a pipe would
  // otherwise wait for the buffer until the program ends.
  std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
  std::fflush(stdout);
}

int Fail(int code, const QString& message) {
  // Hands the code back so that main can write "return Fail(...)". The error goes to standard
  // output as JSON, where a script reads the normal result too.
  PrintJson({{QStringLiteral("error"), message}});
  return code;
}

// The grid of the tool: with badges, cell i gets rating i mod 6, the colour labels in turn and
// a flag every seventh cell.
class KitToolGrid : public ZarvoBrowserController {
 public:
  using ZarvoBrowserController::ZarvoBrowserController;
  // Read each time a cell's metadata is set, so main sets it before the grid gets its scene.
  bool badges = false;

  // Puts the made-up badges on the item first and then lets the base class do its own work with
  // the same arguments. Without badges, or for an item whose index is negative, only the base
  // class acts.
  void setBrowserItemMetaData(BrowserItem* item, bool scheduleUpdate) override {
    if (badges && item->index() >= 0) {
      const int i = item->index();
      const QStringList labels = theme().labelColors.keys();
      BItemMetadataParams params;
      params.rating = i % 6;
      // The cycle is one longer than the list, so that one turn has no label. With 5 colours, cell
      // 0 has none, cells 1 to 5 get labels 0 to 4, and cell 6 has none again. An empty list gives
      // a cycle of 1, so at() is never reached.
      params.label = i % (labels.size() + 1) == 0 ? QString() : labels.at(i % (labels.size() + 1) - 1);
      params.userFlag = i % 7 == 0 ? kBrowserItemUserFlagLike : kBrowserItemUserFlagNone;
      params.checked = false;
      item->setMetadata(params);
    }
    ZarvoBrowserController::setBrowserItemMetaData(item, scheduleUpdate);
  }
};

QStringList PictureFiles(const QString& folder) {
  // One pattern for each format Qt can read here, such as "*.png". QDir matches name filters
  // without regard to case unless told otherwise, so "A.PNG" is found as well. Subfolders are not
  // searched.
  QStringList filters;
  for (const QByteArray& format : QImageReader::supportedImageFormats()) {
    filters << QStringLiteral("*.") + QString::fromLatin1(format);
  }
  QDir dir(folder);
  QStringList files;
  for (const QString& name : dir.entryList(filters, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase)) {
    files << dir.filePath(name);
  }
  return files;
}

// The usage on standard error with code 2 (a usage error), or on standard output with 0 (asked for).
int Usage(FILE* to) {
  std::fprintf(to,
               "usage: qvbrowserkit show [--keys N | --folder DIR] [--cell WxH] [--badges] [--scroll-to INDEX] "
               "[--select INDEX] [--filmstrip] [--shot FILE] [--stay]\n");
  return to == stderr ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer started;
  // Started before anything else, because ms_to_first_screen is meant to include the start of the
  // application.
  started.start();
  if (zelktools::AsksForHelp(argc, argv)) return Usage(stdout);
  if (argc < 2 || std::strcmp(argv[1], "show") != 0) return Usage(stderr);
  // Tested before QApplication is made, since its constructor ends the process when no platform
  // plugin can start.
  if (!zelktools::CanShowWindows("qvbrowserkit")) return 1;
  QApplication app(argc, argv);
  // Taken from the application and not from argv: QApplication has by then removed the options
  // that are Qt's own, which the loop below would refuse. mid(2) drops the program's name and
  // "show".
  QStringList args = app.arguments().mid(2);
  int keys = 1000;
  QString folder, shot;
  QSize cell(160, 160);
  bool badges = false, filmstrip = false, stay = false;
  int scrollTo = -1, select = -1;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    auto next = [&](QString& out) {
      // An option without its value makes next() false, so the chain of tests runs on to the last
      // else and the option is refused there. The message names the option even when its value was
      // the bad part, because a still refers to it after i has moved.
      if (i + 1 >= args.size()) return false;
      out = args.at(++i);
      return true;
    };
    QString value;
    bool ok = true;
    if (a == QLatin1String("--keys") && next(value)) {
      keys = value.toInt(&ok);
      ok = ok && keys >= 0 && keys <= 10000000;
    } else if (a == QLatin1String("--folder") && next(value)) {
      folder = value;
    } else if (a == QLatin1String("--cell") && next(value)) {
      const QStringList parts = value.split(QLatin1Char('x'));
      bool okW = false, okH = false;
      // "200x150" gives 200 by 150. Text with any other number of parts leaves both flags false
      // and is refused below.
      if (parts.size() == 2) cell = QSize(parts[0].toInt(&okW), parts[1].toInt(&okH));
      ok = okW && okH && cell.width() >= 16 && cell.height() >= 16 && cell.width() <= 2048 && cell.height() <= 2048;
    } else if (a == QLatin1String("--scroll-to") && next(value)) {
      scrollTo = value.toInt(&ok);
    } else if (a == QLatin1String("--select") && next(value)) {
      select = value.toInt(&ok);
    } else if (a == QLatin1String("--shot") && next(value)) {
      shot = value;
    } else if (a == QLatin1String("--badges")) {
      badges = true;
    } else if (a == QLatin1String("--filmstrip")) {
      filmstrip = true;
    } else if (a == QLatin1String("--stay")) {
      stay = true;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "qvbrowserkit: bad argument %s\n", qPrintable(a));
      return 2;
    }
  }

  std::unique_ptr<KitToolModel> model;
  if (!folder.isEmpty()) {
    // A folder that does not exist and one without pictures both end with 1, but with different
    // messages. A folder given takes precedence over --keys.
    if (!QFileInfo(folder).isDir()) return Fail(1, QStringLiteral("not a folder: %1").arg(folder));
    const QStringList files = PictureFiles(folder);
    if (files.isEmpty()) return Fail(1, QStringLiteral("no picture file in %1").arg(folder));
    model = std::make_unique<KitToolModel>(files);
  } else {
    model = std::make_unique<KitToolModel>(keys);
  }
  // This reference is main's own and is given up at the very end, after the threads that may use
  // the cache have finished.
  ZarvoBrowserCache* cache = new ZarvoBrowserCache();
  model->setCache(cache);

  QWidget window;
  window.setWindowTitle(QStringLiteral("qvbrowserkit"));
  window.resize(1600, 1000);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* view = new ZarvoGraphicsView();
  layout->addWidget(view, 1);
  auto* grid = new KitToolGrid(ZarvoBrowserController::kGraphicsViewMode, 0, view, model.get(), &window);
  grid->badges = badges;
  grid->setCellSize(cell);
  ZarvoGraphicsView* stripView = nullptr;
  ZarvoFilmstripController* strip = nullptr;
  if (filmstrip) {
    stripView = new ZarvoGraphicsView();
    stripView->setFixedHeight(140);
    layout->addWidget(stripView);
    strip = new ZarvoFilmstripController(stripView, model.get(), &window);
    strip->initController();
    strip->setCellSize(QSize(150, 120));
  }
  // Each finished resize repaints its cell (the call comes on a resize thread).
  cache->setCallback([grid, strip](const QVExploreKey& key, int, const QString&, void*) {
    // Both pointers are captured by value, and strip is null without --filmstrip. Whatever is
    // called here has to be callable away from the GUI thread.
    grid->scheduleBrowserItemUpdate(key);
    if (strip) strip->scheduleBrowserItemUpdate(key);
  });
  window.show();
  // Lets the window take its final size before the grid is laid out and scrolled.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();

  ZarvoBrowserControllerScene* scene = model->makeScene();
  QElapsedTimer setSceneTime;
  setSceneTime.start();
  // Only this call is timed for ms_set_scene; the filmstrip gets the same scene afterwards,
  // outside the measurement.
  grid->setScene(scene);
  const double setSceneMs = static_cast<double>(setSceneTime.nsecsElapsed()) / 1e6;
  if (strip) strip->setScene(scene);
  scene->Release();
  // Room for the pools of both controllers and 64 more: pools of 80 and 20 give 164. With less
  // room, loading one visible picture could push out another, and the poll below might never find
  // them all ready.
  cache->setCapacity(grid->layout().poolCapacity() + (strip ? strip->layout().poolCapacity() : 0) + 64);
  QApplication::processEvents();
  // An index past the end goes to the last cell: 500 among 100 keys scrolls to 99. An index for
  // --select that is out of range is ignored instead.
  if (scrollTo >= 0) grid->scrollToIndex(std::min(scrollTo, model->count() - 1));
  if (select >= 0 && select < model->count()) {
    // Identifiers count from 1 and cells from 0, so cell 41 has identifier 42.
    const QVExploreKey key(QVExploreKey::kOriginCatalogue, select + 1);
    grid->selectKeys({key}, key);
    // Comes after --scroll-to, so the selected cell decides the final position when both are
    // given.
    grid->scrollToIndex(select);
    if (strip) {
      strip->selectKeys({key}, key);
      strip->horizontallyCenterSelection();
    }
  }

  int result = 0;
  bool reported = false;
  QTimer poll;
  // The time reported can be late by about one such interval, as readiness is noticed only on a
  // tick.
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // With --stay the timer goes on ticking after the report; this keeps the line from being
    // printed again.
    if (reported) return;
    auto ready = [&](ZarvoBrowserController* controller) {
      // A controller that shows no keys counts as ready, so an empty model is reported without
      // waiting for the timeout.
      for (const QVExploreKey& key : controller->visibleKeys()) {
        if (!model->settled(key, controller->renderContext())) return false;
      }
      return true;
    };
    const bool timedOut = started.elapsed() > kKitToolTimeoutMs;
    if (!timedOut && (!ready(grid) || (strip && !ready(strip)))) return;
    reported = true;
    QApplication::processEvents();  // the last repaints
    const ZarvoBrowserLayout::Range range = grid->visibleRange();
    QJsonObject line{{QStringLiteral("keys"), model->count()},
                     {QStringLiteral("items"), grid->itemsCreated()},
                     {QStringLiteral("columns"), grid->numColumns()},
                     {QStringLiteral("rows"), grid->numRows()},
                     {QStringLiteral("first_visible"), range.first},
                     {QStringLiteral("last_visible"), range.last},
                     {QStringLiteral("ms_to_first_screen"), static_cast<double>(started.elapsed())}};
    line.insert(QStringLiteral("ms_set_scene"), setSceneMs);
    if (strip) line.insert(QStringLiteral("strip_items"), strip->itemsCreated());
    if (timedOut) line.insert(QStringLiteral("error"), QStringLiteral("pictures not ready in time"));
    PrintJson(line);
    // The line is already out at this point, so a picture that cannot be written changes only the
    // exit code, to 1, and a timeout then overrides that with 3.
    if (!shot.isEmpty() && !window.grab().save(shot)) {
      std::fprintf(stderr, "qvbrowserkit: cannot write %s\n", qPrintable(shot));
      result = 1;
    }
    if (timedOut) result = 3;
    // With --stay the result is not passed on: the event loop runs until the window is closed.
    if (!stay) QApplication::exit(result);
  });
  poll.start();
  const int code = app.exec();
  poll.stop();
  // The order matters: first no finished resize may reach the controllers any more, then the
  // model's workers and the global pool run dry, and only then is the cache given up.
  cache->setCallback(nullptr);
  model->waitForWorkers();
  QThreadPool::globalInstance()->waitForDone();
  cache->Release();
  return code;
}
