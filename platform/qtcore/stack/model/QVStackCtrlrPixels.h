// The pixel base of a stack controller: the decoded photo its renders start from, shared
// read-only by the stack and every copy of it.
#pragma once

#include <mutex>
#include <vector>

#include "CBaseCore.h"
#include "render/QVStackSource.h"

struct QVStackCtrlrPixels {
  QVRef<QVStackSource> source;
  // The sorted linear luminance of the raw's embedded preview ("AI Match"), read once, the first
  // time it is asked for; empty without one.
  std::once_flag previewOnce;
  std::vector<float> previewLuminance;
};
