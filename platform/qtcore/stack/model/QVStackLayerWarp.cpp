// Layer transforms over renders and masks.
#include "model/QVStackLayerWarp.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

#include "QVLog.h"

namespace {
// The 2 x 3 map of a layer's pixels at the render's scale onto the same rectangle: about the
// middle c, p' = c + L (p - c) + t, L the scaled turn.
cv::Mat WarpMatrix(const QVOrientation& t, float scale, int width, int height) {
  const double a = double(t.angle) * M_PI / 180.0;
  const double l00 = t.scaleX * std::cos(a), l01 = -t.scaleY * std::sin(a);
  const double l10 = t.scaleX * std::sin(a), l11 = t.scaleY * std::cos(a);
  const double cx = width * 0.5, cy = height * 0.5;
  cv::Mat m(2, 3, CV_64F);
  m.at<double>(0, 0) = l00;
  m.at<double>(0, 1) = l01;
  m.at<double>(1, 0) = l10;
  m.at<double>(1, 1) = l11;
  m.at<double>(0, 2) = cx - (l00 * cx + l01 * cy) + double(t.translationX) * scale;
  m.at<double>(1, 2) = cy - (l10 * cx + l11 * cy) + double(t.translationY) * scale;
  return m;
}
}  // namespace

int QVStackWarpLayerImage(QVImageRef image, const QVOrientation& transform, float scale, QVImageRef* outImage) {
  *outImage = nullptr;
  const _QVRect b = QVImageGetBounds(image);
  const int32_t depth = QVImageGetDepth(image), planes = QVImageGetNumPlanes(image), lo = QVImageGetLoPlane(image);
  if ((depth != 8 && depth != 16) || planes < 3 || b.width <= 0 || b.height <= 0) {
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
  cv::warpAffine(source, warped, WarpMatrix(transform, scale, b.width, b.height), source.size(), cv::INTER_LINEAR,
                 cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0, 0));
  QVImageRef out = nullptr;
  int err = QVImageCreateWithParams2(b, depth, 4, kQVColorSpaceRGB, 1, kQVImageDataSourceMemory, &out);
  if (err == 0 && !out) err = 1003;
  if (err == 0) err = QVImageWrite(out, b, QVImageGetLoPlane(out), -1, warped.data, int64_t(warped.step));
  if (err) {
    if (out) QVImageRelease(out);
    QV_LOG_EVENT(err);
    return err;
  }
  *outImage = out;
  return 0;
}

QImage QVStackWarpLayerMask(const QImage& mask, const QVOrientation& transform, float scale) {
  if (mask.isNull()) return mask;
  const cv::Mat source(mask.height(), mask.width(), CV_8UC1, const_cast<uchar*>(mask.constBits()),
                       size_t(mask.bytesPerLine()));
  QImage out(mask.size(), QImage::Format_Grayscale8);
  cv::Mat warped(out.height(), out.width(), CV_8UC1, out.bits(), size_t(out.bytesPerLine()));
  cv::warpAffine(source, warped, WarpMatrix(transform, scale, mask.width(), mask.height()), source.size(),
                 cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
  return out;
}
