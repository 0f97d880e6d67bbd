// The exported affine warp functions: argument checks and the edge rules, with every
// failure kept inside the C interface.
#include "CImageWarp.h"
#include "QVGuard.h"

extern "C" {

// Brings three forms of the affine warp down to one checked call of CImageWarpTransform, run
// inside QVGuard. The shorter forms only supply a default method or this array of four zero edge
// values, then go through QVImageTransformImageWithMethod, so its checks hold for them too.
const float kReplicatingEdges[4] = {0.0f, 0.0f, 0.0f, 0.0f};

int QVImageTransformImageWithMethod(QVImageRef source, QVImageRef destination, _QVRect destRect,
                                    QVAffineTransform transform, const float* edges, int32_t method) {
  // Methods 1 to 3 are accepted; 0 or 4 is turned away before the handles are looked at, and
  // without a log entry.
  if (method < 1 || method > 3) return kQVResultBadParam;
  if (!source || !destination) {
    QV_WARP_LOG(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&]() -> int { return CImageWarpTransform(source, destination, destRect, transform, edges, method); },
                 "QVImageAffineTransform");
}

// Uses method 2 and passes the caller's edges on unchanged.
int QVImageTransformImage(QVImageRef source, QVImageRef destination, _QVRect destRect, QVAffineTransform transform,
                          const float* edges) {
  return QVImageTransformImageWithMethod(source, destination, destRect, transform, edges, 2);
}

int QVImageTransformImageWithMethodReplicatingEdges(QVImageRef source, QVImageRef destination, _QVRect destRect,
                                                    QVAffineTransform transform, int32_t method) {
  return QVImageTransformImageWithMethod(source, destination, destRect, transform, kReplicatingEdges, method);
}

}  // extern "C"
