// The process-wide renderer of edit stacks as far as it exists yet: the renderer choice the
// settings hand it, and its stop at the end of the shutdown.
#pragma once

#include <atomic>

class QVCorePixelCreator {
 public:
  // Stops the shared renderer (journalled; nothing runs yet).
  static void shutdown();
  // Switches the renderer of edit stacks between the graphics processor and the processor.
  void setGPURender(bool value) { fGPURender.store(value); }
  bool gpuRender() const { return fGPURender.load(); }

 private:
  std::atomic<bool> fGPURender{true};
};
