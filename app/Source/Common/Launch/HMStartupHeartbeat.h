// The start-up trace's heartbeat: with ZELK_STARTUP_TRACE set, a 10 ms timer on the main thread
// measures the longest stall of the event loop during the launch and writes it to the trace.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QTimer;

// Runs from its construction (the first splash event) until 1 s after the trace line
// "HMApplication did finish launching end>", then writes "<ms> stall <largest gap> after
// <breadcrumb> until <breadcrumb>" (the trace lines last written before and at the end of that
// gap: the steps between ran in it) and stops. Does nothing without the trace.
class HMStartupHeartbeat : public QObject {
  Q_OBJECT

 public:
  explicit HMStartupHeartbeat(QObject* parent = nullptr);
  ~HMStartupHeartbeat() override;

  qint64 largestGapMs() const { return fLargestGapMs; }
  // The launch has ended now (the application says so right after its end line, which later
  // trace lines, such as those of the files opened at launch, may follow before the next tick).
  void markLaunchEnd();

 private slots:
  void OnTick();

 private:
  QTimer* fTimer = nullptr;
  QElapsedTimer fClock;
  qint64 fLastTickMs = 0;
  qint64 fLargestGapMs = 0;
  QString fGapBreadcrumb;
  QString fGapEndBreadcrumb;
  QString fPreviousBreadcrumb;
  qint64 fLaunchEndMs = -1;
};
