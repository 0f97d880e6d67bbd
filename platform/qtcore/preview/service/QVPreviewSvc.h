// The preview service: makes photos' previews (embedded preview or reduced decode, upright,
// fitted) on its own worker threads in priority order, joins requests for the same preview,
// keeps the pictures in a memory cache under a budget and, where a job's disk caches allow,
// reads them from and writes them to the preview disk caches. Listeners and completions are
// called on the workers, never on the main thread.
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QMutex>
#include <QSet>
#include <QSize>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "CBaseCore.h"
#include "IPreviewSvcDiskCacheProvider.h"
#include "IPreviewSvcListener.h"
#include "IQVPreviewSvcSettingsRenderer.h"
#include "QVDoc.h"
#include "QVExploreKey.h"
#include "QVImageFormatOptions.h"
#include "QVPreviewSvcEntry.h"
#include "QVPreviewSvcInfo.h"
#include "QVPreviewSvcJob.h"
#include "QVPreviewSvcListeners.h"
#include "QVPreviewSvcMemCache.h"
#include "QVPreviewSvcParams.h"
#include "QVPreviewSvcQueue.h"
#include "QVPreviewSvcStateMachine.h"
#include "QVQtPath.h"

class QVConfig;
class QVExploreMetadataProperties;

// What the service asks the application about the catalogue's photos it renders, from its own
// workers (any thread): by default nothing is known.
class IQVPreviewSvcMetadataTools {
 public:
  virtual ~IQVPreviewSvcMetadataTools() = default;
  // Whether the photo of that identifier has edit settings.
  virtual bool hasSettings(const QString&) { return false; }
  // The photo's pixel size as its record says (zero when it says none): 0 or a code.
  virtual int getDocBounds(const QVExploreKey&, QSize& size) {
    size = QSize();
    return 0;
  }
  // The photo's orientation (0 unknown), camera make and model, lens-correction data (one
  // reference for the caller, or null), pixel size and colour profile name (empty when the record
  // names none): 0 or a code.
  virtual int getMetadata(const QVExploreKey&, int& orientation, QString& make, QString& model,
                          QVImageFormatLensDataRef& lens, QSize& size, QString& colorProfile) {
    orientation = 0;
    make.clear();
    model.clear();
    lens = nullptr;
    size = QSize();
    colorProfile.clear();
    return 0;
  }
  // The kinds of reader saveMetadata is told of: a reader that decoded the whole picture (its
  // size is the true one) and a raw reader (it knows the lens); any other value is neither.
  static constexpr int kReaderDecodedPicture = 1;
  static constexpr int kReaderRaw = 5;
  // What reading the file taught the service goes into the photo's record: readerKind the reader
  // that read it, fileRecord the file's metadata (its editDate the file's last change),
  // blurHash its picture's hash (may be empty); orientation the service's (0: the file's), given
  // back as the catalogue's when they differ (orientationChanged then true).
  virtual int saveMetadata(const QVExploreKey&, int readerKind, const QVExploreMetadataProperties* fileRecord,
                           const QString& blurHash, bool& orientationChanged, int& orientation) {
    (void)readerKind;
    (void)fileRecord;
    (void)blurHash;
    (void)orientation;
    orientationChanged = false;
    return 0;
  }
};

// The files the service must never decode (they crashed the application before).
class IQVPreviewSvcBadFilesProvider {
 public:
  virtual ~IQVPreviewSvcBadFilesProvider() = default;
  virtual QList<QVQtPath> badFiles() const = 0;
};

// The service's workers: a count left at 0, the threads of each worker class (the service runs
// the largest count given), and a callable the application may leave empty.
struct QVPreviewSvcClientConfig {
  int32_t fReserved = 0;
  QMap<int, int> fThreads;
  std::function<void()> fCallback;
};

// Counted: the running service holds one reference of its own, which shutdown drops; a caller
// that took one with sharedInstanceAddRef keeps a stopped service alive until it releases it.
class QVPreviewSvc : public CBaseCore {
 public:
  static constexpr const char* kConfigPreviewSvc = "preview_service";
  // Result codes.
  static constexpr int kErrBadParameter = 1005;
  static constexpr int kErrNotOpened = 1003;  // excluded file, FIFO, device
  static constexpr int kErrTooLarge = 1002;
  static constexpr int kErrNotFound = 1016;
  // The settings key under which the photo's current edit settings are found.
  static QString sCurrentSettingsKey;
  // True from the start of shutdown: no callback starts any more.
  static std::atomic<bool> sShutdown;

