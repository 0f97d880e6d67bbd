// The aligner of layers: enhanced-correlation search of a Euclidean motion over a luminance
// pyramid, features matched where it fails.
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "QVCoreImageUtils.h"
#include "QVImage.h"
#include "QVLog.h"

namespace {
// The image's luminance as 32-bit floats 0-1 (Rec. 601 weights; a grey image as it is).
int Luminance(QVImageRef image, cv::Mat& out) {
  const _QVRect b = QVImageGetBounds(image);
  const int32_t depth = QVImageGetDepth(image), planes = QVImageGetNumPlanes(image), lo = QVImageGetLoPlane(image);
  if ((depth != 8 && depth != 16) || planes < 1 || b.width <= 0 || b.height <= 0) return 1005;
  const int colours = planes >= 3 ? 3 : 1;
  const size_t bytes = size_t(depth / 8);
  const int64_t rowBytes = int64_t(b.width) * colours * int64_t(bytes);
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
  out.create(b.height, b.width, CV_32F);
  const double full = depth == 16 ? 65535.0 : 255.0;
  for (int32_t y = 0; y < b.height; ++y) {
    if (int err = QVImageRead(image, _QVRect{b.x, b.y + y, b.width, 1}, lo, lo + colours - 1, row.data(), rowBytes))
      return err;
    float* to = out.ptr<float>(y);
    for (int32_t x = 0; x < b.width; ++x) {
      double v[3] = {0, 0, 0};
      for (int c = 0; c < colours; ++c) {
        const uint8_t* at = row.data() + (size_t(x) * size_t(colours) + size_t(c)) * bytes;
        if (depth == 16) {
          uint16_t s;
          std::memcpy(&s, at, 2);
          v[c] = s / full;
        } else {
          v[c] = *at / full;
        }
      }
      to[x] = float(colours == 3 ? 0.299 * v[0] + 0.587 * v[1] + 0.114 * v[2] : v[0]);
    }
  }
  return 0;
}

// The pyramid of a luminance, finest first.
std::vector<cv::Mat> Pyramid(const cv::Mat& base, int levels) {
  std::vector<cv::Mat> pyramid{base};
  for (int i = 1; i < levels && pyramid.back().cols >= 64 && pyramid.back().rows >= 64; ++i) {
    cv::Mat down;
    cv::pyrDown(pyramid.back(), down);
    pyramid.push_back(down);
  }
  return pyramid;
}

// The enhanced-correlation search from the coarsest level to the finest: the warp (2 x 3, the
// reference's positions to the image's) and the correlation reached at the finest level.
bool SearchCorrelation(const std::vector<cv::Mat>& reference, const std::vector<cv::Mat>& image,
                       const QVCoreImageUtils::AlignParams& params, cv::Mat& warp, double& correlation) {
  warp = cv::Mat::eye(2, 3, CV_32F);
  const cv::TermCriteria until(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, params.iterations, params.epsilon);
  for (int level = int(reference.size()) - 1; level >= 0; --level) {
    try {
      correlation = cv::findTransformECC(reference[size_t(level)], image[size_t(level)], warp, cv::MOTION_EUCLIDEAN,
                                         until, cv::noArray(), 5);
    } catch (const cv::Exception&) {
      return false;
    }
    if (level > 0) {
      // The shift doubles on the next, twice as large level; the turn stays.
      warp.at<float>(0, 2) *= 2.0f;
      warp.at<float>(1, 2) *= 2.0f;
    }
  }
  return std::isfinite(correlation);
}

// The features' match where the search fails: ORB points matched, a turn, scale and shift
// estimated robustly (the reference's positions to the image's).
bool MatchFeatures(const cv::Mat& reference, const cv::Mat& image, cv::Mat& warp) {
  cv::Mat a, b;
  reference.convertTo(a, CV_8U, 255.0);
  image.convertTo(b, CV_8U, 255.0);
  cv::Ptr<cv::ORB> orb = cv::ORB::create(2000);
  std::vector<cv::KeyPoint> ka, kb;
  cv::Mat da, db;
  orb->detectAndCompute(a, cv::noArray(), ka, da);
  orb->detectAndCompute(b, cv::noArray(), kb, db);
  if (da.empty() || db.empty()) return false;
  cv::BFMatcher matcher(cv::NORM_HAMMING, true);
  std::vector<cv::DMatch> matches;
  matcher.match(da, db, matches);
  if (matches.size() < 6) return false;
  std::vector<cv::Point2f> pa, pb;
  for (const cv::DMatch& m : matches) {
    pa.push_back(ka[size_t(m.queryIdx)].pt);
    pb.push_back(kb[size_t(m.trainIdx)].pt);
  }
  cv::Mat found = cv::estimateAffinePartial2D(pa, pb);
  if (found.empty()) return false;
  found.convertTo(warp, CV_32F);
  return true;
}

// The 4 x 4 form of the inverse of a 2 x 3 warp: the image's positions to the reference's.
QVCoreImageUtils::Matrix4 InverseAsMatrix(const cv::Mat& warp) {
  cv::Mat inverse;
  cv::invertAffineTransform(warp, inverse);
  QVCoreImageUtils::Matrix4 m{};
  m[0] = inverse.at<float>(0, 0);
  m[1] = inverse.at<float>(0, 1);
  m[3] = inverse.at<float>(0, 2);
  m[4] = inverse.at<float>(1, 0);
  m[5] = inverse.at<float>(1, 1);
  m[7] = inverse.at<float>(1, 2);
  m[10] = 1.0;
  m[15] = 1.0;
  return m;
}
}  // namespace

