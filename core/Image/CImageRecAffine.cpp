// Blit mode 3 of the image record: the affine resample between the clipped rectangles.
#include "CImageRec.h"
#include "QVImage.h"
#include "QVLog.h"

// The scale that maps the source rectangle onto the destination rectangle, sampled
// bicubically. Beyond the source's edges the edge pixels repeat whole, so an opaque image
// keeps opaque borders when it is enlarged.
int CImageRecAffineBlit(CImageRec* src, const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect) {
  const float sx = static_cast<float>(dstRect.width) / static_cast<float>(srcRect.width);
  const float sy = static_cast<float>(dstRect.height) / static_cast<float>(srcRect.height);
  const QVAffineTransform scale =
      QVAffineTransformMake(0.0f, sx, sy, 0.0f, 0.0f, dstRect.x - sx * srcRect.x, dstRect.y - sy * srcRect.y);
  const int err = QVImageTransformImageWithMethod(HandleOf(src), HandleOf(dst), dstRect, scale, kReplicatingEdges,
                                                  kQVBlitModeAffine);
  QV_LOG_EVENT(err);
  return err;
}