  // Starts the service for the product with the working colour space. 0, or the result a test
  // forced for "QVPreviewSvc::initialize" (then no service exists).
  static int initialize(const QString& productKey, const QString& workingColorSpace);
  // The running service, or null.
  static QVPreviewSvc* sharedInstance();
  // The running service with one reference for the caller (who releases it), or null.
  static QVPreviewSvc* sharedInstanceAddRef();
  // Stops and removes the service: queued jobs are dropped without callbacks, running renders
  // cancelled, the workers joined for at most 2 s (one stuck in a decoder is left behind with
  // the service's objects, logged once). 0, or the result forced for "QVPreviewSvc::shutdown".
  static int shutdown();
  // A rendered image as the 8-bit RGB picture the caches keep: 0 and the picture, 1002 past the
  // pixel limit, 1005 for no image.
  static int pictureOfImage(QVImageRef image, QImage* out);

  // Written by the launch: the largest preview and the memory cache (units of 1024 bytes).
  QSize fMaxPreviewSize;
  uint64_t fMemoryCacheSize = 0;
  // The service's own client id: its jobs (preflight) run at the priority given to it.
  const int32_t fClientID = 0;

  // Takes the tools over (deleted with the service or the next tools).
  void setMetadataTools(IQVPreviewSvcMetadataTools* tools);
  void setBadFilesProvider(IQVPreviewSvcBadFilesProvider* provider);
  void loadConfig(QVConfig* config);
  // Starts the workers: the largest thread count of the configuration (at least 1).
  void setFSMConfig(const QVPreviewSvcClientConfig& config);
  // Generation held back and let go again. Pauses nest: generation goes on once every pause
  // has had its resume (a resume without a pause changes nothing).
  void pause();
  void resume();
  bool isPaused() const;
  int pauseCount() const;
  // Paths never rendered (their jobs fail with 1003).
  void setExclusionList(const QList<QVQtPath>& paths);
  QList<QVQtPath> exclusionList() const;
  void removeExclusion(const QVQtPath& path);

  // ---- listeners ----
  int32_t addListener(IPreviewSvcListener* listener);
  // No callback into the listener runs after this returns (see QVPreviewSvcListeners).
  void removeListener(IPreviewSvcListener* listener);
  // The provider of a job's disk caches (lent; null: none). Returns once no worker is inside
  // the provider it replaces, so its owner may go after setting null.
  void setPreflightDiskCacheProvider(IPreviewSvcDiskCacheProvider* provider);

  // ---- jobs ----
  // Queues a job (or joins the same render already queued or running) and writes its number
  // into params (0 when a request that follows the memento finds its picture current). 0; 1005 for an empty path, an
  // invalid key or an empty size; 1002 for a size past the pixel limit; 1007 after shutdown began.
  int queueJob(QVPreviewSvcParams* params);
  // The same for a photo's entry (its path and key fill a request without them); joined says
  // whether the request joined a render already queued or running.
  int queueJob(QVPreviewSvcEntry* entry, QVPreviewSvcParams* params, bool& joined);
  // Renders (or takes from the memory cache) on a worker and waits: the entry with one
  // reference, or null. A render queued writes its job number into params (0 when the memory
  // cache served it).
  QVPreviewSvcEntry* getPreviewCopy(QVPreviewSvcParams* params);
  // A cancelled request never calls back; its render stops when no other request wants it.
  // 0, or 1016 for an unknown job number.
  int cancelJob(int64_t jobNumber);
  int cancelJobByClientID(int32_t clientID);
  // Cancels the requests of every job of the key (with queuedOnly, of the jobs not yet running)
  // and, with wait, returns once no callback of those jobs runs on another thread. 0.
  int cancelJobByKey(const QVExploreKey& key, bool queuedOnly, bool wait);
  // Calls f once for each queued request of the client (under the queue lock), then sorts once.
  void setPriorityByCallback(int32_t clientID, const std::function<void(QVPreviewSvcParams*, int32_t&)>& f);
  void setPriorityByClientID(int32_t clientID, int32_t priority);
  int setJobPriority(int64_t jobNumber, int32_t priority);
  // The queued jobs of the listed keys first, in list order, within equal priority.
  void reorderJobsByKey(const QList<QVExploreKey>& keys);
  // Gives each queued job the highest priority of its requests again.
  void rebalancePriorities();
  void setMaxThreadsForClient(int32_t clientID, int32_t threads);
  void pauseByClient(int32_t clientID);
  void resumeByClient(int32_t clientID);
  // Cancels the client's requests whose keys are not in keep.
  void clearProcessingByClient(int32_t clientID, const QList<QVExploreKey>& keep);
  int getJobCountForKey(const QVExploreKey& key) const;
  // The queued and running jobs that still hold a request of the client.
  int getNumQueuedJobsByClient(int32_t clientID) const;
  int queuedJobCount() const;

