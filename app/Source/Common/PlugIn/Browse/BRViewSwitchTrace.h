// The start-up trace's lines of a switch between the browse views, for the benchmarks: the time
// from the switch to the first paint of the view it shows, and the main thread's longest gap around it.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include "BRMainThreadGapWindow.h"

class QEvent;

class BRViewSwitchTrace : public QObject {
  Q_OBJECT

 public:
  using Sink = std::function<void(const QString&)>;
  // Lines go to sink (the start-up trace).
  BRViewSwitchTrace(QObject* parent, Sink sink);

  // A switch starts now (its first step, before any of its work). Ends the window of the one before.
  void begin();
  // The switch shows VIEW in the visible ones of WIDGETS: once each has painted,
  // "browse: switch VIEW painted MS ms" (from begin; at once when none is visible). From begin
  // until kGapWindowMs or the next begin, a 10 ms main-thread tick; then
  // "browse: switch VIEW longest main-thread gap MS ms: CAUSE". Without a begin nothing is written.
  void shown(const QString& view, const QList<QWidget*>& widgets);

  static constexpr int kGapWindowMs = 1000;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void painted(QObject* widget);
  void finishPaint();
  Sink mSink;
  QElapsedTimer mClock;
  QString mView;
  QList<QPointer<QWidget>> mWaiting;
  bool mBegun = false;
  bool mPaintOpen = false;
  BRMainThreadGapWindow* mGapWindow = nullptr;  // a child
};
