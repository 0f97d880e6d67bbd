// The quick masks' worker: one thread for each pass (a mask made from strokes, an edge refined),
// run while the window's modal progress runs, the progress ended on every way out of the pass,
// and a wait for the thread that says when it is long.
#pragma once

#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

class QWidget;

class HMQuickMaskThread : public QThread {
  Q_OBJECT

 public:
  // The pass: its code; cancel is set once the progress's Cancel is pressed.
  using Job = std::function<int(const std::atomic<bool>* cancel)>;
  // How long the window may wait for the thread once its progress has ended before it says so.
  static constexpr std::chrono::milliseconds kLongWait{10000};

  // progressID: the progress the thread ends when its pass ends.
  HMQuickMaskThread(Job job, int progressID);
  ~HMQuickMaskThread() override;

  // The pass's code, once the thread has finished (1003 for a pass that throws).
  int result() const;
  int progressID() const { return fProgressID; }
  // What the progress's Cancel sets.
  std::atomic<bool>* cancelFlag() { return &fCancel; }

  // One pass: a thread made and started, the main thread in the modal progress under title over
  // parent (a Cancel button when cancelVisible) until the thread ends it, then the wait for the
  // thread (one log line once it has lasted longWait: something else ended the progress first),
  // the thread deleted. The pass's code.
  static int runPass(const QString& title, bool cancelVisible, QWidget* parent, const Job& job,
                     std::chrono::milliseconds longWait = kLongWait);

 protected:
  void run() override;

 private:
  Job fJob;
  // Orders everything the thread did before the window reads the code and deletes the thread
  // (the thread checker does not see Qt's own wait).
  mutable std::mutex fLock;
  int fResult = 0;  // guarded by fLock
  int fProgressID = 0;
  std::atomic<bool> fCancel{false};
};