int QVCoreImageUtils::alignImages(const AlignParams& params, const std::vector<QVImageRef>& images,
                                  int32_t& outReference, std::vector<Matrix4>& outMatrices,
                                  std::vector<float>& outValues) {
  outMatrices.clear();
  outValues.clear();
  const int32_t count = int32_t(images.size());
  const int32_t reference = params.reference < 0 ? 0 : params.reference;
  outReference = reference;
  if (count < 2 || params.motion != 1 || reference >= count || params.levels < 1 || params.iterations < 1) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  for (QVImageRef image : images) {
    const _QVRect a = QVImageGetBounds(images[0]), b = image ? QVImageGetBounds(image) : _QVRect{};
    if (!image || a.width != b.width || a.height != b.height || QVImageGetDepth(image) != QVImageGetDepth(images[0])) {
      QV_LOG_EVENT(1005);
      return 1005;
    }
  }
  cv::Mat base;
  if (int err = Luminance(images[size_t(reference)], base)) {
    QV_LOG_EVENT(err);
    return err;
  }
  const std::vector<cv::Mat> referencePyramid = Pyramid(base, params.levels);
  for (int32_t i = 0; i < count; ++i) {
    Matrix4 identity{};
    identity[0] = identity[5] = identity[10] = identity[15] = 1.0;
    if (i == reference) {
      outMatrices.push_back(identity);
      outValues.push_back(0.0f);
      continue;
    }
    cv::Mat luminance;
    if (int err = Luminance(images[size_t(i)], luminance)) {
      QV_LOG_EVENT(err);
      return err;
    }
    const std::vector<cv::Mat> pyramid = Pyramid(luminance, params.levels);
    cv::Mat warp;
    double correlation = 0;
    if (!SearchCorrelation(referencePyramid, pyramid, params, warp, correlation)) {
      // The features' match on the second finest level, scaled to the finest; its likeness measured.
      const size_t level = pyramid.size() > 1 ? 1 : 0;
      if (MatchFeatures(referencePyramid[level], pyramid[level], warp)) {
        const float factor = float(1 << level);
        warp.at<float>(0, 2) *= factor;
        warp.at<float>(1, 2) *= factor;
        cv::Mat aligned;
        cv::warpAffine(luminance, aligned, warp, base.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP);
        try {
          correlation = cv::computeECC(base, aligned);
        } catch (const cv::Exception&) {
          correlation = 0;
        }
      } else {
        outMatrices.push_back(identity);
        outValues.push_back(1.0f);
        continue;
      }
    }
    outMatrices.push_back(InverseAsMatrix(warp));
    outValues.push_back(float(std::clamp(1.0 - correlation, 0.0, 1.0)));
  }
  return 0;
}
