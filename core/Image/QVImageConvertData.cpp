// Buffer conversions between integer samples and half or single floats, by rows and pixels.
#include "QVImageConvertData.h"

#include <algorithm>

#include "HalfFloat.h"
#include "QVLog.h"

namespace {

template <class Int>
constexpr float kToUnit = 0.0f;
template <>
constexpr float kToUnit<uint8_t> = 0.00392156886f;
template <>
constexpr float kToUnit<uint16_t> = 1.52590219e-05f;

template <class Int>
constexpr float kFull = 0.0f;
template <>
constexpr float kFull<uint8_t> = 255.0f;
template <>
constexpr float kFull<uint16_t> = 65535.0f;

// Truncates f x full scale toward zero; values outside 0..1 (and NaN) are clamped.
template <class Int>
inline Int FromUnit(float f) {
  const float scaled = f * kFull<Int>;
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= kFull<Int>) return static_cast<Int>(kFull<Int>);
  return static_cast<Int>(scaled);
}

// Walks the pixels of both buffers with the channel rule and calls convert(src, dst) per
// converted sample and fill(dst) for an appended fourth sample.
template <class Src, class Dst, class Convert, class Fill>
void WalkPixels(const void* source, int64_t sourceRowBytes, int32_t sourceChannels, void* destination,
                int64_t destinationRowBytes, int32_t destinationChannels, int32_t rows, int32_t pixels,
                Convert convert, Fill fill) {
  const int32_t common = std::min(sourceChannels, destinationChannels);
  const bool addFourth = sourceChannels == 3 && destinationChannels == 4;
  const bool dropFourth = sourceChannels == 4 && destinationChannels == 3;
  const int32_t sourceStep = addFourth || dropFourth ? sourceChannels : common;
  const int32_t destinationStep = addFourth || dropFourth ? destinationChannels : common;
  for (int32_t row = 0; row < rows; ++row) {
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

int CheckArguments(const void* source, const void* destination, int32_t sourceChannels, int32_t destinationChannels,
                   int32_t rows, int32_t pixels) {
  if (!source || !destination || sourceChannels < 1 || destinationChannels < 1 || rows < 0 || pixels < 0) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return 0;
}

template <class Int>
void ToHalf(const void* s, int64_t srb, int32_t sc, void* d, int64_t drb, int32_t dc, int32_t rows, int32_t px) {
  WalkPixels<Int, uint16_t>(
      s, srb, sc, d, drb, dc, rows, px,
      [](Int v) { return FloatToHalf(static_cast<float>(v) * kToUnit<Int>); }, [] { return uint16_t{0x3C00}; });
}

template <class Int>
void FromHalf(const void* s, int64_t srb, int32_t sc, void* d, int64_t drb, int32_t dc, int32_t rows, int32_t px) {
  WalkPixels<uint16_t, Int>(
      s, srb, sc, d, drb, dc, rows, px, [](uint16_t h) { return FromUnit<Int>(HalfToFloat(h)); },
      [] { return static_cast<Int>(kFull<Int>); });
}

template <class Int>
void FromFloat(const void* s, int64_t srb, int32_t sc, void* d, int64_t drb, int32_t dc, int32_t rows, int32_t px) {
  WalkPixels<float, Int>(
      s, srb, sc, d, drb, dc, rows, px, [](float f) { return FromUnit<Int>(f); },
      [] { return static_cast<Int>(kFull<Int>); });
}

}  // namespace

extern "C" {

int QVImageConvertDataToFloat16(int32_t depth, const void* source, int64_t sourceRowBytes, int32_t sourceChannels,
                                void* destination, int64_t destinationRowBytes, int32_t destinationChannels,
                                int32_t rows, int32_t pixelsPerRow) {
  if (int err = CheckArguments(source, destination, sourceChannels, destinationChannels, rows, pixelsPerRow))
    return err;
  if (depth == 8)
    ToHalf<uint8_t>(source, sourceRowBytes, sourceChannels, destination, destinationRowBytes, destinationChannels,
                    rows, pixelsPerRow);
  else if (depth == 16)
    ToHalf<uint16_t>(source, sourceRowBytes, sourceChannels, destination, destinationRowBytes, destinationChannels,
                     rows, pixelsPerRow);
  else
    return kQVResultUnsupported;
  return 0;
}

int QVImageConvertDataFromFloat16(int32_t depth, const void* source, int64_t sourceRowBytes, int32_t sourceChannels,
                                  void* destination, int64_t destinationRowBytes, int32_t destinationChannels,
                                  int32_t rows, int32_t pixelsPerRow) {
  if (int err = CheckArguments(source, destination, sourceChannels, destinationChannels, rows, pixelsPerRow))
    return err;
  if (depth == 8)
    FromHalf<uint8_t>(source, sourceRowBytes, sourceChannels, destination, destinationRowBytes, destinationChannels,
                      rows, pixelsPerRow);
  else if (depth == 16)
    FromHalf<uint16_t>(source, sourceRowBytes, sourceChannels, destination, destinationRowBytes, destinationChannels,
                       rows, pixelsPerRow);
  else
    return kQVResultUnsupported;
  return 0;
}

int QVImageConvertDataFromFloat32(int32_t depth, const void* source, int64_t sourceRowBytes, int32_t sourceChannels,
                                  void* destination, int64_t destinationRowBytes, int32_t destinationChannels,
                                  int32_t rows, int32_t pixelsPerRow) {
  if (int err = CheckArguments(source, destination, sourceChannels, destinationChannels, rows, pixelsPerRow))
    return err;
  if (depth == 8)
    FromFloat<uint8_t>(source, sourceRowBytes, sourceChannels, destination, destinationRowBytes, destinationChannels,
                       rows, pixelsPerRow);
  else if (depth == 16)
    FromFloat<uint16_t>(source, sourceRowBytes, sourceChannels, destination, destinationRowBytes,
                        destinationChannels, rows, pixelsPerRow);
  else
    return kQVResultUnsupported;
  return 0;
}

}  // extern "C"
