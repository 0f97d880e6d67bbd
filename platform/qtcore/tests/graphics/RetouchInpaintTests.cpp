// The eraser's fill inside the OpenCV module: a hole in a picture of three floats a pixel is
// filled from about it by either inpainting, the two unlike each other, the covered pixels and an
// alpha kept as they were (the alpha made opaque in the hole).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "QVOpenCVCalls.h"
#include "QVOpenCVModule.h"

namespace {

constexpr int32_t kSide = 40;

// A gradient left to right with a square hole (full of 0) in the middle.
struct Holed {
  std::vector<float> pixels;
  std::vector<uint8_t> hole;
};

Holed MakeHoled(int32_t channels) {
  Holed h;
  h.pixels.resize(size_t(kSide) * kSide * size_t(channels));
  h.hole.resize(size_t(kSide) * kSide);
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) {
      const size_t i = size_t(y) * kSide + size_t(x);
      const bool in = x >= 15 && x < 25 && y >= 15 && y < 25;
      h.hole[i] = in;
      for (int32_t c = 0; c < channels; ++c)
        h.pixels[i * size_t(channels) + size_t(c)] = in ? 0.0f : (c == 3 ? 0.5f : 0.2f + 0.6f * float(x) / kSide);
    }
  return h;
}

TEST(RetouchInpaint, TheHoleIsFilledFromAboutItByEitherMethod) {
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  ASSERT_NE(opencv, nullptr);
  ASSERT_NE(opencv->inpaint, nullptr);
  std::vector<float> filled[2];
  for (int32_t method : {0, 1}) {
    SCOPED_TRACE(method == 0 ? "Navier-Stokes" : "Telea");
    for (int32_t channels : {3, 4}) {
      Holed h = MakeHoled(channels);
      const std::vector<float> before = h.pixels;
      opencv->inpaint(h.pixels.data(), size_t(kSide) * size_t(channels) * sizeof(float), kSide, kSide, channels, 4,
                      h.hole.data(), method);
      for (size_t i = 0; i < h.hole.size(); ++i)
        for (int32_t c = 0; c < channels; ++c) {
          const float v = h.pixels[i * size_t(channels) + size_t(c)];
          if (!h.hole[i]) {
            ASSERT_EQ(v, before[i * size_t(channels) + size_t(c)]) << "a covered pixel changed";
          } else if (c == 3) {
            ASSERT_EQ(v, 1.0f) << "the alpha in the hole";
          } else {
            // Between the edges' greys (the hole spans 0.425 to 0.575).
            ASSERT_GT(v, 0.40f);
            ASSERT_LT(v, 0.60f);
          }
        }
      if (channels == 3) filled[method] = h.pixels;
    }
  }
  double apart = 0;
  for (size_t i = 0; i < filled[0].size(); ++i) apart = std::max(apart, double(std::fabs(filled[0][i] - filled[1][i])));
  EXPECT_GT(apart, 1e-3) << "the two methods fill alike";
}

}  // namespace
