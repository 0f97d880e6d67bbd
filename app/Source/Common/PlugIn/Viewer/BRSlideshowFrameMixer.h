// The slideshow's cross-fade pictures and the thread of its own that makes them: a photo placed
// over the background at the view's size, and a frame weighing the photo left against the incoming.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class QVCoreImage;

class BRSlideshowFrameMixer {
 public:
  BRSlideshowFrameMixer() = default;
  // Waits for the job under way; a job not started is dropped.
  ~BRSlideshowFrameMixer();
  BRSlideshowFrameMixer(const BRSlideshowFrameMixer&) = delete;
  BRSlideshowFrameMixer& operator=(const BRSlideshowFrameMixer&) = delete;
  // Runs job on the mixer's thread (started with the first job), never behind the shared pool's
  // decodes; a job still waiting is replaced, as only the newest frame asked for matters.
  void post(std::function<void()> job);

  // image placed at target (device pixels; empty: fitted and centred) over the background, in an
  // opaque 32-bit picture of canvas pixels at the ratio dpr; null without an image or a canvas.
  static QImage fitted(QVCoreImage* image, QSize canvas, QRectF target, const QColor& background, qreal dpr);
  // (1 - amount) of from and amount of to, two opaque pictures of one size (amount clamped to
  // 0 ... 1); from itself when to is null or of another size.
  static QImage mixed(const QImage& from, const QImage& to, double amount);
  // The same on the mixer's thread (only there), into a picture of an earlier frame that no one
  // holds any more: a new one of a screen's size costs more in page faults than the mix itself.
  QImage mixedOnThread(const QImage& from, const QImage& to, double amount);
  // Makes the spare frames of a canvas's size ahead of a fade (on the mixer's thread only), their
  // memory touched once: frames of a large screen are each a fresh mapping, slow to touch first.
  void prepareSpares(QSize canvas);
  // Has the mixer's thread let its spare frames go (a slideshow ended), in place of a job not
  // started; nothing when the thread never ran.
  void releaseSpares();

 private:
  void run();
  std::mutex fMutex;
  std::condition_variable fWake;
  std::function<void()> fJob;
  bool fStop = false;
  std::thread fThread;
  static constexpr size_t kSpareFrames = 4;  // on screen, held, mixed ahead, under way
  std::vector<QImage> fSpare;                // the mixer's thread's own: the frames it made last
};
