// The browser kit's grid against Qt's QListView (icon mode, uniform item sizes) over the same
// 100,000 keys, the same few hundred pictures and texts, in the same 1920 x 1080 window: a
// wheel event every 16 ms from the top to the bottom, each frame's work (the wheel, the events
// it posts, the repaint) timed, and a 10 ms heartbeat on the main thread recording its gaps.
// Also setScene of 100,000 keys. Offscreen, Fusion style.
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ZarvoBrowserController.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserModel.h"
#include "ZarvoBrowserModelItemFile.h"
#include "ZarvoBrowserResizer.h"
#include "ZarvoGraphicsView.h"

namespace {

// Both scroll benchmarks show their view, let it settle and hand it to one shared driver, which
// runs two timers in a nested event loop and writes its counters into the benchmark state. The two
// set-up benchmarks instead time the handing over of a fresh model or scene, and build and drop it
// with the clock paused. Pictures and labels come from the same two helpers and are chosen by key
// number, so position n looks alike on both sides. The application object has to exist before a
// benchmark runs, since fonts, pixmaps and widgets depend on it.
constexpr int kKeys = 100000;
constexpr int kPictures = 300;
constexpr QSize kWindow(1920, 1080);
constexpr QSize kCell(160, 160);
constexpr QSize kPicture(150, 112);

// The pictures both models answer: a colour and the number written on it.
const std::vector<QImage>& Pictures() {
  // Built once, on the first call, and shared by later callers.
  static const std::vector<QImage> pictures = [] {
    std::vector<QImage> out;
    for (int i = 0; i < kPictures; ++i) {
      QImage image(kPicture, QImage::Format_ARGB32_Premultiplied);
      // The hue steps by 37 degrees and wraps: picture 10 gets 370 % 360 = 10. As 37 and 360 share
      // no factor, hues would repeat only after 360 pictures, so these 300 all differ.
      image.fill(QColor::fromHsv(i * 37 % 360, 150, 210));
      QPainter painter(&image);
      painter.drawText(image.rect(), Qt::AlignCenter, QString::number(i));
      out.push_back(image);
    }
    return out;
  }();
  return pictures;
}

// Zero-padded to six digits: index 0 gives IMG_000001.CR2 and index 99,999 gives IMG_100000.CR2,
// so all labels have the same length.
QString LabelOf(int index) { return QStringLiteral("IMG_%1.CR2").arg(index + 1, 6, 10, QLatin1Char('0')); }

// Answers the pictures as the thumbnail cache holds them: already fitted to the cell's picture
// area, so a paint draws them unscaled, as the peer draws its icons.
class KitModel : public ZarvoBrowserModel {
 public:
  QImage imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext*, const QSize& size, bool) override {
    // The cache holds one size at a time. A new size rescales all 300 pictures within that call;
    // further calls with the same size only look one up.
    if (size != fFittedFor) {
      fFitted.clear();
      for (const QImage& picture : Pictures())
        fFitted.push_back(picture.scaled(ZarvoBrowserResizer::fittedSize(picture.size(), size), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation));
      fFittedFor = size;
    }
    // Identifiers start at 1, so key 1 shows picture 1 and key 300 shows picture 0. PeerModel adds
    // 1 to its row to arrive at the same picture.
    return fFitted[size_t(key.identifier() % kPictures)];
  }
  QString labelForItem(const QVExploreKey& key, ZarvoBrowserLabelType) override {
    return LabelOf(int(key.identifier() - 1));
  }

 private:
  QSize fFittedFor;
  std::vector<QImage> fFitted;
};

class PeerModel : public QAbstractListModel {
 public:
  PeerModel() {
    for (const QImage& image : Pictures()) fPixmaps.push_back(QPixmap::fromImage(image));
  }
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kKeys; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole) return LabelOf(index.row());
    if (role == Qt::DecorationRole) return fPixmaps[size_t((index.row() + 1) % kPictures)];
    return {};
  }

 private:
  std::vector<QPixmap> fPixmaps;
};

// The caller receives the scene with one reference and has to release it.
ZarvoBrowserControllerScene* MakeScene() {
  auto* scene = new ZarvoBrowserControllerScene();
  for (int i = 0; i < kKeys; ++i) {
    auto* item = new ZarvoBrowserModelItemFile();
    item->setKey(QVExploreKey(QVExploreKey::kOriginCatalogue, i + 1));
    scene->push_back(item);
    // Gives up the reference from new, leaving the item to the scene.
    item->Release();
  }
  return scene;
}

// Nearest rank on a sorted copy, so the caller's order is kept. For four values and p = 0.5 the
// index is int(0.5 * 3 + 0.5) = 2, the upper of the middle two.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

// User plus system time of the whole process, so work on other threads counts too.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double RssMegabytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  // The kernel gives this figure in kB: "VmRSS: 204800 kB" becomes 200.
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}

