// The application's side of the conduit protocol ("layers") through which a host catalogue
// application's plug-in hands photos over: the job between requests, its status and results.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

#include "HMConduitFileOptions.h"
#include "HMPluginWizardFileDescs.h"
#include "QVDocumentTypes.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"
#include "QVQtServerMsg.h"

// The host application of a conduit request (the host codes below).
typedef int32_t QVProductConduitHost;

class HMConduitMgr : public QObject {
  Q_OBJECT

 public:
  // Host codes of the product (0 none, 1 photoshop, 2 lightroom, 3 photos, 4 affinity_photo,
  // 5 corel_paint, 6 capture_one).
  enum { kHostNone = 0, kHostLightroom = 2, kHostCaptureOne = 6 };
  // Job status: idle, document ready, processing, done, cancelled, failed (nothing written).
  enum Status { kIdle = 0, kReady = 2, kProcessing = 3, kDone = 4, kCancelled = 5, kFailed = 6 };
  // The module wizard's runs the commands start.
  enum Operation {
    kOpenAsLayers = 1,
    kEditHDR = 2,
    kEditSingleImage = 3,
    kBatchPauseOnFirst = 4,
    kBatchPauseOnEvery = 5,
    kBatchAIAuto = 6
  };
  // Bounds of what a peer may send: files of one job, characters of a path.
  static constexpr int kMaxFiles = 1000;
  static constexpr int kMaxPathChars = 4096;
  // Photos of one host collection, and the bytes of an album's name (as the album name dialog
  // allows).
  static constexpr int kMaxCollectionPhotos = 100000;
  static constexpr int kMaxAlbumNameBytes = 1024;

  // What the manager needs of the window, the modules and the documents above it, set by the
  // main window (tests set their own).
  struct Hooks {
    std::function<bool()> readyToRun;                  // the launch has finished
    std::function<bool()> busy;                        // a module in use or a modal window
    std::function<bool(const QString&)> pluginExists;  // a module of that identifier
    std::function<QString()> activePluginID;           // empty when none is active
    std::function<void()> switchToBrowse;
    std::function<void()> raise;                               // the main window to the front
    std::function<void(const QString&, const QString&)> warn;  // title, text
    // Starts the wizard's run; done gets the files it wrote when it completes. 0 or a code.
    std::function<int(Operation, HMPluginWizardFileDescs&, const QString& plugin, const QString& sub,
                      const QVQtPath& save, std::function<void(const QList<QVQtPath>&)> done)>
        startWizard;
    std::function<void()> cancelModule;        // leaves the active module without asking
    std::function<int()> documentCount;        // open layered documents
    std::function<bool()> unsavedDocuments;    // a document holds unsaved changes
    std::function<void()> quitOrHide;          // quits, or hides when the user keeps it open
    std::function<bool()> startedByHost;       // a host catalogue's plug-in started the application
    std::function<QRect()> saveButton;         // the control that saves the job's document
    std::function<QString()> currentDocument;  // the path of the open document
    // Asks once whether to catalogue the folders the host sent, then adds them; true when added.
    std::function<bool(const QString& host, const QStringList& folders)> catalogFolders;
    // A version of the catalogued photo with its metadata, for a host's virtual copy; 0 or a code.
    std::function<int(const QVExploreKey& photo, QVExploreKey* outVersion)> createVersion;
  };
  static void setHooks(Hooks hooks);

  static HMConduitMgr* sharedInstance();

  // A "layers" request that the window does not answer itself ("ping" and "instance" it does).
  static void handleServerRequest(const QVQtServerMsg& msg);

  // The host application of the job (kHostNone when none).
  int hostCode() const { return host; }
  bool isBusy() const { return host != kHostNone; }
  bool hostIsLightroom() const { return host == kHostLightroom; }
  bool hostIsCaptureOne() const { return host == kHostCaptureOne; }
  // Whether the job opened the browse module for a catalogue migration.
  bool openedBrowse() const { return browse; }
  // The "savePath" of the job.
  QString savePath() const { return save; }
  int conduitStatus() const { return fStatus; }
  bool processing() const { return fProcessing; }
  bool canceled() const { return fStatus == kCancelled; }
  void cancel() { fStatus = kCancelled; }
  bool autoQuit() const { return fAutoQuit; }
  const QList<QVQtPath>& resultPaths() const { return fResultPaths; }
  const HMConduitFileOptions& fileOptions() const { return fFileOptions; }
  const HMPluginWizardFileDescs& fileDescs() const { return fFileDescs; }
  const QString& pluginID() const { return fPluginID; }
  const QString& subPluginID() const { return fSubPluginID; }

