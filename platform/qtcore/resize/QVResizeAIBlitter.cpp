// The AI resize engine over the enlarger: a method is a smoothing of the result, a tile or region
// is scaled with its margin read mirrored.
#include "QVResizeAIBlitter.h"

#include <algorithm>
#include <cmath>

#include "STRegion.h"

namespace {
bool Known(int method) { return method >= 0 && method < int(QVResizeAIBlitter::methods().size()); }

int Run(QVImageRef source, QVImageRef destination, _QVRect rect, double scale, int method, int threads,
        QVProgressRef progress, float strength) {
  if (!Known(method)) return 1005;
  STScaleControlStruct control{};
  if (int err = STGetDefaultScaleControlStruct(&control)) return err;
  const bool standard = QVResizeAIBlitter::methods()[size_t(method)].method == QVResizeAIBlitter::kStandard;
  control.smoothness = standard ? int(std::lround(std::clamp(strength, 0.0f, 1.0f) * 100)) : 0;
  control.threads = std::max(0, threads);
  return STRegion::scale(control, source, destination, rect, scale, progress);
}
}  // namespace

const std::vector<QVResizeAIBlitter::Method>& QVResizeAIBlitter::methods() {
  static const std::vector<Method> list = {{kStandard, "Standard"}, {kFaithful, "Faithful"}};
  return list;
}

std::vector<QVResizeAIBlitter::TileKey> QVResizeAIBlitter::tilesInRect(_QVRect sourceBounds, double scale, int method,
                                                                       _QVRect rect) {
  std::vector<TileKey> keys;
  if (!Known(method) || rect.width <= 0 || rect.height <= 0) return keys;
  const _QVRect output{0, 0, int32_t(std::floor(sourceBounds.width * scale)),
                       int32_t(std::floor(sourceBounds.height * scale))};
  const _QVRect inside = STRegion::intersect(rect, output);
  if (inside.width <= 0) return keys;
  for (int64_t row = inside.y / kTile; row <= (inside.y + inside.height - 1) / kTile; ++row)
    for (int64_t column = inside.x / kTile; column <= (inside.x + inside.width - 1) / kTile; ++column)
      keys.push_back({row, column});
  return keys;
}

int QVResizeAIBlitter::blitTile(QVImageRef source, QVImageRef destination, double scale, TileKey key, int method,
                                QVProgressRef progress, float, float strength) {
  const _QVRect tile{int32_t(key.column * kTile), int32_t(key.row * kTile), kTile, kTile};
  return Run(source, destination, tile, scale, method, 0, progress, strength);
}

int QVResizeAIBlitter::blit(QVImageRef source, _QVRect sourceRect, QVImageRef destination, _QVRect destinationRect,
                            int method, int threads, QVProgressRef progress, float, float strength) {
  if (sourceRect.width <= 0 || destinationRect.width <= 0) return 1005;
  const double scale = double(destinationRect.width) / sourceRect.width;
  return Run(source, destination, destinationRect, scale, method, threads, progress, strength);
}
