// The OpenCV module's table of calls, its one exported symbol.
#include "QVOpenCVModuleParts.h"

// The table is built on the first call and lives as long as the module, so the pointer may be
// kept. Entries are positional: their order must match QVOpenCVCalls' fields.
extern "C" __attribute__((visibility("default"))) const QVOpenCVCalls* zelk_opencv_calls() {
  static const QVOpenCVCalls calls{QVOpenCVFillUncovered, QVOpenCVBlurPlane8, QVOpenCVBlurPlaneFloat,
                                   QVOpenCVWarpAffine,    QVOpenCVLineBlur,   QVOpenCVFindSky,
                                   QVOpenCVAlign,         QVOpenCVMorphPlane8, QVOpenCVGrabCutMask,
                                   QVOpenCVMatchRing,     QVOpenCVInpaint,    QVOpenCVAlignExposures};
  return &calls;
}
