// The local adjustments' neighbourhood moves and their pass over a band: each adjustment, in
// stack order, takes its haze (the develop's), its per-pixel moves (QVStackLocal.h), its
// structure (the develop's stage at the develop's radius) and its noise (reduced by the detail
// stage's filters at their middle radii, or the effects' film grain added), the whole mixed over
// the pixels it received by one weight per pixel judged on them; pixels of weight 0 keep their bytes.
#pragma once

#include <cstdint>

#include "QVStackPlan.h"

namespace stacklocal {

// The neighbourhood plan of an adjustment whose per-pixel plan is made (MakePlan's), at the
// output's scale; false when it has none: every neighbourhood move at 0, no opacity, or solid
// paint, which covers whatever they would change.
bool MakeDetailPlan(const QVStackRecipe::Local& local, const QVStackLocalPlan& made, int32_t structureRadius,
                    double scale, uint32_t seed, QVStackLocalDetailPlan& out);

// Rows a band needs on each side for every adjustment's neighbourhood moves.
int32_t Halo(const QVStackPlan& plan);

// Every adjustment of the plan over the developed rows [first, last) of its region (width pixels
// and height rows in all; three floats a pixel, packed), in place. Rows [first + Halo, last -
// Halo) (or to the region's edge) come out as a render of the whole region gives them.
void ApplyRows(const QVStackPlan& plan, int32_t width, int32_t height, int32_t first, int32_t last, float* rows);

}  // namespace stacklocal
