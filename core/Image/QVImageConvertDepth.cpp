// Image conversions: bit-depth changes between 8 and 16 bits (with or without an added alpha
// channel) and tone curves applied in place to 16-bit images.
#include <cmath>

#include "ImageBuffer.h"
#include "QVGuard.h"
#include "QVImageHandle.h"

namespace {

// Failed creation or copy steps of the depth conversions.
int LogDepthFailure(int err) {
  // Success and cancellation pass through unlogged. The code comes back unchanged, so callers can
  // log and return in one statement.
  if (err != 0 && err != kQVResultCancelled)
    QVLogWithParams(1, CFSTR("QVCore"), err, CFSTR("HMUtils::ConvertImageDepth()"));
  return err;
}

// Equal depths pass as well: the variant with transparency needs 8 to 8 and 16 to 16 when only the
// alpha channel has to be added.
bool HandledPair(int32_t from, int32_t to) { return (from == 8 || from == 16) && (to == 8 || to == 16); }

// A sample of depth from at depth to: 8 -> 16 (v << 8) | v, 16 -> 8 v >> 8.
inline uint32_t Rescale(uint32_t v, int32_t from, int32_t to) {
  // Widening repeats the byte, which equals v * 257, so 0xFF becomes 0xFFFF and full scale stays
  // full scale. Narrowing drops the low byte without rounding: 0x12FF gives 0x12. A sample taken
  // from 8 to 16 and back is therefore unchanged.
  if (from == to) return v;
  return from == 8 ? (v << 8) | v : v >> 8;
}

// The index counts samples, not bytes. Every depth other than 8 is read as 16 bits, so callers
// check the depth first.
inline uint32_t Sample(const uint8_t* row, int64_t index, int32_t depth) {
  return depth == 8 ? row[index] : reinterpret_cast<const uint16_t*>(row)[index];
}

inline void Store(uint8_t* row, int64_t index, int32_t depth, uint32_t v) {
  if (depth == 8)
    row[index] = static_cast<uint8_t>(v);
  else
    reinterpret_cast<uint16_t*>(row)[index] = static_cast<uint16_t>(v);
}

using Curve = float (*)(float);
float GammaEncode22(float x) { return std::pow(x, 0.454545438f); }
float GammaEncode22Inverse(float x) { return std::pow(x, 2.2f); }
// Linear up to 0.0031308 and a power curve above it, worked out in double and narrowed once at the
// end. Input is expected in 0 to 1.
float GammaEncodeSRGB(float x) {
  const double v = x;
  return static_cast<float>(v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055);
}
// The constants are 1 / 12.92 and 1 / 1.055, so divisions become multiplications. The threshold is
// the encoded value at which the forward curve changes branch.
float GammaEncodeSRGBInverse(float x) {
  const double v = x;
  return static_cast<float>(v <= 0.040449936 ? v * 0.077399380804953566
                                             : std::pow((v + 0.055) * 0.94786729857819907, 2.4));
}
// The position in this table is the curve number callers pass to QVImageApplyGamma. Reordering
// changes the meaning of their numbers, and a new entry also needs the range check there widened.
constexpr Curve kCurves[4] = {GammaEncode22, GammaEncode22Inverse, GammaEncodeSRGB, GammaEncodeSRGBInverse};

}  // namespace

extern "C" {

int QVImageConvertToDepth(QVImageRef image, int32_t depth, QVImageRef* outImage) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  const int32_t from = QVImageGetDepth(image);
  // This comes before the check of the pair, so an image already at the requested depth is handed
  // back whatever that depth is. The caller gets the source with one more reference, not a copy.
  if (from == depth) return ImageHandleSame(image, outImage);
  if (!HandledPair(from, depth)) return kQVResultUnsupportedFormat;
  return QVGuard([&]() -> int {
    const _QVRect bounds = QVImageGetBounds(image);
    const int32_t planes = QVImageGetNumPlanes(image);
    ImageHandleHolder made;
    if (int err = ImageHandleCreate(bounds, depth, planes, QVImageGetColorSpaceType(image),
                                    QVImageGetTransparency(image), kQVImageDataSourceUnset, made.out()))
      return LogDepthFailure(err);
    // The widening and narrowing are those of the reads and writes of 8-bit samples.
    const QVImageIOFlags readFlags = from == 16 ? kQVImageIORead8Bit : 0;
    const QVImageIOFlags writeFlags = depth == 16 ? kQVImageIOWrite8Bit : 0;
    ImageBuffer row;
    // One byte per sample is enough in both directions, because the row holds 8-bit samples either
    // way: 100 pixels of 4 planes take 400 bytes.
    if (!row.Reserve(uint64_t(bounds.width) * planes)) return LogDepthFailure(kQVResultNotCreated);
    for (int32_t y = 0; y < bounds.height; ++y) {
      const _QVRect line = {bounds.x, bounds.y + y, bounds.width, 1};
      if (int err = QVImageRead2(image, line, QVImageGetLoPlane(image), -1, row.data(), 0, readFlags))
        return LogDepthFailure(err);
      if (int err = QVImageWrite2(made.get(), line, 0, -1, row.data(), 0, writeFlags)) return LogDepthFailure(err);
    }
    // Until this point the holder owns the new image, so an error in any row releases it and
    // *outImage stays null.
    return made.HandOut(outImage);
  });
}

