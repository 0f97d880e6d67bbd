// The single-photo view's load command: builds the edit-stack document controller of a photo on
// its own thread while the caller shows the progress window or waits; one build at a time.
#pragma once

#include <CoreFoundation/CFData.h>

#include <QObject>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "QVCoreTypes.h"
#include "QVDocumentTypes.h"
#include "QVExploreKey.h"
#include "QVImageFormatOptions.h"

class BRDetailViewLoadThread;
class PCStackDocCtrlr;
class QOffscreenSurface;
class QOpenGLContext;

class BRDetailViewLoadCmd : public QObject {
  Q_OBJECT

 public:
  // The longest shutdown waits for a build before leaving the thread behind.
  static constexpr int kShutdownWaitMs = 2000;

  BRDetailViewLoadCmd();
  ~BRDetailViewLoadCmd() override;

  // Starts the worker. 0.
  int initialize();
  // Builds the photo's controller (over its file when the document is smaller than size) into ctrlr (one reference, or null) and returns when it is
  // built: under the progress window ("Loading Photo") with showProgress, else waiting. 1005
  // without a document; 1066 while another build runs or (with showProgress) another progress
  // window; 0 otherwise, also for a failed build (no controller) and for a document with neither
  // raw data nor a preview (nothing to build, no window).
  int load(QVDocRef doc, bool fullSize, CFDataRef settings, const _QVSize& size, QVImageFormatLensDataRef lensData,
           bool showProgress, const QVExploreKey& key, PCStackDocCtrlr*& ctrlr, const QString& path = QString());
  // The same build without waiting: whenBuilt runs on the worker once it is over, with the
  // result and the controller (one reference for the callee, null on failure). Codes as load;
  // whenBuilt is called only after 0 with a build started.
  int loadInBackground(QVDocRef doc, bool fullSize, CFDataRef settings, const _QVSize& size,
                       QVImageFormatLensDataRef lensData, const QVExploreKey& key,
                       std::function<void(int result, PCStackDocCtrlr* ctrlr)> whenBuilt,
                       const QString& path = QString());
  // Runs task on the worker when no build is under way (the command is busy meanwhile): 0, or
  // 1066 while a build runs (the task is dropped), 1026 after shutdown.
  int runInBackground(std::function<void()> task);
  // Stops the worker: the build running is cancelled and waited for at most kShutdownWaitMs,
  // then left behind (logged once). A second call does nothing.
  void shutdown();
  // Accepted and refused: the views are raster (1002, logged).
  int initializeOpenGL();
  void teardownOpenGL();
  // Waits until no build is under way. 0.
  int blockUntilReady();
  // Whether a build is under way.
  bool busy() const;

 private:
  // Takes the busy state within 1 ms; false when another build holds it.
  bool tryTakeBusy();
  void releaseBusy();
  // The busy state with a worker to hand to: 0, 1066 while another build runs, 1026 after
  // shutdown (busy left free).
  int takeBusyWithWorker();
  static int checkDocument(QVDocRef doc, bool& nothingToBuild);

  // Shared with the background builds, which end it on the worker (also after a shutdown left
  // their thread behind and the command is gone).
  struct BusyState {
    std::mutex lock;
    std::condition_variable condition;
    bool busy = false;
    void release();
  };
  std::shared_ptr<BusyState> fBusy = std::make_shared<BusyState>();
  // Guards fWorker.
  mutable std::mutex fWorkerLock;
  std::mutex fDoneLock;
  std::condition_variable fDoneCondition;
  QOpenGLContext* fContext = nullptr;
  QOffscreenSurface* fSurface = nullptr;
  BRDetailViewLoadThread* fWorker = nullptr;
};
