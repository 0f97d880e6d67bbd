// Stand-in of the sidecar update dialog that later work builds, started by the main window's
// start-up: its start is journalled.
#pragma once

class QWidget;

// The dialog that updates old sidecar files; it only learns its parent window at start.
class HMSidecarUpdateDialog {
 public:
  static void initialize(QWidget* window);
};

