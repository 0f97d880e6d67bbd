// The classical segmentation: the sky search of the sky replacement, its complement, and plants by
// their excess of green over red and blue.
#include "QVAIQuickMask.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {
// Splits a picture into soft sky, foreground and plant planes and turns a choice of them into an
// 8-bit mask. build() fills one object, ending with findSegments(), and hands it out as const, so
// the planes stay fixed afterwards. mask() draws at the segmentation's own size, while refine()
// draws at the size of a larger or smaller copy of the same frame. Both first drop categories that
// are not available and join the rest by the larger value, so overlapping categories never add up.
constexpr int32_t kQuickMaskMaxRefineSide = 8192;

// How much a pixel looks like a green plant (0..1): green above red and blue by a share of its
// brightness, not too dark to tell.
float PlantLikeness(const float* p) {
  const float r = p[0], g = p[1], b = p[2];
  const float sum = r + g + b;
  // Written as a negated test so that a NaN sum also gives 0 instead of reaching the division.
  if (!(sum > 0.02f) || g <= r || g <= b) return 0.0f;
  const float excess = (2.0f * g - r - b) / sum;  // 0 grey .. 2 pure green
  // The ramp runs from an excess of 0.12 to 0.24. For r 0.3, g 0.4, b 0.3 the sum is 1 and the
  // excess 0.2, which gives about 0.67.
  return std::clamp((excess - 0.12f) / 0.12f, 0.0f, 1.0f);
}

// The value of a width x height plane at a position given as shares of its sides, bilinear.
float Bilinear(const std::vector<float>& plane, int32_t width, int32_t height, double u, double v) {
  // Pixel centres lie at half positions, hence the 0.5: u = 0.5 over a width of 4 gives 1.5,
  // halfway between pixels 1 and 2. The clamp repeats the edge pixels outwards.
  const double x = std::clamp(u * width - 0.5, 0.0, double(width - 1));
  const double y = std::clamp(v * height - 0.5, 0.0, double(height - 1));
  const int32_t x0 = int32_t(x), y0 = int32_t(y);
  const int32_t x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
  const float fx = float(x - x0), fy = float(y - y0);
  const auto at = [&](int32_t xx, int32_t yy) { return plane[size_t(yy) * size_t(width) + size_t(xx)]; };
  const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
  const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
  return top + (bottom - top) * fy;
}
}  // namespace

QString QVAIQuickMask::categoryName(uint32_t category) {
  switch (category) {
    case kCategorySky:
      return QCoreApplication::translate("QVAIQuickMask", "Sky");
    case kCategoryForeground:
      return QCoreApplication::translate("QVAIQuickMask", "Foreground");
    case kCategoryVegetation:
      return QCoreApplication::translate("QVAIQuickMask", "Vegetation");
    default:
      return {};
  }
}

// Null means either input that was refused or a cancel; the caller can tell them apart only by its
// own flag.
std::shared_ptr<const QVAIQuickMask> QVAIQuickMask::build(const float* rgb, int32_t width, int32_t height,
                                                          const std::atomic<bool>* cancel) {
  if (!rgb || width < 2 || height < 2 || std::max(width, height) > kOptimalSide) return nullptr;
  std::shared_ptr<QVAIQuickMask> made(new QVAIQuickMask);
  made->fWidth = width;
  made->fHeight = height;
  std::shared_ptr<const stacksky::Mask> sky = stacksky::FindSky(rgb, width, height, 0);
  if (cancel && cancel->load()) return nullptr;
  // The sides must match because the sky plane is read below with the same index as the picture.
  // Without a sky plane, sky counts as 0 everywhere and the foreground share becomes 1.
  if (sky && sky->horizon > 0.0f && sky->width == width && sky->height == height) made->fSky = std::move(sky);
  const size_t n = size_t(width) * size_t(height);
  made->fPlants.assign(n, 0.0f);
  double skySum = 0, plantSum = 0;
  for (size_t i = 0; i < n; ++i) {
    const float s = made->fSky ? std::clamp(made->fSky->sky[i], 0.0f, 1.0f) : 0.0f;
    skySum += s;
    // Sky takes away from plants: a likeness of 0.8 under a sky value of 0.75 leaves 0.2.
    const float plant = PlantLikeness(rgb + i * 3) * (1.0f - s);
    made->fPlants[i] = plant;
    plantSum += plant;
  }
  if (cancel && cancel->load()) return nullptr;
  made->fShares[kCategorySky] = skySum / double(n);
  made->fShares[kCategoryForeground] = 1.0 - made->fShares[kCategorySky];
  made->fShares[kCategoryVegetation] = plantSum / double(n);
  for (uint32_t c = kCategorySky; c < kCategoryCount; ++c)
    if (made->fShares[c] >= kMinimumShare) made->fAvailable |= bit(c);
  // Keeps sky from being offered without a plane, whatever the minimum share is.
  if (!made->fSky) made->fAvailable &= ~bit(kCategorySky);
  if (!made->findSegments(rgb, cancel)) return nullptr;
  return made;
}

