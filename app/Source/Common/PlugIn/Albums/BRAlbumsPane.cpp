// The stand-in's meta-object (its signals and slots).
#include "BRAlbumsPane.h"
