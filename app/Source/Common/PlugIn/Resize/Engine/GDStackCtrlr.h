// The resize stack's registration with the edit-stack model, once at the main window's start:
// the resize bundle kinds and the crop filter "GDFilterCrop".
#pragma once

class IQVHostConfig;

class GDStackCtrlr {
 public:
  // 0, or the code a test forced for "GDStackCtrlr::registerModel"; registering again is fine.
  static int registerModel(IQVHostConfig* config);
};
