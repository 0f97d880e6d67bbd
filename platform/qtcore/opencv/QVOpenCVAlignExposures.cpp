// The OpenCV module's aligner of bracketed exposures: the photo module's median-threshold-bitmap
// search, which compares where each picture is brighter than its own median and so ignores exposure.
#include <opencv2/core.hpp>
#include <opencv2/photo.hpp>

#include "QVOpenCVModuleParts.h"

bool QVOpenCVAlignExposures(int32_t count, int32_t reference, const uint8_t* const* planes, int32_t width,
                            int32_t height, int32_t maxBits, std::vector<std::array<int32_t, 2>>& shifts) {
  shifts.assign(count > 0 ? static_cast<size_t>(count) : 0, std::array<int32_t, 2>{0, 0});
  if (count < 1 || reference < 0 || reference >= count || !planes || width < 8 || height < 8 || maxBits < 1 ||
      maxBits > 10)
    return false;
  for (int32_t i = 0; i < count; ++i)
    if (!planes[i]) return false;
  try {
    cv::Ptr<cv::AlignMTB> aligner = cv::createAlignMTB(maxBits, 4, true);
    const cv::Mat base(height, width, CV_8UC1, const_cast<uint8_t*>(planes[reference]));
    for (int32_t i = 0; i < count; ++i) {
      if (i == reference) continue;
      const cv::Mat image(height, width, CV_8UC1, const_cast<uint8_t*>(planes[i]));
      // The shift that moves the image onto the reference; its content lies the other way.
      const cv::Point shift = aligner->calculateShift(base, image);
      shifts[static_cast<size_t>(i)] = {-shift.x, -shift.y};
    }
  } catch (const cv::Exception&) {
    return false;
  }
  return true;
}
