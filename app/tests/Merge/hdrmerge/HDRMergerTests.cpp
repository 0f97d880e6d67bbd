// The HDR merger on brackets generated from one linear scene (-2, 0, +2 EV, with noise): the
// radiance against the scene where the 0 EV bracket clipped, the stored scale, a pixel every
// bracket clipped, deghosting of a moving subject, alignment of shifted brackets, cancel and bad
// inputs; and the input set's checks and shifts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "QVOpenCVModule.h"
#include "QVRawFileSet.h"
#include "QVRawMergeHDR.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;
constexpr float kTint[3] = {1.0f, 0.9f, 0.8f};

struct Box {
  int x0, y0, x1, y1;
  bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// The bright window the 0 EV bracket clips (detail up to 180,000 on its 16-bit scale), a sun that
// every bracket clips, and textured walls around them.
const Box kWindow{150, 30, 230, 100};
const Box kSun{40, 20, 44, 24};

float sceneAt(double x, double y) {
  if (kSun.contains(int(std::floor(x)), int(std::floor(y)))) return 400000.f;
  if (kWindow.contains(int(std::floor(x)), int(std::floor(y))))
    return float(140000.0 + 40000.0 * std::sin(x / 3.0) * std::cos(y / 4.0));
  return float(3000.0 * (1.0 + 0.6 * std::sin(x / 5.0) * std::sin(y / 7.0)) + 20.0 * y);
}

// A subject of the scene: a box of this radiance drawn over it.
struct Subject {
  Box box;
  float radiance;
};

struct Bracket {
  std::vector<uint16_t> samples;
  float ev;
};

// The scene as a bracket of the exposure value sees it, its content shifted by (dx, dy).
Bracket makeBracket(float ev, int dx, int dy, const std::vector<Subject>& subjects, unsigned seed) {
  Bracket bracket{std::vector<uint16_t>(size_t(kWidth) * kHeight * 3), ev};
  std::mt19937 random(seed);
  std::normal_distribution<float> unit(0.f, 1.f);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int sx = x - dx;
      const int sy = y - dy;
      float radiance = sceneAt(sx, sy);
      for (const Subject& subject : subjects)
        if (subject.box.contains(sx, sy)) radiance = subject.radiance;
      for (int c = 0; c < 3; ++c) {
        const float value = radiance * kTint[c] * std::exp2(ev);
        const float noisy = value + unit(random) * std::sqrt(2.f * value + 32.f * 32.f);
        bracket.samples[(size_t(y) * kWidth + x) * 3 + c] = uint16_t(std::lround(std::clamp(noisy, 0.f, 65535.f)));
      }
    }
  }
  return bracket;
}

QVRawFileSet setOf(const std::vector<Bracket>& brackets, int base) {
  QVRawFileSet set;
  for (const Bracket& bracket : brackets) EXPECT_TRUE(set.add(bracket.samples.data(), kWidth, kHeight, bracket.ev));
  set.setBaseIndex(base);
  return set;
}

// The median relative error of the merged radiance's green against the scene's over a box.
double medianError(const QVRawMergeHDR& merger, const Box& box, const std::function<float(int, int)>& truth) {
  std::vector<double> errors;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const double expected = truth(x, y) * kTint[1];
      errors.push_back(std::fabs(merger.radiance()[(size_t(y) * kWidth + x) * 3 + 1] - expected) / expected);
    }
  std::nth_element(errors.begin(), errors.begin() + errors.size() / 2, errors.end());
  return errors[errors.size() / 2];
}

QVRawMergeHDR::Aligner openCVAligner() {
  return [](int32_t count, int32_t reference, const uint8_t* const* planes, int32_t width, int32_t height,
            std::vector<std::array<int32_t, 2>>& shifts) {
    const QVOpenCVCalls* calls = QVOpenCVModule::calls();
    return calls && calls->alignExposures(count, reference, planes, width, height, 5, shifts);
  };
}

TEST(HDRMerger, RecoversTheWindowTheMiddleBracketClippedAndStoresItUnderWhite) {
  const std::vector<Bracket> brackets{makeBracket(-2, 0, 0, {}, 1), makeBracket(0, 0, 0, {}, 2),
                                      makeBracket(2, 0, 0, {}, 3)};
  QVRawFileSet set = setOf(brackets, 1);
  QVRawMergeHDR merger;
  merger.setKeyFrameIndex(1);
  uint16_t* merged = merger.mergeSet(set, true);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merger.lastCode(), 0);
  // The 0 EV bracket holds only white in the window; the merge has the scene's detail there.
  EXPECT_EQ(brackets[1].samples[(size_t(60) * kWidth + 190) * 3 + 1], 65535);
  EXPECT_LT(medianError(merger, kWindow, [](int x, int y) { return sceneAt(x, y); }), 0.03);
  EXPECT_LT(medianError(merger, Box{0, 110, kWidth, kHeight}, [](int x, int y) { return sceneAt(x, y); }), 0.03);
  // 180,000 needs two stops to fit under white: the stored samples are the radiance / 4.
  EXPECT_EQ(merger.mergeExposure(), 2.f);
  for (const auto& [x, y] : {std::pair{190, 60}, std::pair{20, 150}}) {
    const size_t at = (size_t(y) * kWidth + x) * 3 + 1;
    EXPECT_NEAR(merged[at], merger.radiance()[at] / 4.f, 1.0f) << x << "," << y;
  }
  // Every bracket clipped the sun: it keeps the key frame's value (white at the base scale).
  EXPECT_NEAR(merger.radiance()[(size_t(21) * kWidth + 41) * 3], 65535.f, 1.f);
  // A static scene shows no ghosts, even at the highest level.
  EXPECT_LT(merger.ghostShare(), 0.01);
  QVRawMergeHDR::freePixels(merged);
}

