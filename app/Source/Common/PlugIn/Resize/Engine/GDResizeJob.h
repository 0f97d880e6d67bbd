// One tile of an enlarged preview: the quick preview of the whole image made first when its
// generation has none, then the tile rendered by the engine its algorithm and scale pick.
#pragma once

#include <cstdint>

#include "GDResizeBroadcaster.h"
#include "GDResizeTypes.h"
#include "QVImage.h"

struct GDResizeTileKey {
  int64_t row = 0, column = 0;
  bool operator==(const GDResizeTileKey& o) const { return row == o.row && column == o.column; }
};

class GDResizeJob {
 public:
  static constexpr int kTile = 512;

  GDResizeJob() = default;
  GDResizeJob(const GDResizeJob&) = delete;
  GDResizeJob& operator=(const GDResizeJob&) = delete;
  ~GDResizeJob();

  // Each image and the broadcaster retained; the old one released.
  void setInput(QVImageRef image);
  void setOutput(QVImageRef image);
  void setBroadcaster(GDResizeBroadcaster* broadcaster);

  GDResizeTileKey key;
  int32_t generation = 0;
  GDAlgorithmSettings settings{0, 0, 0, 0, 0};
  double scale = 1.0;
  QVImageRef input = nullptr;
  QVImageRef output = nullptr;
  GDResizeBroadcaster* broadcaster = nullptr;

  // The tile: 0; 1004 for pixels the enlarger does not take; the engine's code.
  int run();
  // The whole input blitted into a new output of the scaled size, when the job has none.
  int makeOutputIfNeeded();
  // The quick preview's blit mode: 1 (nearest) under an enlargement an engine will redraw, else 3.
  int proxyBlitMode() const;
};
