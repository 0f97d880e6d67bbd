// Evaluating a lens's calibrated models.
#include "LumoraLensModel.h"

#include <cmath>

// Call this before map(), which relies on the scales and shifts set here. A false return leaves
// those as they were.
bool LumoraLensModel::set(const lfLens& lens, float cropFactor, float focalLength, int32_t width, int32_t height) {
  fHasDistortion = lens.InterpolateDistortion(focalLength, fDistortion) && fDistortion.Model != LF_DIST_MODEL_NONE;
  fHasFringe = lens.InterpolateTCA(focalLength, fFringe) && fFringe.Model != LF_TCA_MODEL_NONE;
  if (!fHasDistortion && !fHasFringe) return false;
  // The database's coordinates: the calibration's sensor and aspect against this frame's.
  const double w = width >= 2 ? width : 2, h = height >= 2 ? height : 2;
  // Both sides were raised to at least 2, so the divisions by w - 1 and h - 1 below cannot be by
  // zero.
  const double size = std::min(w, h);
  const double imageAspect = std::max(w, h) / size;
  const double calibrationAspect = lens.AspectRatio > 0 ? lens.AspectRatio : 1.5;
  const double calibrationCrop = lens.CropFactor > 0 ? lens.CropFactor : cropFactor;
  // Ratio of the two half-diagonals in calibration units. With equal aspects, a calibration crop
  // of 1 and a camera crop of 1.5 give 0.667: the frame covers only the inner two thirds of the
  // calibrated radius.
  const double correction = 1.0 / std::sqrt(calibrationAspect * calibrationAspect + 1) * calibrationCrop /
                            cropFactor * std::sqrt(imageAspect * imageAspect + 1);
  // The first and last pixel centres of each side lie at -/+ the side over the shorter one.
  fScaleX = 2.0 * (w / size) / (w - 1) * correction;
  // For 6000 x 4000 and a correction of 1, x runs from -1.5 to 1.5 and y from -1 to 1.
  fScaleY = 2.0 * (h / size) / (h - 1) * correction;
  fMidX = (w - 1) * 0.5, fMidY = (h - 1) * 0.5;
  fShiftX = lens.CenterX * correction, fShiftY = lens.CenterY * correction;
  return true;
}

double LumoraLensModel::distortion(double r2) const {
  if (!fHasDistortion) return 1.0;
  const float* k = fDistortion.Terms;
  switch (fDistortion.Model) {
    case LF_DIST_MODEL_POLY3:
      // The constant term keeps radius 1 fixed: r2 = 1 gives 1 whatever k[0] is. PTLens below does
      // the same, while poly5 is fixed at the centre instead.
      return 1.0 - k[0] + k[0] * r2;
    case LF_DIST_MODEL_POLY5:
      return 1.0 + k[0] * r2 + k[1] * r2 * r2;
    case LF_DIST_MODEL_PTLENS: {
      const double r = std::sqrt(r2);
      return k[0] * r2 * r + k[1] * r2 + k[2] * r + 1.0 - k[0] - k[1] - k[2];
    }
    default:
      return 1.0;
  }
}

double LumoraLensModel::fringe(int channel, double r) const {
  if (!fHasFringe) return 1.0;
  const float* t = fFringe.Terms;
  switch (fFringe.Model) {
    case LF_TCA_MODEL_LINEAR:
      return t[channel];
    case LF_TCA_MODEL_POLY3:  // v, c, b of red, then of blue, interleaved
      return t[4 + channel] * r * r + t[2 + channel] * r + t[channel];
    default:
      return 1.0;
  }
}

void LumoraLensModel::map(double x, double y, float out[6]) const {
  // The database counts pixels from 0 at their centres.
  const double nx = (x - 0.5 - fMidX) * fScaleX - fShiftX, ny = (y - 0.5 - fMidY) * fScaleY - fShiftY;
  // Distortion comes first because the fringe factors are evaluated at the already distorted green
  // radius r, not at the corrected one.
  const double f = distortion(nx * nx + ny * ny);
  const double gx = nx * f, gy = ny * f;
  const double r = std::sqrt(gx * gx + gy * gy);
  const double red = fringe(0, r), blue = fringe(1, r);
  // Exact inverse of the forward step above, so when all factors are 1 a point maps to itself,
  // apart from rounding.
  auto backX = [&](double v) { return float((v + fShiftX) / fScaleX + fMidX + 0.5); };
  auto backY = [&](double v) { return float((v + fShiftY) / fScaleY + fMidY + 0.5); };
  out[0] = backX(gx * red), out[1] = backY(gy * red);
  out[2] = backX(gx), out[3] = backY(gy);
  out[4] = backX(gx * blue), out[5] = backY(gy * blue);
}
