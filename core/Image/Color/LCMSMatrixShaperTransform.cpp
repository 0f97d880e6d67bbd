// The tabled conversion between two RGB matrix-shaper profiles: when it applies, its tables and
// matrix from the profiles' curves and colorants, and the conversion of a row.
#include "LCMSMatrixShaperTransform.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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

void MatrixShaperTransform::convert(const uint8_t* in, uint8_t* out, size_t width) const {
  const size_t inStep = size_t(fInBytes) * fInChannels, outStep = size_t(fOutBytes) * fOutChannels;
  for (size_t i = 0; i < width; ++i, in += inStep, out += outStep) {
    float linear[3];
    for (int c = 0; c < 3; ++c) {
      uint32_t code;
      if (fInBytes == 1) {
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
      if (fOutBytes == 1) {
        out[c] = uint8_t(value);
      } else {
        const auto wide = uint16_t(value);
        std::memcpy(out + 2 * c, &wide, sizeof wide);
      }
    }
  }
}

}  // namespace colortransform
