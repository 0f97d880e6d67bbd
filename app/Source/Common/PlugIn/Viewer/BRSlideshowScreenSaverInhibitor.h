// Keeps the screen awake while a slideshow runs: the session's screen saver is asked to hold off
// (when a session bus exists) and let go when the slideshow ends; the calls never wait.
#pragma once

#include <QObject>

#include <cstdint>

class BRSlideshowScreenSaverInhibitor : public QObject {
  Q_OBJECT

 public:
  explicit BRSlideshowScreenSaverInhibitor(QObject* parent);
  ~BRSlideshowScreenSaverInhibitor() override;
  void inhibit();
  void release();
  // Whether a hold is asked or held (false without a session bus).
  bool active() const { return mWanted; }
  uint32_t cookie() const { return mCookie; }

 private:
  bool mWanted = false;
  bool mPending = false;
  uint32_t mCookie = 0;
};
