// Stand-ins of the application's services that later work builds, started by the main window's
// start-up: each start is logged and journalled and answers what a test forced. The file-operation
// service's stand-in has its own header (PendingFileOpService.h).
#pragma once

#include <QList>
#include <QObject>

#include "QVExploreKey.h"

class IQVHostConfig;
class QVBackgroundTaskMgr;
class QWidget;

// The resize module's stack model registry.
class GDStackCtrlr {
 public:
  static int registerModel(IQVHostConfig* config);
};

// The dialog that updates old sidecar files; it only learns its parent window at start.
class HMSidecarUpdateDialog {
 public:
  static void initialize(QWidget* window);
};

// The listeners of the catalogue and of the settings-and-presets service (their own threads later).
class HMExploreSvcListener : public QObject {
 public:
  HMExploreSvcListener();
};
class HMNDSvcListener : public QObject {
 public:
  HMNDSvcListener();
};

// The import and publishing managers.
class BRImportMgr {
 public:
  static int initialize(QVBackgroundTaskMgr* taskMgr);
};
class BRPublishController {
 public:
  static int initialize();
  // Publishes the photos to the photo-sharing service: not available yet, so one log line and
  // "not supported" (1025); counted for tests.
  static int publish(const QList<QVExploreKey>& keys, QWidget* parent);
  static inline int sPublishCount = 0;
};
