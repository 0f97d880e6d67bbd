// The OpenCV module's sky finder: the classical sky mask grown from the top edge, and the water
// below its horizon.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "QVOpenCVModuleParts.h"

namespace {
// The labels of the components of a binary map that touch its top row (or, from the bottom of a
// band, the row given), as a map of 0 and 1.
cv::Mat SkyTouching(const cv::Mat& binary, int32_t row) {
  cv::Mat labels;
  const int count = cv::connectedComponents(binary, labels, 4, CV_32S);
  std::vector<uint8_t> keep(size_t(std::max(count, 1)), 0);
  const int32_t* top = labels.ptr<int32_t>(row);
  for (int x = 0; x < labels.cols; ++x)
    if (top[x] > 0) keep[size_t(top[x])] = 1;
  cv::Mat out(binary.size(), CV_8U, cv::Scalar(0));
  for (int y = 0; y < labels.rows; ++y) {
    const int32_t* l = labels.ptr<int32_t>(y);
    uint8_t* o = out.ptr<uint8_t>(y);
    for (int x = 0; x < labels.cols; ++x) o[x] = keep[size_t(l[x])];
  }
  return out;
}
}  // namespace

void QVOpenCVFindSky(const float* rgb, const float* lightPixels, int32_t width, int32_t height, int32_t method,
                     float (*colourTerm)(const float* p, float light, float high), QVOpenCVSkyMaps& out) {
  const cv::Mat light(height, width, CV_32F, const_cast<float*>(lightPixels));
  // Smoothness: the local size of the brightness's gradient.
  cv::Mat gx, gy, grad;
  cv::Sobel(light, gx, CV_32F, 1, 0, 3);
  cv::Sobel(light, gy, CV_32F, 0, 1, 3);
  cv::magnitude(gx, gy, grad);
  cv::blur(grad, grad, cv::Size(5, 5));
  // The likelihood of sky per pixel, and the same by colour and height alone (no smoothness),
  // which decides the pixels along the sky's border, where every gradient is large.
  cv::Mat score(height, width, CV_32F), colour(height, width, CV_32F);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float* p = rgb + (size_t(y) * size_t(width) + size_t(x)) * 3;
      const float c = colourTerm(p, light.at<float>(y, x), float(y) / float(height));
      const float t = std::min(1.0f, grad.at<float>(y, x) * 2.5f);
      score.at<float>(y, x) = 1.0f / (1.0f + std::exp(-6.0f * (c - 3.5f * t)));
      colour.at<float>(y, x) = 1.0f / (1.0f + std::exp(-6.0f * c));
    }
  cv::Mat binary = score > 0.5f;
  binary /= 255;
  if (method == 1) {
    // Strong edges are walls the sky does not grow through.
    cv::Mat light8, edges;
    light.convertTo(light8, CV_8U, 255.0);
    cv::Canny(light8, edges, 60, 150);
    cv::dilate(edges, edges, cv::Mat());
    binary.setTo(0, edges);
  }
  cv::Mat sky = SkyTouching(binary, 0);
  if (method == 1) cv::dilate(sky, sky, cv::Mat());
  cv::morphologyEx(sky, sky, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(5, 5)));
  // Grown out to its border: neighbours whose colour is the sky's join it, a pixel at a time as far
  // as the smoothness's reach.
  for (int step = 0; step < 4; ++step) {
    cv::Mat grown;
    cv::dilate(sky, grown, cv::Mat());
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (grown.at<uint8_t>(y, x) && colour.at<float>(y, x) > 0.5f) sky.at<uint8_t>(y, x) = 1;
  }
  // Refined: the kept region weighted by the likelihood near its border, softened a little.
  cv::Mat soft;
  sky.convertTo(soft, CV_32F);
  cv::Mat inner;
  cv::erode(sky, inner, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(3, 3)));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (sky.at<uint8_t>(y, x) && !inner.at<uint8_t>(y, x))
        soft.at<float>(y, x) = std::max(0.5f, colour.at<float>(y, x));
  cv::GaussianBlur(soft, soft, cv::Size(3, 3), 0.8);
  out.sky.assign(soft.begin<float>(), soft.end<float>());
  // The horizon: the height that most columns' sky reaches down to.
  std::vector<int32_t> lowest;
  for (int x = 0; x < width; ++x) {
    int32_t bottom = -1;
    for (int y = 0; y < height; ++y)
      if (sky.at<uint8_t>(y, x)) bottom = y;
    if (bottom >= 0) lowest.push_back(bottom + 1);
  }
  if (lowest.size() * 10 < size_t(width)) return;  // hardly any sky
  std::nth_element(lowest.begin(), lowest.begin() + std::ptrdiff_t(lowest.size() * 3 / 4), lowest.end());
  const int32_t horizon = lowest[lowest.size() * 3 / 4];
  out.horizon = float(horizon) / float(height);
  // Water: smooth, not green, below the horizon and reaching up to it.
  cv::Mat water(height, width, CV_8U, cv::Scalar(0));
  for (int y = std::min(height - 1, horizon); y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float* p = rgb + (size_t(y) * size_t(width) + size_t(x)) * 3;
      const float sum = p[0] + p[1] + p[2] + 1e-6f;
      const bool notGreen = (p[1] - std::max(p[0], p[2])) / sum < 0.04f;
      water.at<uint8_t>(y, x) = grad.at<float>(y, x) < 0.12f && notGreen && !sky.at<uint8_t>(y, x);
    }
  cv::Mat reached = SkyTouching(water, std::min(height - 1, horizon));
  cv::Mat wet;
  reached.convertTo(wet, CV_32F);
  cv::GaussianBlur(wet, wet, cv::Size(3, 3), 0.8);
  out.water.assign(wet.begin<float>(), wet.end<float>());
}
