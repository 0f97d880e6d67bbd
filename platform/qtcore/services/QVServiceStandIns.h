// Outside services that the launch only starts and the shutdown only stops: each start is
// journalled and logged (QVStandInJournal) and answers what a test forced, each stop is
// journalled. None of them does work yet.
#pragma once

#include <atomic>

#include <CoreFoundation/CFData.h>
#include <QString>

#include <cstdint>

#include "QVImageCacheMgr.h"

class IQVHostConfig;
class QVBackgroundTaskMgr;

// Which kinds of settings an edit-stack archive holds.
struct PCStackSettings {
  bool develop = false;
  bool effects = false;
};

// The edit stack's model registry, and what an archive of it holds. The stand-in archive is a
// property-list dictionary; its "develop" and "effects" entries, when present, are the settings
// of those kinds.
class PCStackCtrlr {
 public:
  static int registerModel(IQVHostConfig* config);
  // 0 and the kinds the archive holds; -1 (nothing filled) for an archive that does not load.
  static int availableSettings(CFDataRef archive, PCStackSettings& settings);
};

// The network listener of the framework (not the local server).
class QVQtNetwork {
 public:
  static QVQtNetwork* sharedInstance();
  int startListening();
  void stopListening();

  // Whether the machine can reach a network: a default route (IPv4 or IPv6) in the kernel's
  // routing tables. Nothing is sent. Tests force an answer (0 false, 1 true, -1 the real one).
  static bool isReachable();
  static void setReachableForTesting(int answer);
};

// The HTTP client.
class QVHttp {
 public:
  static int startup();
};

// The edit stack's configuration.
class QVCoreStackConfig2 {
 public:
  static int initialize(QVBackgroundTaskMgr* taskMgr);
  // The shared runner of background stack jobs (heal maps and the like).
  static QVCoreStackConfig2* sharedInstance();
  // Jobs submitted and not finished; any thread.
  int runningJobsCount() const { return fRunning.load(); }
  // A job begins and ends (the runner's own jobs and tests).
  void jobStarted() { ++fRunning; }
  void jobFinished() { --fRunning; }

 private:
  std::atomic<int> fRunning{0};
};

// Lens profiles.
class QVLensMgr {
 public:
  static QVLensMgr* sharedInstance();
  int initialize();
};

// The AI quick-mask models.
class QVAIQuickMaskMgr {
 public:
  static int startup(QVBackgroundTaskMgr* taskMgr, const QString& productKey);
  static QVAIQuickMaskMgr* sharedInstance();
  void shutdown();
};


// The export disk cache.
class QVExportCacheMgr {
 public:
  static int initialize(const QString& productKey, int64_t diskCacheSize);
};

// The cache of photos' edit settings.
class QVPhotoSettingsCacheMgr {
 public:
  static QVPhotoSettingsCacheMgr* sharedInstance();
  void shutdown();
};

// Texture memory of the rendering core.
class QVCoreTexManager {
 public:
  static int initialize();
  static void shutdown();
};

// The raw decode filter of the rendering core.
class QVCoreFilterRAWDecode {
 public:
  static int initialize();
  static void shutdown();
};

// The sandbox of the store build; no build here is sandboxed, so there is none.
class QVSandboxMgr {
 public:
  // Null.
  static QVSandboxMgr* sharedInstance();
  int shutdownSandbox();
};
