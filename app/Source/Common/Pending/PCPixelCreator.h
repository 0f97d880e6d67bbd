// Placeholder for the process-wide pixel creator of edit stacks until the imaging engine
// lands: it keeps the renderer choice that the settings hand it.
#pragma once

#include <atomic>

class QVCorePixelCreator {
 public:
  // Switches the renderer of edit stacks between the graphics processor and the processor.
  void setGPURender(bool value) { fGPURender.store(value); }
  bool gpuRender() const { return fGPURender.load(); }

 private:
  std::atomic<bool> fGPURender{true};
};

class PCPixelCreator : public QVCorePixelCreator {
 public:
  static PCPixelCreator* sharedInstance();
};
