// The affine warp: the copy path and what keeps a transform off it, sample conversions
// between depths, the added opaque channel, the three edge rules, clamping of bicubic
// overshoot, agreement with the reference formulas, areas reaching far beyond the source,
// warps into their own source, threads, and refusals.
#include <algorithm>
#include <array>
#include <cmath>

#include "../images/ImageTestSupport.h"
#include "BlitThreads.h"
#include "CImageRec.h"
#include "WarpReference.h"

namespace {

QVAffineTransform Translation(float tx, float ty) { return {1, 0, 0, 1, tx, ty}; }

QVAffineTransform Rotation(float degrees, float cx, float cy) {
  return QVAffineTransformMake(degrees, 1, 1, cx, cy, 0, 0);
}

TEST(WarpCopy, WholePixelTranslationCopiesAndNearUnitScaleDoesNot) {
  // Bicubic would clamp float results to 0..1: a copied 1.5 proves the copy path.
  std::vector<float> samples(6 * 5, 0.25f);
  samples[1 * 6 + 1] = 1.5f;
  samples[2 * 6 + 3] = -0.5f;
  Image source = ImageWith<float>({0, 0, 6, 5}, 1, samples);
  Image destination = MakeImage({0, 0, 6, 5}, 32, 1);
  ASSERT_EQ(QVImageTransformImageWithMethod(source, destination, {2, 1, 4, 4}, Translation(2, 1), nullptr, 3), 0);
  const std::vector<float> copied = ReadAll<float>(destination);
  EXPECT_EQ(copied[2 * 6 + 3], 1.5f);
  EXPECT_EQ(copied[3 * 6 + 5], -0.5f);
  EXPECT_EQ(copied[0], 0.0f);  // outside the rectangle: untouched

  // The inverse's m0 of 0.999 truncates to 99: interpolated, and clamped.
  QVAffineTransform nearUnit = Translation(2, 1);
  nearUnit.a = 1.0f / 0.999f;
  ASSERT_EQ(int(QVAffineTransformInvert(nearUnit).a * 100.0f), 99);
  Image other = MakeImage({0, 0, 6, 5}, 32, 1);
  ASSERT_EQ(QVImageTransformImageWithMethod(source, other, {2, 1, 4, 4}, nearUnit, nullptr, 3), 0);
  const std::vector<float> warped = ReadAll<float>(other);
  EXPECT_EQ(*std::max_element(warped.begin(), warped.end()), 1.0f);
  EXPECT_EQ(*std::min_element(warped.begin(), warped.end()), 0.0f);
}

TEST(WarpCopy, FractionalTranslationInterpolates) {
  Image source = ImageWith<uint8_t>({0, 0, 4, 1}, 1, {0, 100, 200, 250});
  Image destination = MakeImage({0, 0, 4, 1}, 8, 1);
  ASSERT_EQ(QVImageTransformImage(source, destination, {0, 0, 4, 1}, Translation(0.25f, 0), kReplicatingEdges), 0);
  EXPECT_EQ(ReadAll<uint8_t>(destination), std::vector<uint8_t>({0, 75, 175, 237}));
}

TEST(WarpCopy, ADestinationRectangleReachingOutsideCopiesTheInsidePart) {
  Image source = ImageWith<uint8_t>({0, 0, 4, 4}, 1, Pattern<uint8_t>(16));
  Image destination = MakeImage({0, 0, 3, 3}, 8, 1);
  ASSERT_EQ(QVImageTransformImageWithMethod(source, destination, {-1, -1, 4, 4}, Translation(-1, -1), nullptr, 2), 0);
  const std::vector<uint8_t> in = ReadAll<uint8_t>(source), out = ReadAll<uint8_t>(destination);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(out[y * 3 + x], in[(y + 1) * 4 + (x + 1)]);
}

// With the identity every sample lies on a pixel centre: the conversion alone shows.
template <class S, class D>
void ExpectConverted(const std::vector<S>& in, const std::vector<D>& expected, int method) {
  Image source = ImageWith<S>({0, 0, int32_t(in.size()), 1}, 1, in);
  Image destination = MakeImage({0, 0, int32_t(in.size()), 1}, std::is_same_v<D, float> ? 32 : int(sizeof(D) * 8), 1);
  ASSERT_EQ(QVImageTransformImageWithMethod(source, destination, QVImageGetBounds(destination), Translation(0, 0),
                                            nullptr, method),
            0);
  const std::vector<D> got = ReadAll<D>(destination);
  for (size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(double(got[i]), double(expected[i]), 1e-6) << i << " " << method;
}

TEST(WarpDepths, SamplesConvertBetweenDepths) {
  for (int method : {1, 2, 3}) {
    ExpectConverted<uint8_t, float>({255, 128, 0}, {1.0f, 128.0f / 255.0f, 0.0f}, method);
    ExpectConverted<uint16_t, uint8_t>({65535, 257, 256, 0}, {255, 1, 0, 0}, method);
    ExpectConverted<float, uint8_t>({1.2f, -0.1f, 0.5f, 1.0f}, {255, 0, 127, 255}, method);
    ExpectConverted<uint8_t, uint16_t>({1, 255, 0}, {257, 65535, 0}, method);
    ExpectConverted<float, uint16_t>({1.0f, 2.0f, 0.5f}, {65535, 65535, 32767}, method);
    ExpectConverted<uint16_t, float>({65535, 0}, {1.0f, 0.0f}, method);
  }
}

TEST(WarpPlanes, AnExtraDestinationChannelIsOpaque) {
  struct Case {
    int32_t srcDepth, dstDepth;
    double opaque;
  };
  for (const Case& c : {Case{8, 8, 255}, Case{8, 16, 65535}, Case{16, 32, 1.0}}) {
    Image source = MakeImage({0, 0, 9, 7}, c.srcDepth, 3, 1, 2, 0);
    ASSERT_EQ(QVImageFill(source, 0x40), 0);
    Image destination = MakeImage({0, 0, 9, 7}, c.dstDepth, 4, 1, 2, 1);
    ASSERT_EQ(QVImageTransformImage(source, destination, {0, 0, 9, 7}, Rotation(30, 4.5f, 3.5f), nullptr), 0);
    const _QVRect b = QVImageGetBounds(destination);
    for (int i = 0; i < b.width * b.height; ++i) {
      double alpha = 0;
      if (c.dstDepth == 8)
        alpha = ReadAll<uint8_t>(destination)[i * 4 + 3];
      else if (c.dstDepth == 16)
        alpha = ReadAll<uint16_t>(destination)[i * 4 + 3];
      else
        alpha = ReadAll<float>(destination)[i * 4 + 3];
      ASSERT_EQ(alpha, c.opaque) << c.srcDepth << "->" << c.dstDepth << " pixel " << i;
    }
  }
}

// Destination pixels right of the source sample outside it, by the edge rule.
TEST(WarpEdges, BackgroundReplicateAndDefault) {
  std::vector<uint8_t> samples;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) samples.insert(samples.end(), {uint8_t(x * 60), uint8_t(y * 60), 9, 200});
  Image source = ImageWith<uint8_t>({0, 0, 4, 4}, 4, samples, 1, 1);
  const float background[3] = {0.5f, 0.25f, 1.0f};
  for (const float* edges :
       {background, static_cast<const float*>(kReplicatingEdges), static_cast<const float*>(nullptr)}) {
    for (int method : {1, 2, 3}) {
      Image destination = MakeImage({0, 0, 8, 4}, 8, 4, 1, 2, 1);
      ASSERT_EQ(QVImageTransformImageWithMethod(source, destination, {0, 0, 8, 4}, Translation(0, 0), edges, method),
                0);
      const std::vector<uint8_t> got = ReadAll<uint8_t>(destination);
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
          const uint8_t* p = &got[(y * 8 + x) * 4];
          std::array<uint8_t, 4> want;
          if (x < 4)
            want = {uint8_t(x * 60), uint8_t(y * 60), 9, 200};
          else if (edges == background)
            want = {127, 63, 255, 0};
          else
            want = {180, uint8_t(y * 60), 9, uint8_t(edges == kReplicatingEdges ? 200 : 0)};
          if (x == 3 || x == 4) continue;  // the pixels either side of the edge blend by method
          const std::array<uint8_t, 4> have = {p[0], p[1], p[2], p[3]};
          EXPECT_EQ(have, want) << x << "," << y << " m" << method;
        }
      }
    }
  }
}

