// One tile of an enlarged preview, rendered by the engine its algorithm and scale pick, and the
// quick enlargement of the other tiles in view that have nothing drawn yet: a new generation's
// first job draws its own tile first, a later one the new tiles in view first.
#pragma once

#include <cstdint>
#include <vector>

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
  // The tiles in view the quick enlargement draws (the job's own left out), before the job's
  // tile (quickFirst: the listeners are told once they are in) or after it.
  std::vector<GDResizeTileKey> quick;
  bool quickFirst = false;

  // The tile and the quick ones: 0; 1004 for pixels the enlarger does not take; the engine's code.
  int run();
  // A new output of the scaled size when the job has none: the whole input blitted into it where
  // the quick enlargement is the result (a plain algorithm, a small enlargement), else nothing
  // drawn (the tiles are, as they are asked for).
  int makeOutputIfNeeded();
  // The quick enlargement of the input into one tile of the output (clipped to it), each output
  // pixel where the blit of the whole input would put it. 0; 1002 when no room for it.
  int drawQuick(const GDResizeTileKey& tile);
  // Whether the quick enlargement is the result: no engine redraws it.
  bool quickIsResult() const;
  // The quick preview's blit mode: 1 (nearest) under an enlargement an engine will redraw, else 3.
  int proxyBlitMode() const;
};
