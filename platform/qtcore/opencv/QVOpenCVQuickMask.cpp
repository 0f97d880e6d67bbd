// The OpenCV module's quick mask: a mask refined to the picture's edges from marks of what to
// keep and what to drop, by OpenCV's graph cut (a classical method; no learned model).
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

#include "QVOpenCVModuleParts.h"

namespace {
// From this many pixels on the cut is made at half size first and then again at full size only
// about that cut's edge: the whole cut of a 1024 x 683 view region takes seconds, the two together
// a third of it, and they part from it in a few pixels of a hundred thousand.
constexpr int64_t kQuickMaskCoarseFrom = 200000;
// How far either side of the half-size cut's edge (full-size pixels) the edge is looked for again:
// the half size's own error is a pixel or two.
constexpr int kQuickMaskBand = 6;
// The cut about the edge starts from the half size's answer and needs few rounds.
constexpr int kQuickMaskBandIterations = 2;
// The colour models take at least this many pixels of either side (OpenCV's clustering refuses
// fewer than its five components).
constexpr int kQuickMaskLeastSamples = 16;

// Where marks of one kind (value) are held whatever the colours say: a stroke's core, the part at
// least two thirds of the stroke's widest half-width in from its edge. A broad brush's rim reaches past what
// it was drawn over (a keep stroke's round ends onto the ground beside a box, a drop stroke over
// the box's top): there the colours and edges decide, the rim leaning to the stroke's side. A
// thin stroke (a few pixels) is held whole.
cv::Mat HeldMarks(const cv::Mat& marks, uint8_t value) {
  cv::Mat kind = marks == value, inside;
  cv::Mat padded;
  // Distances to the nearest pixel of another kind or unmarked; the picture's border is no edge
  // of a stroke (a stroke drawn across the whole photo is as wide there as anywhere).
  cv::copyMakeBorder(kind, padded, 1, 1, 1, 1, cv::BORDER_REPLICATE);
  cv::distanceTransform(padded, inside, cv::DIST_L2, 3);
  inside = inside(cv::Rect(1, 1, marks.cols, marks.rows));
  double widest = 0;
  cv::minMaxLoc(inside, nullptr, &widest);
  const float held = float(std::max(1.0, widest * 2.0 / 3.0));
  return inside >= held;
}

// The graph cut's labels for the marks: 255 keep, 0 drop (each held at its core, probable at its
// rim), unmarked pixels the background's, probably (the cut moves those whose colours are the kept
// marks' to the foreground).
cv::Mat LabelsOfMarks(const cv::Mat& marks) {
  const cv::Mat keep = HeldMarks(marks, 255), drop = HeldMarks(marks, 0);
  cv::Mat labels(marks.size(), CV_8U);
  for (int y = 0; y < marks.rows; ++y) {
    const uint8_t* m = marks.ptr<uint8_t>(y);
    const uint8_t* k = keep.ptr<uint8_t>(y);
    const uint8_t* d = drop.ptr<uint8_t>(y);
    uint8_t* l = labels.ptr<uint8_t>(y);
    for (int x = 0; x < marks.cols; ++x)
      l[x] = k[x] ? cv::GC_FGD : d[x] ? cv::GC_BGD : m[x] == 255 ? cv::GC_PR_FGD : cv::GC_PR_BGD;
  }
  return labels;
}

// The foreground of the cut's labels, 255 in and 0 out.
cv::Mat MaskOfLabels(const cv::Mat& labels) {
  cv::Mat mask(labels.size(), CV_8U);
  for (int y = 0; y < labels.rows; ++y) {
    const uint8_t* l = labels.ptr<uint8_t>(y);
    uint8_t* out = mask.ptr<uint8_t>(y);
    for (int x = 0; x < labels.cols; ++x) out[x] = l[x] == cv::GC_FGD || l[x] == cv::GC_PR_FGD ? 255 : 0;
  }
  return mask;
}

// Whether labels hold enough pixels of either side for the colour models.
bool BothSidesSampled(const cv::Mat& labels) {
  int fore = 0, back = 0;
  for (int y = 0; y < labels.rows; ++y) {
    const uint8_t* l = labels.ptr<uint8_t>(y);
    for (int x = 0; x < labels.cols; ++x) (l[x] == cv::GC_FGD || l[x] == cv::GC_PR_FGD ? fore : back) += 1;
  }
  return fore >= kQuickMaskLeastSamples && back >= kQuickMaskLeastSamples;
}

// The whole picture cut at its own size.
cv::Mat WholeCut(const cv::Mat& picture, const cv::Mat& marks, int iterations) {
  cv::Mat labels = LabelsOfMarks(marks), background, foreground;
  cv::grabCut(picture, labels, cv::Rect(), background, foreground, iterations, cv::GC_INIT_WITH_MASK);
  return MaskOfLabels(labels);
}

// The cut at half size, its answer brought back to full size; empty where the marks do not
// survive the halving (both kinds under one small pixel).
cv::Mat HalfSizeCut(const cv::Mat& picture, const cv::Mat& marks, int iterations) {
  const cv::Size half((picture.cols + 1) / 2, (picture.rows + 1) / 2);
  cv::Mat small, keep, drop;
  cv::resize(picture, small, half, 0, 0, cv::INTER_AREA);
  // A small pixel is marked when any of its pixels is, and by one kind only: a thin stroke stays.
  cv::resize(marks == 255, keep, half, 0, 0, cv::INTER_AREA);
  cv::resize(marks == 0, drop, half, 0, 0, cv::INTER_AREA);
  cv::Mat smallMarks(half, CV_8U);
  bool anyKeep = false, anyDrop = false;
  for (int y = 0; y < half.height; ++y) {
    const uint8_t* k = keep.ptr<uint8_t>(y);
    const uint8_t* d = drop.ptr<uint8_t>(y);
    uint8_t* m = smallMarks.ptr<uint8_t>(y);
    for (int x = 0; x < half.width; ++x) {
      m[x] = k[x] && !d[x] ? 255 : d[x] && !k[x] ? 0 : 128;
      anyKeep = anyKeep || m[x] == 255;
      anyDrop = anyDrop || m[x] == 0;
    }
  }
  if (!anyKeep || !anyDrop) return cv::Mat();
  cv::Mat cut = WholeCut(small, smallMarks, iterations), up;
  cv::resize(cut, up, picture.size(), 0, 0, cv::INTER_LINEAR);
  return up >= 128;
}

// The half size's answer cut again at full size in a band about its edge: outside the band its
// answer holds, the marks' cores always do.
cv::Mat EdgeBandCut(const cv::Mat& picture, const cv::Mat& marks, const cv::Mat& coarse) {
  const cv::Mat disc =
      cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * kQuickMaskBand + 1, 2 * kQuickMaskBand + 1));
  cv::Mat inner, outer;
  cv::erode(coarse, inner, disc);
  cv::dilate(coarse, outer, disc);
  const cv::Rect box = cv::boundingRect(outer & ~inner);
  if (box.empty()) return coarse;  // no edge: all kept or all dropped
  cv::Mat labels(picture.size(), CV_8U);
  const cv::Mat keep = HeldMarks(marks, 255), drop = HeldMarks(marks, 0);
  for (int y = 0; y < picture.rows; ++y) {
    const uint8_t* k = keep.ptr<uint8_t>(y);
    const uint8_t* d = drop.ptr<uint8_t>(y);
    const uint8_t* c = coarse.ptr<uint8_t>(y);
    const uint8_t* i = inner.ptr<uint8_t>(y);
    const uint8_t* o = outer.ptr<uint8_t>(y);
    uint8_t* l = labels.ptr<uint8_t>(y);
    for (int x = 0; x < picture.cols; ++x)
      l[x] = k[x]    ? cv::GC_FGD
             : d[x]  ? cv::GC_BGD
             : i[x]  ? cv::GC_FGD
             : !o[x] ? cv::GC_BGD
             : c[x]  ? cv::GC_PR_FGD
                     : cv::GC_PR_BGD;
  }
  // The band's box and the band's width about it: the colour models learn from both sides there.
  const cv::Rect around =
      (box - cv::Point(kQuickMaskBand, kQuickMaskBand) + cv::Size(2 * kQuickMaskBand, 2 * kQuickMaskBand)) &
      cv::Rect(0, 0, picture.cols, picture.rows);
  cv::Mat part = labels(around).clone(), background, foreground;
  if (!BothSidesSampled(part)) return coarse;
  cv::grabCut(picture(around), part, cv::Rect(), background, foreground, kQuickMaskBandIterations,
              cv::GC_INIT_WITH_MASK);
  part.copyTo(labels(around));
  return MaskOfLabels(labels);
}
}  // namespace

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
    const cv::Mat marked(height, width, CV_8U, const_cast<uint8_t*>(marks));
    const int rounds = std::clamp(iterations, 1, 20);
    cv::Mat cut;
    if (int64_t(width) * height >= kQuickMaskCoarseFrom) {
      const cv::Mat coarse = HalfSizeCut(picture, marked, rounds);
      if (!coarse.empty()) cut = EdgeBandCut(picture, marked, coarse);
    }
    if (cut.empty()) cut = WholeCut(picture, marked, rounds);
    for (int32_t y = 0; y < height; ++y) std::copy_n(cut.ptr<uint8_t>(y), width, mask + size_t(y) * size_t(width));
  } catch (const cv::Exception&) {
    return 1003;
  }
  return 0;
}
