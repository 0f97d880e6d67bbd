// The OpenCV module loaded at its first use: the canvas fill, the sky finder, the layers' warps
// and aligner and the quick mask's blur call through it; a start of the program maps none of it.
#pragma once

#include "QVOpenCVCalls.h"

namespace QVOpenCVModule {
// The module's calls, loaded and bound at the first ask (any thread); null, logged once, when the
// module cannot be loaded.
const QVOpenCVCalls* calls();
}  // namespace QVOpenCVModule
