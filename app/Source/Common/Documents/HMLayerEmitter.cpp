// The signal object every layer owns.
#include "HMLayerEmitter.h"
