// The foreground export: a whole run on a thread of its own under the modal progress window,
// whose title tells the time elapsed and the time left, its stage the photo under way.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "HMExportRunner.h"

class QFile;
class QWidget;

class HMExportThread {
 public:
  HMExportThread() = default;

  // Runs the job under the progress window over parent ("Starting Export", then "Exporting
  // ELAPSED REMAINING" once a second, Cancel enabled): the run's code, 1007 when cancelled.
  int run(HMExportJobData* job, QFile* log, HMExportRunner::RunCounts& counts, QWidget* parent);

  // "MM:SS" below ten hours, "HH:MM:SS" from then on (each at least two digits).
  static QString elapsedText(int64_t ms);
  // The estimate after the step (photo, preset) ended: each preset's mean time of its good
  // steps over the steps left, the one just done included ("(MM:SS remaining)"; under a minute
  // the text follows the under-a-minute clock, which the first such estimate starts). The
  // estimate in milliseconds (0 while no step has a time).
  int64_t computeProgress(const std::map<size_t, std::vector<int64_t>>& durations, size_t photo, size_t preset,
                       size_t photos, size_t presets);
  QString remainingText() const;
  // The window's title at elapsed ms.
  QString title(int64_t elapsedMs) const;
  QString stageName() const;
  // Tests: the clock the under-a-minute estimate reads (milliseconds since it was started).
  void setClockForTesting(std::function<int64_t()> clock) { fClock = std::move(clock); }

 private:
  int64_t underMinuteElapsed() const;

  mutable std::mutex fTextLock;  // the texts between the worker and the main thread
  QString fRemaining;
  QString fStage;
  bool fUnderMinuteStarted = false;
  int64_t fUnderMinuteStart = 0;
  std::function<int64_t()> fClock;
};
