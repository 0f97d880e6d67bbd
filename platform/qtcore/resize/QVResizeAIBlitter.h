// The AI resize engine's interface: its methods ("Standard", "Faithful"), its 512-pixel output
// tiles, and blits of a tile or a region. No learned model runs here: both methods are our own
// enlarger, "Standard" smoothing as its strength asks, "Faithful" keeping every detail.
#pragma once

#include <cstdint>
#include <vector>

#include "CBaseCore.h"
#include "QVImage.h"
#include "QVProgress.h"

class QVResizeAIBlitter : public CBaseCore {
 public:
  enum EResizeMethod : int32_t { kStandard = 1, kFaithful = 2 };
  // A method as the Algorithm pane lists it (32 bytes).
  struct Method {
    EResizeMethod method;
    char name[28];
  };
  struct TileKey {
    int64_t row = 0, column = 0;
  };
  static constexpr int kTile = 512;

  // product: the licence handle of another build; none here.
  explicit QVResizeAIBlitter(void* product = nullptr) { (void)product; }

  static const std::vector<Method>& methods();
  // The keys of the output tiles (512 pixels) that cover rect of the source at the scale, row by
  // row; none for an empty rectangle.
  static std::vector<TileKey> tilesInRect(_QVRect sourceBounds, double scale, int method, _QVRect rect);
  // One output tile of source at the scale into destination (which is the scaled source): 0; 1005
  // for a method not in the list; 1004 for pixels other than 8- or 16-bit RGB; the engine's code.
  int blitTile(QVImageRef source, QVImageRef destination, double scale, TileKey key, int method, QVProgressRef progress,
               float epsilon, float strength);
  // destinationRect of destination from sourceRect of source (their ratio the scale).
  int blit(QVImageRef source, _QVRect sourceRect, QVImageRef destination, _QVRect destinationRect, int method,
           int threads, QVProgressRef progress, float epsilon, float strength);
};
