// QVStopwatch: wall-clock timing with microsecond resolution, a start time and
// a list of split times measured from it. Takes no locks and writes nothing.
#pragma once

#include <sys/time.h>

#include <vector>

#include "QVCoreTypes.h"

class QV_EXPORT QVStopwatch {
 public:
  QVStopwatch();  // start time zero, no splits
  explicit QVStopwatch(timeval start);
  ~QVStopwatch();

  void Start();  // clears the splits, start time = now
  void Split();  // appends ClockMicroseconds()
  void Stop();   // a last split; the elapsed values freeze at it

  static timeval Now();

  // Now minus the start time.
  double ClockMicroseconds() const;
  double ClockMilliseconds() const;
  double ClockSeconds() const;

  // The last split when there is one, else the clock.
  double ElapsedMicroseconds() const;
  double ElapsedMilliseconds() const;
  double ElapsedSeconds() const;

  // Length of lap index (split[index] - split[index - 1], split[0] for 0); -1 for a bad index.
  double SplitMicroseconds(int index) const;
  double SplitMilliseconds(int index) const;
  double SplitSeconds(int index) const;

  // b minus a.
  static double DiffMicroseconds(timeval a, timeval b);
  static double DiffMilliseconds(timeval a, timeval b);
  static double DiffSeconds(timeval a, timeval b);

 private:
  timeval fStart;
  std::vector<double> fSplits;
};
