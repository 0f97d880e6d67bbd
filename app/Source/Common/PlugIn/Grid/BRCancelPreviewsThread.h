// Empties the preview service's queue of one client while the progress window shows, so that a
// file operation does not start while preview jobs still read the files it moves or deletes.
#pragma once

#include <QThread>

class QWidget;

class BRCancelPreviewsThread : public QThread {
 public:
  BRCancelPreviewsThread(int32_t clientId, QWidget* parent) : mClientId(clientId), mParent(parent) {}
  ~BRCancelPreviewsThread() override { wait(); }
  // Main thread: returns when the client's queue is empty, or after 30 s at most.
  void cancelPreviews();
  // The longest wait, and the pause between looks at the queue (tests shorten nothing).
  static constexpr int kMaxWaitMs = 30000;
  static constexpr int kPollMs = 250;

 protected:
  void run() override;

 private:
  int32_t mClientId;
  QWidget* mParent;
  int mProgressId = 0;
};
