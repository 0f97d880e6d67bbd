// Blit mode 3 of the image record: the affine resample between the clipped rectangles.
#include "CImageRec.h"
#include "QVLog.h"

// The affine warp is not part of this library yet: the mode answers 1025 until it is.
int CImageRecAffineBlit(CImageRec*, const _QVRect&, CImageRec*, const _QVRect&) {
  QV_LOG_EVENT(kQVResultUnsupported);
  return kQVResultUnsupported;
}
