// Placeholder for the edit module's menus until the edit menus land: it records whether its
// menus are built, in the host and enabled; it puts no menu into the menu bar.
#pragma once

#include "CBaseCore.h"

class PCController;

class PCMenuController : public CBaseCore {
 public:
  explicit PCMenuController(PCController* controller) : fController(controller) {}

  void initializeMenus() { ++initializeCount; }
  int addMenus() {
    added = true;
    return 0;
  }
  int removeMenus() {
    added = false;
    return 0;
  }
  void setMenusEnabled(bool enabled) { this->enabled = enabled; }
  void destroyMenus() { destroyed = true; }
  PCController* controller() const { return fController; }

  int initializeCount = 0;
  bool added = false;
  bool enabled = true;
  bool destroyed = false;

 private:
  PCController* fController;
};
