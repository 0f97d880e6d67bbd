// Runs a step once a widget has drawn itself next (the step queued behind that paint), or after a
// time limit when no paint comes (a widget hidden or never shown); main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class BRAfterNextPaint : public QObject {
  Q_OBJECT

 public:
  // Watches widget (null: only the time limit); a later arm replaces a step not run yet.
  explicit BRAfterNextPaint(QObject* parent = nullptr);
  void arm(QWidget* widget, int limitMs, std::function<void()> step);
  // Forgets a step not run yet.
  void disarm();
  bool armed() const { return bool(fStep); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void run();
  QPointer<QWidget> fWidget;
  QTimer fLimit;
  std::function<void()> fStep;
  quint64 fSerial = 0;
  quint64 fQueuedSerial = 0;
};
