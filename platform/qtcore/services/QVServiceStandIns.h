// Outside services that the launch only starts and the shutdown only stops: each start is
// journalled and logged (QVStandInJournal) and answers what a test forced, each stop is
// journalled. None of them does work yet.
#pragma once

#include <QString>

#include <cstdint>

#include "QVCoreStackConfig2.h"
#include "QVImageCacheMgr.h"
#include "QVLensMgr.h"
#include "QVQtNetwork.h"

class QVBackgroundTaskMgr;

// The AI quick-mask models.
class QVAIQuickMaskMgr {
 public:
  static int startup(QVBackgroundTaskMgr* taskMgr, const QString& productKey);
  static QVAIQuickMaskMgr* sharedInstance();
  void shutdown();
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