TEST(WarpBicubic, OvershootIsClampedNotWrapped) {
  std::vector<uint8_t> step = {0, 0, 0, 0, 255, 255, 255, 255};
  Image source = ImageWith<uint8_t>({0, 0, 8, 1}, 1, step);
  Image destination = MakeImage({0, 0, 32, 1}, 8, 1);
  const QVAffineTransform scale = {4, 0, 0, 1, 0, 0};
  ASSERT_EQ(QVImageTransformImageWithMethod(source, destination, {0, 0, 32, 1}, scale, kReplicatingEdges, 3), 0);
  const std::vector<uint8_t> got = ReadAll<uint8_t>(destination);
  const std::vector<uint8_t> want =
      ReferenceWarp<uint8_t, uint8_t>(step, {{0, 0, 8, 1}, 1, false}, std::vector<uint8_t>(32), {0, 0, 32, 1}, 1,
                                      {0, 0, 32, 1}, scale, kReplicatingEdges, 3);
  EXPECT_EQ(got, want);
  // Catmull-Rom rings both sides of a step: the clamp holds them at the ends of the range.
  EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
  EXPECT_EQ(got[13], 0);
  EXPECT_EQ(got[19], 255);
}

// Rotations of random images against the reference, for several depth pairs, methods, edge
// rules and storage kinds; paged and memory images give the same pixels.
template <class S, class D>
void CompareRotation(int planes, int dstPlanes, bool alpha, uint32_t seed) {
  const _QVRect sb = {-3, 2, 37, 23};
  const _QVRect db = {0, 0, 41, 29};
  const _QVRect rect = {-2, -2, 45, 33};
  const std::vector<S> samples = Pattern<S>(size_t(sb.width) * sb.height * planes, seed);
  const WarpSource ws = {sb, planes, alpha};
  const float background[4] = {0.2f, 0.7f, 0.4f, 0.9f};
  const QVAffineTransform t = QVAffineTransformConcat(Translation(4, -2), Rotation(15, 15, 13));
  const int dstDepth = std::is_same_v<D, float> ? 32 : int(sizeof(D) * 8);
  const double tolerance = std::is_same_v<D, float> ? 1e-4 : 1.0;
  for (const float* edges :
       {static_cast<const float*>(nullptr), background, static_cast<const float*>(kReplicatingEdges)}) {
    for (int method : {1, 2, 3}) {
      const std::vector<D> want = ReferenceWarp<S, D>(
          samples, ws, std::vector<D>(size_t(db.width) * db.height * dstPlanes), db, dstPlanes, rect, t, edges, method);
      std::vector<D> first;
      for (QVImageDataSourceType kind : {1, 2}) {
        Image source = ImageWith<S>(sb, planes, samples, kind, alpha);
        Image destination = MakeImage(db, dstDepth, dstPlanes, kind, planes >= 3 ? 2 : 1, dstPlanes > planes || alpha);
        ASSERT_EQ(QVImageTransformImageWithMethod(source, destination, rect, t, edges, method), 0);
        const std::vector<D> got = ReadAll<D>(destination);
        if (first.empty()) first = got;
        EXPECT_EQ(got, first) << "memory and paged differ, method " << method;
        size_t off = 0;
        for (size_t i = 0; i < got.size(); ++i) {
          ASSERT_NEAR(double(got[i]), double(want[i]), tolerance) << "sample " << i << " method " << method;
          off += std::fabs(double(got[i]) - double(want[i])) > (std::is_same_v<D, float> ? 1e-6 : 0.5);
        }
        EXPECT_LT(off, got.size() / 200 + 1) << "method " << method;
      }
    }
  }
}

