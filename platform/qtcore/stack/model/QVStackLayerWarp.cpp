// Layer transforms over renders and masks.
#include "model/QVStackLayerWarp.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

#include "QVLog.h"

namespace {
// The 2 x 3 map of a layer's pixels at the render's scale under its transform about the middle c
// of the layer's whole output: p' = c + L (p - c) + t, L the scaled turn; from source pixels that
// begin at `from` in that output to target pixels that begin at `to`.
cv::Mat WarpMatrix(const QVOrientation& t, float scale, double cx, double cy, _QVPointF from, _QVPointF to) {
  const double a = double(t.angle) * M_PI / 180.0;
  const double l00 = t.scaleX * std::cos(a), l01 = -t.scaleY * std::sin(a);
  const double l10 = t.scaleX * std::sin(a), l11 = t.scaleY * std::cos(a);
  cv::Mat m(2, 3, CV_64F);
  m.at<double>(0, 0) = l00;
  m.at<double>(0, 1) = l01;
  m.at<double>(1, 0) = l10;
  m.at<double>(1, 1) = l11;
  // q' + to = c + L (q + from - c) + t
  m.at<double>(0, 2) = cx - (l00 * cx + l01 * cy) + double(t.translationX) * scale + l00 * from.x + l01 * from.y - to.x;
  m.at<double>(1, 2) = cy - (l10 * cx + l11 * cy) + double(t.translationY) * scale + l10 * from.x + l11 * from.y - to.y;
  return m;
}

// The render under the map into an RGBA picture of size (width, height), then into a new image
// of those bounds. 0, 1005 for another depth, 1003, read codes.
int WarpInto(QVImageRef image, const cv::Mat& map, _QVRect bounds, QVImageRef* outImage) {
  *outImage = nullptr;
  const _QVRect b = QVImageGetBounds(image);
  const int32_t depth = QVImageGetDepth(image), planes = QVImageGetNumPlanes(image), lo = QVImageGetLoPlane(image);
  if ((depth != 8 && depth != 16) || planes < 3 || b.width <= 0 || b.height <= 0 || bounds.width <= 0 ||
      bounds.height <= 0) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const int type = depth == 16 ? CV_16U : CV_8U;
  const int read = planes >= 4 ? 4 : 3;
  cv::Mat source(b.height, b.width, CV_MAKETYPE(type, read));
  if (int err = QVImageRead(image, b, lo, lo + read - 1, source.data, int64_t(source.step))) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (read == 3) {
    cv::Mat opaque;
    cv::cvtColor(source, opaque, cv::COLOR_RGB2RGBA);  // alpha at full
    source = opaque;
  }
  cv::Mat warped;
  cv::warpAffine(source, warped, map, cv::Size(bounds.width, bounds.height), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                 cv::Scalar(0, 0, 0, 0));
  QVImageRef out = nullptr;
  int err = QVImageCreateWithParams2(bounds, depth, 4, kQVColorSpaceRGB, 1, kQVImageDataSourceMemory, &out);
  if (err == 0 && !out) err = 1003;
  if (err == 0) err = QVImageWrite(out, bounds, QVImageGetLoPlane(out), -1, warped.data, int64_t(warped.step));
  if (err) {
    if (out) QVImageRelease(out);
    QV_LOG_EVENT(err);
    return err;
  }
  *outImage = out;
  return 0;
}

QImage WarpMaskInto(const QImage& mask, const cv::Mat& map, int width, int height) {
  if (mask.isNull() || width <= 0 || height <= 0) return QImage();
  const cv::Mat source(mask.height(), mask.width(), CV_8UC1, const_cast<uchar*>(mask.constBits()),
                       size_t(mask.bytesPerLine()));
  QImage out(width, height, QImage::Format_Grayscale8);
  if (out.isNull()) return QImage();
  cv::Mat warped(out.height(), out.width(), CV_8UC1, out.bits(), size_t(out.bytesPerLine()));
  cv::warpAffine(source, warped, map, cv::Size(width, height), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
  return out;
}
}  // namespace

int QVStackWarpLayerImage(QVImageRef image, const QVOrientation& transform, float scale, QVImageRef* outImage) {
  *outImage = nullptr;
  const _QVRect b = QVImageGetBounds(image);
  return WarpInto(image, WarpMatrix(transform, scale, b.width * 0.5, b.height * 0.5, {0, 0}, {0, 0}), b, outImage);
}

QImage QVStackWarpLayerMask(const QImage& mask, const QVOrientation& transform, float scale) {
  if (mask.isNull()) return mask;
  return WarpMaskInto(mask, WarpMatrix(transform, scale, mask.width() * 0.5, mask.height() * 0.5, {0, 0}, {0, 0}),
                      mask.width(), mask.height());
}

int QVStackWarpLayerPart(QVImageRef image, const QVOrientation& transform, float scale, _QVSizeF whole, _QVPointF from,
                         _QVRect target, QVImageRef* outImage) {
  *outImage = nullptr;
  const cv::Mat map =
      WarpMatrix(transform, scale, whole.width * 0.5, whole.height * 0.5, from, {float(target.x), float(target.y)});
  return WarpInto(image, map, {0, 0, target.width, target.height}, outImage);
}

QImage QVStackWarpLayerMaskPart(const QImage& mask, const QVOrientation& transform, float scale, _QVSizeF whole,
                                _QVPointF from, _QVRect target) {
  const cv::Mat map =
      WarpMatrix(transform, scale, whole.width * 0.5, whole.height * 0.5, from, {float(target.x), float(target.y)});
  return WarpMaskInto(mask, map, target.width, target.height);
}
