// The tool benchmarks' preview: a 24 MP photo of noise shown in a 1920 x 1080 view, the wait until
// the view has painted, and the raster floor (a bare widget painting one drawImage a paint).
#pragma once

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "CBaseCore.h"
#include "HMImageDataProvider.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVImage.h"
#include "ToolBenchTiming.h"

namespace toolbench {

constexpr int kPhotoWidth = 6000, kPhotoHeight = 4000;

// An 8-bit RGB photo of noise, 6000 x 4000; null when it cannot be made.
inline QVImageRef NoisePhoto() {
  QVImageRef image = nullptr;
  if (QVImageCreateWithParams2({0, 0, kPhotoWidth, kPhotoHeight}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory,
                               &image))
    return nullptr;
  std::vector<uint8_t> row(size_t(kPhotoWidth) * 3);
  std::mt19937 random(24);
  for (int y = 0; y < kPhotoHeight; ++y) {
    for (auto& v : row) v = uint8_t(random());
    QVImageWrite(image, {0, y, kPhotoWidth, 1}, 0, 2, row.data(), int64_t(row.size()));
  }
  return image;
}

// A shown 1920 x 1080 preview over the noise photo (the image data provider); ready when the
// photo was made and taken.
struct BenchPreview {
  BenchPreview() {
    QVImageRef photo = NoisePhoto();
    if (!photo) return;
    provider->setImage(photo);
    provider->setOriginalRect({0, 0, float(kPhotoWidth), float(kPhotoHeight)});
    QVImageRelease(photo);
    controller.setView(&view);
    view.resize(1920, 1080);
    view.show();
    ready = controller.setDataProvider(provider.get()) == 0;
  }
  QVRef<HMImageDataProvider> provider{new HMImageDataProvider};
  QVCoreView view;
  QVCoreViewController controller;
  bool ready = false;
};

// Runs the event loop until the view has painted more often than after and, with current, the
// frame it drew is current; at most the time given.
inline bool Settle(QVCoreView& view, int ms, int after = 0, bool current = true) {
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < until) {
    QApplication::processEvents(QEventLoop::AllEvents, 1);
    if ((!current || view.frameIsCurrent()) && view.paintCount() > after) return true;
  }
  return false;
}

// The raster floor: one drawImage of a frame a paint.
class FloorWidget : public QWidget {
 public:
  explicit FloorWidget(const QImage& frame) : fFrame(frame) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), fFrame);
  }

 private:
  QImage fFrame;
};

// The floor's paint times over steps repaints of a frame of the view's size.
inline std::vector<double> FloorTimes(const QImage& frame, int steps) {
  FloorWidget floor(frame.convertToFormat(QImage::Format_RGB32));
  floor.resize(frame.size());
  floor.show();
  QApplication::processEvents();
  std::vector<double> times;
  for (int i = 0; i < steps; ++i) {
    const Clock::time_point start = Clock::now();
    floor.repaint();
    times.push_back(Ms(start, Clock::now()));
  }
  return times;
}

}  // namespace toolbench
