// The canvas's uncovered area filled by Telea's inpainting, and a retouch's area by Telea's or
// the Navier-Stokes inpainting, inside the OpenCV module.
#include <opencv2/core.hpp>
#include <opencv2/photo.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "QVOpenCVModuleParts.h"

namespace {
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
void FillFloatPlane(cv::Mat& plane, const cv::Mat& uncovered, const cv::Mat& holes, int k, int method);

// One plane's uncovered part filled by OpenCV's inpainting of the method (cv::INPAINT_TELEA or
// cv::INPAINT_NS), on the picture or reduced k times.
template <class T>
void FillPlane(cv::Mat& plane, const cv::Mat& uncovered, const cv::Mat& holes, int k, int method) {
  if constexpr (std::is_floating_point_v<T>) {
    FillFloatPlane(plane, uncovered, holes, k, method);
    return;
  }
  cv::Mat filled;
  if (k == 1) {
    cv::inpaint(plane, uncovered, filled, kFillRadius, method);
    plane = filled;
    return;
  }
  cv::inpaint(Reduced<T>(plane, k), holes, filled, kFillRadius, method);
  Enlarge<T>(filled, uncovered, plane, k);
}

void FillFloatPlane(cv::Mat& plane, const cv::Mat& uncovered, const cv::Mat& holes, int k, int method) {
  double low = 0, high = 0;
  cv::Mat covered;
  cv::bitwise_not(uncovered, covered);
  cv::minMaxLoc(plane, &low, &high, nullptr, nullptr, covered);
  if (!std::isfinite(low) || !std::isfinite(high)) return;
  const double span = high > low ? high - low : 1.0;
  cv::Mat levels;
  plane.convertTo(levels, CV_16U, 65535.0 / span, -low * 65535.0 / span);
  cv::Mat filled = levels.clone();
  FillPlane<uint16_t>(filled, uncovered, holes, k, method);
  cv::Mat back;
  filled.convertTo(back, CV_32F, span / 65535.0, low);
  back.copyTo(plane, uncovered);
}
// The uncovered pixels of an interleaved picture filled plane by plane (an alpha made opaque).
void FillPicture(void* pixels, size_t rowBytes, int32_t width, int32_t height, int32_t channels, int32_t bytes,
                 const uint8_t* uncoveredPixels, int32_t fillSide, int method) {
  const int cvDepth = bytes == 1 ? CV_8U : bytes == 2 ? CV_16U : CV_32F;
  cv::Mat placed(height, width, CV_MAKETYPE(cvDepth, channels), pixels, rowBytes);
  // The mask as Telea's fill wants it: 255 where uncovered.
  cv::Mat uncovered(height, width, CV_8UC1);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* from = uncoveredPixels + size_t(y) * size_t(width);
    uint8_t* to = uncovered.ptr<uint8_t>(y);
    for (int32_t x = 0; x < width; ++x) to[x] = from[x] ? 255 : 0;
  }
  const int side = std::max(placed.cols, placed.rows);
  const int k = fillSide > 0 && side > fillSide ? (side + fillSide - 1) / fillSide : 1;
  const cv::Mat holes = k == 1 ? uncovered : ReducedHoles(uncovered, k);
  std::vector<cv::Mat> planes;
  cv::split(placed, planes);
  const bool alpha = channels == 2 || channels == 4;
  for (int c = 0; c < channels; ++c) {
    if (alpha && c == channels - 1) {
      planes[size_t(c)].setTo(bytes == 4 ? cv::Scalar(1.0) : cv::Scalar(bytes == 1 ? 255 : 65535), uncovered);
    } else if (bytes == 1) {
      FillPlane<uint8_t>(planes[size_t(c)], uncovered, holes, k, method);
    } else if (bytes == 2) {
      FillPlane<uint16_t>(planes[size_t(c)], uncovered, holes, k, method);
    } else {
      FillPlane<float>(planes[size_t(c)], uncovered, holes, k, method);
    }
  }
  // Merged back into the caller's buffer (placed wraps it).
  cv::merge(planes, placed);
}
}  // namespace

void QVOpenCVFillUncovered(void* pixels, size_t rowBytes, int32_t width, int32_t height, int32_t channels,
                           int32_t bytes, const uint8_t* uncovered, int32_t fillSide) {
  FillPicture(pixels, rowBytes, width, height, channels, bytes, uncovered, fillSide, cv::INPAINT_TELEA);
}

void QVOpenCVInpaint(void* pixels, size_t rowBytes, int32_t width, int32_t height, int32_t channels, int32_t bytes,
                     const uint8_t* uncovered, int32_t method) {
  FillPicture(pixels, rowBytes, width, height, channels, bytes, uncovered, 0,
              method == 0 ? cv::INPAINT_NS : cv::INPAINT_TELEA);
}
