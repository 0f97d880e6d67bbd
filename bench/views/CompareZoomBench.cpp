// bench_views: the compare view of four 24 MP photos with pan and zoom locked, in an offscreen
// window: the wheel's steps up and down over the most-selected photo and a drag across it, a
// user's pace (one step every 8 ms), every paint of the view timed; then a peer widget drawing the
// same four levels at the same magnifications and centres with QPainter, every paint timed.
// usage: bench_views [--size WxH] [--dpr N] [--steps N]   (one JSON line on standard output)
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "BRCompareViewController.h"
#include "BRCompareViewItem.h"
#include "BRCompareViewItems.h"
#include "BRCompareViewLayer.h"
#include "HMImageDataProvider.h"
#include "HMSettings.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreView.h"
#include "QVImage.h"
#include "QVPreviewPicture.h"
#include "ZelkPercentile.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;  // 24 MP

// A textured 8-bit RGB photo (waves and noise: no level is flat).
QVImageRef TexturedImage(int seed) {
  QVImageRef image = nullptr;
  if (QVImageCreateWithParams2({0, 0, kWidth, kHeight}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image))
    return nullptr;
  std::vector<uint8_t> row(size_t(kWidth) * 3);
  std::mt19937 random{uint32_t(seed)};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t noise = uint8_t(random() & 15);
      row[size_t(x) * 3] = uint8_t(128 + 100 * std::sin(x / (300.0 + 50 * seed)) * std::cos(y / 500.0)) ^ noise;
      row[size_t(x) * 3 + 1] = uint8_t(128 + 90 * std::sin((x + y) / 700.0)) ^ noise;
      row[size_t(x) * 3 + 2] = uint8_t(128 + 80 * std::cos(x / 200.0 - y / (800.0 + 40 * seed))) ^ noise;
    }
    QVImageWrite(image, {0, y, kWidth, 1}, 0, 2, row.data(), int64_t(row.size()));
  }
  return image;
}

// The view with each paint timed.
class TimedView : public QVCoreView {
 public:
  std::vector<double>* times = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QElapsedTimer clock;
    clock.start();
    QVCoreView::paintEvent(event);
    if (times) times->push_back(double(clock.nsecsElapsed()) / 1e6);
  }
};

// The floor: each layer's level at its magnification and centre drawn into its cell with the
// same smooth transform, nothing else.
class PeerWidget : public QWidget {
 public:
  struct Cell {
    QRectF frame;  // points
    QImage level;
    float mag = 1;
    QPointF centerRI{0.5, 0.5};
  };
  std::vector<Cell> cells;
  std::vector<double>* times = nullptr;

  PeerWidget() { setAttribute(Qt::WA_OpaquePaintEvent); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QElapsedTimer clock;
    clock.start();
    QPainter painter(this);
    painter.fillRect(rect(), QColor(38, 38, 38));
    const qreal dpr = devicePixelRatioF();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Cell& cell : cells) {
      if (cell.level.isNull()) continue;
      const double k = double(cell.level.width()) / kWidth;
      const QSizeF shown(cell.frame.width() * dpr / cell.mag, cell.frame.height() * dpr / cell.mag);
      const QPointF centre(cell.centerRI.x() * kWidth, cell.centerRI.y() * kHeight);
      const QRectF source((centre.x() - shown.width() / 2) * k, (centre.y() - shown.height() / 2) * k,
                          shown.width() * k, shown.height() * k);
      painter.save();
      painter.setClipRect(cell.frame);
      painter.drawImage(cell.frame, cell.level, source);
      painter.restore();
    }
    painter.end();
    if (times) times->push_back(double(clock.nsecsElapsed()) / 1e6);
  }
};

QJsonObject Stats(const std::vector<double>& times) {
  double worst = 0;
  for (double t : times) worst = std::max(worst, t);
  return QJsonObject{{"paints", int(times.size())},
                     {"p50", zelktools::Percentile(times, 0.5)},
                     {"p99", zelktools::Percentile(times, 0.99)},
                     {"max", worst}};
}