TEST(WarpReferenceTest, RotationsAgreeWithTheFormulas) {
  CompareRotation<uint8_t, uint8_t>(4, 4, true, 1);
  CompareRotation<uint16_t, uint16_t>(3, 3, false, 2);
  CompareRotation<float, float>(1, 1, false, 3);
  CompareRotation<uint16_t, uint8_t>(3, 4, false, 4);
  CompareRotation<uint8_t, float>(2, 2, true, 5);
}

// Samples away from every edge rule are the formulas evaluated in double precision in the
// order written, exactly: no tolerance.
template <class S, class D>
void CompareInterior(int planes, int dstPlanes, uint32_t seed) {
  const _QVRect sb = {0, 0, 24, 18};
  const _QVRect db = {0, 0, 30, 24};
  const std::vector<S> samples = Pattern<S>(size_t(sb.width) * sb.height * planes, seed);
  const int dstDepth = std::is_same_v<D, float> ? 32 : int(sizeof(D) * 8);
  struct Case {
    const char* what;
    QVAffineTransform t;
  } cases[] = {
      {"rotation", Rotation(15, 12, 9)},
      {"rotation and a fractional shift", QVAffineTransformConcat(Translation(0.3f, -0.7f), Rotation(-33, 12, 9))},
      {"enlargement with shear", {1.7f, 0.25f, -0.1f, 1.4f, -2.2f, -1.6f}},
      {"reduction", {0.6f, 0, 0, 0.7f, 1.3f, 2.1f}},
  };
  for (const Case& c : cases) {
    for (int method : {1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << c.what << ", method " << method);
      std::vector<char> interior;
      const std::vector<D> want =
          ReferenceWarp<S, D>(samples, {sb, planes, false}, std::vector<D>(size_t(db.width) * db.height * dstPlanes),
                              db, dstPlanes, db, c.t, kReplicatingEdges, method, &interior);
      Image source = ImageWith<S>(sb, planes, samples);
      Image destination = MakeImage(db, dstDepth, dstPlanes);
      ASSERT_EQ(QVImageTransformImageWithMethod(source, destination, db, c.t, kReplicatingEdges, method), 0);
      const std::vector<D> got = ReadAll<D>(destination);
      size_t compared = 0, differ = 0;
      for (size_t p = 0; p < interior.size(); ++p) {
        if (!interior[p]) continue;
        ++compared;
        for (int k = 0; k < dstPlanes; ++k) differ += got[p * dstPlanes + k] != want[p * dstPlanes + k];
      }
      EXPECT_GE(compared, 100u) << "too few interior samples to say anything";
      EXPECT_EQ(differ, 0u);
    }
  }
}

