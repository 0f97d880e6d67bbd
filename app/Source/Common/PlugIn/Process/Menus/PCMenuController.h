// The edit module's menus' controller: made once by the edit controller, it builds the menu view
// on the first activation, hands its menus to the window at each activation and takes them back.
#pragma once

#include <QObject>

#include "CBaseCore.h"

class PCController;
class PCMenuView;
class PCNDMenuContext;
class QMenu;

class PCMenuController : public QObject, public CBaseCore {
  Q_OBJECT

 public:
  explicit PCMenuController(PCController* controller);
  // Builds the menus the first time; later calls change nothing.
  virtual void initializeMenus();
  virtual void destroyMenus();
  // The menus to the window and back; 0.
  virtual int addMenus();
  virtual int removeMenus();
  virtual QMenu* getMaskMenu() const;
  virtual void validateEditMenu();
  virtual void setMenusEnabled(bool enabled);
  // The context the shared Settings menu asks (owned, lives as long as this).
  virtual PCNDMenuContext* ndMenuContext() const { return fContext; }

  bool initialized() const { return fInitialized; }
  bool menusAdded() const { return fAdded; }
  // How many times the menus were built, handed over and taken back (tests).
  int buildCount() const { return fBuildCount; }
  PCMenuView* menuView() const { return fView; }
  PCController* controller() const { return fController; }

 protected:
  ~PCMenuController() override;

 private:
  PCController* fController;
  PCNDMenuContext* fContext;
  PCMenuView* fView;
  bool fInitialized = false;
  bool fAdded = false;
  int fBuildCount = 0;
};
