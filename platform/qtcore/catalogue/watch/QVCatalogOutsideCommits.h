// The look for other processes' commits to the catalogue file: a thread that asks, at an
// interval, for a number that changes with each of them and says when it changed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

class QVCatalogOutsideCommits {
 public:
  // version: a future of SQLite's result, the number written into the int64_t it is given (the
  // work that answers keeps the pointer, so that an answer given after the stop writes into live
  // memory); changed: called on the thread when the number differs from the one before. The
  // number is asked for once before the constructor returns (a commit made from then on is
  // told); when that fails, the first answer of the thread only sets it.
  using Version = std::function<std::future<int>(std::shared_ptr<int64_t> out)>;
  QVCatalogOutsideCommits(Version version, std::function<void()> changed, std::chrono::milliseconds interval);
  // Stops and joins the thread (an answer still awaited is not waited for).
  ~QVCatalogOutsideCommits();
  QVCatalogOutsideCommits(const QVCatalogOutsideCommits&) = delete;
  QVCatalogOutsideCommits& operator=(const QVCatalogOutsideCommits&) = delete;

 private:
  void loop();
  // Waits up to for, or until the stop: false when stopping.
  bool sleep(std::chrono::milliseconds duration);

  Version fVersion;
  std::function<void()> fChanged;
  std::chrono::milliseconds fInterval;
  std::mutex fLock;
  std::condition_variable fWake;
  bool fStop = false;   // guarded by fLock
  bool fKnown = false;  // the thread's own once it runs
  int64_t fLast = 0;
  std::thread fThread;
};
