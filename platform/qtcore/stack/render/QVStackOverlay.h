// The quick mask's overlay of an on-screen preview: the parts of the photo marked to keep and to
// drop tinted in two colours over the finished pixels. Only previews carry one (the recipe maker
// sees to it); every other render is the photo alone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct QVStackGeometry;

struct QVStackOverlay {
  // The marks over the sensor frame (any size, sampled where each output pixel lands): 255 keep,
  // 0 drop, 128 unmarked; between, the nearer mark by its share. Shared, read-only.
  std::shared_ptr<const std::vector<uint8_t>> marks;
  int32_t width = 0, height = 0;
  // The colours in the render's working space (linear ProPhoto) and the tint's opacity, 0..1.
  std::array<float, 3> keep{0, 0, 0}, drop{0, 0, 0};
  float opacity = 0.0f;
  bool active() const {
    return marks && width > 0 && height > 0 && marks->size() >= size_t(width) * size_t(height) && opacity > 0.0f;
  }
};

namespace stackoverlay {

// Tints the region's rows [y0, y1) (three floats a pixel, rowFloats apart, row y0 first): each
// pixel moves towards the keep or the drop colour by the opacity times the mark's strength where
// the geometry sends it in the sensor frame; pixels that land outside the frame stay.
void ApplyRows(const QVStackOverlay& overlay, const QVStackGeometry& geometry, int32_t y0, int32_t y1, float* rows,
               int64_t rowFloats);

}  // namespace stackoverlay
