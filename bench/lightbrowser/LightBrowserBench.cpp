// bench_lightbrowser [--edition N] PHOTO...: the start page's first show with the photos as its
// recent list (newest first, at most nine), timed from the page's construction: the end of its
// first paint, every recent thumbnail drawn, the longest time the main thread did not turn its
// event loop over that span, and the process's processor time. One JSON line on standard output.
// Offscreen, in the home ZELK_HOME names (a temporary one without it) and that home's catalogue;
// the edition comes from the descriptor of N (16, the HDR edition, by default). Exit 0, 1 when
// the thumbnails did not arrive within 60 s or a photo cannot be catalogued, 2 on bad arguments.
#include <CoreFoundation/CFURL.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "BLView.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVRecentItemControler.h"
#include "QVRecentPreviewAdaptor.h"
#include "ZelkHomeCatalogue.h"
#include "ZelkRawEngineFiles.h"

namespace {

// The raw engine's camera descriptions, which the program's launch hands over.
void SetRawEngineFiles() { zelktools::SetRawEngineFilesFrom(QStringLiteral(ZELK_LUMORA_DATA_DIR)); }

bool ThumbnailsDrawn(const BLView& view) {
  QVRecentItemControler* items = view.recentItems();
  if (!items || items->keys().isEmpty()) return false;
  QVRecentPreviewAdaptor* adaptor = items->modelAdaptor();
  if (adaptor->pendingCount() != 0) return false;
  for (const QVExploreKey& key : items->keys())
    if (adaptor->serial(key) == 0) return false;
  return true;
}

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Sees the page's first paint go by.
class PaintWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted) {
      painted = true;
      // The paint ends before the loop's next turn.
      QTimer::singleShot(0, [this] { paintedMs = clock->nsecsElapsed() / 1e6; });
    }
    return QObject::eventFilter(watched, event);
  }
  const QElapsedTimer* clock = nullptr;
  bool painted = false;
  double paintedMs = -1;
};

}  // namespace

int main(int argc, char** argv) {
  int edition = 16;
  QStringList photos;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == QLatin1String("--edition") && i + 1 < argc) {
      edition = std::atoi(argv[++i]);
      if (edition <= 0) return 2;
    } else if (arg.startsWith(QLatin1String("--"))) {
      std::fprintf(stderr, "usage: bench_lightbrowser [--edition N] PHOTO...\n");
      return 2;
    } else {
      photos << arg;
    }
  }
  if (photos.isEmpty() || photos.size() > 9) {
    std::fprintf(stderr, "usage: bench_lightbrowser [--edition N] PHOTO... (one to nine photos)\n");
    return 2;
  }
  QTemporaryDir temporary;
  if (!std::getenv("ZELK_HOME")) setenv("ZELK_HOME", QFile::encodeName(temporary.path()).constData(), 1);
  const QByteArray descriptor = QStringLiteral("<------,%1,03,00,------>").arg(edition).toLatin1();
  setenv("ZELK_TEST_HOSTCONFIG", descriptor.constData(), 1);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  if (HMHostConfig::sharedInstance()->initialize() != 0 || !HMHostConfig::sharedInstance()->supportsRecentFilmstrip()) {
    std::fprintf(stderr, "bench_lightbrowser: edition %d has no recent photos strip\n", edition);
    return 1;
  }
  SetRawEngineFiles();
  if (!zelktools::OpenHomeCatalogue()) {
    std::fprintf(stderr, "bench_lightbrowser: the catalogue cannot be opened\n");
    return 1;
  }
  // The recent list: the photos as catalogued keys, the first one newest.
  QList<QVExploreKey> keys;
  for (const QString& photo : photos) {
    QVExploreBaseItem* item = nullptr;
    bool added = false;
    if (QVExploreService::sharedInstance()->discoverPhoto(QVQtPath(photo), &item, &added) != 0 || !item) {
      std::fprintf(stderr, "bench_lightbrowser: %s cannot be catalogued\n", photo.toLocal8Bit().constData());
      return 1;
    }
    keys << item->key();
    item->Release();
  }
  HMSettings::sharedInstance()->setRecentFiles2(keys);

  int code = 0;
  {
    QElapsedTimer clock;
    PaintWatch watch;
    watch.clock = &clock;
    const double cpuBefore = ProcessorSeconds();
    // The main thread's turns: a 5 ms timer; the longest gap between two ticks beyond its period.
    // The same tick looks for the last thumbnail and ends the wait (the event loop sleeps between
    // ticks, so the main thread takes no processor time of its own while it waits).
    double lastTickMs = 0, longestStallMs = 0, drawnMs = -1;
    QEventLoop wait;
    BLView* view = nullptr;
    QTimer ticks;
    ticks.setInterval(5);
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
      const double now = clock.nsecsElapsed() / 1e6;
      longestStallMs = std::max(longestStallMs, now - lastTickMs - 5.0);
      lastTickMs = now;
      if (drawnMs < 0 && ThumbnailsDrawn(*view)) drawnMs = now;
      if ((drawnMs >= 0 && watch.paintedMs >= 0) || now > 60000) wait.quit();
    });
    clock.start();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    view = new BLView(&window);
    view->installEventFilter(&watch);
    layout->addWidget(view);
    window.resize(1280, 800);
    window.show();
    const double shownMs = clock.nsecsElapsed() / 1e6;
    lastTickMs = shownMs;
    ticks.start();
    wait.exec();
    ticks.stop();
    const double cpu = ProcessorSeconds() - cpuBefore;
    if (drawnMs < 0) {
      std::fprintf(stderr, "bench_lightbrowser: the thumbnails did not arrive\n");
      code = 1;
    }
    std::printf(
        "{\"photos\": %d, \"first_paint_ms\": %.1f, \"shown_ms\": %.1f, \"all_thumbnails_ms\": %.1f, "
        "\"longest_main_thread_stall_ms\": %.1f, \"cpu_s\": %.3f}\n",
        int(keys.size()), watch.paintedMs, shownMs, drawnMs, std::max(0.0, longestStallMs), cpu);
    std::fflush(stdout);
  }
  QVExploreService::shutdown();
  return code;
}