  // A host's identifier of a virtual copy, usable in a file name: 1-64 letters, digits, "-", "_".
  static bool identifierUsable(const QString& id);
  // The sidecar "send_meta" writes for a photo: "<folder>/<base>[-version<lrId>].zelkx".
  static QString sidecarPath(const QString& photoPath, const QString& lrId);
  // remap x from [inA, inB] to [outA, outB]; -1 for an empty range.
  static double remap(double x, double inA, double inB, double outA, double outB);
  // The name tried after an album name that is taken: "Trip" → "Trip_1", "Trip_3" → "Trip_4",
  // a number after the first "_<digit>" that is no whole 32-bit number → 1 ("A_2b" → "A_1").
  static QString nextAlbumName(const QString& name);
  // The catalogue version made for each of the host's virtual copies ("lrId" → version GUID) that
  // "send_collection" made and "send_meta" has not taken yet; none outside a migration.
  const QMap<QString, QString>& versionMap() const { return fVersionMap; }

  // Back to a fresh manager (tests).
  void resetForTesting();

  // The job's host, set from the requests (tests set it directly).
  int host = kHostNone;
  bool browse = false;
  QString save;

 public slots:
  void doneProcessingSlot();
  void conduitSessionCompletedDeferredSlot();
  void progressCanceledSlot() { fStatus = kCancelled; }
  void onDocumentReadyForEditing() { fStatus = kReady; }
  void onDocumentConduitCancel() { fStatus = kCancelled; }

 private:
  HMConduitMgr() = default;
  static const Hooks& hooks();
  static void trace(const QString& text);
  // ---- HMConduitMgrRequests.cpp ----
  int handleOpenLayersStart(const QVQtServerMsg& msg);
  int handleOpenBrowseStart(const QVQtServerMsg& msg);
  int handleOpenBrowse(const QVQtServerMsg& msg);
  int handleCheckConduitStatus(const QVQtServerMsg& msg);
  int handleCancel();
  int handleFileSaveInfo(const QVQtServerMsg& msg);
  int handleJob(const QVQtServerMsg& msg, Operation operation, const QString& command);
  int handleGetResultPaths(const QVQtServerMsg& msg);
  int handleSetAutoQuit(const QVQtServerMsg& msg);
  int handleQuit();
  int handleSendMeta(const QVQtServerMsg& msg);
  // The metadata record of a "send_meta" body's dictionaries (exif, iptc, xmp, ps, lr); null when
  // none can be made. The caller releases it.
  static QVMetaDataRef metaRecordOf(CFDictionaryRef body);
  // ---- HMConduitMgrCollection.cpp ----
  int handleSendCollection(const QVQtServerMsg& msg);
  // The host's metadata and settings of a virtual copy of the photo go to its catalogue version
  // (the one the collection made, else a new one).
  int migrateVirtualCopy(const QString& path, const QString& lrId, CFDataRef raw, CFDictionaryRef body);
  int versionOfPhoto(const QString& path, QString* outGuid, QVExploreKey* outKey);
  int createMigrationAlbum(QString name, const QString& parentName, const QList<QVExploreKey>& keys);
  int readFileOptions(const QVQtServerMsg& msg);
  int readFiles(const QVQtServerMsg& msg, bool needFiles);
  void readPluginIDs(const QVQtServerMsg& msg);
  void layersGoToSavePath();
  void startJob(Operation operation, const QString& command);
  void wizardComplete(const QList<QVQtPath>& written);
  void traceSaveButton(int triesLeft);
  bool quitAllowed() const;

  QString fPluginID;
  QString fSubPluginID;
  QString fPreviousPluginID;
  HMPluginWizardFileDescs fFileDescs;
  QList<QVQtPath> fResultPaths;
  HMConduitFileOptions fFileOptions;
  bool fProcessing = false;
  bool fLoading = false;
  int fStatus = kIdle;
  bool fCancelRequested = false;
  bool fAutoQuit = true;
  bool fJobFailed = false;
  bool fCompletionScheduled = false;  // once per job
  QRect fTracedSaveButton;
  QString fTracedDocument;
  QMap<QString, QString> fVersionMap;
  void scheduleCompletion();
};
