// The edit module's menus' controller: made once for the edit controller (its menu bar), it builds
// the menu view on the first activation, hands its menus to the window at each activation and takes
// them back.
#pragma once

#include <QObject>

#include "IPCEditMenus.h"

class PCController;
class PCMenuView;
class PCNDMenuContext;
class QMenu;

class PCMenuController : public QObject, public IPCEditMenus {
  Q_OBJECT

 public:
  explicit PCMenuController(PCController* controller);
  // Makes the edit controllers' menu bars from now on (the program's start, the tests' hook).
  static void registerMaker();
  // The menu bar of controller, null without one.
  static PCMenuController* of(const PCController* controller);

  void initializeMenus() override;
  void destroyMenus() override;
  int addMenus() override;
  int removeMenus() override;
  QMenu* getMaskMenu() const override;
  void setMenusEnabled(bool enabled) override;
  IQVPresetBrowserMenuContext* makePresetBrowserContext(ZarvoPresetBrowser* browser, PushUndo pushUndo) override;
  virtual void validateEditMenu();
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
