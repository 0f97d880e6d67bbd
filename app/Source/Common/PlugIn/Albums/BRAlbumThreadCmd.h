// The worker thread the long album commands share: the command's work runs on it while the main
// thread shows the application's modal progress window, and the caller waits for it; a line of
// the start-up trace tells what each run did and how long it took.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include "QVExploreKey.h"

class BRAlbumThreadCmd : public QThread {
 public:
  // Runs work() on the thread under a progress window titled title with one stage (cancel
  // disabled) and returns its result once the thread has finished.
  int runWorker(const QString& title, const QString& stage, int count);
  // "albums: command NAME N items MS ms" with the trace on.
  static void traceCommand(const QString& name, int items, qint64 ms);
  // A code other than 0 and 1007 logged with where it was found.
  static void logCode(int code, const char* file, int line);

 protected:
  virtual int work() = 0;
  void run() override;

  int fProgressId = 0;
  int fWorkResult = 0;
};
