// The OpenCV module's aligner: enhanced-correlation search of a Euclidean motion over a luminance
// pyramid, features matched where it fails.
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>

#include "QVOpenCVModuleParts.h"

namespace {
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
bool SearchCorrelation(const std::vector<cv::Mat>& reference, const std::vector<cv::Mat>& image, int32_t iterations,
                       double epsilon, cv::Mat& warp, double& correlation) {
  warp = cv::Mat::eye(2, 3, CV_32F);
  const cv::TermCriteria until(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, iterations, epsilon);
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
std::array<double, 16> InverseAsMatrix(const cv::Mat& warp) {
  cv::Mat inverse;
  cv::invertAffineTransform(warp, inverse);
  std::array<double, 16> m{};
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

int QVOpenCVAlign(int32_t count, int32_t reference, int32_t width, int32_t height, int32_t levels, int32_t iterations,
                  double epsilon, const std::function<int(int32_t, float*)>& luminanceOf,
                  std::vector<std::array<double, 16>>& matrices, std::vector<float>& values) {
  cv::Mat base(height, width, CV_32F);
  if (int err = luminanceOf(reference, base.ptr<float>(0))) return err;
  const std::vector<cv::Mat> referencePyramid = Pyramid(base, levels);
  for (int32_t i = 0; i < count; ++i) {
    std::array<double, 16> identity{};
    identity[0] = identity[5] = identity[10] = identity[15] = 1.0;
    if (i == reference) {
      matrices.push_back(identity);
      values.push_back(0.0f);
      continue;
    }
    cv::Mat luminance(height, width, CV_32F);
    if (int err = luminanceOf(i, luminance.ptr<float>(0))) return err;
    const std::vector<cv::Mat> pyramid = Pyramid(luminance, levels);
    cv::Mat warp;
    double correlation = 0;
    if (!SearchCorrelation(referencePyramid, pyramid, iterations, epsilon, warp, correlation)) {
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
        matrices.push_back(identity);
        values.push_back(1.0f);
        continue;
      }
    }
    matrices.push_back(InverseAsMatrix(warp));
    values.push_back(float(std::clamp(1.0 - correlation, 0.0, 1.0)));
  }
  return 0;
}
