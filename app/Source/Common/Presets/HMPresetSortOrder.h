// The order the program lists a category's presets in: natural order (runs of digits by value),
// case-sensitive; the main window gives it to the preset manager at its start.
#pragma once

#include "QVString.h"

// The names in natural order; the preset manager's sort callback.
QVStringList HMPresetNaturalOrder(const QVStringList& names);
