// Turns a burst of change notices into one call: every notice stamps the time, and a repeating
// timer, running only while a notice waits, calls back once no notice has come for the interval.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

class BRPeriodicChange : public QObject {
  Q_OBJECT

 public:
  // Milliseconds of a monotonic clock; tests hand in their own.
  using Clock = std::function<int64_t()>;

  explicit BRPeriodicChange(QObject* parent = nullptr);

  // A change notice: ignored while disabled; starts the timer when it is not running.
  void tickle();
  // Stamps now, stores the flag and stops the timer (a pending call is dropped).
  void setEnabled(bool enabled);
  bool enabled() const { return fEnabled; }
  void setInterval(int ms) { fInterval = ms; }
  int interval() const { return fInterval; }
  bool pending() const { return fTimer.isActive(); }
  void setClock(Clock clock) { fClock = std::move(clock); }

  // Called once the changes have settled; may be empty.
  std::function<void()> callback;

 public slots:
  // The timer's slot: calls back when at least the interval passed since the last notice.
  void onLastUpdateTimeout();

 private:
  int64_t now() const;

  QTimer fTimer;
  Clock fClock;
  int64_t fLastUpdate = 0;
  int fInterval = 500;
  bool fEnabled = true;
};
