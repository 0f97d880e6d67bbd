// The HDR merger: bracketed linear exposures of one scene combined into one radiance image, with
// brackets dropped where a moving subject departs from the key frame, and the brackets aligned.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QVRawFileSet;

// Each bracket's samples are scaled by 2^-(EV - base EV) onto the base exposure's scale; a pixel
// is the weighted mean of those estimates, with weights that fall to 0 within 2 % of white and at
// the noise floor and grow with the bracket's exposure (its lower noise). Deghosting keeps the
// key frame as reference and drops, at a pixel, each bracket that departs from it by more than k
// noise deviations (k = 6, 4, 3, 2 for levels 1 to 4; level 0 tests nothing). The radiance is
// stored in 16 bits scaled by 2^-m, m the whole stops that put its 99.9th percentile under white.
class QVRawMergeHDR {
 public:
  // Finds the shifts of 8-bit brightness planes onto the reference's (QVOpenCVCalls::alignExposures
  // without its bit count); false when it could not.
  using Aligner = std::function<bool(int32_t count, int32_t reference, const uint8_t* const* planes, int32_t width,
                                     int32_t height, std::vector<std::array<int32_t, 2>>& shifts)>;

  // The longest side of the brightness planes the shifts are found on.
  static constexpr int32_t kAlignSide = 1024;

  // 0 (off) to 4 (very high); others are clamped.
  void setGhostLevel(int32_t level);
  int32_t ghostLevel() const { return fGhostLevel; }
  void setAlign(bool align) { fAlign = align; }
  void setAligner(Aligner aligner) { fAligner = std::move(aligner); }
  // The reference of deghosting and the source of a pixel no bracket measured: a position of the
  // set or -1 (then the base exposure, else the middle bracket).
  void setKeyFrameIndex(int32_t index) { fKeyFrame = index; }
  // A flag polled per band of rows: once set the merge stops and gives no pixels (code 1007).
  void setCancelPtr(const bool* cancel) { fCancel = cancel; }

  // Merges the set: a buffer of the brackets' size of interleaved 16-bit R, G, B samples that the
  // caller frees with freePixels, or null with lastCode() 1005 (no brackets, sizes that differ),
  // 1002 (no memory) or 1007 (cancelled). Aligning needs an aligner: shifts the set lacks are
  // found (on planes of at most kAlignSide) and kept in it for later merges at other sizes.
  uint16_t* mergeSet(QVRawFileSet& set, bool proxy);
  static void freePixels(uint16_t* pixels);

  int32_t lastCode() const { return fCode; }
  // m of the last merge: the stored samples are the radiance at the base exposure times 2^-m.
  float mergeExposure() const { return fMergeExposure; }
  // The share of weight deghosting dropped per pixel (0-255), of the merged size.
  const std::vector<uint8_t>& ghostBuffer() const { return fGhost; }
  // The last merge's radiance at the base exposure's scale (16-bit white is 65535), R, G, B floats.
  const std::vector<float>& radiance() const { return fRadiance; }
  // The share (0 to 1) of pixels where deghosting dropped anything in the last merge.
  double ghostShare() const { return fGhostShare; }

 private:
  bool findShifts(QVRawFileSet& set, int32_t reference);

  Aligner fAligner;
  std::vector<uint8_t> fGhost;
  std::vector<float> fRadiance;
  const bool* fCancel = nullptr;
  double fGhostShare = 0;
  float fMergeExposure = 0;
  int32_t fGhostLevel = 2;
  int32_t fKeyFrame = -1;
  int32_t fCode = 0;
  bool fAlign = true;
};
