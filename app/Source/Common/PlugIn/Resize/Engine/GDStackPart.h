// The parts of a layer's resize settings that a reset or a snapshot covers: nothing, every
// bundle of the resize group, the size or the algorithm settings of the document-size bundle.
#pragma once

#include <cstdint>

enum GDStackPart : int32_t { GDStackPartNone = 0, GDStackPartAll = 1, GDStackPartSize = 2, GDStackPartAlgorithm = 3 };
