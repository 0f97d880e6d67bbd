// The clipping and focus-peaking masks of an image view: computed on one worker thread from the
// picture drawn, one cached per picture and kind; the view only draws a mask that is ready.
#pragma once

#include <QImage>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class QObject;

class QVCoreViewMaskWorker {
 public:
  enum class Kind { kNone = 0, kClipping = 1, kFocusPeaking = 2 };

  // The view is told through its invokable slot "maskReady" (queued) when a mask is ready.
  explicit QVCoreViewMaskWorker(QObject* view);
  // Stops the worker (the mask in the making is finished and dropped) and tells the view nothing.
  ~QVCoreViewMaskWorker();
  QVCoreViewMaskWorker(const QVCoreViewMaskWorker&) = delete;
  QVCoreViewMaskWorker& operator=(const QVCoreViewMaskWorker&) = delete;

  // The mask of the picture: the cached one when it was made for this picture and kind; else
  // null, and the picture goes to the worker in place of any that waits. Main thread.
  QImage maskFor(const QImage& picture, Kind kind);
  // Masks computed since the worker was made.
  int computed() const;

 private:
  void run();

  QObject* fView;
  mutable std::mutex fLock;
  std::condition_variable fWake;
  bool fStop = false;
  bool fHasWork = false;
  QImage fWaiting;
  Kind fWaitingKind = Kind::kNone;
  qint64 fWaitingKey = 0;
  // The picture the worker is making a mask of now, if any.
  bool fRunning = false;
  Kind fRunningKind = Kind::kNone;
  qint64 fRunningKey = 0;
  QImage fDone;
  Kind fDoneKind = Kind::kNone;
  qint64 fDoneKey = 0;
  int fComputed = 0;
  std::thread fThread;
};
