// The edit module's menu bar as its controller drives it: built once, handed to the window at each
// activation and taken back, enabled with the module; and the preset browser's context it opens.
#pragma once

#include <functional>

#include "CBaseCore.h"

class IQVPresetBrowserMenuContext;
class PCController;
class QMenu;
class QUndoCommand;
class ZarvoPresetBrowser;

class IPCEditMenus : public CBaseCore {
 public:
  using Maker = std::function<IPCEditMenus*(PCController*)>;
  using PushUndo = std::function<void(QUndoCommand*)>;

  // Who makes a controller's menus, with a reference: the menus' own folder, at start-up (the
  // program's start and the test binaries' hook). Without a maker a controller has no menus.
  static void setMaker(Maker maker);
  static IPCEditMenus* make(PCController* controller);

  // Builds the menus the first time; later calls change nothing.
  virtual void initializeMenus() = 0;
  virtual void destroyMenus() = 0;
  // The menus to the window and back; 0.
  virtual int addMenus() = 0;
  virtual int removeMenus() = 0;
  virtual QMenu* getMaskMenu() const = 0;
  virtual void setMenusEnabled(bool enabled) = 0;
  // The context of the preset browser's own context menu, installed in browser when there is
  // one, with a reference; pushUndo takes the steps it makes.
  virtual IQVPresetBrowserMenuContext* makePresetBrowserContext(ZarvoPresetBrowser* browser, PushUndo pushUndo) = 0;
};