TEST(HDRMerger, ScaleFollowsTheBaseExposure) {
  // The same brackets counted from the -2 bracket: the radiance at a quarter of the 0 EV scale.
  const std::vector<Bracket> brackets{makeBracket(-2, 0, 0, {}, 1), makeBracket(0, 0, 0, {}, 2)};
  const struct {
    int base;
    int key;
    float scale;
  } rows[] = {{1, 1, 1.f}, {0, 0, 0.25f}, {0, -1, 0.25f}, {-1, 1, 1.f}};
  for (const auto& row : rows) {
    QVRawFileSet set = setOf(brackets, row.base);
    QVRawMergeHDR merger;
    merger.setKeyFrameIndex(row.key);
    uint16_t* merged = merger.mergeSet(set, false);
    ASSERT_NE(merged, nullptr);
    EXPECT_LT(medianError(merger, Box{0, 110, kWidth, kHeight}, [&](int x, int y) { return sceneAt(x, y) * row.scale; }),
              0.03)
        << row.base << " " << row.key;
    QVRawMergeHDR::freePixels(merged);
  }
}

TEST(HDRMerger, DeghostingKeepsTheKeyFramesSubjectAndMapsWhereOthersWereDropped) {
  // A subject walks through: at A in the dark bracket, at B in the key frame, at C in the bright one.
  const Box a{20, 120, 50, 150}, b{90, 120, 120, 150}, c{160, 120, 190, 150};
  const std::vector<Bracket> brackets{makeBracket(-2, 0, 0, {{a, 12000.f}}, 4), makeBracket(0, 0, 0, {{b, 12000.f}}, 5),
                                      makeBracket(2, 0, 0, {{c, 12000.f}}, 6)};
  const auto keyScene = [&](int x, int y) { return b.contains(x, y) ? 12000.f : sceneAt(x, y); };
  const struct {
    int level;
    bool clean;
  } rows[] = {{0, false}, {1, true}, {2, true}, {4, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    QVRawFileSet set = setOf(brackets, 1);
    QVRawMergeHDR merger;
    merger.setKeyFrameIndex(1);
    merger.setGhostLevel(row.level);
    uint16_t* merged = merger.mergeSet(set, true);
    ASSERT_NE(merged, nullptr);
    for (const Box& box : {a, b, c}) {
      const double error = medianError(merger, box, keyScene);
      if (row.clean) EXPECT_LT(error, 0.05) << box.x0;
      // Off, the bright bracket's subject (the most weight there) shows through.
      if (!row.clean && box.x0 == c.x0) EXPECT_GT(error, 0.2);
    }
    const auto ghostAt = [&](int x, int y) { return merger.ghostBuffer()[size_t(y) * kWidth + x]; };
    if (row.clean) {
      // The share of weight dropped: the dark bracket's small (1 of 5.25), the bright one's large (4 of 5.25).
      EXPECT_NEAR(ghostAt(35, 135), 255 * 0.25 / 5.25, 3);
      EXPECT_NEAR(ghostAt(175, 135), 255 * 4 / 5.25, 3);
    }
    EXPECT_EQ(ghostAt(100, 60), 0);
    // Only the subject's places (3 x 900 pixels of 49,152) and a few noisy pixels are marked.
    EXPECT_LT(merger.ghostShare(), row.clean ? 0.08 : 1e-9);
    QVRawMergeHDR::freePixels(merged);
  }
}

TEST(HDRMerger, AlignsShiftedBracketsAndKeepsTheShiftsForTheNextSize) {
  const QVOpenCVCalls* calls = QVOpenCVModule::calls();
  ASSERT_TRUE(calls) << "the OpenCV module (its packages are in scripts/packages.txt) cannot be loaded";
  const std::vector<Bracket> brackets{makeBracket(-2, 6, -3, {}, 7), makeBracket(0, 0, 0, {}, 8),
                                      makeBracket(2, -4, 5, {}, 9)};
  const Box interior{20, 110, 230, 180};
  const auto scene = [](int x, int y) { return sceneAt(x, y); };
  for (const bool align : {false, true}) {
    SCOPED_TRACE(align);
    QVRawFileSet set = setOf(brackets, 1);
    QVRawMergeHDR merger;
    merger.setKeyFrameIndex(1);
    merger.setGhostLevel(0);
    merger.setAlign(align);
    merger.setAligner(openCVAligner());
    uint16_t* merged = merger.mergeSet(set, true);
    ASSERT_NE(merged, nullptr);
    const double error = medianError(merger, interior, scene);
    if (align) {
      ASSERT_TRUE(set.hasShifts());
      EXPECT_EQ(set.shiftAt(0, kWidth), (std::array<int32_t, 2>{6, -3}));
      EXPECT_EQ(set.shiftAt(1, kWidth), (std::array<int32_t, 2>{0, 0}));
      EXPECT_EQ(set.shiftAt(2, kWidth), (std::array<int32_t, 2>{-4, 5}));
      // Found at this size, doubled for brackets twice as wide.
      EXPECT_EQ(set.shiftAt(2, kWidth * 2), (std::array<int32_t, 2>{-8, 10}));
      EXPECT_LT(error, 0.03);
    } else {
      EXPECT_FALSE(set.hasShifts());
      EXPECT_GT(error, 0.1);
    }
    QVRawMergeHDR::freePixels(merged);
  }
}

TEST(HDRMerger, CancelAndBadInputsGiveNoPixels) {
  const std::vector<Bracket> brackets{makeBracket(-2, 0, 0, {}, 1), makeBracket(0, 0, 0, {}, 2)};
  {
    QVRawFileSet set = setOf(brackets, 1);
    QVRawMergeHDR merger;
    const bool cancel = true;
    merger.setCancelPtr(&cancel);
    EXPECT_EQ(merger.mergeSet(set, true), nullptr);
    EXPECT_EQ(merger.lastCode(), 1007);
  }
  {
    // Cancelled once the merge has begun (here by the aligner, which runs before the rows).
    QVRawFileSet set = setOf(brackets, 1);
    QVRawMergeHDR merger;
    bool cancel = false;
    merger.setCancelPtr(&cancel);
    merger.setAligner([&](int32_t count, int32_t, const uint8_t* const*, int32_t, int32_t,
                          std::vector<std::array<int32_t, 2>>& shifts) {
      shifts.assign(size_t(count), std::array<int32_t, 2>{0, 0});
      __atomic_store_n(&cancel, true, __ATOMIC_RELAXED);
      return true;
    });
    EXPECT_EQ(merger.mergeSet(set, false), nullptr);
    EXPECT_EQ(merger.lastCode(), 1007);
  }
  {
    QVRawFileSet empty;
    QVRawMergeHDR merger;
    EXPECT_EQ(merger.mergeSet(empty, true), nullptr);
    EXPECT_EQ(merger.lastCode(), 1005);
  }
  {
    // Full-size pixels for only one of two brackets: the sizes differ and nothing is merged.
    QVRawFileSet set = setOf(brackets, 1);
    std::vector<uint16_t> wider(size_t(kWidth) * 2 * kHeight * 2 * 3, 1000);
    ASSERT_TRUE(set.setImageData(0, wider.data(), kWidth * 2, kHeight * 2));
    QVRawMergeHDR merger;
    EXPECT_EQ(merger.mergeSet(set, false), nullptr);
    EXPECT_EQ(merger.lastCode(), 1005);
  }
}

TEST(HDRMergeInputs, RefusesWhatCannotBeMerged) {
  std::vector<uint16_t> samples(size_t(8) * 8 * 3, 0);
  QVRawFileSet set;
  EXPECT_FALSE(set.add(nullptr, 8, 8, 0));
  EXPECT_FALSE(set.add(samples.data(), 0, 8, 0));
  EXPECT_FALSE(set.add(samples.data(), 8, QVRawFileSet::kMaxSide + 1, 0));
  EXPECT_FALSE(set.add(samples.data(), 8, 8, std::nanf("")));
  EXPECT_TRUE(set.add(samples.data(), 8, 8, 0));
  EXPECT_FALSE(set.add(samples.data(), 8, 4, 1)) << "another size than the first bracket's";
  EXPECT_TRUE(set.add(samples.data(), 8, 8, 1));
  EXPECT_EQ(set.count(), 2);
  EXPECT_FALSE(set.setImageData(2, samples.data(), 8, 8));
  EXPECT_FALSE(set.setImageData(-1, samples.data(), 8, 8));
  EXPECT_FALSE(set.setImageData(0, nullptr, 8, 8));
  // Shifts of another count than the brackets' are not kept.
  set.setShifts({{1, 1}}, 8);
  EXPECT_FALSE(set.hasShifts());
  EXPECT_EQ(set.shiftAt(0, 8), (std::array<int32_t, 2>{0, 0}));
}

}  // namespace
