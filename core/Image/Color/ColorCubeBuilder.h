// Colour cube builders: a conversion between two RGB profiles sampled on a regular grid
// (grid^3 entries of three floats, red fastest), plain or soft-proofed.
#pragma once

#include <CoreFoundation/CFData.h>

#include <cstdint>

#include "QVImageRecordTypes.h"

namespace colorcube {

// Grid sizes from 2 to LCMSColorProfile::kMaxGridSize; a grid of 1 has no step between points.
bool GridSizeAllowed(int32_t grid);

// Entry (r, g, b) holds the conversion of (r, g, b) / (grid - 1) from source to target with
// the Little CMS intent and black-point compensation, in one transform call. 1005 for a
// missing profile, out pointer or refused grid size, 1052 for a colour space other than RGB,
// 1002 when memory or the transform cannot be had. *outData (null first) is handed out.
int CreateColorCubeFloatImpl(void* source, void* target, QVColorSpaceType space, int32_t grid, uint32_t lcmsIntent,
                             CFDataRef* outData);

// The same grid seen on display as printed through proof. With gamut check or paper
// simulation Little CMS's proofing transform is used (relative colorimetric towards the
// display, proofIntent towards the proof), else the proof chain; with gamut check every
// colour outside the proof gamut becomes red (1, 0, 0).
int CreateSoftProofColorCube(void* source, void* proof, void* display, uint32_t proofIntent, bool gamutCheck,
                             bool simulatePaper, int32_t grid, CFDataRef* outData);

}  // namespace colorcube
