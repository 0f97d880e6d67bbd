// The tabled conversion between two RGB matrix-shaper profiles: when it applies, its tables and
// matrix from the profiles' curves and colorants, and the conversion of a row.
#include "LCMSMatrixShaperTransform.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace colortransform {

namespace {

constexpr uint32_t kOutputSteps = 65536;

const cmsTagSignature kLookupTags[] = {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag, cmsSigBToA0Tag,
                                       cmsSigBToA1Tag, cmsSigBToA2Tag, cmsSigDToB0Tag, cmsSigDToB1Tag,
                                       cmsSigDToB2Tag, cmsSigBToD0Tag, cmsSigBToD1Tag, cmsSigBToD2Tag};
const cmsTagSignature kCurveTags[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
const cmsTagSignature kColorantTags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};

// An RGB profile that Little CMS converts through its matrix and curves (no lookup table takes
// precedence) and whose black is zero, so black-point compensation changes nothing. Its
// colorants as the matrix's columns (RGB to XYZ) and its curves.
bool ReadMatrixShaper(cmsHPROFILE profile, double matrix[3][3], const cmsToneCurve* curves[3]) {
  if (!profile || cmsGetColorSpace(profile) != cmsSigRgbData || cmsGetPCS(profile) != cmsSigXYZData ||
      !cmsIsMatrixShaper(profile))
    return false;
  for (cmsTagSignature tag : kLookupTags)
    if (cmsIsTag(profile, tag)) return false;
  for (int c = 0; c < 3; ++c) {
    const auto* colorant = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, kColorantTags[c]));
    curves[c] = static_cast<const cmsToneCurve*>(cmsReadTag(profile, kCurveTags[c]));
    if (!colorant || !curves[c] || std::fabs(cmsEvalToneCurveFloat(curves[c], 0.0f)) > 1e-7f) return false;
    matrix[0][c] = colorant->X;
    matrix[1][c] = colorant->Y;
    matrix[2][c] = colorant->Z;
  }
  return true;
}

