// The signal object each layered document owns.
#include "HMDocEmitter.h"
