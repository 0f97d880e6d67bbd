// Outside services that the launch only starts and the shutdown only stops: each start is
// journalled and logged (QVStandInJournal) and answers what a test forced, each stop is
// journalled. None of them does work yet.
#pragma once

#include <CoreFoundation/CFData.h>
#include <QString>

#include <cstdint>

#include "QVCoreStackConfig2.h"
#include "QVImageCacheMgr.h"
#include "QVLensMgr.h"
#include "QVQtNetwork.h"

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

// The HTTP client.
class QVHttp {
 public:
  static int startup();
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
