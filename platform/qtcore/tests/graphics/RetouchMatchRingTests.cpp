// The retouch source search's template match: over a noisy plane the ring about a stroke is
// found again where it was copied (its inside left out), only within the distances asked, and a
// template that does not fit is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "QVOpenCVCalls.h"
#include "QVOpenCVModule.h"

namespace {

constexpr int32_t kPlaneW = 140, kPlaneH = 80, kRingSide = 21, kRingX = 30, kRingY = 30;

// Noise the same every run, the patch at (kRingX, kRingY) copied 40 to the right with another inside.
struct RingPlane {
  std::vector<float> pixels, templ, mask;
};

RingPlane MakeRingPlane() {
  RingPlane p;
  p.pixels.resize(size_t(kPlaneW) * kPlaneH);
  for (int32_t y = 0; y < kPlaneH; ++y)
    for (int32_t x = 0; x < kPlaneW; ++x)
      p.pixels[size_t(y) * kPlaneW + x] = float(((uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u)) % 97u) / 97.0f;
  p.templ.resize(size_t(kRingSide) * kRingSide);
  p.mask.resize(p.templ.size());
  for (int32_t y = 0; y < kRingSide; ++y)
    for (int32_t x = 0; x < kRingSide; ++x) {
      const size_t i = size_t(y) * kRingSide + x;
      const bool inside = std::hypot(x - kRingSide / 2, y - kRingSide / 2) < 6.0;
      p.templ[i] = p.pixels[size_t(kRingY + y) * kPlaneW + (kRingX + x)];
      p.mask[i] = inside ? 0.0f : 1.0f;
      p.pixels[size_t(kRingY + y) * kPlaneW + (kRingX + 40 + x)] = inside ? 1.0f : p.templ[i];
    }
  return p;
}

TEST(RetouchMatchRing, FindsTheRingWithinTheDistancesAsked) {
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  ASSERT_NE(opencv, nullptr);
  const RingPlane p = MakeRingPlane();
  const struct {
    double minDistance, maxDistance;
    bool copyFound;
    const char* name;
  } cases[] = {
      {10, 60, true, "the copy within reach"},
      {39, 41, true, "the copy just within reach"},
      {10, 35, false, "the copy beyond the farthest"},
      {45, 60, false, "the copy nearer than the nearest"},
  };
  for (const auto& c : cases) {
    int32_t dx = -999, dy = -999;
    ASSERT_TRUE(opencv->matchRing(p.pixels.data(), kPlaneW, kPlaneH, p.templ.data(), p.mask.data(), kRingSide, kRingSide, kRingX,
                                  kRingY, c.minDistance, c.maxDistance, dx, dy))
        << c.name;
    const double d = std::hypot(dx, dy);
    EXPECT_GE(d, c.minDistance) << c.name;
    EXPECT_LE(d, c.maxDistance) << c.name;
    EXPECT_EQ(dx == 40 && dy == 0, c.copyFound) << c.name << ": " << dx << "," << dy;
  }
}

TEST(RetouchMatchRing, RefusesWhatCannotFit) {
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  ASSERT_NE(opencv, nullptr);
  const RingPlane p = MakeRingPlane();
  int32_t dx = 0, dy = 0;
  // A template wider than the plane, distances the wrong way round, no place that far inside.
  EXPECT_FALSE(opencv->matchRing(p.pixels.data(), 15, kPlaneH, p.templ.data(), p.mask.data(), kRingSide, kRingSide, 0, 0, 1, 9,
                                 dx, dy));
  EXPECT_FALSE(opencv->matchRing(p.pixels.data(), kPlaneW, kPlaneH, p.templ.data(), p.mask.data(), kRingSide, kRingSide, kRingX,
                                 kRingY, 20, 10, dx, dy));
  EXPECT_FALSE(opencv->matchRing(p.pixels.data(), kPlaneW, kPlaneH, p.templ.data(), p.mask.data(), kRingSide, kRingSide, kRingX,
                                 kRingY, 500, 600, dx, dy));
  EXPECT_FALSE(opencv->matchRing(nullptr, kPlaneW, kPlaneH, p.templ.data(), p.mask.data(), kRingSide, kRingSide, kRingX, kRingY, 1, 9,
                                 dx, dy));
}

}  // namespace
