// The turns of an export's photos at naming their files: photos rendered side by side still take
// their names (and the naming engine's numbers) in the order of the run, one at a time.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <limits>
#include <mutex>

class HMExportRunnerTurns {
 public:
  // A step outside any run's order: it waits only for the naming under way.
  static constexpr size_t kAnyTurn = std::numeric_limits<size_t>::max();

  // Held while a step names its file: taken once every earlier turn has ended, ended by end() or
  // when it goes (a step that stops before it names anything ends its turn too).
  class Turn {
   public:
    Turn(HMExportRunnerTurns& turns, size_t turn) : fTurns(turns), fTurn(turn) { fTurns.begin(fTurn); }
    ~Turn() { end(); }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    void end() {
      if (fHeld) fTurns.finish(fTurn);
      fHeld = false;
    }

   private:
    HMExportRunnerTurns& fTurns;
    size_t fTurn;
    bool fHeld = true;
  };

  // The run stops: turns whose earlier ones will never come no longer wait for them.
  void open() {
    {
      std::lock_guard<std::mutex> hold(fLock);
      fOpen = true;
    }
    fChanged.notify_all();
  }

 private:
  void begin(size_t turn) {
    std::unique_lock<std::mutex> hold(fLock);
    fChanged.wait(hold, [&] { return !fBusy && (fOpen || turn == kAnyTurn || turn <= fNext); });
    fBusy = true;
  }
  void finish(size_t turn) {
    {
      std::lock_guard<std::mutex> hold(fLock);
      fBusy = false;
      if (turn != kAnyTurn && turn >= fNext) fNext = turn + 1;
    }
    fChanged.notify_all();
  }

  std::mutex fLock;
  std::condition_variable fChanged;
  size_t fNext = 0;
  bool fBusy = false;
  bool fOpen = false;
};