TEST(WarpReferenceTest, InteriorSamplesAreTheFormulasInOrderExactly) {
  CompareInterior<uint8_t, uint8_t>(4, 4, 11);
  CompareInterior<uint16_t, uint16_t>(3, 3, 12);
  CompareInterior<float, float>(1, 1, 13);
  CompareInterior<uint16_t, uint8_t>(3, 4, 14);
  CompareInterior<uint8_t, float>(2, 2, 15);
  CompareInterior<float, uint16_t>(4, 4, 16);
}

// A destination that maps onto a source area far larger than the source: only the source and
// the edge rule's nearest pixels are read, and every sample is still the formulas' value with
// the edge rule applied outside the source.
template <class S, class D>
void CompareFarReaching(int planes, bool alpha, const QVAffineTransform& t, _QVRect db, uint32_t seed) {
  const _QVRect sb = {-5, 3, 21, 17};
  const std::vector<S> samples = Pattern<S>(size_t(sb.width) * sb.height * planes, seed);
  const int dstDepth = std::is_same_v<D, float> ? 32 : int(sizeof(D) * 8);
  const float background[4] = {0.3f, 0.6f, 0.1f, 0.8f};
  for (const float* edges :
       {static_cast<const float*>(nullptr), background, static_cast<const float*>(kReplicatingEdges)}) {
    for (int method : {1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << "method " << method << ", edges "
                                      << (edges == background ? "background"
                                          : edges             ? "replicated"
                                                              : "default"));
      const std::vector<D> want =
          ReferenceWarp<S, D>(samples, {sb, planes, alpha}, std::vector<D>(size_t(db.width) * db.height * planes), db,
                              planes, db, t, edges, method);
      for (QVImageDataSourceType kind : {1, 2}) {
        Image source = ImageWith<S>(sb, planes, samples, kind, alpha);
        Image destination = MakeImage(db, dstDepth, planes, kind, planes >= 3 ? 2 : 1, alpha);
        ASSERT_EQ(QVImageTransformImageWithMethod(source, destination, db, t, edges, method), 0);
        EXPECT_EQ(ReadAll<D>(destination), want) << "storage kind " << kind;
      }
    }
  }
}

