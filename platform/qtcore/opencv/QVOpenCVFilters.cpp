// The OpenCV module's filters: Gaussian blurs of a plane, the affine warp and the line blur.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

#include "QVOpenCVModuleParts.h"

namespace {
constexpr double kFilterPi = 3.14159265358979323846;
}  // namespace

// The Mat wraps the caller's memory, so the blur lands in plane itself. A size of 0 by 0 lets
// OpenCV derive the kernel from sigma, which must then be above 0.
void QVOpenCVBlurPlane8(uint8_t* plane, size_t rowBytes, int32_t width, int32_t height, double sigma) {
  cv::Mat m(height, width, CV_8U, plane, rowBytes);
  cv::GaussianBlur(m, m, cv::Size(0, 0), sigma);
}

// A radius of 0 or less leaves the plane as it is; a radius of 3 gives a 7 x 7 disc.
void QVOpenCVMorphPlane8(uint8_t* plane, size_t rowBytes, int32_t width, int32_t height, int32_t radius, bool dilate) {
  if (radius <= 0) return;
  cv::Mat m(height, width, CV_8U, plane, rowBytes);
  const cv::Mat disc = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * radius + 1, 2 * radius + 1));
  if (dilate)
    cv::dilate(m, m, disc);
  else
    cv::erode(m, m, disc);
}

// Rows must lie packed, width floats each, as no row stride is passed. OpenCV takes an odd size,
// or 0 to derive it from sigma.
void QVOpenCVBlurPlaneFloat(float* plane, int32_t width, int32_t height, int32_t size, double sigma) {
  cv::Mat m(height, width, CV_32F, plane);
  cv::GaussianBlur(m, m, cv::Size(size, size), sigma);
}

void QVOpenCVWarpAffine(const void* source, size_t sourceRowBytes, int32_t sourceWidth, int32_t sourceHeight,
                        int32_t channels, int32_t bits, const double m[6], void* target, size_t targetRowBytes,
                        int32_t targetWidth, int32_t targetHeight) {
  const int type = CV_MAKETYPE(bits == 16 ? CV_16U : CV_8U, channels);
  const cv::Mat from(sourceHeight, sourceWidth, type, const_cast<void*>(source), sourceRowBytes);
  cv::Mat to(targetHeight, targetWidth, type, target, targetRowBytes);
  // The map leads from source to target; warpAffine inverts it itself, as WARP_INVERSE_MAP is not
  // set.
  const cv::Mat map = (cv::Mat_<double>(2, 3) << m[0], m[1], m[2], m[3], m[4], m[5]);
  cv::warpAffine(from, to, map, cv::Size(targetWidth, targetHeight), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                 cv::Scalar::all(0));
}

void QVOpenCVLineBlur(float* rgb, int32_t width, int32_t height, int32_t size, int32_t angle) {
  cv::Mat kernel(size, size, CV_32F, cv::Scalar(0));
  // Angles turn counter-clockwise, since y grows downwards: size 9 at 90 degrees runs from (4.5,
  // 9) up to (4.5, 0).
  const double a = double(angle) * kFilterPi / 180.0, c = size / 2.0;
  cv::line(kernel, cv::Point2d(c - std::cos(a) * c, c + std::sin(a) * c),
           cv::Point2d(c + std::cos(a) * c, c - std::sin(a) * c), cv::Scalar(1.0), 1, cv::LINE_AA);
  const double total = cv::sum(kernel)[0];
  // Dividing by the sum keeps the picture's brightness; with nothing drawn the picture stays
  // unchanged.
  if (total <= 0) return;
  kernel /= total;
  cv::Mat image(height, width, CV_32FC3, rgb);
  cv::Mat blurred;
  cv::filter2D(image, blurred, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REFLECT);
  blurred.copyTo(image);
}
