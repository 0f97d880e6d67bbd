// Buffer conversions between integer samples and half or single floats, by rows and pixels.
#include "QVImageConvertData.h"

#include <algorithm>

#include "HalfFloat.h"
#include "QVLog.h"

namespace {

// Converts rows of samples between integer and floating form, where full integer scale stands for
// 1.0. An exported function picks a conversion, ConvertAtDepth checks the arguments and picks the
// integer type, and WalkPixels steps through both buffers calling the conversion for each sample.
// The scale constants are specialised for 8 and 16 bits, and the zero of the general template is
// not meant for use, so another integer type needs its own pair. Nothing is kept between calls.
template <class Int>
constexpr float kToUnit = 0.0f;
// 1/255, so that 255 maps to 1.0.
template <>
constexpr float kToUnit<uint8_t> = 0.00392156886f;
// 1/65535, the same rule for 16 bits.
template <>
constexpr float kToUnit<uint16_t> = 1.52590219e-05f;

// Serves both as the factor and upper clamp of FromUnit and as the opaque value of an added fourth
// sample.
template <class Int>
constexpr float kFull = 0.0f;
template <>
constexpr float kFull<uint8_t> = 255.0f;
template <>
constexpr float kFull<uint16_t> = 65535.0f;

// Truncates f x full scale toward zero; values outside 0..1 (and NaN) are clamped.
template <class Int>
inline Int FromUnit(float f) {
  // There is no rounding: 0.5 in 8 bits is 127.5 and gives 127, and 0.25 is 63.75 and gives 63.
  const float scaled = f * kFull<Int>;
  // Written as a negated test because every comparison with NaN is false; with scaled <= 0 a NaN
  // would pass on to the cast, which is undefined for it.
  if (!(scaled > 0.0f)) return 0;
  // Clamping before the cast keeps values such as 2.0 or infinity out of it, as they do not fit
  // the integer type.
  if (scaled >= kFull<Int>) return static_cast<Int>(kFull<Int>);
  return static_cast<Int>(scaled);
}

// Walks the pixels of both buffers with the channel rule and calls convert(src, dst) per
// converted sample and fill(dst) for an appended fourth sample.
template <class Src, class Dst, class Convert, class Fill>
void WalkPixels(const void* source, int64_t sourceRowBytes, int32_t sourceChannels, void* destination,
                int64_t destinationRowBytes, int32_t destinationChannels, int32_t rows, int32_t pixels, Convert convert,
                Fill fill) {
  const int32_t common = std::min(sourceChannels, destinationChannels);
  // From 3 to 4 channels, common is 3, the source moves on by 3 and the destination by 4, and the
  // gap gets the fill value. From 4 to 3 the steps are swapped and the fourth source sample is
  // skipped.
  const bool addFourth = sourceChannels == 3 && destinationChannels == 4;
  const bool dropFourth = sourceChannels == 4 && destinationChannels == 3;
  const int32_t sourceStep = addFourth || dropFourth ? sourceChannels : common;
  const int32_t destinationStep = addFourth || dropFourth ? destinationChannels : common;
  for (int32_t row = 0; row < rows; ++row) {
    // Each row starts from the base address plus a byte offset computed in 64 bits, so padding at
    // the end of a row is skipped and large buffers do not overflow the product. Row bytes count
    // bytes, whatever the sample type.
    const Src* s = reinterpret_cast<const Src*>(static_cast<const uint8_t*>(source) + row * sourceRowBytes);
    Dst* d = reinterpret_cast<Dst*>(static_cast<uint8_t*>(destination) + row * destinationRowBytes);
    for (int32_t i = 0; i < pixels; ++i) {
      for (int32_t k = 0; k < common; ++k) d[k] = convert(s[k]);
      if (addFourth) d[3] = fill();
      s += sourceStep;
      d += destinationStep;
    }
  }
}

// Zero rows or pixels are valid and convert nothing. Row bytes are not examined, so the caller
// must make them fit the channels and pixels.
int CheckArguments(const void* source, const void* destination, int32_t sourceChannels, int32_t destinationChannels,
                   int32_t rows, int32_t pixels) {
  if (!source || !destination || sourceChannels < 1 || destinationChannels < 1 || rows < 0 || pixels < 0) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return 0;
}

// The three conversions, each for 8- or 16-bit integer samples.
template <class Int>
struct ToHalf {
  static void Run(const void* s, int64_t srb, int32_t sc, void* d, int64_t drb, int32_t dc, int32_t rows, int32_t px) {
    // Half floats travel as their 16-bit patterns, hence uint16_t as the destination type. The
    // fill 0x3C00 is the pattern of 1.0, the value a full integer sample also reaches.
    WalkPixels<Int, uint16_t>(
        s, srb, sc, d, drb, dc, rows, px, [](Int v) { return FloatToHalf(static_cast<float>(v) * kToUnit<Int>); },
        [] { return uint16_t{0x3C00}; });
  }
};

// Widens each half to float before scaling: a half of 0.5 becomes 32767 in 16 bits, and values
// above 1.0 are cut to full scale.
template <class Int>
struct FromHalf {
  static void Run(const void* s, int64_t srb, int32_t sc, void* d, int64_t drb, int32_t dc, int32_t rows, int32_t px) {
    WalkPixels<uint16_t, Int>(
        s, srb, sc, d, drb, dc, rows, px, [](uint16_t h) { return FromUnit<Int>(HalfToFloat(h)); },
        [] { return static_cast<Int>(kFull<Int>); });
  }
};

// Reads the source as floats, so its rows must be aligned for float access.
template <class Int>
struct FromFloat {
  static void Run(const void* s, int64_t srb, int32_t sc, void* d, int64_t drb, int32_t dc, int32_t rows, int32_t px) {
    WalkPixels<float, Int>(
        s, srb, sc, d, drb, dc, rows, px, [](float f) { return FromUnit<Int>(f); },
        [] { return static_cast<Int>(kFull<Int>); });
  }
};

// Checks the arguments, then runs the conversion for the integer depth: 8 or 16 bits, else 1025.
template <template <class> class Conversion>
int ConvertAtDepth(int32_t depth, const void* s, int64_t srb, int32_t sc, void* d, int64_t drb, int32_t dc,
                   int32_t rows, int32_t px) {
  // Arguments are checked before the depth, so a null buffer with depth 32 reports
  // kQVResultBadParam and not kQVResultUnsupported.
  if (int err = CheckArguments(s, d, sc, dc, rows, px)) return err;
  if (depth == 8)
    Conversion<uint8_t>::Run(s, srb, sc, d, drb, dc, rows, px);
  else if (depth == 16)
    Conversion<uint16_t>::Run(s, srb, sc, d, drb, dc, rows, px);
  else
    return kQVResultUnsupported;
  return 0;
}

}  // namespace