TEST(WarpClip, AreasFarBeyondTheSourceReadOnlyTheSource) {
  // A reduction by 2^20: the 1024 x 16 destination maps onto 2^30 x 2^24 source positions,
  // rows of 4 GiB that no buffer could hold; the source sits in the destination's corner.
  const float k = 1.0f / 1048576.0f;
  CompareFarReaching<uint8_t, uint8_t>(4, true, {k, 0, 0, k, 0.5f, 0.25f}, {0, 0, 1024, 16}, 21);
  // A turned and reduced source in the middle of a destination nine times its size, where the
  // area is mostly edge rule: every tap position lies a different way around the source.
  const QVAffineTransform turned =
      QVAffineTransformConcat(Translation(40, 30), QVAffineTransformMake(23, 0.31f, 0.27f, 5, 11, 0, 0));
  CompareFarReaching<uint16_t, uint16_t>(3, false, turned, {0, 0, 72, 60}, 22);
  CompareFarReaching<float, float>(1, false, turned, {0, 0, 72, 60}, 23);
  // An enlargement that leaves a thin band of the source inside a wide destination.
  CompareFarReaching<uint8_t, uint8_t>(2, true, {6.5f, 0.4f, -0.3f, 5.2f, -40, -60}, {0, 0, 90, 40}, 24);
}

// Scales, shifts and mirrors (no rotation or shear), the frames a view draws: every sample,
// edges included, is the formulas' with the replicating rule, whether the source lies in one
// block of memory (the kernels hold each tap to its edge pixels) or in pages (the edge pixels
// are copied out around the source first).
template <class S, class D>
void CompareAxisAligned(int planes, int dstPlanes, bool alpha, uint32_t seed) {
  const _QVRect sb = {-4, 6, 50, 34};
  const std::vector<S> samples = Pattern<S>(size_t(sb.width) * sb.height * planes, seed);
  const int dstDepth = std::is_same_v<D, float> ? 32 : int(sizeof(D) * 8);
  struct Case {
    const char* what;
    QVAffineTransform t;
    _QVRect db;
  } cases[] = {
      {"a view's reduction", {0.56f, 0, 0, 0.56f, 2.24f, -3.36f}, {0, 0, 30, 22}},
      {"an enlargement reaching past every edge", {3.3f, 0, 0, 2.7f, 4.2f, -10.1f}, {-3, 0, 190, 100}},
      {"a fractional shift", {1, 0, 0, 1, 4.37f, -6.61f}, {0, 0, 50, 34}},
      {"a mirror", {-1, 0, 0, 1, 46.5f, -6}, {0, 0, 52, 36}},
      {"a reduction inside a larger destination", {0.3f, 0, 0, 0.45f, 5, 3}, {0, 0, 40, 30}},
  };
  for (const Case& c : cases) {
    for (int method : {1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << c.what << ", method " << method);
      const std::vector<D> want = ReferenceWarp<S, D>(samples, {sb, planes, alpha},
                                                      std::vector<D>(size_t(c.db.width) * c.db.height * dstPlanes),
                                                      c.db, dstPlanes, c.db, c.t, kReplicatingEdges, method);
      for (QVImageDataSourceType kind : {1, 2}) {
        Image source = ImageWith<S>(sb, planes, samples, kind, alpha);
        Image destination = MakeImage(c.db, dstDepth, dstPlanes, 1, planes >= 3 ? 2 : 1, dstPlanes > planes || alpha);
        ASSERT_EQ(QVImageTransformImageWithMethod(source, destination, c.db, c.t, kReplicatingEdges, method), 0);
        EXPECT_EQ(ReadAll<D>(destination), want) << "source storage kind " << kind;
      }
    }
  }
}

TEST(WarpEdges, ScalesShiftsAndMirrorsReplicateEveryEdgeExactly) {
  CompareAxisAligned<uint8_t, uint8_t>(3, 4, false, 31);  // RGB into four-byte pixels, as a view's frame
  CompareAxisAligned<uint8_t, uint8_t>(3, 3, false, 32);
  CompareAxisAligned<uint16_t, uint16_t>(3, 3, false, 33);
  CompareAxisAligned<uint8_t, uint8_t>(4, 4, true, 34);
  CompareAxisAligned<float, float>(1, 1, false, 35);
  CompareAxisAligned<uint8_t, float>(3, 4, false, 36);
  CompareAxisAligned<uint16_t, uint8_t>(2, 2, true, 37);
}

