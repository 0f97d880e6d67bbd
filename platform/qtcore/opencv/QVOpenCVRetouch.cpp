// The retouch strokes' search for a source: where around a stroke a patch looks most like the
// stroke's surroundings, by OpenCV's template match.
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <limits>

#include "QVOpenCVModuleParts.h"

bool QVOpenCVMatchRing(const float* plane, int32_t width, int32_t height, const float* templ, const float* mask,
                       int32_t tw, int32_t th, int32_t tx, int32_t ty, double minDistance, double maxDistance,
                       int32_t& dx, int32_t& dy) {
  if (!plane || !templ || !mask || width <= 0 || height <= 0 || tw <= 0 || th <= 0 || tw > width || th > height ||
      !(maxDistance >= minDistance) || !(minDistance >= 0))
    return false;
  try {
    const cv::Mat image(height, width, CV_32FC1, const_cast<float*>(plane));
    const cv::Mat pattern(th, tw, CV_32FC1, const_cast<float*>(templ));
    const cv::Mat weights(th, tw, CV_32FC1, const_cast<float*>(mask));
    cv::Mat result;
    // The squared difference over the mask's pixels only (the stroke's inside is left out).
    cv::matchTemplate(image, pattern, result, cv::TM_SQDIFF, weights);
    double best = std::numeric_limits<double>::infinity();
    bool found = false;
    for (int32_t y = 0; y < result.rows; ++y) {
      const float* row = result.ptr<float>(y);
      for (int32_t x = 0; x < result.cols; ++x) {
        const double ox = double(x - tx), oy = double(y - ty);
        const double d = std::hypot(ox, oy);
        if (d < minDistance || d > maxDistance || !std::isfinite(row[x])) continue;
        // Of equal matches the nearer one: the photo changes less over a short way.
        const double score = double(row[x]) * (1.0 + 1e-3 * d / (maxDistance + 1.0));
        if (score < best) {
          best = score;
          dx = int32_t(ox), dy = int32_t(oy);
          found = true;
        }
      }
    }
    return found;
  } catch (const cv::Exception&) {
    return false;
  }
}
