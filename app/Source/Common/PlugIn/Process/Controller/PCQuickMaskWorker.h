// The quick masks' worker: a job run on a thread of its own while the window's modal progress runs,
// the progress ended on every way out of the job, and a wait for the job that says when it is long.
#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>

class QWidget;

class PCQuickMaskWorker {
 public:
  using Job = std::function<int(const std::atomic<bool>* cancel)>;
  // How long the window may wait for the job once its progress has ended before it says so.
  static constexpr std::chrono::milliseconds kLongWait{10000};
  // Runs job on a worker thread while the main thread runs the modal progress under title over
  // parent (a Cancel button when cancelVisible, which sets the job's flag); the worker ends the
  // progress however the job ends (a job that throws gives 1003). When the progress ends before
  // the job (another end of it), the wait for the job logs one line once it has lasted longWait.
  // The job's code.
  static int run(const QString& title, bool cancelVisible, QWidget* parent, const Job& job,
                 std::chrono::milliseconds longWait = kLongWait);
};
