// The look for other processes' commits to the catalogue file.
#include "QVCatalogOutsideCommits.h"

#include <sqlite3.h>

#include <utility>

// Polls a version number on its own thread and calls back when it differs from the last one read.
// The constructor takes the first number before starting the thread, so fLast and fKnown need no
// lock.
QVCatalogOutsideCommits::QVCatalogOutsideCommits(Version version, std::function<void()> changed,
                                                 std::chrono::milliseconds interval)
    : fVersion(std::move(version)), fChanged(std::move(changed)), fInterval(interval) {
  auto number = std::make_shared<int64_t>(0);
  if (fVersion(number).get() == SQLITE_OK) {
    fLast = *number;
    fKnown = true;
  }
  fThread = std::thread([this] { loop(); });
}

QVCatalogOutsideCommits::~QVCatalogOutsideCommits() {
  {
    // Set under the lock, so the stop cannot slip between the thread's check of fStop and its
    // wait.
    std::lock_guard<std::mutex> hold(fLock);
    fStop = true;
  }
  fWake.notify_all();
  if (fThread.joinable()) fThread.join();
}

bool QVCatalogOutsideCommits::sleep(std::chrono::milliseconds duration) {
  std::unique_lock<std::mutex> hold(fLock);
  return !fWake.wait_for(hold, duration, [this] { return fStop; });
}

void QVCatalogOutsideCommits::loop() {
  while (sleep(fInterval)) {
    auto number = std::make_shared<int64_t>(0);
    std::future<int> answer = fVersion(number);
    // A writer held (paused, a long transaction) answers late: the stop is looked at meanwhile.
    while (answer.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
      // A zero wait just reads fStop.
      if (!sleep(std::chrono::milliseconds(0))) return;
    }
    // A failed answer leaves fLast as it was: 7, a failure, then 9 still calls fChanged, once.
    if (answer.get() != SQLITE_OK) continue;
    if (fKnown && *number != fLast) fChanged();
    fLast = *number;
    fKnown = true;
  }
}
