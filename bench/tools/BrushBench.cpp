// The masking brush's dabs as users wait for them: a 300 px soft brush, 200 dabs on a 24 MP mask,
// each timed from the point handed to the stroke until the mask holds the dab (p50, p99), and
// until a 1920 x 1080 frame at fit shows it (the dab's part of the mask scaled into the fit-size
// mask, the frame composed of the photo and the mask over it); beside the same dabs drawn
// naively with OpenCV (a filled circle and a Gaussian blur of the dab's rectangle, laid on the
// mask by the larger value).
#include <QImage>
#include <QPainter>
#include <QPointF>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "QVCoreStackMaskStroke.h"
#include "ToolBenchTiming.h"

namespace {
using toolbench::Clock;
using toolbench::Ms;
using toolbench::Percentile;
constexpr int kWidth = 6000, kHeight = 4000, kDabs = 200;
constexpr float kRadius = 150.0f;

// The dabs' centres: a zigzag across the mask, one dab per point at the brush's spacing.
std::vector<QPointF> Path() {
  std::vector<QPointF> points;
  const double step = kRadius / 4.0;
  double x = 400, y = 600, dx = step;
  for (int i = 0; i < kDabs; ++i) {
    points.emplace_back(x, y);
    x += dx;
    if (x > kWidth - 400 || x < 400) {
      dx = -dx;
      x += 2 * dx;
      y += 3 * kRadius;
    }
  }
  return points;
}
}  // namespace

int main() {
  const std::vector<QPointF> path = Path();
  QImage before(kWidth, kHeight, QImage::Format_Grayscale8);
  before.fill(0);
  QVCoreStackMaskStroke::Brush brush(kRadius, 0.0f, 1.0f, true);
  QVCoreStackMaskStroke stroke(before, QSize(), brush);

  // The view at fit: the photo and the mask at fit size, the frame 1920 x 1080.
  const double fit = std::min(1920.0 / kWidth, 1080.0 / kHeight);
  const QSize shown(int(kWidth * fit), int(kHeight * fit));
  QImage photo(shown, QImage::Format_RGB32);
  photo.fill(QColor(110, 110, 110));
  QImage fitMask(shown, QImage::Format_Alpha8);
  fitMask.fill(0);
  QImage frame(1920, 1080, QImage::Format_RGB32);

  std::vector<double> dabMs, frameMs;
  for (const QPointF& p : path) {
    const Clock::time_point start = Clock::now();
    const QRect dirty = stroke.addPoint(p);
    const Clock::time_point masked = Clock::now();
    if (!dirty.isEmpty()) {
      // The dab's part of the mask into the fit-size mask, then the frame.
      const QRect to(int(std::floor(dirty.x() * fit)), int(std::floor(dirty.y() * fit)),
                     int(std::ceil(dirty.width() * fit)) + 1, int(std::ceil(dirty.height() * fit)) + 1);
      const QImage part = stroke.mask().copy(dirty).scaled(to.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
      for (int y = 0; y < part.height() && to.y() + y < fitMask.height(); ++y)
        std::copy_n(part.constScanLine(y), std::min(part.width(), fitMask.width() - to.x()),
                    fitMask.scanLine(to.y() + y) + to.x());
      QPainter painter(&frame);
      painter.fillRect(frame.rect(), QColor(40, 40, 40));
      const QPoint at((1920 - shown.width()) / 2, (1080 - shown.height()) / 2);
      painter.drawImage(at, photo);
      QImage tint(shown, QImage::Format_ARGB32_Premultiplied);
      tint.fill(QColor(255, 255, 255));
      QPainter alpha(&tint);
      alpha.setCompositionMode(QPainter::CompositionMode_DestinationIn);
      alpha.drawImage(0, 0, fitMask);
      alpha.end();
      painter.setOpacity(0.4);
      painter.drawImage(at, tint);
    }
    const Clock::time_point painted = Clock::now();
    dabMs.push_back(Ms(start, masked));
    frameMs.push_back(Ms(start, painted));
  }

  // The naive peer: each dab a filled circle blurred into a soft one in its own rectangle.
  cv::Mat mask(kHeight, kWidth, CV_8U, cv::Scalar(0));
  std::vector<double> cvMs;
  const int reach = int(std::ceil(kRadius));
  for (const QPointF& p : path) {
    const Clock::time_point start = Clock::now();
    const cv::Rect box = cv::Rect(int(p.x()) - reach, int(p.y()) - reach, 2 * reach + 1, 2 * reach + 1) &
                         cv::Rect(0, 0, kWidth, kHeight);
    cv::Mat dab(box.size(), CV_8U, cv::Scalar(0));
    cv::circle(dab, cv::Point(int(p.x()) - box.x, int(p.y()) - box.y), reach / 2, cv::Scalar(255), cv::FILLED);
    cv::GaussianBlur(dab, dab, cv::Size(0, 0), kRadius / 4.0);
    cv::Mat target = mask(box);
    cv::max(target, dab, target);
    cvMs.push_back(Ms(start, Clock::now()));
  }
  std::printf("{\"dabs\": %d, \"mask\": \"%dx%d\", \"brush\": %d, \"dab_p50_ms\": %.3f, \"dab_p99_ms\": %.3f, "
              "\"frame_p50_ms\": %.3f, \"frame_p99_ms\": %.3f, \"opencv_p50_ms\": %.3f, \"opencv_p99_ms\": %.3f, "
              "\"changed\": %s}\n",
              kDabs, kWidth, kHeight, int(2 * kRadius), Percentile(dabMs, 0.5), Percentile(dabMs, 0.99),
              Percentile(frameMs, 0.5), Percentile(frameMs, 0.99), Percentile(cvMs, 0.5), Percentile(cvMs, 0.99),
              stroke.changed() ? "true" : "false");
  return stroke.changed() ? 0 : 1;
}
