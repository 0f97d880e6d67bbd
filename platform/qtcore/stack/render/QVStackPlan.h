// A recipe made ready to render: the decode it needs, the one map of its geometry, the
// develop's matrix and tables and the detail filters' sizes at the output's scale.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "QVCoreStackMips.h"
#include "QVStackBlendWeight.h"
#include "QVStackAntique.h"
#include "QVStackBlackAndWhite.h"
#include "QVStackDefringe.h"
#include "QVStackFilmGrain.h"
#include "QVStackBlur.h"
#include "QVStackLensBlur.h"
#include "QVStackGlow.h"
#include "QVStackSharpen.h"
#include "QVStackGrunge.h"
#include "QVStackLensProfile.h"
#include "QVStackLiquify.h"
#include "QVStackLocal.h"
#include "QVStackBleachBypass.h"
#include "QVStackPaintedMask.h"
#include "QVStackPhotoFilter.h"
#include "QVStackChannelMixer.h"
#include "QVStackColorBalance.h"
#include "QVStackColorTable.h"
#include "QVStackColorTargets.h"
#include "QVStackReplaceColor.h"
#include "QVStackRecipe.h"
#include "QVStackSource.h"
#include "QVStackSplitTone.h"
#include "QVStackSkinRetouch.h"
#include "QVStackSunshine.h"
#include "QVStackTone.h"

// The full-frame position of a point of the oriented original (continuous coordinates), for EXIF
// orientations 1..8 of a frame w x h, as the affine map's rows: sensor = m * oriented + t.
void QVStackOrientationMap(int32_t orientation, double w, double h, double m[4], double t[2]);