  // ---- entries ----
  // The entry of key with one reference, or null.
  QVPreviewSvcEntry* checkCacheCopy(const QVExploreKey& key);
  // The entry of key (made when missing) with one reference; null for an invalid key.
  QVPreviewSvcEntry* makeCacheCopy(const QVQtPath& path, const QVExploreKey& key);
  // Drops the picture and error mark of key (the next request renders again); recorded.
  void invalidatePreview(const QVExploreKey& key);
  QList<QVExploreKey> invalidatedKeys() const;
  void removePreview(const QVExploreKey& key);
  // Drops the pictures of the paths (empty: all).
  void emptyMemoryCache(const QList<QVQtPath>& paths);
  void resetFSM(const QVExploreKey& key);
  int64_t memoryCacheUse() const;
  // A high-quality thumbnail added to the entry (QVPreviewSvcEntry::addThumbnailHQ) and counted
  // against the memory cache's budget, which trims at once when it is passed.
  void addThumbnailHQ(QVPreviewSvcEntry* entry, const QImage& image, const QString& settingsUuid, int32_t serial,
                      const QString& displayProfile);

  // ---- state machines ----
  // The machine of a suffix and mode ("fast", "accurate"), made on first use; null for an
  // unknown mode.
  const QVPreviewSvcStateMachine* getStateMachine(const QString& suffix, const QString& mode);
  // Jobs asking for machine `from` run through `to` from now on.
  void changeFSM(const QString& from, const QString& to);
  // The machine a job asking for mode runs through.
  QString effectiveMode(const QString& mode) const;
  // New jobs wait while the machines are paused.
  void pauseFSM();
  void resumeFSM();

  // What it was given, for tests.
  QString productKey() const;
  QString workingColorSpace() const;
  QMap<int, int> workerThreads() const;
  int workerCount() const;
  IQVPreviewSvcMetadataTools* metadataTools() const;
  IQVPreviewSvcBadFilesProvider* badFilesProvider() const;
  bool configLoaded() const;
  uint64_t queueSortCountForTesting() const;

  // The renderer of edited photos for the "accurate" state (process-wide; null: none). A job in
  // that state whose photo has settings is rendered through it, past the disk caches (their
  // pictures are of the photo as shot), as the machine's last state.
  static void setSettingsRenderer(std::shared_ptr<IQVPreviewSvcSettingsRenderer> renderer);
  static std::shared_ptr<IQVPreviewSvcSettingsRenderer> settingsRenderer();

  // Tests: called on the worker right before each decode (after the exclusion list, the file
  // kind and the disk caches) with the job's first request; a result other than 0 fails the
  // job with that code. It may block. Replacing it returns once the calls of the hook it
  // replaces have ended.
  static void setDecoderHookForTesting(std::function<int(const QVPreviewSvcParams&)> hook);

 private:
  using JobPtr = std::shared_ptr<QVPreviewSvcJob>;

  QVPreviewSvc(const QString& productKey, const QString& workingColorSpace)
      : fProductKey(productKey), fWorkingColorSpace(workingColorSpace) {}
  ~QVPreviewSvc() override;
  // Stops the workers; false when one did not end within the bound.
  bool stopWorkers();

