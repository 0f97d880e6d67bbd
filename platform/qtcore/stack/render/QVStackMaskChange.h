// Where a view's render changes when nothing but its masks' painted pixels do (a mask bug moved):
// the part of the output drawn again over the view's last render while a mask is shaped.
#pragma once

#include "QVCoreTypes.h"

struct QVStackPlan;

namespace stackmaskchange {

// The output pixels (output coordinates, inside after's region; empty: none) whose values can
// differ between the renders of two plans that differ in nothing but their masks' painted pixels.
// False when the pixels alone cannot tell: another source, output, geometry or number of masks, a
// map that is not affine where the masks are read, a stage that reads a pixel's neighbours, or a
// filled crop (its fill is made from the whole output).
bool ChangedPart(const QVStackPlan& before, const QVStackPlan& after, _QVRect& out);

}  // namespace stackmaskchange
