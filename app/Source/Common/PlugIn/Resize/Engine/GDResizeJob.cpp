// A preview tile: the resize filter over the tile's rectangle (the enlarger reads its margin
// mirrored and writes only the tile), and the quick enlargement of the tiles in view around it,
// each blitted whole into a small picture and copied into its place.
#include "GDResizeJob.h"

#include <algorithm>
#include <cmath>

#include "GDFilterResize.h"
#include "QVLog.h"

// Renders one preview tile into an output picture that later jobs go on drawing into. run first
// makes sure there is an output, then stops where the quick blit is already the result; otherwise
// the resize filter draws the job's own tile and drawQuick the tiles around it, in the order
// quickFirst picks. The job holds a reference to both images and the broadcaster, dropped here by
// setting each to null.
GDResizeJob::~GDResizeJob() {
  setInput(nullptr);
  setOutput(nullptr);
  setBroadcaster(nullptr);
}

// Retaining the new image before releasing the old one keeps it alive when both are the same
// image.
void GDResizeJob::setInput(QVImageRef image) {
  if (image) QVImageRetain(image);
  if (input) QVImageRelease(input);
  input = image;
}

void GDResizeJob::setOutput(QVImageRef image) {
  if (image) QVImageRetain(image);
  if (output) QVImageRelease(output);
  output = image;
}

void GDResizeJob::setBroadcaster(GDResizeBroadcaster* made) {
  if (made) made->AddRef();
  if (broadcaster) broadcaster->Release();
  broadcaster = made;
}

int GDResizeJob::proxyBlitMode() const {
  if (scale <= 1.0) return 3;
  const ResizeAlgorithm engine = GDFilterResize::trueAlgorithm(settings.algorithm, scale);
  return engine == kGDAlgorithmBicubic ? 3 : 1;
}

bool GDResizeJob::quickIsResult() const {
  return GDFilterResize::trueAlgorithm(settings.algorithm, scale) == kGDAlgorithmBicubic;
}

int GDResizeJob::makeOutputIfNeeded() {
  if (output) return 0;
  if (!input) return 1026;
  _QVImageCreateParams params{};
  if (int err = QVImageGetCreateParams(input, &params)) return err;
  const _QVRect bounds = QVImageGetBounds(input);
  // Floored, so a partial last pixel is dropped: 1001 by 667 at 1.5 gives 1501 by 1000.
  params.bounds = {0, 0, int32_t(std::floor(bounds.width * scale)), int32_t(std::floor(bounds.height * scale))};
  if (params.bounds.width < 1 || params.bounds.height < 1) return 1005;
  params.dataSourceType = 0;
  QVImageRef made = nullptr;
  if (QVImageCreateWithParams3(&params, &made) != 0 || !made) return 1002;
  const int err = quickIsResult() ? QVImageBlit2(input, bounds, made, params.bounds, proxyBlitMode(), nullptr) : 0;
  // Set only after the blit succeeded, so a failed one leaves the job without an output. setOutput
  // takes its own reference, so the one from creation is released either way.
  if (err == 0) setOutput(made);
  QVImageRelease(made);
  return err;
}

