// The painted mask pixels of the local adjustments over rows of a band: weighed where each output
// pixel lies in the photo, so a repaint, a crop or a view region keeps its place.
#pragma once

#include <cstdint>
#include <memory>

#include "QVStackLocal.h"
#include "QVStackPlan.h"

namespace stacklocal {

// The frame of the plan's painted pixels: the photo of this orientation (1..8) and sensor size.
void SetPixelsFrame(QVStackLocalPlan& plan, int32_t orientation, double sensorWidth, double sensorHeight);
// The pixels blurred by a Gaussian of this standard deviation in their own pixels (three box
// passes each way, edges held); the pixels themselves below a tenth of a pixel. The last answer
// is kept for the next render of the same pixels.
std::shared_ptr<const QVStackMaskPixels> Feathered(const std::shared_ptr<const QVStackMaskPixels>& pixels,
                                                   double sigma);
// The plan's painted mask (0..1) at the region's width pixels of its row y (the region's rows
// counted from its top), into out; false, and out untouched, when the plan has no painted pixels.
bool PaintedRow(const QVStackLocalPlan& plan, const QVStackGeometry& g, int32_t y, float* out);

}  // namespace stacklocal
