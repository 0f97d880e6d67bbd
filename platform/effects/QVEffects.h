// The effects framework's blend of two images with opacities and masks (the eight rendered modes
// with at most a top mask; other modes and a bottom mask answer 1025), its colour fill, the mean
// colour of a spot and its colour bands (the droppers'), its image mode conversion (only the
// luminosity of an RGB image here; other modes answer 1025), the Gaussian of a plane and the
// unsharp mask of output sharpening.
#pragma once

#include <cstdint>
#include <vector>

#include "QVImage.h"

// Blend modes are four-character codes, the bytes from the most significant, as layered files
// store them. These are the rendered ones.
constexpr uint32_t kQVEffectsBlendNormal = 0x6e6f726d;      // 'norm'
constexpr uint32_t kQVEffectsBlendMultiply = 0x6d756c20;    // 'mul '
constexpr uint32_t kQVEffectsBlendScreen = 0x7363726e;      // 'scrn'
constexpr uint32_t kQVEffectsBlendOverlay = 0x6f766572;     // 'over'
constexpr uint32_t kQVEffectsBlendSoftLight = 0x734c6974;   // 'sLit'
constexpr uint32_t kQVEffectsBlendDarken = 0x6461726b;      // 'dark'
constexpr uint32_t kQVEffectsBlendLighten = 0x6c697465;     // 'lite'
constexpr uint32_t kQVEffectsBlendDifference = 0x64696666;  // 'diff'

// Whether the blend renders the mode (one of the eight above).
bool QVEffectsBlendModeIsRendered(uint32_t mode);

// The mode's blend function of a backdrop sample cb and a source sample cs (both 0 to 1): what
// the source becomes over an opaque backdrop, clamped to 0 to 1 (the blend below uses the same
// functions). A mode not rendered gives cs, as the normal mode does.
float QVEffectsBlendSample(uint32_t mode, float cb, float cs);

// Blends top over bottom into destination: the three images have the same width, height,
// depth (8, 16 or 32 bits per sample), planes and colour space; when they have a transparency
// plane it is their last plane, read as straight (not premultiplied) alpha, else every pixel is
// opaque. The opacities (0 to 1) scale each image's alpha, and the top mask (one plane of 8 or 16
// bits, the top's width and height) scales the top's alpha per pixel. Destination may be top or
// bottom. Outside the normal mode, the top's colour where the bottom is opaque is the mode's
// function of both samples (the separable blend functions of the W3C compositing formulas:
// multiply, screen, overlay, soft light, darken, lighten, difference), mixed with its own colour as
// far as the bottom is transparent, then laid over. Blending is done in the images' own encoded
// samples. 0; 1005 (logged) for a missing image, unlike images, a mask that is not one plane of
// the top's size or an opacity outside 0 to 1; 1025 (logged) for another mode, a bottom mask or
// another depth; the images' read or write errors.
int QVEffectsBlendImagesWithOpacitiesAndMasks(QVImageRef top, QVImageRef bottom, QVImageRef destination, uint32_t mode,
                                              float topOpacity, float bottomOpacity, QVImageRef topMask,
                                              QVImageRef bottomMask);

// Sets every pixel of the rectangle (clipped to the image's bounds) to the colour: its four
// components (red, green, blue, alpha, 0 to 1) scaled to the depth, one per plane in that order
// (a grey image takes the red component and, with transparency, the alpha). 0; 1005 (logged) for
// a missing image or colour; the image's write errors.
int QVEffectsFillColor(QVImageRef image, _QVRect rect, const float color[4]);

// The mean colour of the rectangle (clipped to the image's bounds) into outRGB (red, green, blue
// as fractions 0 to 1; a grey image gives its grey three times), each pixel weighted by its alpha
// when the image has a transparency plane and by the mask (null: none; one plane of 8 or 16 bits,
// the image's bounds); outCoverage the mean weight (0 for a rectangle outside the image: then
// the colour is 0). 0; 1005 (logged) for a missing argument or an unlike mask; 1025 (logged) for
// a depth other than 8, 16 or 32 bits (floats read as they are); the image's read errors.
int QVEffectsGetAvgColor(QVImageRef image, QVImageRef mask, _QVRect rect, float outRGB[3], float* outCoverage);

// The colour bands of a colour (red, green, blue as fractions 0 to 1, clipped): each band's
// strength is the colour's chroma (its largest component less its smallest) times the coverage
// (clipped to 0 to 1) times a tent of the hue about the band's centre that falls to 0 at the
// neighbouring bands' centres; a grey gives 0 in every band. The six bands, in this order (hue
// centres in degrees): 0 red (0), 1 yellow (60), 2 green (120), 3 aqua (180), 4 blue (240), 5
// magenta (300). The nine bands of the tune colours: 0 red (0), 1 orange (30), 2 yellow (60),
// 3 green (120), 4 aqua (180), 5 blue (240), 6 purple (270), 7 magenta (300), 8 azure (210):
// the first eight are the colour panes' targets by index; azure's neighbours are aqua and blue.
// components holds six (nine) floats. 0; 1005 (logged) for a missing colour or array.
int QVEffectsGetColorComponents(const float rgb[3], float* components, float coverage);
int QVEffectsGetColorComponentsForTuneColors(const float rgb[3], float* components, float coverage);