extern "C" {

// Here depth describes the source, the integer side; the destination is always half float.
int QVImageConvertDataToFloat16(int32_t depth, const void* source, int64_t sourceRowBytes, int32_t sourceChannels,
                                void* destination, int64_t destinationRowBytes, int32_t destinationChannels,
                                int32_t rows, int32_t pixelsPerRow) {
  return ConvertAtDepth<ToHalf>(depth, source, sourceRowBytes, sourceChannels, destination, destinationRowBytes,
                                destinationChannels, rows, pixelsPerRow);
}

// In this direction depth describes the destination, and the source samples are two bytes each.
int QVImageConvertDataFromFloat16(int32_t depth, const void* source, int64_t sourceRowBytes, int32_t sourceChannels,
                                  void* destination, int64_t destinationRowBytes, int32_t destinationChannels,
                                  int32_t rows, int32_t pixelsPerRow) {
  return ConvertAtDepth<FromHalf>(depth, source, sourceRowBytes, sourceChannels, destination, destinationRowBytes,
                                  destinationChannels, rows, pixelsPerRow);
}

int QVImageConvertDataFromFloat32(int32_t depth, const void* source, int64_t sourceRowBytes, int32_t sourceChannels,
                                  void* destination, int64_t destinationRowBytes, int32_t destinationChannels,
                                  int32_t rows, int32_t pixelsPerRow) {
  return ConvertAtDepth<FromFloat>(depth, source, sourceRowBytes, sourceChannels, destination, destinationRowBytes,
                                   destinationChannels, rows, pixelsPerRow);
}

}  // extern "C"
