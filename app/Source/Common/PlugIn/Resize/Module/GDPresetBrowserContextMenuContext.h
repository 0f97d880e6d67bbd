// The resize module's context of its preset browser's context menu: apply and update a preset with
// the photo's settings, rename, delete and export it, import preset files, export a category;
// each runs the module's Settings menu command of the same name (context id 2).
#pragma once

#include <QPointer>

#include <functional>

#include "IQVPresetBrowserMenuContext.h"
#include "ZarvoPresetBrowser.h"

class GDPlugin;

class GDPresetBrowserContextMenuContext : public IQVPresetBrowserMenuContext {
 public:
  using PushUndo = std::function<void(QUndoCommand*)>;
  // Installs itself in the browser; the module and the browser are borrowed. done runs after each
  // command (the browser lists the presets again).
  GDPresetBrowserContextMenuContext(GDPlugin* plugin, ZarvoPresetBrowser* browser, PushUndo pushUndo,
                                    std::function<void()> done);

  QWidget* parent() override;
  void pushUndoCommand(QUndoCommand* command) override;
  int menuContextID() override { return 2; }
  IQVNDProgressProvider* makeProgressProvider() override { return nullptr; }
  // The host's shared preferences with a reference for the caller (null without a host).
  IQVPreferences* makePreferences() override;
  // The menu's own table decides when its command runs.
  bool menuItemEnabledState(const QString&) override { return true; }

  PresetCallback usePresetCallback() override;
  PresetCallback updatePresetCallback() override;
  PresetCallback renamePresetCallback() override;
  PresetCallback deletePresetCallback() override;
  PresetCallback exportPresetCallback() override;
  Callback importPresetCallback() override;
  ExportCategoryCallback exportPresetCategoryCallback() override;

 protected:
  ~GDPresetBrowserContextMenuContext() override;

 private:
  // The Settings menu's preset command of that submenu on the preset.
  PresetCallback presetCommand(int menuKey);

  GDPlugin* fPlugin;
  QPointer<ZarvoPresetBrowser> fBrowser;
  PushUndo fPushUndo;
  std::function<void()> fDone;
};
