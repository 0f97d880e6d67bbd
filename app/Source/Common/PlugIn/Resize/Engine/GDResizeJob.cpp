// A preview tile: the quick blit of a new generation, then the resize filter over the tile's
// rectangle (the enlarger reads its margin mirrored and writes only the tile).
#include "GDResizeJob.h"

#include <cmath>

#include "GDFilterResize.h"
#include "QVLog.h"

GDResizeJob::~GDResizeJob() {
  setInput(nullptr);
  setOutput(nullptr);
  setBroadcaster(nullptr);
}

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

int GDResizeJob::makeOutputIfNeeded() {
  if (output) return 0;
  if (!input) return 1026;
  _QVImageCreateParams params{};
  if (int err = QVImageGetCreateParams(input, &params)) return err;
  const _QVRect bounds = QVImageGetBounds(input);
  params.bounds = {0, 0, int32_t(std::floor(bounds.width * scale)), int32_t(std::floor(bounds.height * scale))};
  if (params.bounds.width < 1 || params.bounds.height < 1) return 1005;
  params.dataSourceType = 0;
  QVImageRef made = nullptr;
  if (QVImageCreateWithParams3(&params, &made) != 0 || !made) return 1002;
  const int err = QVImageBlit2(input, bounds, made, params.bounds, proxyBlitMode(), nullptr);
  if (err == 0) setOutput(made);
  QVImageRelease(made);
  return err;
}

int GDResizeJob::run() {
  if (int err = makeOutputIfNeeded()) {
    QV_LOG_EVENT(err);
    return err;
  }
  GDFilterResize filter;
  filter.passThrough = false;
  filter.scale = scale;
  filter.settings = settings;
  // Plain algorithms and small enlargements: the quick preview is the result.
  if (filter.trueAlgorithm() == kGDAlgorithmBicubic) return 0;
  const _QVRect tile{int32_t(key.column * kTile), int32_t(key.row * kTile), kTile, kTile};
  return filter.applyToCPUImage(input, output, tile, nullptr);
}
