// The gallery-wrap render on the CPU: the bridge's wings, then the photo unscaled in the middle.
#include "GDFilterGalleryWrap.h"

#include <cmath>

#include "QVLog.h"

// Truncates rather than rounds: 10.9 at scale 1 gives 10. A negative, NaN or infinite product
// gives 0, which applyToCPUImage takes as no wings.
int32_t GDFilterGalleryWrap::thickness() const {
  const double t = double(wrapSize) * double(scaleFactor);
  return std::isfinite(t) && t > 0 ? int32_t(t) : 0;
}

int GDFilterGalleryWrap::applyToCPUImage(QVImageRef source, QVImageRef* outImage) const {
  if (!outImage) return 1005;
  *outImage = nullptr;
  if (!source) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const _QVRect bounds = QVImageGetBounds(source);
  const int32_t w = thickness();
  // Wings go on both sides of each axis: a 100 x 50 photo with w = 10 makes a 120 x 70 picture.
  const _QVRect wrapped{0, 0, bounds.width + 2 * w, bounds.height + 2 * w};
  QVImageRef out = nullptr;
  if (QVImageCreateWithParams2(wrapped, QVImageGetDepth(source), QVImageGetNumPlanes(source),
                               QVImageGetColorSpaceType(source), QVImageGetTransparency(source),
                               kQVImageDataSourceMemory, &out) != 0 ||
      !out) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  // The bridge reads the source with its corner at the origin.
  const _QVPoint origin{bounds.x, bounds.y};
  // This moves the caller's own image for the length of the render, so errors are gathered in err
  // instead of returned until the origin is put back below.
  QVImageAdjustOrigin(source, {0, 0});
  int err = 0;
  if (w > 0) {
    YBCustomDataSource bridge;
    err = bridge.Init(bounds.width, bounds.height, source, out);
    if (err == 0) {
      bridge.setWrapSize(float(double(wrapSize) * double(scaleFactor)));
      bridge.setWrapMethod(method());
      bridge.setOverlayColor(color[0], color[1], color[2], color[3]);
      bridge.setMagnification(1.0f, 1.0f);
      err = bridge.writeGalleryWings();
    }
  }
  // Source and target have the same size, so the photo is copied without resampling; it is skipped
  // once the wings have failed.
  if (err == 0)
    err = QVImageBlit(source, {0, 0, bounds.width, bounds.height}, out, {w, w, bounds.width, bounds.height},
                      QVBlitMode(0));
  QVImageAdjustOrigin(source, origin);
  if (err) {
    // 1007 means cancelled and is passed on without a log entry.
    if (err != 1007) QV_LOG_EVENT(err);
    QVImageRelease(out);
    return err;
  }
  *outImage = out;
  return 0;
}