// A warp into its own source reads what the source held before, as a warp out of a copy.
TEST(WarpClip, AWarpIntoItsOwnSourceEqualsOneFromACopy) {
  const _QVRect b = {0, 0, 40, 30};
  const std::vector<uint8_t> samples = Pattern<uint8_t>(size_t(b.width) * b.height * 3, 25);
  const QVAffineTransform t = Rotation(9, 20, 15);
  const _QVRect rect = {4, 3, 30, 22};  // maps inside the image: read in place
  for (int method : {1, 2, 3}) {
    Image self = ImageWith<uint8_t>(b, 3, samples);
    Image original = ImageWith<uint8_t>(b, 3, samples);
    Image other = ImageWith<uint8_t>(b, 3, samples);
    ASSERT_EQ(QVImageTransformImageWithMethod(self, self, rect, t, kReplicatingEdges, method), 0);
    ASSERT_EQ(QVImageTransformImageWithMethod(original, other, rect, t, kReplicatingEdges, method), 0);
    EXPECT_EQ(ReadAll<uint8_t>(self), ReadAll<uint8_t>(other)) << "method " << method;
  }
}

TEST(WarpThreads, BandsGiveTheSamePixelsAsOneThread) {
  // Large enough for the source area to be a buffer of more than 8 MB (huge pages).
  const _QVRect b = {0, 0, 1500, 1000};
  Image source = ImageWith<uint8_t>(b, 4, Pattern<uint8_t>(size_t(1500) * 1000 * 4, 9), 1, 1);
  const QVAffineTransform t = Rotation(15, 750, 500);
  std::vector<uint8_t> results[2];
  for (int run = 0; run < 2; ++run) {
    BlitThreadsSetLimit(run == 0 ? 1 : 4);
    for (QVImageDataSourceType kind : {1, 2}) {
      Image destination = MakeImage(b, 8, 4, kind, 2, 1);
      ASSERT_EQ(QVImageTransformImageWithMethod(source, destination, b, t, nullptr, 3), 0);
      const std::vector<uint8_t> got = ReadAll<uint8_t>(destination);
      if (results[run].empty()) results[run] = got;
      EXPECT_EQ(got, results[run]);
    }
  }
  BlitThreadsSetLimit(0);
  EXPECT_EQ(results[0], results[1]);
}

TEST(WarpRefusals, MethodsDepthsChannelsAndNulls) {
  Image source = MakeImage({0, 0, 4, 4}, 8, 3);
  Image destination = MakeImage({0, 0, 4, 4}, 8, 3);
  const QVAffineTransform t = Rotation(10, 2, 2);
  for (int method : {0, 4, -1})
    EXPECT_EQ(QVImageTransformImageWithMethod(source, destination, {0, 0, 4, 4}, t, nullptr, method), 1005);
  EXPECT_EQ(QVImageTransformImage(nullptr, destination, {0, 0, 4, 4}, t, nullptr), 1005);
  Image mask(QVImageCreate());
  ASSERT_EQ(ImageOf(mask)->Initialize({0, 0, 4, 4}, 1, 1, 1, 0, 1, true), 0);
  EXPECT_EQ(QVImageTransformImage(mask, destination, {0, 0, 4, 4}, t, nullptr), 1020);
  Image gray = MakeImage({0, 0, 4, 4}, 8, 1);
  EXPECT_EQ(QVImageTransformImage(source, gray, {0, 0, 4, 4}, t, nullptr), 1005);
  EXPECT_EQ(QVImageTransformImageWithMethodReplicatingEdges(source, destination, {0, 0, 0, 4}, t, 2), 0);
}

// Images whose pixel buffer was never made: their reads and writes fail with 1002, which the
// warp returns (the access's thrown codes stay inside the C interface).
TEST(WarpRefusals, FailedReadsAndWritesAreReturned) {
  auto withoutStorage = [] {
    Image image(QVImageCreate());
    EXPECT_EQ(ImageOf(image)->Initialize({0, 0, 400, 300}, 8, 3, 2, 0, 1, false), 0);
    return image;
  };
  Image good = MakeImage({0, 0, 400, 300}, 8, 3);
  Image noSource = withoutStorage(), noDestination = withoutStorage();
  const QVAffineTransform t = Rotation(10, 200, 150);
  EXPECT_EQ(QVImageTransformImageWithMethod(noSource, good, {0, 0, 400, 300}, t, nullptr, 2), 1002);
  EXPECT_EQ(QVImageTransformImageWithMethod(good, noDestination, {0, 0, 400, 300}, t, nullptr, 3), 1002);
  EXPECT_EQ(QVImageTransformImageWithMethod(good, noDestination, {0, 0, 400, 300}, Translation(0, 0), nullptr, 1),
            1002);  // the copy path
}

}  // namespace