// The image modes of QVEffectsConvertImageMode.
constexpr int32_t kQVEffectsModeLuminosity = 8;

// Converts source into destination in the mode. Luminosity (8): an RGB source (3 or 4 planes,
// 8 or 16 bits) into a one-plane destination of the same bounds (8 or 16 bits), each sample the
// Rec. 601 luma of the pixel, rounded. 0; 1005 (logged) for a missing or unlike image; 1025
// (logged) for another mode or depth; the images' read or write errors.
int QVEffectsConvertImageMode(QVImageRef source, QVImageRef destination, int32_t mode);

// The settings of a layer's or a filter's mask, in the mask's own units (each 0 to 1 unless said).
struct QVEffectsMaskSettings {
  bool invert = false;         // the mask turned over first
  float featherRadius = 0.0f;  // the standard deviation, in the mask's pixels, of the Gaussian it is blurred with
  float levelsLow = 0.0f;      // black point: this sample and below become 0
  float levelsMid = 0.5f;      // the middle handle: the sample half way between the points becomes this
  float levelsHigh = 1.0f;     // white point: this sample and above become 1
  float windowLow = 0.0f;      // the luminance range of the image below where the mask holds, with soft edges
  float windowHigh = 1.0f;
  float density = 1.0f;  // the mask scaled towards white: m' = 1 - density (1 - m)
};

// Whether the settings leave every mask as it is (their defaults).
bool QVEffectsMaskSettingsAreIdentity(const QVEffectsMaskSettings& settings);

// The steps of QVEffectsAdjustMask after the inversion and the feather, made ready for one sample
// at a time (a mask with no pixels of its own is judged pixel by pixel): the levels, the window's
// weight of the luminance below (0 to 1; with window false the settings' window is left out) and
// the density. QVEffectsAdjustMask runs these very steps.
struct QVEffectsMaskTone {
  QVEffectsMaskTone() = default;
  QVEffectsMaskTone(const QVEffectsMaskSettings& settings, bool window);
  float apply(float mask, float luminanceBelow) const;
  bool levels = false, window = false;
  float low = 0.0f, span = 1.0f, exponent = 1.0f, windowLow = 0.0f, windowHigh = 1.0f, density = 1.0f;
};

// A mask adjusted by the settings, in this order: invert, feather, levels, window (over the
// luminance, Rec. 601 of the encoded samples, of below: an RGB or grey image of the mask's width
// and height, or null to ignore the window), density. The result is a new one-plane image of the
// mask's bounds and depth (8 or 16 bits); at the settings' defaults it is the mask itself,
// retained. One reference for the caller. 0; 1005 (logged) for a missing image or out-parameter,
// a mask of more than one plane, a below of another size, or a setting outside its range; 1025
// (logged) for another depth; the images' read or write errors.
int QVEffectsAdjustMask(QVImageRef mask, const QVEffectsMaskSettings& settings, QVImageRef below, QVImageRef* outMask);

// The views of a mask over the picture it limits: none (the picture), the mask as grey, or a red
// overlay at 50 % where the mask is 1.
constexpr uint32_t kQVEffectsMaskViewNone = 0x636d534e;     // 'cmSN'
constexpr uint32_t kQVEffectsMaskViewGrey = 0x636d5347;     // 'cmSG'
constexpr uint32_t kQVEffectsMaskViewOverlay = 0x636d534f;  // 'cmSO'

// Writes the view of the mask (one plane of 8 or 16 bits, the picture's width and height) over
// the picture (RGB or grey, 8 or 16 bits, an alpha plane kept as it is) into destination (like
// the picture; it may be the picture). 0; 1005 (logged) for a missing or unlike image; 1025
// (logged) for another view or depth; the images' read or write errors.
int QVEffectsMaskView(QVImageRef picture, QVImageRef mask, uint32_t view, QVImageRef destination);

// A width x height plane blurred in place by a separable Gaussian of standard deviation sigma
// (edge samples repeated); nothing for a sigma of 0 or less or a plane too small.
void QVEffectsGaussianBlurPlane(std::vector<float>& plane, int32_t width, int32_t height, float sigma);
// The unsharp mask of 8-bit interleaved pixels in place: each channel becomes in + amount x (in -
// its Gaussian of standard deviation sigma) where that difference is above threshold (levels).
// 0 (nothing for an amount or sigma of 0 or less); 1005 for a buffer that does not fit, a figure
// that is not finite or a sigma over 1000 pixels.
int QVEffectsUnsharpMask(uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerLine, int32_t channels,
                         float amount, float sigma, float threshold);
// The same over 16-bit samples (0-65535, native endian); threshold is still in 8-bit levels.
int QVEffectsUnsharpMask16(uint16_t* pixels, int32_t width, int32_t height, int32_t bytesPerLine, int32_t channels,
                           float amount, float sigma, float threshold);
