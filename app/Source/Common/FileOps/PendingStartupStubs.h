// Stand-ins of the application's services that later work builds, started by the main window's
// start-up: each start is logged and journalled and answers what a test forced. The file-operation
// service's and the publishing controller's stand-ins have their own headers
// (PendingFileOpService.h, Share/PendingPublishController.h).
#pragma once

#include <QObject>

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

// The import manager.
class BRImportMgr {
 public:
  static int initialize(QVBackgroundTaskMgr* taskMgr);
};