bool Invert(const double m[3][3], double out[3][3]) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  if (std::fabs(det) < 1e-12) return false;
  out[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
  out[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
  out[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
  out[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
  out[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
  out[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
  out[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
  out[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
  out[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
  return true;
}

// 8 or 16 bits per sample, 3 colour channels with at most one extra, interleaved, no float,
// no swapped or reversed order.
bool Plain(uint32_t format, uint32_t& bytes, uint32_t& channels) {
  bytes = T_BYTES(format);
  channels = T_CHANNELS(format) + T_EXTRA(format);
  return (bytes == 1 || bytes == 2) && T_CHANNELS(format) == 3 && T_EXTRA(format) <= 1 && !T_FLOAT(format) &&
         !T_PLANAR(format) && !T_DOSWAP(format) && !T_SWAPFIRST(format) && !T_FLAVOR(format) && !T_ENDIAN16(format) &&
         T_COLORSPACE(format) == PT_RGB;
}

}  // namespace

std::unique_ptr<MatrixShaperTransform> MatrixShaperTransform::create(void* sourceProfile, void* targetProfile,
                                                                     uint32_t inFormat, uint32_t outFormat,
                                                                     uint32_t lcmsIntent) {
  // Matrix shapers take the same matrix for the perceptual and the relative intent.
  if (lcmsIntent != INTENT_PERCEPTUAL && lcmsIntent != INTENT_RELATIVE_COLORIMETRIC) return nullptr;
  std::unique_ptr<MatrixShaperTransform> made(new MatrixShaperTransform());
  if (!Plain(inFormat, made->fInBytes, made->fInChannels) || !Plain(outFormat, made->fOutBytes, made->fOutChannels))
    return nullptr;
  double toXYZ[3][3], fromXYZ[3][3], target[3][3];
  const cmsToneCurve* inCurves[3];
  const cmsToneCurve* outCurves[3];
  if (!ReadMatrixShaper(static_cast<cmsHPROFILE>(sourceProfile), toXYZ, inCurves) ||
      !ReadMatrixShaper(static_cast<cmsHPROFILE>(targetProfile), target, outCurves) || !Invert(target, fromXYZ))
    return nullptr;
  // A sampled destination curve is evaluated by Little CMS at the 16-bit code nearest the linear
  // value, in steps as large as its slope (16 levels at the toe of some): only curves given by
  // their formula are tabled here.
  for (const cmsToneCurve* curve : outCurves)
    if (cmsGetToneCurveParametricType(curve) == 0) return nullptr;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += fromXYZ[i][k] * toXYZ[k][j];
      made->fMatrix[i][j] = float(sum);
    }
  const uint32_t codes = made->fInBytes == 1 ? 256 : 65536;
  const float top = float(codes - 1);
  made->fOutMax = made->fOutBytes == 1 ? 255.0f : 65535.0f;
  for (int c = 0; c < 3; ++c) {
    made->fInput[c].resize(codes);
    for (uint32_t v = 0; v < codes; ++v) made->fInput[c][v] = cmsEvalToneCurveFloat(inCurves[c], float(v) / top);
    // The destination's curve the way Little CMS reverses it for its own output stage.
    cmsToneCurve* reversed = cmsReverseToneCurve(outCurves[c]);
    if (!reversed) return nullptr;
    made->fOutput[c].resize(kOutputSteps + 1);
    for (uint32_t k = 0; k <= kOutputSteps; ++k) {
      const float u = float(k) / float(kOutputSteps);
      made->fOutput[c][k] = cmsEvalToneCurveFloat(reversed, u * u);
    }
    cmsFreeToneCurve(reversed);
  }
  return made;
}

uint32_t MatrixShaperTransform::encode(int channel, float linear) const {
  const float clamped = std::clamp(linear, 0.0f, 1.0f);
  const float position = std::sqrt(clamped) * float(kOutputSteps);
  const uint32_t k = std::min(uint32_t(position), kOutputSteps - 1);
  const float t = position - float(k);
  const std::vector<float>& table = fOutput[channel];
  const float value = table[k] + t * (table[k + 1] - table[k]);
  return uint32_t(std::clamp(value * fOutMax + 0.5f, 0.0f, fOutMax));
}

template <uint32_t InBytes, uint32_t OutBytes>
void MatrixShaperTransform::convertPixel(const uint8_t* in, uint8_t* out) const {
  float linear[3];
  for (int c = 0; c < 3; ++c) {
    uint32_t code;
    if constexpr (InBytes == 1) {
      code = in[c];
    } else {
      uint16_t wide;
      std::memcpy(&wide, in + 2 * c, sizeof wide);
      code = wide;
    }
    linear[c] = fInput[c][code];
  }
  for (int c = 0; c < 3; ++c) {
    const float mixed = fMatrix[c][0] * linear[0] + fMatrix[c][1] * linear[1] + fMatrix[c][2] * linear[2];
    const uint32_t value = encode(c, mixed);
    if constexpr (OutBytes == 1) {
      out[c] = uint8_t(value);
    } else {
      const auto wide = uint16_t(value);
      std::memcpy(out + 2 * c, &wide, sizeof wide);
    }
  }
}

template <uint32_t InBytes, uint32_t OutBytes>
void MatrixShaperTransform::convertRow(const uint8_t* in, uint8_t* out, size_t width) const {
  const size_t inStep = size_t(InBytes) * fInChannels, outStep = size_t(OutBytes) * fOutChannels;
  size_t i = 0;
#if defined(__SSE2__)
  // Four pixels at a time: the source codes and the destination curve's table read one by one,
  // the matrix, the clamps, the square root and the curve's interpolation on four samples at
  // once, each an operation of the one-pixel road in the same order (no fused multiply-add).
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), steps = _mm_set1_ps(float(kOutputSteps));
  const __m128 outMax = _mm_set1_ps(fOutMax), half = _mm_set1_ps(0.5f);
  const __m128i lastStep = _mm_set1_epi32(int32_t(kOutputSteps));
  for (; i + 4 <= width; i += 4, in += 4 * inStep, out += 4 * outStep) {
    alignas(16) float linear[3][4];
    for (size_t p = 0; p < 4; ++p)
      for (int c = 0; c < 3; ++c) {
        uint32_t code;
        if constexpr (InBytes == 1) {
          code = in[p * inStep + size_t(c)];
        } else {
          uint16_t wide;
          std::memcpy(&wide, in + p * inStep + 2 * size_t(c), sizeof wide);
          code = wide;
        }
        linear[c][p] = fInput[c][code];
      }
    const __m128 r = _mm_load_ps(linear[0]), g = _mm_load_ps(linear[1]), b = _mm_load_ps(linear[2]);
    alignas(16) int32_t values[3][4];
    for (int c = 0; c < 3; ++c) {
      const __m128 mixed =
          _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(fMatrix[c][0]), r), _mm_mul_ps(_mm_set1_ps(fMatrix[c][1]), g)),
                     _mm_mul_ps(_mm_set1_ps(fMatrix[c][2]), b));
      const __m128 clamped = _mm_min_ps(_mm_max_ps(mixed, zero), one);
      const __m128 position = _mm_mul_ps(_mm_sqrt_ps(clamped), steps);
      __m128i k = _mm_cvttps_epi32(position);
      // The last grid step holds position kOutputSteps itself (a linear value of 1).
      k = _mm_add_epi32(k, _mm_cmpeq_epi32(k, lastStep));
      const __m128 t = _mm_sub_ps(position, _mm_cvtepi32_ps(k));
      alignas(16) int32_t steps4[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(steps4), k);
      const float* table = fOutput[c].data();
      const __m128 low = _mm_setr_ps(table[steps4[0]], table[steps4[1]], table[steps4[2]], table[steps4[3]]);
      const __m128 high =
          _mm_setr_ps(table[steps4[0] + 1], table[steps4[1] + 1], table[steps4[2] + 1], table[steps4[3] + 1]);
      const __m128 value = _mm_add_ps(low, _mm_mul_ps(t, _mm_sub_ps(high, low)));
      const __m128 scaled = _mm_min_ps(_mm_max_ps(_mm_add_ps(_mm_mul_ps(value, outMax), half), zero), outMax);
      _mm_store_si128(reinterpret_cast<__m128i*>(values[c]), _mm_cvttps_epi32(scaled));
    }
    for (size_t p = 0; p < 4; ++p)
      for (int c = 0; c < 3; ++c) {
        if constexpr (OutBytes == 1) {
          out[p * outStep + size_t(c)] = uint8_t(values[c][p]);
        } else {
          const auto wide = uint16_t(values[c][p]);
          std::memcpy(out + p * outStep + 2 * size_t(c), &wide, sizeof wide);
        }
      }
  }
#endif
  for (; i < width; ++i, in += inStep, out += outStep) convertPixel<InBytes, OutBytes>(in, out);
}

void MatrixShaperTransform::convert(const uint8_t* in, uint8_t* out, size_t width) const {
  if (fInBytes == 1 && fOutBytes == 1)
    convertRow<1, 1>(in, out, width);
  else if (fInBytes == 1)
    convertRow<1, 2>(in, out, width);
  else if (fOutBytes == 1)
    convertRow<2, 1>(in, out, width);
  else
    convertRow<2, 2>(in, out, width);
}

}  // namespace colortransform
