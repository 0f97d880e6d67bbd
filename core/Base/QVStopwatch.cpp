// Stopwatch arithmetic over gettimeofday.
#include "QVStopwatch.h"

#include <cstdint>

namespace {
// Widening comes before the multiplication, so the product is computed in 64 bits.
int64_t Micros(const timeval& t) { return int64_t(t.tv_sec) * 1000000 + int64_t(t.tv_usec); }
}  // namespace

// Until Start is called, times are measured from the epoch.
QVStopwatch::QVStopwatch() : fStart{0, 0} {}

QVStopwatch::QVStopwatch(timeval start) : fStart(start) {}

QVStopwatch::~QVStopwatch() = default;

void QVStopwatch::Start() {
  // Splits are offsets from fStart, so old ones mean nothing once it moves.
  fSplits.clear();
  fStart = Now();
}

void QVStopwatch::Split() { fSplits.push_back(ClockMicroseconds()); }

// The stop time is simply one more split: the Elapsed methods report the last split, while the
// Clock methods keep running.
void QVStopwatch::Stop() { Split(); }

timeval QVStopwatch::Now() {
  timeval t;
  gettimeofday(&t, nullptr);
  return t;
}

double QVStopwatch::ClockMicroseconds() const { return DiffMicroseconds(fStart, Now()); }
double QVStopwatch::ClockMilliseconds() const { return ClockMicroseconds() / 1000.0; }
double QVStopwatch::ClockSeconds() const { return ClockMicroseconds() / 1000000.0; }

double QVStopwatch::ElapsedMicroseconds() const { return fSplits.empty() ? ClockMicroseconds() : fSplits.back(); }
double QVStopwatch::ElapsedMilliseconds() const { return ElapsedMicroseconds() / 1000.0; }
double QVStopwatch::ElapsedSeconds() const { return ElapsedMicroseconds() / 1000000.0; }

double QVStopwatch::SplitMicroseconds(int index) const {
  if (index < 0 || size_t(index) >= fSplits.size()) return -1;
  // Stored splits are cumulative and laps are their differences: splits at 100 and 250 give laps
  // of 100 and 150.
  return index == 0 ? fSplits[0] : fSplits[index] - fSplits[index - 1];
}

double QVStopwatch::SplitMilliseconds(int index) const {
  // Tested here as well so that a missing split gives exactly -1, not -1 divided by 1000.
  if (index < 0 || size_t(index) >= fSplits.size()) return -1;
  return SplitMicroseconds(index) / 1000.0;
}

double QVStopwatch::SplitSeconds(int index) const {
  if (index < 0 || size_t(index) >= fSplits.size()) return -1;
  return SplitMicroseconds(index) / 1000000.0;
}

// Positive when b is the later time: 1 s 900000 to 2 s 100000 gives 200000.
double QVStopwatch::DiffMicroseconds(timeval a, timeval b) { return double(Micros(b) - Micros(a)); }
double QVStopwatch::DiffMilliseconds(timeval a, timeval b) { return DiffMicroseconds(a, b) * 0.001; }
double QVStopwatch::DiffSeconds(timeval a, timeval b) { return DiffMicroseconds(a, b) * 0.000001; }
