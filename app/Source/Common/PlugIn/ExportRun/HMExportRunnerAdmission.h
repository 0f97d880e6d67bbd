// The admission of an export's photos into memory: the next photo of the run starts once its
// estimated peak fits the run's budget beside the photos in flight, so memory, not processors, bounds them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

class HMExportRunnerAdmission {
 public:
  explicit HMExportRunnerAdmission(int64_t budget) : fBudget(budget) {}

  // Held while a photo is in flight: taken in the run's order (photo turn after turn - 1) once
  // bytes fit the budget beside the bytes of the photos in flight (any amount when none is),
  // given back when it goes.
  class Admit {
   public:
    Admit(HMExportRunnerAdmission& admission, size_t turn, int64_t bytes)
        : fAdmission(admission), fBytes(bytes > 0 ? bytes : 0) {
      fAdmission.take(turn, fBytes);
    }
    ~Admit() { fAdmission.give(fBytes); }
    Admit(const Admit&) = delete;
    Admit& operator=(const Admit&) = delete;

   private:
    HMExportRunnerAdmission& fAdmission;
    int64_t fBytes;
  };

  // The run stops: photos waiting for earlier turns, or for memory, no longer wait.
  void open() {
    {
      std::lock_guard<std::mutex> hold(fLock);
      fOpen = true;
    }
    fChanged.notify_all();
  }

  int64_t budget() const { return fBudget; }
  // The most photos, and bytes, in flight at once so far.
  int maxInFlight() const {
    std::lock_guard<std::mutex> hold(fLock);
    return fMaxPhotos;
  }
  int64_t maxBytes() const {
    std::lock_guard<std::mutex> hold(fLock);
    return fMaxBytes;
  }

 private:
  void take(size_t turn, int64_t bytes) {
    {
      std::unique_lock<std::mutex> hold(fLock);
      fChanged.wait(hold, [&] { return fOpen || (turn <= fNext && (fPhotos == 0 || fBytes + bytes <= fBudget)); });
      if (turn >= fNext) fNext = turn + 1;
      fBytes += bytes;
      ++fPhotos;
      if (fPhotos > fMaxPhotos) fMaxPhotos = fPhotos;
      if (fBytes > fMaxBytes) fMaxBytes = fBytes;
    }
    // The next turn may fit beside this one.
    fChanged.notify_all();
  }
  void give(int64_t bytes) {
    {
      std::lock_guard<std::mutex> hold(fLock);
      fBytes -= bytes;
      --fPhotos;
    }
    fChanged.notify_all();
  }

  const int64_t fBudget;
  mutable std::mutex fLock;
  std::condition_variable fChanged;
  size_t fNext = 0;
  int64_t fBytes = 0;
  int fPhotos = 0;
  int fMaxPhotos = 0;
  int64_t fMaxBytes = 0;
  bool fOpen = false;
};
