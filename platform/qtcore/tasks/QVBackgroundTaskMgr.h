// Stands in for the catalogue framework's background task manager: named jobs run on the
// manager's own thread pool, are reported to one progress widget and can be cancelled by name,
// by id or all those of one client. Client configurations are kept for their clients; it does
// not do priorities, per-job thread shares or timed reports.
#pragma once

#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <shared_mutex>

#include "CBaseCore.h"
#include "QVProgress.h"

class IQVBackgroundTaskMgrImplementation;
class IQVBackgroundTaskProgressWidget;
class QVBackgroundTaskMgrJobParams;

// A client's configuration, as the client sets it.
struct QVBackgroundTaskMgrClientConfig {
  int32_t first = 0;
};

class QVBackgroundTaskMgr : public CBaseCore {
 public:
  QVBackgroundTaskMgr();
  // Shuts down first.
  ~QVBackgroundTaskMgr() override;

  // Queues job under params' name. The manager holds a reference to both until the job's
  // completion callback has run, and announces the job to the progress widget. 0 and the job's
  // id (from 1) in *outJobId; 1005 for a null job or params, 1006 for a job added before,
  // 1007 once the manager is shut down.
  int addJob(IQVBackgroundTaskMgrImplementation* job, QVBackgroundTaskMgrJobParams* params, int* outJobId);
  // Cancels every queued or running job of that name: sets its progress object's cancel flag
  // and calls its cancel(); a queued job then never runs. 0, or 1016 when no job has the name.
  int cancelJob(const QString& name);
  // Cancels the job of that id the same way. 0, or 1016 when no job has the id (or it ended).
  int cancelJob(int jobId);
  // Cancels the job of that id and waits until its run and completion have ended: without a
  // bound (timeoutMs < 0) until then; with one, at most that long. True when the job has ended
  // (or was not there), false when the bound passed first (the job's end is still reported
  // later). Not from inside the job itself.
  bool cancelAndBlock(int jobId, int timeoutMs = -1);
  // Cancels every queued or running job the same way and waits at most timeoutMs (>= 0) for all
  // of them to end. The names of the jobs it cancelled in *outNames, in the order they were
  // added; true when every job has ended, false when the bound passed first. Not from a job.
  bool cancelAllAndBlock(int timeoutMs, QStringList* outNames = nullptr);
  // A new client identifier (from 1, never given twice by this manager).
  int32_t makeClientID();
  // Keeps a client's configuration; an unknown client answers a default one.
  void setClientConfig(int32_t clientID, const QVBackgroundTaskMgrClientConfig& config);
  QVBackgroundTaskMgrClientConfig clientConfig(int32_t clientID) const;
  // Cancels every queued or running job the client added (its params' clientID), but the one of
  // exceptJobId, the same way as by id. 0; the number cancelled in *outCancelled.
  int cancelClientJobs(int32_t clientID, int exceptJobId = 0, int* outCancelled = nullptr);
  // The client's jobs whose completion has not run yet.
  int runningClientJobs(int32_t clientID) const;
  // How many jobs run at once (at least 1; the default is one per processor).
  void setThreads(int count);
  // The number of jobs added whose completion has not run yet.
  int runningJobs() const;
  // Of those, the jobs whose params ask at quit (askAtQuit).
  int runningJobsAskingAtQuit() const;
  // Registers the receiver of the reports (null: none), holding a reference to it. The new
  // receiver hears setTaskMgr(this), the one it replaces setTaskMgr(nullptr).
  void setProggressWidget(IQVBackgroundTaskProgressWidget* widget);
  // The manager reports as jobs announce, so there is no timer to stop.
  void stopTimers();
  // Refuses new jobs, cancels the others, returns once every worker has stopped, and lets go
  // of the progress widget (which breaks the reference cycle with a widget that holds this
  // manager). Not from inside a job. Calling it again does nothing.
  void shutdown();

 private:
  struct Job {
    QVRef<IQVBackgroundTaskMgrImplementation> job;
    QVRef<QVBackgroundTaskMgrJobParams> params;
    bool cancelled = false;
  };
  class Runner;

  void runJob(int jobId);
  void report(const std::function<void(IQVBackgroundTaskProgressWidget*)>& call);
  static int ProgressCallback(QVProgressRef progress, QVProgressCmdType command);

  mutable std::mutex fLock;
  std::condition_variable fJobEnded;
  std::map<int, Job> fJobs;  // guarded by fLock
  int fNextJobId = 1;        // guarded by fLock
  int32_t fNextClientId = 1;  // guarded by fLock
  std::map<int32_t, QVBackgroundTaskMgrClientConfig> fClientConfigs;  // guarded by fLock
  bool fShutDown = false;    // guarded by fLock
  // Held shared while a worker reports, exclusively while the receiver is replaced, so the
  // last reference to a replaced receiver is never dropped on a worker.
  std::shared_mutex fWidgetLock;
  IQVBackgroundTaskProgressWidget* fWidget = nullptr;  // one reference; guarded by fWidgetLock
  QThreadPool fPool;
};