// Runs the steps one every 8 ms, then lets the last paints land.
void RunSteps(int count, const std::function<void(int)>& step) {
  QEventLoop loop;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  int done = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (done == count) {
      timer.stop();
      QTimer::singleShot(300, &loop, &QEventLoop::quit);
      return;
    }
    step(done++);
  });
  timer.start(8);
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  QSize size(2560, 1440);
  double dpr = 1;
  int steps = 40;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--size")) {
      int w = 0, h = 0;
      if (std::sscanf(argv[i + 1], "%dx%d", &w, &h) == 2) size = QSize(w, h);
    } else if (!std::strcmp(argv[i], "--dpr")) {
      dpr = std::atof(argv[i + 1]);
    } else if (!std::strcmp(argv[i], "--steps")) {
      steps = std::atoi(argv[i + 1]);
    }
  }
  if (dpr != 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(dpr));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  HMSettings::sharedInstance()->setScrollingControlsOption(kHMScrollingPreviewZoom);

  // Four photos, their levels built as the compare controller's providers hold them.
  QElapsedTimer clock;
  clock.start();
  QVRef<BRCompareViewItems> items(new BRCompareViewItems());
  std::vector<QVRef<HMImageDataProvider>> providers;
  for (int i = 0; i < 4; ++i) {
    QVImageRef image = TexturedImage(i + 1);
    if (!image) return 1;
    QVRef<HMImageDataProvider> provider(new HMImageDataProvider());
    provider->setImage(image);
    provider->setOriginalRect(_QVRectF{0, 0, float(kWidth), float(kHeight)});
    QVImageRelease(image);
    QVRef<BRCompareViewItem> item(new BRCompareViewItem(QVExploreKey(1, i + 1)));
    item->index = i;
    item->setDocCtrlr(provider.get());
    items->add(item.get());
    providers.push_back(provider);
  }
  items->setMostSelected(QVExploreKey(1, 1));
  const double madeMs = double(clock.nsecsElapsed()) / 1e6;

  TimedView view;
  view.resize(size);
  view.show();
  QVRef<BRCompareViewController> controller(new BRCompareViewController(nullptr, nullptr, nullptr));
  controller->setView(&view);
  controller->activate();
  controller->onLockPanZoomCheckBox(true);
  BRCompareViewItems* copy = nullptr;
  items->createCopy(copy);
  controller->setCompareItems(copy);
  copy->Release();
  QEventLoop settle;
  QTimer::singleShot(500, &settle, &QEventLoop::quit);
  settle.exec();

  BRCompareViewLayer* most = controller->mostSelectedLayer();
  if (!most) return 1;
  const QRectF cell = most->frame();
  const QPointF at = cell.center();
  std::vector<double> wheel, drag;
  // The wheel: steps up, then as many down (every layer alike).
  view.times = &wheel;
  RunSteps(2 * steps, [&](int i) {
    const int delta = i < steps ? 10 : -10;
    QWheelEvent event(at, view.mapToGlobal(at), QPoint(0, delta), QPoint(0, delta * 12), Qt::NoButton, Qt::NoModifier,
                      Qt::ScrollUpdate, false);
    controller->wheelEvent(&event);
  });
  // Zoomed in by steps wheel steps, a drag of steps moves of 12 points each across the photo.
  RunSteps(steps, [&](int) { QWheelEvent event(at, view.mapToGlobal(at), QPoint(0, 10), QPoint(0, 120), Qt::NoButton,
                                                 Qt::NoModifier, Qt::ScrollUpdate, false);
                             controller->wheelEvent(&event); });
  view.times = &drag;
  QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  controller->mousePressEvent(&press);
  RunSteps(steps, [&](int i) {
    const QPointF to = at - QPointF(12.0 * (i + 1), 6.0 * (i + 1));
    QMouseEvent move(QEvent::MouseMove, to, view.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    controller->mouseMoveEvent(&move);
  });
  const QPointF end = at - QPointF(12.0 * steps, 6.0 * steps);
  QMouseEvent release(QEvent::MouseButtonRelease, end, view.mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  controller->mouseReleaseEvent(&release);
  view.times = nullptr;
  float mags[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) mags[i] = controller->screenMagForLayer(controller->layerAt(i));

  // The peer: the four levels the layers draw at their magnifications and centres, panned alike.
  PeerWidget peer;
  peer.resize(size);
  std::map<QVCoreImage*, QImage> pictures;
  for (int i = 0; i < 4; ++i) {
    BRCompareViewLayer* layer = controller->layerAt(i);
    const float mag = controller->screenMagForLayer(layer);
    QVCoreStackCreateImageParams params(QStringLiteral("peer"), mag);
    QVCoreImage* level = nullptr;
    if (providers[size_t(i)]->createImage(params, level) || !level) return 1;
    QImage picture;
    if (QVPreviewPicture::fromImage(level->image(), &picture)) return 1;
    level->Release();
    peer.cells.push_back({layer->frame(), picture.convertToFormat(QImage::Format_RGB32), mag, layer->centerRI});
  }
  controller->deactivate();
  view.hide();
  peer.show();
  std::vector<double> peerTimes;
  peer.times = &peerTimes;
  RunSteps(steps, [&](int) {
    for (PeerWidget::Cell& c : peer.cells) c.centerRI -= QPointF(12.0 * dpr / c.mag / kWidth, 6.0 * dpr / c.mag / kHeight);
    peer.update();
  });
  peer.times = nullptr;

  QJsonObject out{{"view", QStringLiteral("%1x%2").arg(size.width()).arg(size.height())},
                  {"dpr", dpr},
                  {"layers", 4},
                  {"photo", QStringLiteral("%1x%2").arg(kWidth).arg(kHeight)},
                  {"levels_ms", madeMs},
                  {"wheel", Stats(wheel)},
                  {"drag", Stats(drag)},
                  {"peer", Stats(peerTimes)},
                  {"mags", QStringLiteral("%1 %2 %3 %4").arg(mags[0]).arg(mags[1]).arg(mags[2]).arg(mags[3])}};
  std::fputs(QJsonDocument(out).toJson(QJsonDocument::Compact).constData(), stdout);
  std::fputc('\n', stdout);
  return 0;
}