int GDResizeJob::drawQuick(const GDResizeTileKey& key) {
  if (!input || !output || !(scale > 0)) return 1026;
  const _QVRect out = QVImageGetBounds(output), in = QVImageGetBounds(input);
  const int64_t tx = key.column * kTile, ty = key.row * kTile;
  const int64_t left = std::max<int64_t>(tx, out.x), top = std::max<int64_t>(ty, out.y);
  const int64_t right = std::min<int64_t>(tx + kTile, int64_t(out.x) + out.width);
  const int64_t bottom = std::min<int64_t>(ty + kTile, int64_t(out.y) + out.height);
  // A tile wholly outside the output has nothing to draw and counts as success.
  if (right <= left || bottom <= top) return 0;
  // The input pixels under the tile with one of margin, enlarged where the whole blit puts them.
  const int64_t sx = std::max<int64_t>(in.x, int64_t(std::floor(double(left) / scale)) - 1);
  const int64_t sy = std::max<int64_t>(in.y, int64_t(std::floor(double(top) / scale)) - 1);
  const int64_t ex = std::min<int64_t>(int64_t(in.x) + in.width, int64_t(std::ceil(double(right) / scale)) + 1);
  const int64_t ey = std::min<int64_t>(int64_t(in.y) + in.height, int64_t(std::ceil(double(bottom) / scale)) + 1);
  // Both edges are rounded and the size is their difference, so an input pixel lands in the same
  // place whichever tile draws it. At scale 3, column 1 spans 512 to 1024: sx = 170 - 1 = 169, ex
  // = 342 + 1 = 343, dx = 507 and dw = 1029 - 507 = 522, five pixels more than the tile on each
  // side.
  const int64_t dx = std::llround(double(sx) * scale), dy = std::llround(double(sy) * scale);
  const int64_t dw = std::llround(double(ex) * scale) - dx, dh = std::llround(double(ey) * scale) - dy;
  if (ex <= sx || ey <= sy || dw < 1 || dh < 1) return 0;
  // The part of the tile the small picture covers.
  const int64_t cl = std::max(left, dx), ct = std::max(top, dy);
  const int64_t cr = std::min(right, dx + dw), cb = std::min(bottom, dy + dh);
  if (cr <= cl || cb <= ct) return 0;
  _QVImageCreateParams params{};
  if (int err = QVImageGetCreateParams(output, &params)) return err;
  params.bounds = {0, 0, int32_t(dw), int32_t(dh)};
  params.dataSourceType = kQVImageDataSourceMemory;
  QVImageRef part = nullptr;
  if (QVImageCreateWithParams3(&params, &part) != 0 || !part) return 1002;
  int err = QVImageBlit2(input, {int32_t(sx), int32_t(sy), int32_t(ex - sx), int32_t(ey - sy)}, part,
                         params.bounds, proxyBlitMode(), nullptr);
  // The rectangles are the same size, so this step only copies. In the example above cl - dx = 512
  // - 507 = 5 is where the tile starts in the small picture.
  if (err == 0)
    err = QVImageBlit2(part, {int32_t(cl - dx), int32_t(ct - dy), int32_t(cr - cl), int32_t(cb - ct)}, output,
                       {int32_t(cl), int32_t(ct), int32_t(cr - cl), int32_t(cb - ct)}, 1, nullptr);
  QVImageRelease(part);
  return err;
}

int GDResizeJob::run() {
  if (int err = makeOutputIfNeeded()) {
    QV_LOG_EVENT(err);
    return err;
  }
  // Plain algorithms and small enlargements: the quick preview is the result.
  if (quickIsResult()) return 0;
  auto drawAll = [this] {
    for (const GDResizeTileKey& tile : quick) {
      // The engine draws this tile; a quick blit that ran after it would overwrite the sharp
      // pixels.
      if (tile == key) continue;
      if (int err = drawQuick(tile)) return err;
    }
    return 0;
  };
  if (quickFirst && !quick.empty()) {
    if (int err = drawAll()) return err;
    // finishJob tells the listeners only after the engine's tile, so the quick tiles are announced
    // here to show up sooner.
    if (broadcaster) broadcaster->sendTileChangedAsync();
  }
  GDFilterResize filter;
  filter.passThrough = false;
  filter.scale = scale;
  filter.settings = settings;
  // A full 512 square even at the output's right and bottom edges: row 1, column 2 gives x 1024, y
  // 512.
  const _QVRect tile{int32_t(key.column * kTile), int32_t(key.row * kTile), kTile, kTile};
  if (int err = filter.applyToCPUImage(input, output, tile, nullptr)) return err;
  return quickFirst ? 0 : drawAll();
}
