// The browse menus' controller: owned by the browse controller, it keeps the menu view, hands
// its menus to the window at each activation and takes them back at each deactivation.
#pragma once

#include <QObject>

#include "CBaseCore.h"

class BRController;
class BRMenuView;

class BRMenuController : public QObject, public CBaseCore {
  Q_OBJECT

 public:
  explicit BRMenuController(BRController* controller);
  // The menus are built once; 0.
  int initializeMenus();
  int destroyMenus();
  virtual int addMenus();
  virtual int removeMenus();
  void setMenusEnabled(bool enabled);
  bool menusAdded() const { return fAdded; }
  BRMenuView* menuView() const { return fMenuView; }

 public slots:
  // A command was pushed, undone or redone on the browse history: the Edit menu follows.
  void onUndoOrRedo();
  void onFilterRatingSlot();
  void onFilterLabelSlot();

 protected:
  ~BRMenuController() override;

 private:
  BRController* fController;
  BRMenuView* fMenuView;
  bool fMenusInitialized = false;
  bool fAdded = false;
};
