// The develop's output into a matrix-and-curves RGB profile (sRGB, Adobe RGB, most camera-independent
// working spaces): linear ProPhoto through the two profiles' matrices joined in float, then each channel's
// encoding read from a table, instead of a float transform that evaluates the curve for every sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "QVColorProfile.h"

class QVStackMatrixEncode {
 public:
  QVStackMatrixEncode() = default;
  ~QVStackMatrixEncode();
  QVStackMatrixEncode(const QVStackMatrixEncode&) = delete;
  QVStackMatrixEncode& operator=(const QVStackMatrixEncode&) = delete;

  // The encoder from linear ProPhoto into the target with the intent, shared by every render into that
  // profile; null when the target is no matrix-and-curves profile, or when the encoder would part from
  // Little CMS's own conversion by more than one 16-bit level on any colour of its check (then that
  // conversion serves).
  static std::shared_ptr<const QVStackMatrixEncode> For(QVColorProfileRef target, QVColorProfileRenderIntent intent);

  // Pixels of three floats (linear ProPhoto, clamped to 0..1) to the target's levels in 8 or 16 bits.
  void toBytes(const float* in, uint8_t* out, size_t pixels) const;
  void toWords(const float* in, uint16_t* out, size_t pixels) const;

 private:
  bool make(QVColorProfileRef linear, QVColorProfileRef target);
  bool agreesWithLittleCMS(QVColorProfileRef linear, QVColorProfileRef target, QVColorProfileRenderIntent intent) const;
  void toLevels(const float* in, float* out, size_t pixels) const;
  float encode(int channel, float v) const;
  // Runs of pixels through toLevels, each level quantised by the function.
  template <typename Sample, typename Quantise>
  void toSamples(const float* in, Sample* out, size_t pixels, Quantise quantise) const {
    constexpr size_t kRun = 256;
    float levels[kRun * 3];
    for (size_t p = 0; p < pixels; p += kRun) {
      const size_t n = pixels - p < kRun ? pixels - p : kRun;
      toLevels(in + p * 3, levels, n);
      for (size_t i = 0; i < n * 3; ++i) out[p * 3 + i] = quantise(levels[i]);
    }
  }

  float fMatrix[9] = {};
  std::vector<float> fTables[3];
  // The target's curves reversed (Little CMS's curves), for levels outside the tables.
  void* fCurves[3] = {nullptr, nullptr, nullptr};
};