int QVImageConvertToDepthWithTransparency(QVImageRef image, int32_t depth, QVImageRef* outImage) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  const int32_t from = QVImageGetDepth(image);
  // Both conditions must hold. An image of the right depth whose transparency value is not 1 is
  // rebuilt with four channels.
  if (from == depth && QVImageGetTransparency(image) == 1) return ImageHandleSame(image, outImage);
  if (!HandledPair(from, depth)) return kQVResultUnsupportedFormat;
  const int32_t planes = QVImageGetNumPlanes(image);
  // The loop below addresses samples 0 to 2 of each pixel and, with four planes, sample 3, so
  // other layouts are refused before anything is allocated.
  if (planes != 3 && planes != 4) {
    QV_LOG_EVENT(kQVResultUnsupportedFormat);
    return kQVResultUnsupportedFormat;
  }
  return QVGuard([&]() -> int {
    const _QVRect bounds = QVImageGetBounds(image);
    ImageHandleHolder made;
    if (int err = ImageHandleCreate(bounds, depth, 4, QVImageGetColorSpaceType(image), 1, kQVImageDataSourceUnset,
                                    made.out()))
      return LogDepthFailure(err);
    ImageBuffer in, out;
    // The two rows differ in layout and sample size: 100 pixels of 8-bit RGB need 300 bytes in,
    // and 800 bytes out at 16 bits with alpha.
    if (!in.Reserve(uint64_t(bounds.width) * planes * (from / 8)) ||
        !out.Reserve(uint64_t(bounds.width) * 4 * (depth / 8)))
      return LogDepthFailure(kQVResultNotCreated);
    // Already at the target depth, so it is stored without passing through Rescale.
    const uint32_t opaque = depth == 8 ? 0xFF : 0xFFFF;
    for (int32_t y = 0; y < bounds.height; ++y) {
      const _QVRect line = {bounds.x, bounds.y + y, bounds.width, 1};
      // No conversion flag here: samples arrive at the source's own depth and Rescale does the
      // work.
      if (int err = QVImageRead2(image, line, QVImageGetLoPlane(image), -1, in.data(), 0, 0))
        return LogDepthFailure(err);
      for (int64_t x = 0; x < bounds.width; ++x) {
        for (int32_t k = 0; k < 3; ++k)
          Store(out.data(), x * 4 + k, depth, Rescale(Sample(in.data(), x * planes + k, from), from, depth));
        const uint32_t alpha = planes == 4 ? Rescale(Sample(in.data(), x * planes + 3, from), from, depth) : opaque;
        Store(out.data(), x * 4 + 3, depth, alpha);
      }
      if (int err = QVImageWrite2(made.get(), line, 0, -1, out.data(), 0, 0)) return LogDepthFailure(err);
    }
    return made.HandOut(outImage);
  });
}

int QVImageApplyGamma(QVImageRef image, int32_t curve) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  if (QVImageGetDepth(image) != 16) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return kQVResultInconsistent;
  }
  // Keeps the index inside kCurves.
  if (curve < 0 || curve > 3) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  const int32_t planes = QVImageGetNumPlanes(image);
  if (planes < 3) {
    QV_LOG_EVENT(kQVResultUnsupportedFormat);
    return kQVResultUnsupportedFormat;
  }
  return QVGuard([&]() -> int {
    // With transparency the alpha channel is neither read nor written.
    const bool alpha = QVImageGetTransparency(image) != 0;
    const int32_t lo = QVImageGetLoPlane(image);
    // Alpha is taken as the last plane. With planes 0 to 3 and transparency, hi is 2 and count is
    // 3, so each pixel occupies three samples in the row.
    const int32_t hi = alpha ? QVImageGetHiPlane(image) - 1 : -1;
    const int32_t count = alpha ? planes - 1 : planes;
    const _QVRect bounds = QVImageGetBounds(image);
    ImageBuffer row;
    if (!row.Reserve(uint64_t(bounds.width) * count * 2)) {
      QV_LOG_EVENT(kQVResultNotCreated);
      return kQVResultNotCreated;
    }
    auto* samples = reinterpret_cast<uint16_t*>(row.data());
    const Curve f = kCurves[curve];
    for (int32_t y = 0; y < bounds.height; ++y) {
      const _QVRect line = {bounds.x, bounds.y + y, bounds.width, 1};
      if (int err = QVImageRead2(image, line, lo, hi, samples, 0, 0)) return err;
      for (int64_t x = 0; x < bounds.width; ++x) {
        // Only the first three samples of a pixel go through the curve. A fourth one without
        // transparency is written back as it was read.
        for (int32_t k = 0; k < 3; ++k) {
          uint16_t& s = samples[x * count + k];
          // The curves work on 0 to 1, hence the scaling both ways. Conversion to an integer
          // truncates: 32768 with curve 1 gives about 14263.4 and is stored as 14263. The negated
          // test also sends a NaN to 0, and the upper clamp keeps the cast in range.
          const float v = f(static_cast<float>(s) / 65535.0f) * 65535.0f;
          s = !(v > 0.0f) ? 0 : v >= 65535.0f ? 65535 : static_cast<uint16_t>(v);
        }
      }
      // Rows go back into the source itself, so after an error the rows already written stay
      // converted.
      if (int err = QVImageWrite2(image, line, lo, hi, samples, 0, 0)) return err;
    }
    return 0;
  });
}

}  // extern "C"
