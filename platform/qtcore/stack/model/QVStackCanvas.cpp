// The canvas placement and its fill.
#include "model/QVStackCanvas.h"

#include <opencv2/core.hpp>
#include <opencv2/photo.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "QVCoreImage.h"
#include "QVLog.h"

namespace {
constexpr float kCanvasTolerance = 0.1f;
constexpr int kMaxCanvasSide = 65535;
// Telea's neighbourhood: the fill follows the edge's colours a few pixels in.
constexpr double kFillRadius = 3.0;

// The canvas reduced k times: each block's centre pixel (a block whose pixels are all covered
// gives a covered pixel). Serial, as every step of the fill: it runs on a render's own worker.
template <class T>
cv::Mat Reduced(const cv::Mat& plane, int k) {
  cv::Mat small((plane.rows + k - 1) / k, (plane.cols + k - 1) / k, plane.type());
  for (int y = 0; y < small.rows; ++y)
    for (int x = 0; x < small.cols; ++x)
      small.at<T>(y, x) = plane.at<T>(std::min(plane.rows - 1, y * k + k / 2), std::min(plane.cols - 1, x * k + k / 2));
  return small;
}

// The reduced canvas's holes: a block with any uncovered pixel.
cv::Mat ReducedHoles(const cv::Mat& uncovered, int k) {
  cv::Mat holes((uncovered.rows + k - 1) / k, (uncovered.cols + k - 1) / k, CV_8UC1, cv::Scalar(0));
  for (int y = 0; y < uncovered.rows; ++y) {
    const uint8_t* row = uncovered.ptr<uint8_t>(y);
    uint8_t* to = holes.ptr<uint8_t>(y / k);
    for (int x = 0; x < uncovered.cols; ++x)
      if (row[x]) to[x / k] = 255;
  }
  return holes;
}

// The reduced fill enlarged (bilinear) into the uncovered pixels of plane.
template <class T>
void Enlarge(const cv::Mat& small, const cv::Mat& uncovered, cv::Mat& plane, int k) {
  const auto at = [&](float v, int size, int& i0, int& i1, float& a) {
    v = std::clamp(v, 0.0f, float(size - 1));
    i0 = int(v);
    i1 = std::min(i0 + 1, size - 1);
    a = v - float(i0);
  };
  for (int y = 0; y < plane.rows; ++y) {
    const uint8_t* holes = uncovered.ptr<uint8_t>(y);
    int y0, y1;
    float ay;
    at((float(y) + 0.5f) / float(k) - 0.5f, small.rows, y0, y1, ay);
    for (int x = 0; x < plane.cols; ++x) {
      if (!holes[x]) continue;
      int x0, x1;
      float ax;
      at((float(x) + 0.5f) / float(k) - 0.5f, small.cols, x0, x1, ax);
      const float top = float(small.at<T>(y0, x0)) * (1 - ax) + float(small.at<T>(y0, x1)) * ax;
      const float bottom = float(small.at<T>(y1, x0)) * (1 - ax) + float(small.at<T>(y1, x1)) * ax;
      const float v = top * (1 - ay) + bottom * ay;
      if constexpr (std::is_floating_point_v<T>)
        plane.at<T>(y, x) = v;
      else
        plane.at<T>(y, x) = T(std::clamp(std::lround(v), 0L, long(std::numeric_limits<T>::max())));
    }
  }
}

// A float plane's fill made on 16 bits over its covered range: OpenCV's Telea fill of 32-bit
// floats gave values far outside the edges' (6.3 beside edges of 0.18).
void FillFloatPlane(cv::Mat& plane, const cv::Mat& uncovered, const cv::Mat& holes, int k);

// One plane's uncovered part filled by Telea's inpainting, on the canvas or reduced k times.
template <class T>
void FillPlane(cv::Mat& plane, const cv::Mat& uncovered, const cv::Mat& holes, int k) {
  if constexpr (std::is_floating_point_v<T>) {
    FillFloatPlane(plane, uncovered, holes, k);
    return;
  }
  cv::Mat filled;
  if (k == 1) {
    cv::inpaint(plane, uncovered, filled, kFillRadius, cv::INPAINT_TELEA);
    plane = filled;
    return;
  }
  cv::inpaint(Reduced<T>(plane, k), holes, filled, kFillRadius, cv::INPAINT_TELEA);
  Enlarge<T>(filled, uncovered, plane, k);
}

void FillFloatPlane(cv::Mat& plane, const cv::Mat& uncovered, const cv::Mat& holes, int k) {
  double low = 0, high = 0;
  cv::Mat covered;
  cv::bitwise_not(uncovered, covered);
  cv::minMaxLoc(plane, &low, &high, nullptr, nullptr, covered);
  if (!std::isfinite(low) || !std::isfinite(high)) return;
  const double span = high > low ? high - low : 1.0;
  cv::Mat levels;
  plane.convertTo(levels, CV_16U, 65535.0 / span, -low * 65535.0 / span);
  cv::Mat filled = levels.clone();
  FillPlane<uint16_t>(filled, uncovered, holes, k);
  cv::Mat back;
  filled.convertTo(back, CV_32F, span / 65535.0, low);
  back.copyTo(plane, uncovered);
}

// The uncovered part of placed filled channel by channel from the covered part, on the canvas
// itself or reduced to at most fillSide pixels a side (an alpha channel made opaque there).
void Fill(cv::Mat& placed, const cv::Mat& uncovered, int channels, int bytes, int fillSide) {
  const int side = std::max(placed.cols, placed.rows);
  const int k = fillSide > 0 && side > fillSide ? (side + fillSide - 1) / fillSide : 1;
  const cv::Mat holes = k == 1 ? uncovered : ReducedHoles(uncovered, k);
  std::vector<cv::Mat> planes;
  cv::split(placed, planes);
  const bool alpha = channels == 2 || channels == 4;
  for (int c = 0; c < channels; ++c) {
    if (alpha && c == channels - 1) {
      planes[c].setTo(bytes == 4 ? cv::Scalar(1.0) : cv::Scalar(bytes == 1 ? 255 : 65535), uncovered);
    } else if (bytes == 1) {
      FillPlane<uint8_t>(planes[c], uncovered, holes, k);
    } else if (bytes == 2) {
      FillPlane<uint16_t>(planes[c], uncovered, holes, k);
    } else {
      FillPlane<float>(planes[c], uncovered, holes, k);
    }
  }
  cv::merge(planes, placed);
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

int QVStackFillUncovered(QVImageRef image, const std::vector<uint8_t>& uncovered, int fillSide) {
  if (!image) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const _QVRect bounds = QVImageGetBounds(image);
  const int depth = QVImageGetDepth(image), channels = QVImageGetNumPlanes(image);
  const int bytes = depth <= 8 ? 1 : depth <= 16 ? 2 : 4;
  if (channels < 1 || channels > 4 || bounds.width < 1 || bounds.height < 1 ||
      uncovered.size() != size_t(bounds.width) * size_t(bounds.height)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  cv::Mat holes(bounds.height, bounds.width, CV_8UC1, const_cast<uint8_t*>(uncovered.data()));
  const int marked = cv::countNonZero(holes);
  if (marked == 0 || marked == bounds.width * bounds.height) return 0;
  cv::Mat mask = holes.clone();
  mask.setTo(255, holes);
  const int cvDepth = bytes == 1 ? CV_8U : bytes == 2 ? CV_16U : CV_32F;
  cv::Mat pixels(bounds.height, bounds.width, CV_MAKETYPE(cvDepth, channels));
  if (int err = QVImageRead(image, bounds, 0, -1, pixels.data, int64_t(pixels.step[0]))) {
    QV_LOG_EVENT(err);
    return err;
  }
  Fill(pixels, mask, channels, bytes, fillSide);
  if (int err = QVImageWrite(image, bounds, 0, -1, pixels.data, int64_t(pixels.step[0]))) {
    QV_LOG_EVENT(err);
    return err;
  }
  return 0;
}

namespace {
// One pixel of the region from the whole's picture, bilinear between its four nearest pixels.
template <class T>
void SampleWhole(const cv::Mat& whole, double u, double v, int channels, T* out) {
  u = std::clamp(u, 0.0, double(whole.cols - 1));
  v = std::clamp(v, 0.0, double(whole.rows - 1));
  const int x0 = int(u), y0 = int(v), x1 = std::min(x0 + 1, whole.cols - 1), y1 = std::min(y0 + 1, whole.rows - 1);
  const double fx = u - x0, fy = v - y0;
  const T* r0 = whole.ptr<T>(y0);
  const T* r1 = whole.ptr<T>(y1);
  for (int c = 0; c < channels; ++c) {
    const double top = r0[x0 * channels + c] * (1 - fx) + r0[x1 * channels + c] * fx;
    const double bottom = r1[x0 * channels + c] * (1 - fx) + r1[x1 * channels + c] * fx;
    const double value = top * (1 - fy) + bottom * fy;
    if constexpr (std::is_floating_point_v<T>) {
      out[c] = T(value);
    } else {
      out[c] = T(std::clamp(std::lround(value), long(0), long(std::numeric_limits<T>::max())));
    }
  }
}

template <class T>
void FillFromWhole(cv::Mat& pixels, const cv::Mat& whole, const _QVRect& inWhole, double kx, double ky,
                   const std::vector<uint8_t>& uncovered, int channels) {
  for (int y = 0; y < pixels.rows; ++y) {
    T* row = pixels.ptr<T>(y);
    const double v = (double(inWhole.y + y) + 0.5) * ky - 0.5;
    for (int x = 0; x < pixels.cols; ++x)
      if (uncovered[size_t(y) * size_t(pixels.cols) + size_t(x)])
        SampleWhole<T>(whole, (double(inWhole.x + x) + 0.5) * kx - 0.5, v, channels, row + x * channels);
  }
}
}  // namespace

int QVStackFillUncoveredFromWhole(QVImageRef region, const _QVRect& inWhole, int32_t wholeWidth, int32_t wholeHeight,
                                  QVImageRef filledWhole, const std::vector<uint8_t>& uncovered) {
  if (!region || !filledWhole || wholeWidth < 1 || wholeHeight < 1) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const _QVRect bounds = QVImageGetBounds(region), wb = QVImageGetBounds(filledWhole);
  const int depth = QVImageGetDepth(region), channels = QVImageGetNumPlanes(region);
  const int bytes = depth <= 8 ? 1 : depth <= 16 ? 2 : 4;
  if (channels < 1 || channels > 4 || depth != QVImageGetDepth(filledWhole) ||
      channels != QVImageGetNumPlanes(filledWhole) || bounds.width != inWhole.width ||
      bounds.height != inWhole.height || wb.width < 1 || wb.height < 1 ||
      uncovered.size() != size_t(bounds.width) * size_t(bounds.height)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if (std::none_of(uncovered.begin(), uncovered.end(), [](uint8_t u) { return u != 0; })) return 0;
  const int cvType = CV_MAKETYPE(bytes == 1 ? CV_8U : bytes == 2 ? CV_16U : CV_32F, channels);
  cv::Mat pixels(bounds.height, bounds.width, cvType), whole(wb.height, wb.width, cvType);
  if (int err = QVImageRead(region, bounds, 0, -1, pixels.data, int64_t(pixels.step[0]))) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (int err = QVImageRead(filledWhole, wb, 0, -1, whole.data, int64_t(whole.step[0]))) {
    QV_LOG_EVENT(err);
    return err;
  }
  const double kx = double(wb.width) / wholeWidth, ky = double(wb.height) / wholeHeight;
  if (bytes == 1) {
    FillFromWhole<uint8_t>(pixels, whole, inWhole, kx, ky, uncovered, channels);
  } else if (bytes == 2) {
    FillFromWhole<uint16_t>(pixels, whole, inWhole, kx, ky, uncovered, channels);
  } else {
    FillFromWhole<float>(pixels, whole, inWhole, kx, ky, uncovered, channels);
  }
  if (int err = QVImageWrite(region, bounds, 0, -1, pixels.data, int64_t(pixels.step[0]))) {
    QV_LOG_EVENT(err);
    return err;
  }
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
