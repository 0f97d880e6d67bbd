// The background grid job: on a worker of the task manager it explores the container when
// asked and runs the grid's search; its record (open request, result view, status) comes back
// to the main thread, where only the newest generation fills the grid.
#pragma once

#include <QObject>

#include <atomic>
#include <memory>

#include "CBaseCore.h"
#include "IQVBackgroundTaskMgrImplementation.h"
#include "QVExploreResultView.h"
#include "ZarvoBrowserOpenParams.h"

class BRGridController;
class BRModelAdaptor;
class QVExploreSearchNode;

// What a grid job runs with; the record holds one reference on each node.
class BRInitGridJobParams : public CBaseCore {
 public:
  BRInitGridJobParams(BRGridController* grid, BRModelAdaptor* adaptor, QVExploreSearchNode* searchNode,
                      QVExploreSearchNode* filterNode, const ZarvoBrowserOpenParams_t* request);
  ~BRInitGridJobParams() override;

  QVExploreSearchNode* searchNode = nullptr;
  QVExploreSearchNode* filterNode = nullptr;
  BRGridController* gridController = nullptr;
  BRModelAdaptor* browseModel = nullptr;
  // A heap copy of the open request, owned by the record (also when no job is made of it, as when
  // the open before it fails); null for a plain refresh.
  ZarvoBrowserOpenParams_t* openParams = nullptr;
};

class BRInitGridJob : public QObject, public IQVBackgroundTaskMgrImplementation {
  Q_OBJECT

 public:
  // Cancelled between its steps: the job's status.
  static constexpr int kCancelled = 1007;

  // A record only (tests and tools that run the search themselves).
  BRInitGridJob();
  // params: retained; generation: the controller's count of listings when it made the job.
  BRInitGridJob(BRInitGridJobParams* params, quint64 generation);
  ~BRInitGridJob() override;

  void run() override;
  void cancel() override {}
  int estimatedSize() override { return 0; }

  int jobId() const { return fJobId; }
  void setJobId(int id) { fJobId = id; }
  int status() const { return fStatus; }
  quint64 generation() const { return fGeneration; }
  BRInitGridJobParams* params() const { return fParams; }
  // The job's result (the job keeps one reference; null when it found nothing).
  QVExploreResultView* resultView() const { return fResultView; }
  void setResultView(QVExploreResultView* view);
  // The open request (an empty one for a refresh).
  const ZarvoBrowserOpenParams_t& openParams() const;
  void setOpenParams(const ZarvoBrowserOpenParams_t& request);
  // Asks the job to stop at its next step (the task's cancel flag does the same).
  void requestCancel() { fCancelRequested.store(true); }
  bool cancelRequested() const;

 private:
  int fJobId = 0;
  int fStatus = 0;
  quint64 fGeneration = 0;
  QVExploreResultView* fResultView = nullptr;
  BRInitGridJobParams* fParams = nullptr;
  std::unique_ptr<ZarvoBrowserOpenParams_t> fOwnRequest;
  std::atomic<bool> fCancelRequested{false};
};
