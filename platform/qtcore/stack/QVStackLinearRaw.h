// A raw photo's edit stack as camera-linear data for a DNG: its full decode turned upright as the
// stack shows the photo, and the linear description of those samples that the DNG writer writes.
#pragma once

#include "QVImage.h"
#include "QVProgress.h"
#include "QVRawImageInfo.h"

class PCStackCtrlr;

namespace QVStackLinearRaw {

// Whether the stack's pixels are a raw photo's decode (a raw file's, or a layered file's raw layer).
bool hasRawSource(const PCStackCtrlr& stack);
// The raw's full decode (16-bit camera RGB, black subtracted, the as-shot white balance applied,
// 65535 the clip level), turned upright by the stack's orientation: 0 and one reference in
// outImage. 1016 for a stack without a raw source, 1026 when the decode gives no image, the
// decode's code (1007 cancelled) or the turn's. Never on the main thread (the decode is long).
int createSourceImage(const PCStackCtrlr& stack, QVProgressRef progress, QVImageRef& outImage);
// The linear description of that image: colour matrix 1 the camera's (XYZ to its native RGB)
// with the as-shot multipliers the decode applied, under D65 (the matrix's illuminant), the
// as-shot neutral 1, 1, 1 (the samples are balanced), white level 65535. 0 and one reference in
// outInfo; 1016 for a stack without a raw source; the engine's code.
int createLinearImageInfo(const PCStackCtrlr& stack, QVLinearImageInfoRef& outInfo);

}  // namespace QVStackLinearRaw
