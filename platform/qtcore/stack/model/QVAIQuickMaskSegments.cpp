// The segmentation's parts of like colour: a k-means of the picture's colours, then the connected
// runs of each colour group, the smallest joined to a neighbour.
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "QVAIQuickMask.h"

namespace {
using Colour = std::array<float, 3>;

// Linear light as a display level 0..1, where colour distances look even.
float Display(float linear) {
  const float v = std::clamp(linear, 0.0f, 1.0f);
  // The sRGB curve: a linear 0.214 comes out near 0.5.
  return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

// Squared distance; the root is not needed because gaps are only compared with each other.
float Gap(const Colour& a, const Colour& b) {
  const float r = a[0] - b[0], g = a[1] - b[1], bl = a[2] - b[2];
  return r * r + g * g + bl * bl;
}

int Nearest(const Colour& c, const std::vector<Colour>& centres) {
  int best = 0;
  float bestGap = std::numeric_limits<float>::max();
  for (int k = 0; k < int(centres.size()); ++k) {
    const float gap = Gap(c, centres[size_t(k)]);
    // Strictly smaller, so equal gaps go to the lower index and the result is repeatable.
    if (gap < bestGap) bestGap = gap, best = k;
  }
  return best;
}
}  // namespace

// Needs fWidth and fHeight set. Returns false only on cancel, and writes fSegments and
// fSegmentCount in the last pass alone, so a cancelled call leaves them untouched.
bool QVAIQuickMask::findSegments(const float* rgb, const std::atomic<bool>* cancel) {
  const size_t n = size_t(fWidth) * size_t(fHeight);
  std::vector<Colour> colours(n);
  for (size_t i = 0; i < n; ++i)
    colours[i] = {Display(rgb[i * 3]), Display(rgb[i * 3 + 1]), Display(rgb[i * 3 + 2])};
  // The first centres spread along the brightness order (the same picture gives the same parts).
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  const auto brightness = [&](size_t i) { return colours[i][0] + colours[i][1] + colours[i][2]; };
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return brightness(a) < brightness(b); });
  std::vector<Colour> centres;
  // Takes the middle of equal slices of the order: for 800 pixels and 4 colours these would be
  // places 100, 300, 500 and 700.
  for (int k = 0; k < kSegmentColours; ++k) centres.push_back(colours[order[(2 * size_t(k) + 1) * n / (2 * kSegmentColours)]]);
  // Lloyd's steps over every fourth pixel.
  for (int step = 0; step < 10; ++step) {
    if (cancel && cancel->load()) return false;
    std::vector<std::array<double, 4>> sums(centres.size(), {0, 0, 0, 0});
    for (size_t i = 0; i < n; i += 4) {
      auto& s = sums[size_t(Nearest(colours[i], centres))];
      s[0] += colours[i][0], s[1] += colours[i][1], s[2] += colours[i][2], s[3] += 1;
    }
    // A centre that drew no pixels keeps its place, which also avoids dividing by zero.
    for (size_t k = 0; k < centres.size(); ++k)
      if (sums[k][3] > 0) centres[k] = {float(sums[k][0] / sums[k][3]), float(sums[k][1] / sums[k][3]), float(sums[k][2] / sums[k][3])};
  }
  std::vector<uint8_t> group(n);
  // Every pixel gets a group here, not just the sampled ones. The 8-bit type holds at most 256
  // colours.
  for (size_t i = 0; i < n; ++i) group[i] = uint8_t(Nearest(colours[i], centres));
  if (cancel && cancel->load()) return false;
  // The connected runs of each group, labelled by a flood over 4-neighbours.
  std::vector<int32_t> run(n, -1);
  std::vector<int32_t> sizes;
  std::vector<size_t> stack;
  for (size_t start = 0; start < n; ++start) {
    if (run[start] >= 0) continue;
    const int32_t id = int32_t(sizes.size());
    sizes.push_back(0);
    run[start] = id;
    stack.push_back(start);
    while (!stack.empty()) {
      const size_t i = stack.back();
      stack.pop_back();
      ++sizes.back();
      const int32_t x = int32_t(i % size_t(fWidth)), y = int32_t(i / size_t(fWidth));
      // n stands for "no neighbour" at a picture edge; the j < n test below drops it before any
      // array is read.
      const size_t next[4] = {x > 0 ? i - 1 : n, x + 1 < fWidth ? i + 1 : n, y > 0 ? i - size_t(fWidth) : n,
                              y + 1 < fHeight ? i + size_t(fWidth) : n};
      for (size_t j : next)
        if (j < n && run[j] < 0 && group[j] == group[i]) {
          // Marked when pushed, not when popped, so a pixel enters the stack once and the run's
          // size counts it once.
          run[j] = id;
          stack.push_back(j);
        }
    }
  }
  // Runs too small to pick are joined to a larger neighbour, a few sweeps at most.
  for (int sweep = 0; sweep < 64; ++sweep) {
    bool changed = false;
    for (size_t i = 0; i < n; ++i) {
      // Sizes change as pixels move, so this reads the current size. A small run only shrinks,
      // because pixels join only runs that have reached the minimum.
      if (sizes[size_t(run[i])] >= kMinimumSegmentPixels) continue;
      const int32_t x = int32_t(i % size_t(fWidth)), y = int32_t(i / size_t(fWidth));
      const size_t next[4] = {x > 0 ? i - 1 : n, x + 1 < fWidth ? i + 1 : n, y > 0 ? i - size_t(fWidth) : n,
                              y + 1 < fHeight ? i + size_t(fWidth) : n};
      for (size_t j : next)
        if (j < n && sizes[size_t(run[j])] >= kMinimumSegmentPixels) {
          --sizes[size_t(run[i])];
          // Changed in place, so the next pixel to the right or below can join through this one in
          // the same sweep, while growth to the left or upwards takes a sweep per pixel.
          run[i] = run[j];
          ++sizes[size_t(run[i])];
          changed = true;
          break;
        }
    }
    // Also ends at once when no run reaches the minimum. Small runs left after the last sweep keep
    // labels of their own.
    if (!changed) break;
  }
  // Labels 1..count in the order the runs first appear; past the 16-bit range, the last label.
  std::vector<int32_t> label(sizes.size(), 0);
  int count = 0;
  fSegments.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    // 0 means not numbered yet. Runs emptied by the joining are never met here and use up no
    // label.
    int32_t& l = label[size_t(run[i])];
    if (l == 0) l = std::min(++count, int(std::numeric_limits<uint16_t>::max()));
    fSegments[i] = uint16_t(l);
  }
  fSegmentCount = std::min(count, int(std::numeric_limits<uint16_t>::max()));
  return true;
}

