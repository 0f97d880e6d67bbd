// The pixel base of a stack controller: the decoded photo its renders start from, shared
// read-only by the stack and every copy of it.
#pragma once

#include "CBaseCore.h"
#include "render/QVStackSource.h"

struct QVStackCtrlrPixels {
  QVRef<QVStackSource> source;
};
