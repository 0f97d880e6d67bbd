// The liquify tools' mesh over an on-screen preview: lines of an even grid on the photo, drawn
// where the warped photo shows them, so the grid bends as the photo does. Only previews show it.
#pragma once

#include <cstdint>

struct QVStackGeometry;

namespace stackmesh {

// The grid's spacing in sensor-frame pixels for a frame of this size: 24 cells along its longer side.
double Spacing(int32_t frameWidth, int32_t frameHeight);

// Darkens the region's rows [y0, y1) (three floats a pixel, rowFloats apart, row y0 first) on the
// grid's lines, each about an output pixel wide, where the geometry (warp and all) sends them.
void ApplyRows(const QVStackGeometry& geometry, int32_t y0, int32_t y1, float* rows, int64_t rowFloats);

}  // namespace stackmesh
