// The frames of one image view in the making: the newest job waits, at most two are prepared at
// once on the core's thread pool, and results and the provider's ready calls are handed to the
// view on the main thread (queued by method name), never to a view that has gone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "render/QVCoreViewFrame.h"

class QObject;

class QVCoreViewFrameQueue : public std::enable_shared_from_this<QVCoreViewFrameQueue> {
 public:
  static constexpr int kWorkers = 2;
  using Hook = std::function<int(uint64_t generation, uint64_t serial)>;

  struct Result {
    std::shared_ptr<QVCoreViewFrame> frame;  // null when the job failed
    uint64_t epoch = 0, serial = 0;
    int code = 0;
  };

  // The view is told through its invokable slots "frameReady" and "providerImageReady".
  explicit QVCoreViewFrameQueue(QObject* view);
  // The view goes: nothing more is handed to it.
  void detach();

  // The job replaces the one waiting (dropped unmade) and is made as soon as a worker is free.
  void push(QVCoreViewFrameJob job);
  // The results made since the last call (main thread).
  std::vector<Result> take();
  // Whether a job waits or is being made.
  bool busy() const;
  // Frames made since the queue was made.
  int prepared() const;

  void setHook(Hook hook);
  // A frame the view let go, freed by the next worker that makes a frame (freeing a frame's pages
  // is no work of a paint's, and waking a thread for it would take the processor from the paint).
  void retire(std::shared_ptr<QVCoreViewFrame> frame);
  // A provider finished a newer image (any thread): the view asks again. The view calls
  // readyHandled when it does, so that the next ready call is posted again.
  void providerReady();
  void readyHandled();

 private:
  static void Work(void* context);
  void run();
  void postLocked(const char* method, bool& posted);

  mutable std::mutex fLock;
  QObject* fView;
  std::optional<QVCoreViewFrameJob> fWaiting;
  int fRunning = 0;
  std::vector<Result> fResults;
  std::vector<std::shared_ptr<QVCoreViewFrame>> fRetired;
  Hook fHook;
  int fPrepared = 0;
  bool fResultsPosted = false;
  bool fReadyPosted = false;
};
