// The canvas placement and its fill.
#include "model/QVStackCanvas.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "QVCoreImage.h"
#include "QVLog.h"

namespace {
constexpr float kCanvasTolerance = 0.1f;
constexpr int kMaxCanvasSide = 65535;
// Telea's neighbourhood: the fill follows the edge's colours a few pixels in.
constexpr double kFillRadius = 3.0;

// The uncovered part of placed filled channel by channel from the covered part, on the canvas
// itself or reduced to fillSide pixels a side.
void Fill(cv::Mat& placed, const cv::Mat& uncovered, int channels, int bytes, int fillSide) {
  const int w = placed.cols, h = placed.rows;
  const bool reduce = fillSide > 0 && std::max(w, h) > fillSide;
  cv::Mat source = placed, holes = uncovered;
  if (reduce) {
    const double f = double(fillSide) / double(std::max(w, h));
    const cv::Size small(std::max(1, int(std::lround(w * f))), std::max(1, int(std::lround(h * f))));
    cv::resize(placed, source, small, 0, 0, cv::INTER_AREA);
    // A reduced pixel with any uncovered part is filled: the covered ones are the photo's alone.
    cv::resize(uncovered, holes, small, 0, 0, cv::INTER_AREA);
    cv::threshold(holes, holes, 0, 255, cv::THRESH_BINARY);
  }
  std::vector<cv::Mat> planes;
  cv::split(source, planes);
  const bool alpha = channels == 2 || channels == 4;
  for (int c = 0; c < channels; ++c) {
    if (alpha && c == channels - 1) {
      planes[c].setTo(bytes == 4 ? cv::Scalar(1.0) : cv::Scalar(bytes == 1 ? 255 : 65535), holes);
      continue;
    }
    cv::Mat filled;
    cv::inpaint(planes[c], holes, filled, kFillRadius, cv::INPAINT_TELEA);
    planes[c] = filled;
  }
  cv::Mat result;
  cv::merge(planes, result);
  if (!reduce) {
    placed = result;
    return;
  }
  cv::Mat enlarged;
  cv::resize(result, enlarged, placed.size(), 0, 0, cv::INTER_LINEAR);
  enlarged.copyTo(placed, uncovered);
}
}  // namespace

bool QVStackCanvasDiffers(const _QVRectF& canvas, const _QVRectF& photo) {
  return std::fabs(canvas.x) > kCanvasTolerance || std::fabs(canvas.y) > kCanvasTolerance ||
         std::fabs(canvas.width - photo.width) > kCanvasTolerance ||
         std::fabs(canvas.height - photo.height) > kCanvasTolerance;
}

int QVStackPlaceOnCanvas(QVImageRef image, const _QVRectF& canvas, float scale, QVImageRef* outImage, int fillSide) {
  *outImage = nullptr;
  if (!image || !(scale > 0) || !std::isfinite(scale) || !std::isfinite(canvas.x) || !std::isfinite(canvas.y)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const double width = std::round(double(canvas.width) * scale), height = std::round(double(canvas.height) * scale);
  if (!(width >= 1) || !(height >= 1) || width > kMaxCanvasSide || height > kMaxCanvasSide) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const int depth = QVImageGetDepth(image), channels = QVImageGetNumPlanes(image);
  const int bytes = depth <= 8 ? 1 : depth <= 16 ? 2 : 4;
  const int cvDepth = bytes == 1 ? CV_8U : bytes == 2 ? CV_16U : CV_32F;
  if (channels < 1 || channels > 4) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const _QVRect source = QVImageGetBounds(image);
  const int w = int(width), h = int(height);
  // The photo's top left corner in the canvas's pixels.
  const int left = int(std::lround(-double(canvas.x) * scale)), top = int(std::lround(-double(canvas.y) * scale));
  cv::Mat placed(h, w, CV_MAKETYPE(cvDepth, channels), cv::Scalar::all(0));
  cv::Mat uncovered(h, w, CV_8UC1, cv::Scalar(255));
  const int x0 = std::max(0, left), y0 = std::max(0, top);
  const int x1 = std::min(w, left + source.width), y1 = std::min(h, top + source.height);
  if (x1 > x0 && y1 > y0) {
    const _QVRect read{source.x + (x0 - left), source.y + (y0 - top), x1 - x0, y1 - y0};
    cv::Mat covered = placed(cv::Rect(x0, y0, x1 - x0, y1 - y0));
    if (int err = QVImageRead(image, read, 0, -1, covered.data, int64_t(covered.step[0]))) {
      QV_LOG_EVENT(err);
      return err;
    }
    uncovered(cv::Rect(x0, y0, x1 - x0, y1 - y0)).setTo(0);
  }
  if (cv::countNonZero(uncovered) > 0 && x1 > x0 && y1 > y0) Fill(placed, uncovered, channels, bytes, fillSide);
  QVImageRef out = nullptr;
  if (int err = QVImageCreateWithParams2(_QVRect{0, 0, w, h}, depth, channels, QVImageGetColorSpaceType(image),
                                         QVImageGetTransparency(image), 1, &out)) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (int err = QVImageWrite(out, _QVRect{0, 0, w, h}, 0, -1, placed.data, int64_t(placed.step[0]))) {
    QVImageRelease(out);
    QV_LOG_EVENT(err);
    return err;
  }
  *outImage = out;
  return 0;
}

int QVStackCanvasImage(const QVCoreImage& render, const _QVRectF& canvas, QVCoreImage*& outImage, int fillSide) {
  outImage = nullptr;
  const float scale = render.scale();
  if (render.isEmpty() || !(scale > 0)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Render pixel i lies at (i + extent origin) / scale on the photo at 100 %: the canvas seen
  // from the render's corner.
  const _QVRectF e = render.extent();
  const _QVRectF fromRender{canvas.x - e.x / scale, canvas.y - e.y / scale, canvas.width, canvas.height};
  QVImageRef placed = nullptr;
  if (int err = QVStackPlaceOnCanvas(render.image(), fromRender, scale, &placed, fillSide)) return err;
  const _QVRect bounds = QVImageGetBounds(placed);
  auto* image = new QVCoreImage(placed, {0.0f, 0.0f, float(bounds.width), float(bounds.height)}, render.name());
  QVImageRelease(placed);
  image->setScale(scale);
  image->setGeneration(render.generation());
  image->setInput(render.inputSerial(), render.inputNs());
  if (render.colorProfile()) image->setColorProfile(render.colorProfile());
  outImage = image;
  return 0;
}
