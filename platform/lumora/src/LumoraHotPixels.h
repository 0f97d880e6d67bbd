// Hot photosites of a Bayer mosaic: a site far above all eight of its same-colour neighbours (two
// sites away) takes their median, before the demosaic spreads it.
#pragma once

#include <cstdint>

// mosaic: rows of `pitch` samples; the sites of [left, left + width) x [top, top + height) are
// tested (neighbours are read inside the mosaic's rows [0, rows) and columns [0, pitch) only).
// A site is hot when, above black, it is more than twice the brightest neighbour and more than
// a sixteenth of the range (white - black) above it. Every hot site is found before any is
// mended. Returns how many were mended.
int64_t LumoraRemoveHotPixels(uint16_t* mosaic, int32_t pitch, int32_t rows, int32_t left, int32_t top, int32_t width,
                              int32_t height, int32_t black, int32_t white);
