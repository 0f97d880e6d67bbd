// The single-photo view's build thread: turns a photo's cached document and its stored edit
// settings into an edit-stack document controller, one build at a time, off the main thread.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "QVCoreTypes.h"
#include "QVDocumentTypes.h"
#include "QVExploreKey.h"
#include "QVImageFormatOptions.h"
#include "QVProgress.h"

class PCStackDocCtrlr;
class ZarvoProgressMgr;

class BRDetailViewLoadThread : public QThread {
  Q_OBJECT

 public:
  // One build request. A waiting caller keeps it on its stack; a request with whenBuilt set is
  // the thread's own (handed over with new, deleted after whenBuilt ran).
  struct LoadParams {
    QVDocRef document = nullptr;  // borrowed (retained by the thread's own requests)
    CFDataRef settings = nullptr;  // the settings archive, or null (borrowed; retained likewise)
    bool fullSize = false;
    ZarvoProgressMgr* progress = nullptr;  // the run the worker ends, or null
    _QVSize size{0, 0};
    QVImageFormatLensDataRef lensData = nullptr;  // the lens, or null (borrowed; retained likewise)
    bool done = false;  // the controller was built
    int progressID = 0;
    QVExploreKey key;
    // The photo's file: a document smaller than the photo is built over it instead (a stack
    // renders its source's own pixels as the photo at 100 %).
    QString path;
    // Set by the worker when the build is over, successful or not (under the done lock).
    bool ended = false;
    // A build nobody waits for: called on the worker with the result and the controller (one
    // reference moves to the callee; null on failure).
    std::function<void(int result, PCStackDocCtrlr* ctrlr)> whenBuilt;
    // The cancel flag of this build (the command's shutdown sets it).
    QVProgressRef cancel = nullptr;
    // Work of the thread's own instead of a build (run on the worker, then whenBuilt).
    std::function<void()> task;
  };
  // The build itself, replaced by tests (it may block, fail or record): 0 with a controller in
  // out (one reference), or a code with none. Null restores the edit-stack builder.
  using Builder = std::function<int(const LoadParams& params, PCStackDocCtrlr*& out)>;
  static void setBuilderForTesting(Builder builder);
  // The edit-stack builder's build of a request.
  static int buildWithStackBuilder(const LoadParams& params, PCStackDocCtrlr*& out);

  BRDetailViewLoadThread(QObject* parent, std::mutex* doneLock, std::condition_variable* doneCondition);
  ~BRDetailViewLoadThread() override;

  // Hands a job over and wakes the worker; false when one is already waiting or it stopped.
  bool setJob(LoadParams* job);
  // Ends the loop (after the build running) and cancels that build.
  void shutdown();
  // Waits at most ms for the loop to have ended (then joins the thread); false when it has not.
  bool waitFinished(int ms);
  // Takes the controller of the last successful build (one reference), or null.
  PCStackDocCtrlr* takeBuilt();
  int result() const { return fResult.load(); }

 public slots:
  void onLoad(void* job);

 protected:
  void run() override;

 private:
  // Tells the request's caller the build is over (or hands a background build its result).
  void finish(LoadParams* job);

  // The loop's body (run() marks the end under the job lock).
  void loop();

  std::atomic<bool> fStop{false};
  bool fFinished = false;  // under fJobLock
  std::atomic<int> fResult{0};
  PCStackDocCtrlr* fBuilt = nullptr;  // under fJobLock
  std::mutex* fDoneLock;
  std::condition_variable* fDoneCondition;
  LoadParams* fJob = nullptr;
  std::condition_variable fJobCondition;
  std::mutex fJobLock;
};
