// The effects framework's blend of two images with opacities and masks (only the normal mode
// ('norm') with at most a top mask is done here; other modes and a bottom mask answer 1025), its colour fill and
// its image mode conversion (only the luminosity of an RGB image here; other modes answer 1025).
#pragma once

#include <cstdint>

#include "QVImage.h"

// Blend modes are four-character codes.
constexpr uint32_t kQVEffectsBlendNormal = 0x6e6f726d;  // 'norm'

// Blends top over bottom into destination: the three images have the same width, height,
// depth (8, 16 or 32 bits per sample), planes and colour space; when they have a transparency
// plane it is their last plane, read as straight (not premultiplied) alpha, else every pixel is
// opaque. The opacities (0 to 1) scale each image's alpha, and the top mask (one plane of 8 or 16
// bits, the top's width and height) scales the top's alpha per pixel. Destination may be top or
// bottom. 0; 1005 (logged) for a missing image, unlike images, a mask that is not one plane of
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

// The image modes of QVEffectsConvertImageMode.
constexpr int32_t kQVEffectsModeLuminosity = 8;

// Converts source into destination in the mode. Luminosity (8): an RGB source (3 or 4 planes,
// 8 or 16 bits) into a one-plane destination of the same bounds (8 or 16 bits), each sample the
// Rec. 601 luma of the pixel, rounded. 0; 1005 (logged) for a missing or unlike image; 1025
// (logged) for another mode or depth; the images' read or write errors.
int QVEffectsConvertImageMode(QVImageRef source, QVImageRef destination, int32_t mode);
