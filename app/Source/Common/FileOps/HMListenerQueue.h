// The work thread of a catalogue or settings listener: names queued from the bus threads, worked
// off one by one on a thread of its own (a name waiting is queued once), held while files move.
#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class HMListenerQueue {
 public:
  using Handler = std::function<void(const QString&)>;
  // Starts the thread; handler is called there with each name, in the order first queued.
  explicit HMListenerQueue(Handler handler);
  ~HMListenerQueue();
  HMListenerQueue(const HMListenerQueue&) = delete;
  HMListenerQueue& operator=(const HMListenerQueue&) = delete;

  // Queues names (any thread; a name already waiting is not queued again) and wakes the thread.
  void add(const QList<QString>& names);
  // Ends the thread after the pass under way (what is still queued is dropped); returns once it
  // has ended. Called again: nothing.
  void stop();
  // Every queue's work held back (while a file operation moves photos and their sidecars), after
  // the name each is handling now; released once every hold has been let go. Any thread.
  static void holdAll();
  static void releaseAll();
  // Tests: waits (at most ms) until nothing is queued or being worked on; whether it got there.
  bool waitIdle(int ms);
  // Tests: how many names were handled.
  int handledCount() const;

 private:
  void run();

  Handler fHandler;
  mutable std::mutex fLock;
  std::condition_variable fWake;
  std::condition_variable fIdle;
  QList<QString> fQueue;  // guarded by fLock, as are the next five
  QSet<QString> fQueued;
  bool fStop = false;
  bool fBusy = false;
  bool fHeld = false;
  int fHandled = 0;
  std::thread fThread;
};
