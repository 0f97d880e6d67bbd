// Accelerated routines: the capability mask against the compiler's own
// processor probe, alignment before and after start-up, zeroed aligned
// blocks and the two dot-product families.
#include <gtest/gtest.h>

#include <cstdint>

#include "QVAccelerate.h"
#include "QVAccelerateDot.h"

namespace {

// The state as the process starts, read before any test runs QVAccelerateInit.
struct InitialState {
  uint32_t alignment = QVAccelerateAlignment();
  uint64_t alignOne = QVAccelerateAlignBytes(1);
  uint64_t mask = QVAccelerateCPUCapabilities();
  QVAccelerateDotProc dot = QVAccelerateDot;
};
const InitialState kInitial;

TEST(Accelerate, BeforeInit) {
  EXPECT_EQ(kInitial.alignment, 16u);
  EXPECT_EQ(kInitial.alignOne, 16u);
  EXPECT_EQ(kInitial.mask, 0u);
  EXPECT_EQ(kInitial.dot, &dot_cpp);
}

TEST(Accelerate, InitReadsTheProcessor) {
  ASSERT_EQ(QVAccelerateInit(), 0);
  ASSERT_EQ(QVAccelerateInit(), 0);  // may run again with the same result
  const uint64_t mask = QVAccelerateCPUCapabilities();
  __builtin_cpu_init();
  EXPECT_EQ((mask >> 2) & 1, __builtin_cpu_supports("sse2") ? 1u : 0u);
  EXPECT_EQ((mask >> 5) & 1, __builtin_cpu_supports("sse4.1") ? 1u : 0u);
  EXPECT_EQ((mask >> 8) & 1, __builtin_cpu_supports("avx") ? 1u : 0u);
  EXPECT_EQ((mask >> 9) & 1, __builtin_cpu_supports("avx2") ? 1u : 0u);
  EXPECT_EQ((mask >> 30) & 1, 1u);  // a 64-bit build runs in long mode
  const uint32_t expected = (mask & kQVCPUCapabilityAVX) ? 32u : 16u;
  EXPECT_EQ(QVAccelerateAlignment(), expected);
  EXPECT_EQ(QVAccelerateAlignBytes(1), expected);
  EXPECT_EQ(QVAccelerateAlignBytes(0), 0u);
  EXPECT_EQ(QVAccelerateAlignBytes(expected + 1), 2 * expected);
  EXPECT_EQ(QVAccelerateDot, &dot_sse2);
  EXPECT_EQ(QVAccelerateDot4, &dot4_sse2);
  EXPECT_EQ(QVAccelerateShutdown(), 0);
  EXPECT_EQ(QVAccelerateAlignment(), expected);  // shutdown keeps the mask and alignment
}

TEST(Accelerate, AllocIsZeroedAndAligned) {
  ASSERT_EQ(QVAccelerateInit(), 0);
  uint8_t* p = static_cast<uint8_t*>(QVAccelerateAlloc(10));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % QVAccelerateAlignment(), 0u);
  for (uint32_t i = 0; i < QVAccelerateAlignment(); ++i) EXPECT_EQ(p[i], 0) << i;
  QVAccelerateFree(p);
  QVAccelerateFree(nullptr);
  EXPECT_EQ(QVAccelerateAlloc(UINT64_MAX - 3), nullptr);
}

TEST(Accelerate, DotProducts) {
  alignas(16) const float a[4] = {1, 2, 3, 0}, b[4] = {4, 5, 6, 0};
  EXPECT_FLOAT_EQ(dot_cpp(a, b, 3), 32);
  EXPECT_FLOAT_EQ(dot_sse2(a, b, 3), 32);
  EXPECT_FLOAT_EQ(dot_sse2(a, b, 0), 0);
  // Lengths past a block of 16 with a ragged tail; the arrays are exactly n long.
  for (int n : {5, 16, 17, 35}) {
    std::vector<float> x(n), y(n);
    for (int i = 0; i < n; ++i) {
      x[i] = 0.25f * static_cast<float>(i + 1);
      y[i] = static_cast<float>(n - i);
    }
    EXPECT_NEAR(dot_sse2(x.data(), y.data(), n), dot_cpp(x.data(), y.data(), n), 1e-3f) << n;
  }
}

TEST(Accelerate, FourWayDotProducts) {
  alignas(16) float a[8], b0[8], b1[8], b2[8], b3[8];
  for (int i = 0; i < 8; ++i) {
    a[i] = static_cast<float>(i) + 0.5f;
    b0[i] = 1;
    b1[i] = static_cast<float>(i);
    b2[i] = -static_cast<float>(i) * 0.125f;
    b3[i] = static_cast<float>(i * i);
  }
  const float* b[4] = {b0, b1, b2, b3};
  float plain[4] = {9, 9, 9, 9}, vec[4] = {9, 9, 9, 9};
  dot4_cpp(a, b, plain, 5);
  dot4_sse2(a, b, vec, 5);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(plain[k], vec[k], 1e-4f) << k;
  EXPECT_FLOAT_EQ(plain[0], 0.5f + 1.5f + 2.5f + 3.5f + 4.5f);
  dot4_cpp(a, b, plain, 0);
  dot4_sse2(a, b, vec, 0);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(plain[k], 0.0f);
    EXPECT_EQ(vec[k], 0.0f);
  }
}

}  // namespace
