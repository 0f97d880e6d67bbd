// The start-up trace's line of a step between photos in the single-photo view, for the
// benchmarks: the main thread's longest gap from an arrow key to the next one (or a second on).
#pragma once

#include <QElapsedTimer>
#include <QObject>

#include "BRMainThreadSteps.h"

class QTimer;

class BRDetailStepGapTrace : public QObject {
  Q_OBJECT

 public:
  explicit BRDetailStepGapTrace(QObject* parent);

  // A step starts now; it ends the window of the one before, which writes
  // "detail: step longest main-thread gap MS ms: CAUSE" (also kWindowMs after its key).
  void begin();

  static constexpr int kWindowMs = 1000;

 private:
  void tick();
  void finish();
  QElapsedTimer mClock;
  BRMainThreadSteps::LongestGap mGap;
  QTimer* mTicker = nullptr;
  QTimer* mWindowEnd = nullptr;
  bool mBegun = false;
  bool mOwnsSteps = false;
};
