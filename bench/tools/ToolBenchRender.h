// The tool benchmarks' timed render: a recipe rendered once, its milliseconds and the renderer's
// answer; the image made is let go.
#pragma once

#include "QVCoreImage.h"
#include "ToolBenchTiming.h"
#include "render/QVStackRecipe.h"
#include "render/QVStackRenderer.h"

namespace toolbench {

inline int TimedRender(QVStackRenderer& renderer, const QVStackRecipe& recipe, double& ms) {
  const Clock::time_point start = Clock::now();
  QVCoreImage* out = nullptr;
  const int err = renderer.render(recipe, {}, out);
  ms = Ms(start, Clock::now());
  if (out) out->Release();
  return err;
}

}  // namespace toolbench