  int queueJob(QVPreviewSvcParams* params, bool* joined);
  // The job's first request still wanted (none when the job or all its requests are cancelled).
  QVRef<QVPreviewSvcParams> firstWanted(const JobPtr& job);
  // Whether the photo must never be decoded: on the bad-file list, not a regular file, or of a
  // kind no reader takes; the entry is then marked as one that cannot be shown.
  bool cannotBeShown(const QVQtPath& path) const;
  // The large views' road of runJob: the document made, the compute steps, the announcement.
  void runLargeRoad(const JobPtr& job, QVPreviewSvcEntry* entry, const std::function<bool()>& cancelled);
  void startWorkers(int count);
  void workerLoop(size_t index);
  bool eligible(const QVPreviewSvcJob& job) const;
  // worker: the running worker's index.
  void runJob(const JobPtr& job, size_t worker);
  // Announces the entry's state to every request still wanted.
  // doc and picture: a large road's document and picture (the entry's picture otherwise).
  void announce(const JobPtr& job, QVPreviewSvcEntry* entry, int32_t result, int32_t fsmState, QVDocRef doc = nullptr,
                const QImage* picture = nullptr);
  // The entry's run through mode is over and holds a picture for the request's settings,
  // display profile and serial.
  static bool finishedFor(QVPreviewSvcEntry* entry, const QVPreviewSvcParams& params, const QString& mode);
  // Records in the entry's mementos the state the job reached (0: none) and whether its run is over.
  void recordFSM(const JobPtr& job, QVPreviewSvcEntry* entry, const QVPreviewSvcStateMachine* machine, int32_t state,
                 bool final);
  void cancelRequestLocked(const JobPtr& job, QVPreviewSvcRequest& request);
  void waitForCallbacks(const JobPtr& job);
  bool isExcluded(const QVQtPath& path) const;
  int prepareCaches(const JobPtr& job, QVRef<QVPreviewSvcParams>& first, bool& writeBack);
  // The edited photo's road of runJob: its render through the settings renderer, announced as
  // the machine's last state.
  // Whether the photo changed since the job's run read its entry's generation; a run that found
  // its picture refused counts as changed.
  bool outdated(const JobPtr& job, QVPreviewSvcEntry* entry);
  // Clears the job's entry when its picture was made before the photo's latest change.
  void dropOutdatedPicture(const JobPtr& job);
  // A run whose picture came too late: nothing of it is kept or announced; the worker runs the
  // job again.
  void outdatedRun(const JobPtr& job, QVPreviewSvcEntry* entry);
  // A state's picture into the entry, unless the job keeps none (its requests get it with the
  // announcement): false when the photo changed meanwhile.
  bool keepPicture(const JobPtr& job, QVPreviewSvcEntry* entry, const QImage& picture, int32_t fsmState);
  // The picture as the job's requests show it: the settings renderer's last step over a copy
  // (IQVPreviewSvcSettingsRenderer::finish); the picture itself without one, or when the step fails.
  QImage finishedPicture(const JobPtr& job, const QImage& picture);
  void runSettingsRender(const JobPtr& job, QVPreviewSvcEntry* entry, IQVPreviewSvcSettingsRenderer* renderer,
                         const QByteArray& settings, const std::function<void(int)>& fail,
                         const std::function<bool()>& cancelled);
  // The compute steps of the job's wanted requests, on this worker: those that come before the
  // render (with no picture yet), or those after it, before the announcement.
  void runComputeSteps(const JobPtr& job, const QImage& picture, bool beforeRender, QVDocRef doc = nullptr);
  // The highest caller serial of the job's wanted requests.
  int32_t requestSerialOf(const JobPtr& job);

  mutable QMutex fLock;
  QString fProductKey;
  QString fWorkingColorSpace;
  QVPreviewSvcClientConfig fClientConfig;
  std::unique_ptr<IQVPreviewSvcMetadataTools> fMetadataTools;
  IQVPreviewSvcBadFilesProvider* fBadFilesProvider = nullptr;
  bool fConfigLoaded = false;
  QList<QVQtPath> fExclusions;
  QList<QVExploreKey> fInvalidated;
  QMap<QString, QString> fModeChanges;
  std::map<std::pair<QString, QString>, std::unique_ptr<QVPreviewSvcStateMachine>> fMachines;
  // Held shared by a worker while it asks the provider, exclusively while it is replaced.
  mutable std::shared_mutex fDiskCacheProviderLock;
  IPreviewSvcDiskCacheProvider* fDiskCacheProvider = nullptr;

  QVPreviewSvcListeners fListeners;
  QVPreviewSvcMemCache fMemCache;

  // The job lock guards what follows and every job's queue fields.
  mutable std::mutex fJobLock;
  std::condition_variable fWork;
  std::condition_variable fWorkerEnded;
  QVPreviewSvcQueue fQueue;
  std::vector<JobPtr> fRunning;
  // The queued and running jobs by key (the joins and counts look here, not through the queue).
  QMultiHash<QVExploreKey, QVPreviewSvcJob*> fLiveByKey;
  int64_t fNextJobNumber = 1;
  uint64_t fNextSequence = 1;
  int fPauseCount = 0;
  bool fFsmPaused = false;
  bool fStopping = false;
  QSet<int32_t> fPausedClients;
  QMap<int32_t, int32_t> fMaxThreadsForClient;
  QMap<int32_t, int32_t> fRunningForClient;
  std::vector<std::thread> fWorkers;
  std::vector<bool> fWorkerDone;
};
