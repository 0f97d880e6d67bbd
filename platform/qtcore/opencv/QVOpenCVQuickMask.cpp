// The OpenCV module's quick mask: a mask refined to the picture's edges from marks of what to
// keep and what to drop, by OpenCV's graph cut (a classical method; no learned model).
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

#include "QVOpenCVModuleParts.h"

int QVOpenCVGrabCutMask(const uint8_t* rgb, int32_t width, int32_t height, const uint8_t* marks, int32_t iterations,
                        uint8_t* mask) {
  if (!rgb || !marks || !mask || width < 8 || height < 8) return 1005;
  bool keep = false, drop = false;
  const size_t count = size_t(width) * size_t(height);
  for (size_t i = 0; i < count && !(keep && drop); ++i) {
    keep = keep || marks[i] == 255;
    drop = drop || marks[i] == 0;
  }
  if (!keep || !drop) return 1005;
  try {
    const cv::Mat picture(height, width, CV_8UC3, const_cast<uint8_t*>(rgb));
    cv::Mat labels(height, width, CV_8U);
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t* m = marks + size_t(y) * size_t(width);
      uint8_t* l = labels.ptr<uint8_t>(y);
      // Unmarked pixels start as the background's, probably: the graph cut moves those whose
      // colours are the kept strokes' to the foreground.
      for (int32_t x = 0; x < width; ++x) l[x] = m[x] == 255 ? cv::GC_FGD : m[x] == 0 ? cv::GC_BGD : cv::GC_PR_BGD;
    }
    cv::Mat background, foreground;
    cv::grabCut(picture, labels, cv::Rect(), background, foreground, std::clamp(iterations, 1, 20),
                cv::GC_INIT_WITH_MASK);
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t* l = labels.ptr<uint8_t>(y);
      uint8_t* out = mask + size_t(y) * size_t(width);
      for (int32_t x = 0; x < width; ++x) out[x] = l[x] == cv::GC_FGD || l[x] == cv::GC_PR_FGD ? 255 : 0;
    }
  } catch (const cv::Exception&) {
    return 1003;
  }
  return 0;
}
