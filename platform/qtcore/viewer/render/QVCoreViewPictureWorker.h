// The thread that converts an image view's layer pictures: one task at a time in the order
// given, at a niceness below the interface's, so the paints it serves keep their processor.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class QVCoreViewPictureWorker {
 public:
  // Steps of niceness below the process's own.
  static constexpr int kNiceSteps = 10;

  QVCoreViewPictureWorker();
  // Finishes the task under way; the tasks still waiting are dropped unrun (on this thread).
  ~QVCoreViewPictureWorker();
  QVCoreViewPictureWorker(const QVCoreViewPictureWorker&) = delete;
  QVCoreViewPictureWorker& operator=(const QVCoreViewPictureWorker&) = delete;

  void push(std::function<void()> task);

 private:
  void run();

  std::mutex fLock;
  std::condition_variable fWake;
  std::deque<std::function<void()>> fTasks;
  bool fStop = false;
  std::thread fThread;
};
