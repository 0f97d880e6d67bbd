// The benchmarks' watch on the main thread: the longest wait between two turns of its event loop
// while work runs elsewhere (what a person would feel as the window not answering).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace benchcommon {

class GapWatch {
 public:
  GapWatch() {
    fTimer.setInterval(5);
    QObject::connect(&fTimer, &QTimer::timeout, [this] {
      const qint64 now = fClock.elapsed();
      fLongest = std::max(fLongest, now - fLast);
      fLast = now;
    });
  }
  void start() {
    fClock.start();
    fLast = 0;
    fLongest = 0;
    fTimer.start();
  }
  // The longest gap in milliseconds since start(), counting the one still open.
  qint64 stop() {
    fTimer.stop();
    return std::max(fLongest, fClock.elapsed() - fLast);
  }

 private:
  QTimer fTimer;
  QElapsedTimer fClock;
  qint64 fLast = 0;
  qint64 fLongest = 0;
};

}  // namespace benchcommon