uint16_t QVAIQuickMask::segmentAt(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= fWidth || y >= fHeight || fSegments.empty()) return 0;
  return fSegments[size_t(y) * size_t(fWidth) + size_t(x)];
}

uint16_t QVAIQuickMask::segmentUnder(double x, double y, int32_t pictureWidth, int32_t pictureHeight) const {
  // The comparisons are negated as a whole so that NaN positions are refused too.
  if (pictureWidth <= 0 || pictureHeight <= 0 || !(x >= 0 && y >= 0 && x < pictureWidth && y < pictureHeight))
    return 0;
  const int64_t px = int64_t(std::floor(x)), py = int64_t(std::floor(y));
  // The products are 64-bit to avoid overflow. Column 2999 of 3000 maps to 299 of 300, so the last
  // pixel stays inside.
  return segmentAt(int32_t(px * fWidth / pictureWidth), int32_t(py * fHeight / pictureHeight));
}

QImage QVAIQuickMask::segmentsMask(const std::vector<uint16_t>& segments) const {
  if (fWidth <= 0 || fHeight <= 0) return {};
  QImage out(fWidth, fHeight, QImage::Format_Grayscale8);
  out.fill(0);
  if (fSegments.size() != size_t(fWidth) * size_t(fHeight)) return out;
  std::vector<bool> picked(size_t(fSegmentCount) + 1, false);
  // Label 0 and labels past the count are ignored, and repeats do no harm. The extra entry lets
  // labels index directly, with 0 never picked.
  for (uint16_t s : segments)
    if (s > 0 && s <= fSegmentCount) picked[s] = true;
  for (int32_t y = 0; y < fHeight; ++y) {
    uchar* row = out.scanLine(y);
    const uint16_t* labels = fSegments.data() + size_t(y) * size_t(fWidth);
    for (int32_t x = 0; x < fWidth; ++x) row[x] = picked[labels[x]] ? 255 : 0;
  }
  return out;
}