double LoadAverage() {
  double load[1] = {0};
  // -1 marks a failed reading, which 0 could not, being a valid load.
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Scrolls view from the top to the bottom, a wheel event to its viewport every 16 ms, and
// reports the frame times, the heartbeat's gaps and the processor time into state.
void DriveToTheBottom(benchmark::State& state, QAbstractScrollArea* view) {
  QScrollBar* bar = view->verticalScrollBar();
  bar->setValue(0);
  QApplication::processEvents();
  std::vector<double> frames, gaps;
  QElapsedTimer clock;
  clock.start();
  qint64 lastBeat = clock.nsecsElapsed();
  QTimer heartbeat;
  heartbeat.setTimerType(Qt::PreciseTimer);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    gaps.push_back(double(now - lastBeat) / 1e6);
    lastBeat = now;
  });
  QEventLoop loop;
  QTimer wheel;
  wheel.setTimerType(Qt::PreciseTimer);
  QObject::connect(&wheel, &QTimer::timeout, [&] {
    // Tested before the wheel is sent, so the tick that finds the bar at its end adds no frame. A
    // view with nothing to scroll ends on the first tick with no frames.
    if (bar->value() >= bar->maximum()) {
      loop.quit();
      return;
    }
    const qint64 start = clock.nsecsElapsed();
    const QPointF at(kWindow.width() / 2.0, kWindow.height() / 2.0);
    // Far more than a page of notches: Qt scrolls at most one page per wheel event.
    QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * 40), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &event);
    // Delivers now what the wheel event posted, and repaint() then paints at once instead of
    // queueing an update, so both costs fall inside this frame's time.
    QApplication::sendPostedEvents();
    view->viewport()->repaint();
    frames.push_back(double(clock.nsecsElapsed() - start) / 1e6);
  });
  const double cpuBefore = ProcessCpuSeconds();
  // Meant for a single iteration: the bar is not put back to the top, so a second pass would quit
  // on its first tick.
  for (auto _ : state) {
    heartbeat.start(10);
    wheel.start(16);
    loop.exec();
    wheel.stop();
    heartbeat.stop();
  }
  const double cpu = ProcessCpuSeconds() - cpuBefore;
  double longest = 0;
  int over50 = 0;
  for (double gap : gaps) {
    longest = std::max(longest, gap);
    over50 += gap > 50 ? 1 : 0;
  }
  state.counters["frames"] = double(frames.size());
  state.counters["frame_p50_ms"] = Percentile(frames, 0.5);
  state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
  state.counters["longest_gap_ms"] = longest;
  state.counters["gaps_over_50ms"] = over50;
  state.counters["cpu_s"] = cpu;
  state.counters["rss_mb"] = RssMegabytes();
  state.counters["load1"] = LoadAverage();
}

// The controller is given pointers to the view and the model. Both are constructed before the
// constructor's body uses them, and the destructor's body releases the controller before they are
// destroyed.
struct Kit {
  Kit() {
    view.resize(kWindow);
    controller = new ZarvoBrowserController(ZarvoBrowserController::kGraphicsViewMode, 0, &view, &model, nullptr);
    controller->setCellSize(kCell);
    view.show();
    QApplication::processEvents();
  }
  ~Kit() { controller->Release(); }
  ZarvoGraphicsView view;
  KitModel model;
  ZarvoBrowserController* controller = nullptr;
};

void BM_KitScroll(benchmark::State& state) {
  Kit kit;
  ZarvoBrowserControllerScene* scene = MakeScene();
  kit.controller->setScene(scene);
  scene->Release();
  // Works off pending events now, so they are not charged to the scroll.
  QApplication::processEvents();
  DriveToTheBottom(state, &kit.view);
  state.counters["items_created"] = kit.controller->itemsCreated();
}

void BM_QListViewScroll(benchmark::State& state) {
  PeerModel model;
  QListView view;
  view.setViewMode(QListView::IconMode);
  view.setUniformItemSizes(true);
  view.setResizeMode(QListView::Adjust);
  view.setMovement(QListView::Static);
  // Makes the bar count pixels rather than items.
  view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  view.setGridSize(kCell);
  view.setIconSize(kPicture);
  view.setModel(&model);
  view.resize(kWindow);
  view.show();
  QApplication::processEvents();
  DriveToTheBottom(state, &view);
}

void BM_KitSetScene100k(benchmark::State& state) {
  Kit kit;
  for (auto _ : state) {
    state.PauseTiming();
    ZarvoBrowserControllerScene* scene = MakeScene();
    state.ResumeTiming();
    kit.controller->setScene(scene);
    state.PauseTiming();
    scene->Release();
    // Drains what setScene left queued while the clock is stopped, so it does not run into the
    // next timed call.
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["items_created"] = kit.controller->itemsCreated();
}

void BM_QListViewSetModel100k(benchmark::State& state) {
  QListView view;
  view.setViewMode(QListView::IconMode);
  view.setUniformItemSizes(true);
  view.setGridSize(kCell);
  view.setIconSize(kPicture);
  view.resize(kWindow);
  view.show();
  QApplication::processEvents();
  for (auto _ : state) {
    state.PauseTiming();
    auto model = std::make_unique<PeerModel>();
    state.ResumeTiming();
    view.setModel(model.get());
    // QListView puts its layout off after setModel; this call forces it inside the timed part.
    view.doItemsLayout();
    state.PauseTiming();
    // The view lets go of the model before the model is deleted.
    view.setModel(nullptr);
    model.reset();
    state.ResumeTiming();
  }
}

// One iteration is one whole scroll. Wall time is the measure because much of the run can be
// waiting between ticks, which processor time leaves out.
BENCHMARK(BM_KitScroll)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QListViewScroll)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KitSetScene100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QListViewSetModel100k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication, which picks its platform plugin when constructed. The final 0 keeps a
  // value already in the environment, so a caller can still choose another platform.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 0);
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // Runs after QApplication has taken Qt's own options out of argv.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