std::vector<uint32_t> QVAIQuickMask::availableCategories() const {
  std::vector<uint32_t> out;
  for (uint32_t c = kCategorySky; c < kCategoryCount; ++c)
    if (fAvailable & bit(c)) out.push_back(c);
  return out;
}

// Names follow the category numbers; chosen categories that are not available are left out, so the
// result can be empty.
QString QVAIQuickMask::buildNameFromCategories(QVAIQuickMaskSelection selection) const {
  QStringList names;
  for (uint32_t c : availableCategories())
    if (selection & bit(c)) names << categoryName(c);
  return names.join(QStringLiteral(", "));
}

double QVAIQuickMask::share(uint32_t category) const { return category < kCategoryCount ? fShares[category] : 0.0; }

QImage QVAIQuickMask::mask(QVAIQuickMaskSelection selection) const {
  selection = filterUnavailableCategories(selection);
  if (fWidth <= 0 || fHeight <= 0) return {};
  QImage out(fWidth, fHeight, QImage::Format_Grayscale8);
  for (int32_t y = 0; y < fHeight; ++y) {
    uchar* row = out.scanLine(y);
    for (int32_t x = 0; x < fWidth; ++x) {
      const size_t i = size_t(y) * size_t(fWidth) + size_t(x);
      const float s = fSky ? std::clamp(fSky->sky[i], 0.0f, 1.0f) : 0.0f;
      float v = 0.0f;
      if (selection & bit(kCategorySky)) v = std::max(v, s);
      if (selection & bit(kCategoryForeground)) v = std::max(v, 1.0f - s);
      if (selection & bit(kCategoryVegetation)) v = std::max(v, fPlants[i]);
      // v is already within 0..1 here, since s is clamped and the plant plane is a product of two
      // such values. 0.5 becomes 128.
      row[x] = uchar(std::lround(v * 255.0f));
    }
  }
  return out;
}

// Returns 0, or 1006 when no chosen category is available, 1005 for a picture of unusable size or
// shape, and 1007 on cancel. The image is drawn in a local and assigned last, so out stays empty
// on each of these failures.
int QVAIQuickMask::refine(QVAIQuickMaskSelection selection, const float* rgb, int32_t width, int32_t height,
                          bool inverted, const std::atomic<bool>* cancel, QImage& out) const {
  out = QImage();
  selection = filterUnavailableCategories(selection);
  if (!selection) return 1006;
  if (!rgb || width < 2 || height < 2 || std::max(width, height) > kQuickMaskMaxRefineSide) return 1005;
  // The same frame: the copy's sides in the segmentation's proportion, within a pixel of it.
  const double expected = double(width) * fHeight / fWidth;
  // The slack is one row plus the height of one segmentation row. A 300 x 200 segmentation and a
  // picture 3000 wide expect 2000 rows, and a height of 2000 is allowed to be off by 11.
  if (std::fabs(expected - height) > 1.0 + double(height) / fHeight) return 1005;
  std::shared_ptr<const stacksky::Mask> sky;
  // Plants alone do not need the sky, so the refinement is skipped for them.
  if (fSky && (selection & (bit(kCategorySky) | bit(kCategoryForeground))))
    sky = stacksky::RefineSky(fSky, rgb, width, height);
  if (cancel && cancel->load()) return 1007;
  QImage made(width, height, QImage::Format_Grayscale8);
  for (int32_t y = 0; y < height; ++y) {
    // Polled once every 32 rows.
    if (cancel && (y & 31) == 0 && cancel->load()) return 1007;
    uchar* row = made.scanLine(y);
    const double v = (y + 0.5) / height;
    for (int32_t x = 0; x < width; ++x) {
      const double u = (x + 0.5) / width;
      const float s = sky ? std::clamp(sky->skyAt(u, v), 0.0f, 1.0f) : 0.0f;
      float value = 0.0f;
      if (selection & bit(kCategorySky)) value = std::max(value, s);
      if (selection & bit(kCategoryForeground)) value = std::max(value, 1.0f - s);
      if (selection & bit(kCategoryVegetation)) {
        // Near the plants found, each pixel by its own colour; elsewhere none.
        const float found = Bilinear(fPlants, fWidth, fHeight, u, v);
        // The coarse plane only decides whether a pixel may count; its strength comes from the
        // full-size colour. With 0.3 found and an own likeness of 0.67, the value is 0.67.
        if (found > 0.02f) value = std::max(value, PlantLikeness(rgb + (size_t(y) * size_t(width) + size_t(x)) * 3));
      }
      // Inverting comes after the categories are joined, so it turns the whole selection and not
      // each category.
      if (inverted) value = 1.0f - value;
      row[x] = uchar(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    }
  }
  out = made;
  return 0;
}
