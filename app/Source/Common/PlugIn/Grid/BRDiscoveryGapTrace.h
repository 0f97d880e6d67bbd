// The start-up trace's line of the main thread's longest gap while folder pictures are found in
// the background (test tooling, for the benchmarks): from a discovery's start to its end.
#pragma once

#include <QElapsedTimer>
#include <QObject>

#include "BRMainThreadSteps.h"

class QTimer;

// Main thread only; does nothing without the start-up trace.
class BRDiscoveryGapTrace : public QObject {
  Q_OBJECT

 public:
  explicit BRDiscoveryGapTrace(QObject* parent = nullptr);

  // A discovery starts (a pass under way goes on counting): a 10 ms tick of the main thread.
  void begin();
  // The discovery ended: "sources: discovery longest main-thread gap MS ms: CAUSE; after the
  // first screen MS ms: CAUSE", then the tick stops. The second is from the navigation's first
  // screen complete on (the whole discovery when no navigation was under way at its start):
  // the stretch the discovery has to itself. Nothing without a begin.
  void end();
  // The discovery goes without a line (the program quits): the tick and the steps' watch stop.
  void halt();

 private:
  void tick();
  // Gap ends at nowMs with cause: kept when it is the longest of gap's.
  static void note(BRMainThreadSteps::LongestGap& gap, qint64 nowMs, const QString& cause);
  QElapsedTimer mClock;
  BRMainThreadSteps::LongestGap mGap;
  BRMainThreadSteps::LongestGap mAfterScreen;
  bool mScreenDone = false;
  QTimer* mTicker = nullptr;
  bool mBegun = false;
  bool mOwnsSteps = false;
};