struct QVStackGeometry {
  int32_t outWidth = 0, outHeight = 0;  // the whole output
  _QVRect region{0, 0, 0, 0};           // the part rendered, in output pixels
  double scale = 1.0;                   // output pixels per pixel of the full frame
  // Output position (continuous, pixel centres at +0.5) to the full sensor frame:
  // sx = a x + b y + tx, sy = c x + d y + ty.
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  bool axisAligned = true;  // no rotation but quarter turns and mirrors
  // A border's Fit Image: the photo shown smaller by this factor (0.5..1) about the output's
  // centre, the map above already taking each output position to the photo it shows there; the
  // margin around it (inFitMargin) shows the border's mat.
  double fitImage = 1.0;
  // Whether the output position (x, y) lies in that margin, outside the photo shown.
  bool inFitMargin(double x, double y) const {
    if (!(fitImage < 1.0)) return false;
    const double hw = 0.5 * fitImage * outWidth, hh = 0.5 * fitImage * outHeight;
    return std::abs(x - 0.5 * outWidth) > hw || std::abs(y - 0.5 * outHeight) > hh;
  }
  // The transform bundle's map instead (not the identity): output position to the sensor frame as
  // one homography, row-major, (sx, sy, w) = h (x, y, 1); positions it sends outside the frame
  // are black.
  bool projective = false;
  double h[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Where the output position (x, y) lies in the sensor frame; false where the transform puts
  // nothing (outside the frame, or past the horizon of a tilt).
  bool sensorOf(double x, double y, double& sx, double& sy) const;
  // The lens corrections between the map and the source, in the sensor frame (its size).
  int32_t frameWidth = 0, frameHeight = 0;
  float distortion = 0;                            // the recipe's, -1..1
  float vignette = 0, vignetteMidpoint = 0;        // the recipe's, -1..1
  std::shared_ptr<const QVStackLensProfile> lens;  // the recipe's, for this frame
  // The liquify strokes' field, in the sensor frame: the map's point moved by it before the lens
  // corrections read it.
  std::shared_ptr<const stackliquify::Field> liquify;
  // Where the photo shown at the output position lies in the sensor frame: the map, then the
  // liquify strokes' warp (what is laid over the photo, as masks, follows it so).
  bool placeOf(double x, double y, double& sx, double& sy) const;
  // Whether the map is not affine (the lens corrections, the transform): each pixel is sampled
  // where it lands.
  bool bent() const { return distortion != 0 || lens || projective || liquify; }
  // Where the corrected sensor-frame point (sx, sy) was recorded, per channel (red, green, blue:
  // x then y of each): the Distortion slider, then the lens profile nearest the sensor.
  void recorded(double sx, double sy, double out[6]) const;
  // The fall-off gain (linear) of a recorded sensor-frame point; 1 without a vignette amount.
  double vignetteGain(double sx, double sy) const;
};

struct QVStackDevelopPlan {
  std::array<float, 9> matrix{};  // stage 1 (0..1) to linear ProPhoto, exposure included
  // An imported profile's whole transform in force: stage 1 times these gains (the white
  // balance) read through the table to XYZ, then this matrix (XYZ to linear ProPhoto, exposure
  // included) in place of the matrix above, which stays its linear likeness for the estimates.
  std::shared_ptr<const QVStackProfileTable> profileTable;
  std::array<float, 3> profileGains{1, 1, 1};
  std::array<float, 9> profileMatrix{};
  stacktone::GainTable luminance;
  std::array<stacktone::GainTable, 3> channels;
  bool channelCurves = false;
  float saturation = 0, vibrance = 0;
  bool protectSkin = false;
  std::array<float, 9> toSRGB{};  // linear ProPhoto to linear sRGB, where skin hues are judged
  float purityHighlights = 0, purityShadows = 0;
  bool recoverHue = false;  // pixels clipped in some channels only keep their hue
  // Pixels near the sensor's clip level made neutral: a raw's only. A rendered picture (a file,
  // a merged layer) holds colours, clipped or saturated, that are meant as they are.
  bool neutralClip = true;
  // Haze: the amount and the airlight (linear ProPhoto), estimated once the source is decoded.
  float dehaze = 0;
  std::array<float, 3> airlight{1, 1, 1};
  float hazeFloor = 0;  // the dark channel of the darkest pixels, in shares of the airlight
  // The blended curves bundle (recipe.blending or recipe.overall active): the input its curves are
  // blended over (the tables of the curves below it), the weight, the opacity and the mode.
  bool blend = false;
  stacktone::GainTable luminanceBelow;
  std::array<stacktone::GainTable, 3> channelsBelow;
  stackblend::WeightPlan weight;
  stackblend::MaskPlan mask;   // the bundle's mask record
  QVStackPaintedMask painted;  // the pixels painted into it (DevelopRow's painted values)
  // The overall settings' mask over the effects curves (DevelopRow's overall values).
  QVStackBundleMaskPlan overallMask;
  float blendOpacity = 1.0f;
  uint32_t blendMode = 0x6e6f726d;
  // The overall settings (recipe.overall active): the blended result mixed once more over the same
  // input, with the overall weight, opacity and mode.
  bool blendOverall = false;
  stackblend::WeightPlan overallWeight;
  float overallOpacity = 1.0f;
  uint32_t overallMode = 0x6e6f726d;
};

// Structure: the local contrast of log luminance against an edge-keeping base, box blurs twice
// over of this radius (output pixels) as its local means.
struct QVStackStructurePlan {
  float amount = 0;
  int32_t radius = 0;
  float compress = 0;  // 0..1: the blurred base's distance from middle grey shrunk by this share
  bool active() const { return (amount != 0 || compress != 0) && radius > 0; }
  int32_t halo() const { return active() ? 2 * radius : 0; }
};

struct QVStackDetailPlan {
  float chromaAmount = 0, chromaSigma = 0;  // Gaussian of the opponent channels
  float lumaAmount = 0, lumaEpsilon = 0;    // guided filter of the square root of luminance
  int32_t lumaRadius = 0;
  bool lumaBilateral = false;  // the "2017" filter: a bilateral of the same plane instead
  float lumaRangeSigma = 0;    // its range sigma, in the square root of luminance
  float sharpenAmount = 0, sharpenSigma = 0, maskThreshold = 0;  // unsharp mask
  int32_t chromaHalo = 0, sharpenHalo = 0;
  QVStackRecipe::DetailPreview preview = QVStackRecipe::DetailPreview::kNone;
  bool active() const {
    return chromaAmount > 0 || lumaAmount > 0 || sharpenAmount > 0 || preview != QVStackRecipe::DetailPreview::kNone;
  }
  // Rows of input a band needs on each side.
  int32_t halo() const { return active() ? chromaHalo + 2 * lumaRadius + sharpenHalo + 1 : 0; }
};

// A detail plan of noise reduction alone at the middle radii and the newer luminance filter, the
// luminance and chroma amounts 0..1 at the output's scale (the effects' and a local adjustment's);
// detail 0..1 is how much it keeps across edges (0.5 the filter's middle, higher smooths less).
QVStackDetailPlan QVStackNoiseReductionPlan(float luminance, float chroma, double scale, float detail = 0.5f);

// The detail plan of the AI noise reduction and deblur (QVStackRecipe::AIDetail), which takes the
// place of the develop's own: the same filters, sized for the output's scale.
QVStackDetailPlan QVStackAIDetailPlan(const QVStackRecipe::AIDetail& ai, QVStackRecipe::DetailPreview preview,
                                      double scale);

// A local adjustment's neighbourhood moves (QVStackLocalDetail.h), beside its plan of the same
// index in the plan's locals: haze, structure at the develop's radius, and noise, reduced by the
// detail stage or added as the effects' film grain.
struct QVStackLocalDetailPlan {
  bool moves = true;       // whether its plan has per-pixel moves too
  QVStackLocalPlan whole;  // those moves at full strength everywhere (no opacity, no mask)
  float dehaze = 0;
  QVStackStructurePlan structure;
  QVStackDetailPlan noise;
  float grain = 0;  // 0..1
  double grainSide = 1;
  uint32_t grainSeed = 0;
  bool active() const { return dehaze != 0 || structure.active() || noise.active() || grain > 0; }
  int32_t halo() const { return structure.halo() + noise.halo(); }
};

// The effects' vignettes, in the output frame, one after the other (QVStackVignette.h).
struct QVStackVignettePlan {
  float amount = 0, midpoint = 0, feather = 1, roundness = 0;
  double centerX = 0.5, centerY = 0.5;  // the centre as shares of the frame's sides
  int blend = 1;                        // QVStackVignetteBlend.h's types
  float highlights = 0;                 // 0..1, only for a darkening Priority vignette
  // The frame the fall-off's shape fits, in output pixels: the output's own, or the canvas's.
  double frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
  QVStackBundleMaskPlan mask;  // its bundle's mask record
};

// The effects' film grains (QVStackFilmGrain.h): the amount, the grain's side in pixels of the
// full photo and the seed.
struct QVStackFilmGrainPlan {
  float amount = 0;
  double side = 1;
  uint32_t seed = 0;
  std::shared_ptr<const stackfilmgrain::Picture> picture;  // null: the seeded grain
  QVStackBundleMaskPlan mask;                              // its bundle's mask record
};

struct QVStackPlan {
  QVStackRecipe recipe;
  QVStackSource::Decode decode = QVStackSource::Decode::kFull;
  QVStackGeometry geometry;
  QVStackDevelopPlan develop;
  QVStackDetailPlan detail;
  QVStackStructurePlan structure;
  // The effects' local contrast over small, medium and large areas: the structure stage at three
  // radii, one after the other (those of a non-zero amount).
  std::vector<QVStackStructurePlan> localContrast;  // the grunges' grit after them
  // The effects' sunshines and grunges' tone, then the sunshines', the glow bundles' and the
  // grunges' glows, one after the other.
  std::vector<QVStackSunshinePlan> sunshines;
  std::vector<QVStackPhotoFilterPlan> photoFilters;  // the effects' photo filters, after the colour tables
  std::vector<QVStackBleachBypassPlan> bleachBypasses;  // after the photo filters
  std::vector<QVStackColorTargetsPlan> colorTargets;  // the colour targets, before the split toning
  std::vector<QVStackReplaceColorPlan> replaceColors;  // after the colour targets
  std::vector<QVStackSplitTonePlan> splitTones;  // the effects' split toning, before the sunshines
  std::vector<QVStackChannelMixerPlan> channelMixers;  // after the split toning
  std::vector<QVStackColorBalancePlan> colorBalances;  // after the channel mixers
  std::vector<QVStackColorTablePlan> colorTables;      // after the channel mixers
  std::vector<QVStackGrungePlan> grunges;
  std::vector<QVStackAntiquePlan> antiques;  // after the black and whites
  std::vector<QVStackBlackAndWhitePlan> blackAndWhites;  // after the grunges, before the glows
  std::vector<QVStackSkinRetouchPlan> skinRetouches;  // after the black and whites, before the glows
  std::vector<QVStackGlowPlan> glows;
  std::vector<QVStackBlurPlan> blurs;  // after the glows
  std::vector<QVStackLensBlurPlan> lensBlurs;  // after the blurs
  std::vector<QVStackSharpenPlan> sharpenings;  // after the blurs
  QVStackDefringePlan defringe;                // its matrices with the white
  QVStackBundleMaskPlan overallMask;           // the overall settings' mask over every effect
  std::vector<QVStackVignettePlan> vignettes;  // those of a non-zero amount
  std::vector<QVStackFilmGrainPlan> grains;    // those of a non-zero amount
  std::vector<QVStackLocalPlan> locals;        // the local adjustments that change something
  QVStackDetailPlan effectsDetail;             // the effects' noise reduction and unsharp mask
  // The effects' noise reduction limited to its bundles' Apply To ranges: each bundle's share of
  // the amounts with its weight plan (none: the pass applies whole).
  struct DenoiseRange {
    float share = 0.0f;
    stackblend::WeightPlan weight;
  };
  std::vector<DenoiseRange> effectsDenoiseRanges;
  stacksky::Plan sky;                          // its mask found once the source is decoded
  bool whiteResolved = false;                  // false until the white of Auto or a grey point is known
  bool hazeResolved = true;                    // false until the airlight of a haze change is estimated
  // The local adjustments' neighbourhood moves, index by index with locals.
  std::vector<QVStackLocalDetailPlan> localDetails;

  // Everything the recipe alone decides (the main thread, microseconds): 0, 1005 for a recipe
  // that fails validation, has no source or crops to nothing, 1002 for an output beyond the pixel
  // limit.
  static int make(const QVStackRecipe& recipe, QVStackPlan& plan);
  // The rows of neighbours each side that the stages reading about a pixel need (the bands'
  // halo): 0 when every stage works on each pixel alone.
  int32_t halo() const;
  // The sky's mask once the source is decoded (nothing without a sky to lay in).
  void resolveSky();
  // The white balance once the source is decoded (Auto's estimate, a grey point's white).
  void resolveWhite();
  // The airlight of a haze change from the mips' smallest level through the develop's matrix.
  void resolveHaze();
  // The camera native white the recipe asks for (largest channel 1); as shot when it needs
  // pixels that are not decoded.
  static std::array<double, 3> whiteOf(const QVStackRecipe& recipe, bool& needsPixels);
};
