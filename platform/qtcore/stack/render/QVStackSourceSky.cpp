// The photo's sky, found once per method and orientation on a small level of its stage 1.
#include <algorithm>
#include <cmath>
#include <vector>

#include "render/QVStackPlan.h"
#include "render/QVStackSky.h"
#include "render/QVStackSource.h"

namespace {
// The sky is looked for at about this size, and its border drawn again at about the larger.
constexpr int32_t kSkySearchSide = 320;
constexpr int32_t kSkyBorderSide = 1600;

// The smallest level whose longer side reaches the size (the largest when none does).
int32_t SkyLevelOf(QVCoreStackMips& levels, int32_t side) {
  for (int32_t level = levels.levelCount() - 1; level > 0; --level) {
    QVImageRef image = nullptr;
    if (levels.levelImage(level, image) != 0) continue;
    const _QVRect b = QVImageGetBounds(image);
    QVImageRelease(image);
    if (std::max(b.width, b.height) >= side) return level;
  }
  return 0;
}

// A level turned upright (orientation 1..8), as floats 0..1; empty when it cannot be read.
std::vector<float> SkyUprightLevel(QVCoreStackMips& levels, int32_t level, int32_t orientation, int32_t& ow,
                                   int32_t& oh) {
  ow = oh = 0;
  QVImageRef image = nullptr;
  if (levels.levelImage(level, image) != 0) return {};
  const _QVRect b = QVImageGetBounds(image);
  std::vector<uint16_t> pixels(size_t(b.width) * size_t(b.height) * 3);
  const int err = QVImageRead(image, b, 0, 2, pixels.data(), int64_t(b.width) * 6);
  QVImageRelease(image);
  if (err || pixels.empty()) return {};
  const bool turned = orientation >= 5;
  ow = turned ? b.height : b.width;
  oh = turned ? b.width : b.height;
  double m[4], t[2];
  QVStackOrientationMap(orientation, b.width, b.height, m, t);
  std::vector<float> upright(size_t(ow) * size_t(oh) * 3);
  for (int32_t y = 0; y < oh; ++y)
    for (int32_t x = 0; x < ow; ++x) {
      const double ox = x + 0.5, oy = y + 0.5;
      const int32_t sx = std::clamp(int32_t(std::floor(m[0] * ox + m[1] * oy + t[0])), 0, b.width - 1);
      const int32_t sy = std::clamp(int32_t(std::floor(m[2] * ox + m[3] * oy + t[1])), 0, b.height - 1);
      const uint16_t* p = pixels.data() + (size_t(sy) * size_t(b.width) + size_t(sx)) * 3;
      float* o = upright.data() + (size_t(y) * size_t(ow) + size_t(x)) * 3;
      for (int c = 0; c < 3; ++c) o[c] = float(p[c]) / 65535.0f;
    }
  return upright;
}
}  // namespace

std::shared_ptr<const stacksky::Mask> QVStackSource::skyMask(int32_t method, int32_t orientation) const {
  method = std::clamp(method, 0, 1);
  orientation = std::clamp(orientation, 1, 8);
  QVRef<QVCoreStackMips> levels = mips();
  if (!levels) return std::make_shared<stacksky::Mask>();
  {
    std::lock_guard<std::mutex> guard(fSkyLock);
    if (fSkyOf == levels.get() && fSkies[method][orientation - 1]) return fSkies[method][orientation - 1];
  }
  // The sky looked for on a small level turned upright (seen from the top of the picture as
  // shown), its border drawn again on a larger one.
  int32_t w = 0, h = 0;
  const std::vector<float> small =
      SkyUprightLevel(*levels.get(), SkyLevelOf(*levels.get(), kSkySearchSide), orientation, w, h);
  if (small.empty()) return std::make_shared<stacksky::Mask>();
  std::shared_ptr<const stacksky::Mask> found = stacksky::FindSky(small.data(), w, h, method);
  const int32_t border = SkyLevelOf(*levels.get(), kSkyBorderSide);
  if (found->horizon > 0.0f && border != SkyLevelOf(*levels.get(), kSkySearchSide)) {
    const std::vector<float> large = SkyUprightLevel(*levels.get(), border, orientation, w, h);
    if (!large.empty()) found = stacksky::RefineSky(found, large.data(), w, h);
  }
  std::lock_guard<std::mutex> guard(fSkyLock);
  if (fSkyOf != levels.get()) {
    for (auto& byMethod : fSkies)
      for (auto& mask : byMethod) mask.reset();
    fSkyOf = levels.get();
  }
  fSkies[method][orientation - 1] = found;
  return found;
}
