// The resize layer's level store.
#include "GDStackMips.h"

GDStackMips::~GDStackMips() = default;
