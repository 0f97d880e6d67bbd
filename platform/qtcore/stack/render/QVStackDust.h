// The dust view of an on-screen preview: each pixel's fine local contrast in grey, so that the
// soft dark spots sensor dust leaves on a smooth sky stand out against mid-grey.
#pragma once

#include <cstddef>
#include <cstdint>

namespace stackdust {

// Rows [y0, y1) of width pixels (three floats a pixel of linear ProPhoto, rowFloats apart), in
// place: the perceptual lightness of each pixel less its mean over a run of the row about it
// (a twentieth of the width each side, eight pixels at least: wider than a spot), amplified about
// mid-grey. A row's
// result depends on that row alone, so it is the same for any band.
void ApplyRows(int32_t width, int32_t y0, int32_t y1, float* rows, size_t rowFloats);

}  // namespace stackdust
