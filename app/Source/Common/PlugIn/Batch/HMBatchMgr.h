// The one manager of batch runs: a run starts only through runJob, one at a time, on the
// manager's own worker ("BatchMgr") under a modal progress titled "Batch" with Cancel when a
// window is given, or on the caller's thread without one; busy exactly while a job is current.
// A job with steps to edit by hand first takes the person through those steps' modules on its
// first photo, collecting the preset each ends with, and runs once the last one is left.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include "HMBatchJob.h"
#include "QVQtPath.h"

class HMPluginDeactivateInfo;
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
  // Whether a batch job is in progress (also while its steps are edited by hand).
  bool isRunning() const { return fCurrent != nullptr || jobRunning; }
  HMBatchJob* currentJob() const { return fCurrent; }
  // Whether a step's module is open for editing by hand, and which step.
  bool waitingForModule() const { return fWaiting; }
  int currentStep() const { return fStep; }

  // Prepares and runs the job (the caller's reference is taken over and released on every
  // path): the preparation's code; 0 at once for a job without files; kBusy while another job
  // is current; else the run's code (1007 when cancelled). With parent the run shows the modal
  // progress over it; without, it runs on this thread. A job with a step to edit by hand
  // answers 0 as soon as the first step's module is open (or the first photo failed to open,
  // which ends the run as cancelled); the run follows when the last step's module is left.
  int runJob(HMBatchJob* job, QWidget* parent = nullptr);
  // Stops the current job after the files in hand; a step's module open for editing by hand is
  // left as cancelled.
  void externalCancel();
  // Whether a run that ends now counts as cancelled: when the person cancelled, else when the
  // current job runs silently and does not write over its sources.
  bool cancelOverride(bool userCancelled) const;
  // Opens a folder in the desktop's file browser by its path (a name that reads as a web
  // address is still the folder): 0, or -1 when nothing opened it. An empty path is 0.
  static int openFolder(const QVQtPath& folder);

  bool jobRunning = false;  // set by tests

 signals:
  // Every run that got under way ends with it, on the thread that called runJob (the main
  // thread for a job with steps edited by hand).
  void batchComplete(bool cancelled);

 private slots:
  // A module was left while a step waits for it: the step's preset collected, the next step's
  // module opened or the batch run; a cancel ends the run.
  void pluginDeactivated(const HMPluginDeactivateInfo& info);

 private:
  HMBatchMgr() = default;
  void setCurJob(HMBatchJob* job);
  // Runs the current job, then ends it.
  int exec();
  // Ends the run: the photo opened for the steps closed, back to the module of before, the
  // current job dropped, batchComplete told.
  void signalBatchComplete(bool cancelled);
  void stopWaiting();
  HMBatchJob* fCurrent = nullptr;
  QPointer<QWidget> fParent;
  int fStep = 0;
  bool fCloseDocWhenDone = false;
  bool fWaiting = false;
  // The run went through steps' modules: its end switches back.
  bool fSwitched = false;
  QMetaObject::Connection fDeactivation;
};
