// Stand-ins of the file operations' services that later work builds, started by the main window's
// start-up: each start is logged and journalled and answers what a test forced. The file-operation
// service's stand-in has its own header (HMFileOpService.h).
#pragma once

#include <QObject>

class QWidget;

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
