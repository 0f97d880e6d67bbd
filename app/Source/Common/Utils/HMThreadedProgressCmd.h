// Runs one long job on a thread of its own while the user-interface thread runs the progress
// window's modal loop, and hands the job's result back as if the call had been synchronous.
#pragma once

#include <QString>
#include <QThread>

#include <functional>
#include <mutex>

struct __QVProgress;
class QWidget;

class HMThreadedProgressCmd : public QThread {
  Q_OBJECT

 public:
  using Job = std::function<int(__QVProgress*)>;

  HMThreadedProgressCmd();
  ~HMThreadedProgressCmd() override;

  // Whether the progress window offers Cancel (default false); set before execute.
  void setCancelEnabled(bool enabled) { fCancelEnabled = enabled; }

  // On the user-interface thread: begins a progress run over parent with title (a bar the job
  // advances through its progress object, or a busy indicator when indeterminate), runs job on
  // this thread, and returns the job's result once the job has returned and the thread has
  // ended: 1007 when the user cancelled and the job honoured it, 0 without a job. A command
  // runs one job.
  int execute(const QString& title, bool indeterminate, const Job& job, QWidget* parent);

 protected:
  // The job with the progress manager's current progress object, then the end of the run.
  void run() override;

 private:
  QString fTitle;
  std::mutex fResultLock;  // orders the job's work before execute's return for every reader
  int fResult = 0;         // guarded by fResultLock
  Job fJob;
  int fProgressHandle = 0;
  bool fCancelEnabled = false;
};
