// The one manager of batch runs: a run starts only through runJob, one at a time, on the
// manager's own worker ("BatchMgr") under a modal progress titled "Batch" with Cancel when a
// window is given, or on the caller's thread without one; busy exactly while a job is current.
#pragma once

#include <QObject>
#include <QString>

#include "HMBatchJob.h"
#include "QVQtPath.h"

class QWidget;

class HMBatchMgr : public QObject {
  Q_OBJECT

 public:
  // The worker's name.
  static const QString kQueueName;
  // runJob's answer while another job is current.
  static constexpr int kBusy = 1008;

  static HMBatchMgr* sharedInstance();
  // Start-up of the manager: no job current. 0 or the start's code.
  int initialize();
  // Whether a batch job is in progress.
  bool isRunning() const { return fCurrent != nullptr || jobRunning; }
  HMBatchJob* currentJob() const { return fCurrent; }

  // Prepares and runs the job (the caller's reference is taken over and released on every
  // path): the preparation's code; 0 at once for a job without files; kBusy while another job
  // is current; else the run's code (1007 when cancelled). With parent the run shows the modal
  // progress over it; without, it runs on this thread.
  int runJob(HMBatchJob* job, QWidget* parent = nullptr);
  // Stops the current job after the files in hand.
  void externalCancel();
  // Whether a run that ends now counts as cancelled: when the person cancelled, else when the
  // current job runs silently and does not write over its sources.
  bool cancelOverride(bool userCancelled) const;
  // Opens a folder in the desktop's file browser by its path (a name that reads as a web
  // address is still the folder): 0, or -1 when nothing opened it. An empty path is 0.
  static int openFolder(const QVQtPath& folder);

  bool jobRunning = false;  // set by tests

 signals:
  // Every run that got under way ends with it, on the thread that called runJob.
  void batchComplete(bool cancelled);

 private:
  HMBatchMgr() = default;
  HMBatchJob* fCurrent = nullptr;
};
