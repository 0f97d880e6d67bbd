// Names what held the main thread during a navigation's trace: BRTraceStep scopes time the
// browse steps by name, and an event filter times every event the main thread delivers.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class QEvent;

class BRMainThreadSteps : public QObject {
  Q_OBJECT

 public:
  // What took the most of the main thread's time since the last take: the named step with the
  // largest own time (its inner steps' time taken off; "outer > inner" for an inner one) and
  // the event that ran longest outside named steps (its receiver's class and the event's type;
  // events sent from inside a named step are that step's), each with its ms.
  struct Cause {
    QString step;
    qint64 stepMs = 0;
    QString event;
    qint64 eventMs = 0;
    // The event type whose deliveries took the most time in all (every receiver's), with their
    // count: a flood of short events, or one paint spread over many widgets, holds the thread as
    // one long event does.
    QString busiest;
    qint64 busiestMs = 0;
    int busiestCount = 0;
    // The next two types by their time, as "N events of type T M ms" each.
    QStringList next;
    QString text() const;
  };

  // The longest stretch between two ticks of a main-thread heartbeat since restart, and what held
  // the thread then (the cause taken at the tick that ended it).
  struct LongestGap {
    qint64 lastTickMs = 0;
    qint64 ms = 0;
    QString cause;
    void restart(qint64 nowMs) {
      lastTickMs = nowMs;
      ms = 0;
      cause.clear();
    }
    void tick(qint64 nowMs) {
      const Cause held = instance()->take();
      if (nowMs - lastTickMs > ms) {
        ms = nowMs - lastTickMs;
        cause = held.text();
      }
      lastTickMs = nowMs;
    }
  };

  // The one watcher of the main thread; made on the first call (main thread only).
  static BRMainThreadSteps* instance();
  // Times from now until stop (the event filter on the application).
  void start();
  void stop();
  bool running() const { return mRunning; }
  Cause take();

  // A BRTraceStep's two ends (main thread, only while running).
  void begin(const char* name);
  void end();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  BRMainThreadSteps() = default;
  struct Frame {
    const char* name;
    qint64 startNs;
    qint64 innerNs;
  };
  bool mRunning = false;
  QElapsedTimer mClock;
  std::vector<Frame> mFrames;
  Cause mWorst;
  qint64 mWorstStepNs = 0;
  qint64 mWorstEventNs = 0;
  // The event being delivered: its receiver's class and its type, the time it has taken outside
  // named steps so far, and where the piece being timed began (-1 while a named step runs).
  void chargeEvent(qint64 now);
  void closeEvent();
  const char* mEventClass = nullptr;
  int mEventType = 0;
  qint64 mEventNs = 0;
  qint64 mEventMarkNs = -1;

  // Each event type's deliveries since the last take: total time and count.
  struct Kind {
    qint64 ns = 0;
    int count = 0;
  };
  std::map<int, Kind> mKinds;
};

// Times one named step of the main thread while the watcher runs; nothing otherwise.
class BRTraceStep {
 public:
  explicit BRTraceStep(const char* name);
  ~BRTraceStep();
  BRTraceStep(const BRTraceStep&) = delete;
  BRTraceStep& operator=(const BRTraceStep&) = delete;

 private:
  bool mTimed = false;
};

// Marks where a navigation entered the controller (openPath, openKey), for the trace's clock:
// the outermost entry's time stays in slot until it returns. now is -1 without the trace.
class BRNavigationEntry {
 public:
  BRNavigationEntry(qint64& slot, qint64 now) : mSlot(slot), mOuter(slot < 0) {
    if (mOuter) mSlot = now;
  }
  ~BRNavigationEntry() {
    if (mOuter) mSlot = -1;
  }
  BRNavigationEntry(const BRNavigationEntry&) = delete;
  BRNavigationEntry& operator=(const BRNavigationEntry&) = delete;

 private:
  qint64& mSlot;
  const bool mOuter;
};
