// One blitter used by several threads at once (as the develop renderer's bands share their
// geometry's blitter): every caller gets the destination a lone call gives, whatever the others
// do at the same time, large blits (split over the blitter's own threads) and small ones alike.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "BlitterReference.h"
#include "QVAccelerate.h"

namespace {

struct Shared {
  int sw, sh, dw, dh;
};

TEST(BlitterShared, ConcurrentCallersGetTheLoneCallsPixels) {
  ASSERT_EQ(QVAccelerateInit(), 0);
  constexpr int C = 3;
  // A large enlargement (the 4 x zoom of a preview), a shrink, a small blit on one thread.
  const Shared sizes[] = {{400, 300, 1600, 1200}, {1500, 1000, 375, 250}, {40, 30, 160, 120}};
  for (const Shared& s : sizes) {
    const std::string what = std::to_string(s.sw) + "x" + std::to_string(s.sh) + "->" + std::to_string(s.dw) + "x" +
                             std::to_string(s.dh);
    const auto src = blittest::RandomImage<uint16_t>(s.sw, s.sh, C, 11u + s.dw, false);
    QVBlitterRef blitter = nullptr;
    ASSERT_EQ(QVBlitterCreate({0, 0, s.sw, s.sh}, {0, 0, s.dw, s.dh}, C, 16, kQVAccelerateBlitModeLanczos3, &blitter),
              0);
    auto blit = [&](std::vector<uint16_t>& out) {
      out.assign(size_t(s.dw) * s.dh * C, 0);
      return QVBlitterBlit(blitter, src.data(), uint32_t(s.sw * C * 2), {0, 0, s.sw, s.sh}, {0, 0, s.sw, s.sh},
                           out.data(), uint32_t(s.dw * C * 2), {0, 0, s.dw, s.dh});
    };
    std::vector<uint16_t> lone;
    ASSERT_EQ(blit(lone), 0) << what;
    constexpr int kCallers = 6, kRounds = 4;
    std::atomic<int> wrong{0}, failed{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
      callers.emplace_back([&] {
        std::vector<uint16_t> out;
        for (int r = 0; r < kRounds; ++r) {
          if (blit(out) != 0) ++failed;
          if (out != lone) ++wrong;
        }
      });
    for (std::thread& caller : callers) caller.join();
    EXPECT_EQ(failed.load(), 0) << what;
    EXPECT_EQ(wrong.load(), 0) << what;
    QVBlitterRelease(blitter);
  }
}

}  // namespace
