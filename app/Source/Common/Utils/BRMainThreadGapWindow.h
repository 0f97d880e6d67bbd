// A window of time over which a 10 ms main-thread tick finds the longest stretch the thread went
// without turning, and what held it (the start-up trace's gap lines of switches and steps).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>

#include "BRMainThreadSteps.h"

class QTimer;

class BRMainThreadGapWindow : public QObject {
  Q_OBJECT

 public:
  // Told the longest gap in ms and its cause when a window ends.
  using Sink = std::function<void(qint64 ms, const QString& cause)>;
  BRMainThreadGapWindow(QObject* parent, int windowMs, Sink sink);

  // A window starts now; one still open ends first.
  void begin();
  // Ends the open window (its line is written); nothing when none is open.
  void finish();
  bool open() const { return mBegun; }

 private:
  void tick();
  Sink mSink;
  QElapsedTimer mClock;
  BRMainThreadSteps::LongestGap mGap;
  QTimer* mTicker = nullptr;
  QTimer* mWindowEnd = nullptr;
  bool mBegun = false;
  bool mOwnsSteps = false;
};
