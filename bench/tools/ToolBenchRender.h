// The tool benchmarks' timed renders: a recipe rendered once, or a view's request waited for, its
// milliseconds and the renderer's answer; the image made is let go.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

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

// A view's request (QVStackRenderer::request) waited for: its milliseconds from the request to the
// delivery, its answer and its report.
inline int TimedRequest(QVStackRenderer& renderer, const QVStackRecipe& recipe, uint64_t masksOnlySince, double& ms,
                        QVStackRenderReport* report = nullptr) {
  std::mutex lock;
  std::condition_variable done;
  bool arrived = false;
  int answer = -1;
  QVStackRenderOptions options;
  options.masksOnlySince = masksOnlySince;
  const Clock::time_point start = Clock::now();
  renderer.request(recipe, options, [&](int result, QVCoreImage*, uint64_t, const QVStackRenderReport& made) {
    std::lock_guard<std::mutex> guard(lock);
    answer = result;
    if (report) *report = made;
    arrived = true;
    done.notify_all();
  });
  std::unique_lock<std::mutex> guard(lock);
  done.wait(guard, [&] { return arrived; });
  ms = Ms(start, Clock::now());
  return answer;
}

}  // namespace toolbench
