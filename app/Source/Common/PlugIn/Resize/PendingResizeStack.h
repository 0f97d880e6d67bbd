// Stand-in: the resize engine's stack model registry, until it is built. Its registration at the
// main window's start is journalled and answers what a test forced.
#pragma once

class IQVHostConfig;

// The resize module's stack model registry.
class GDStackCtrlr {
 public:
  static int registerModel(IQVHostConfig* config);
};
