// The edit module's context of the preset browser's own context menu: the main window, a push
// onto the module's history, the host's preferences, and the edit controller's use, insert and
// update of a preset and the host's import and category export (context id 2).
#pragma once

#include <QPointer>

#include <functional>

#include "IQVPresetBrowserMenuContext.h"
#include "ZarvoPresetBrowser.h"

class PCController;

class PCPresetBrowserContextMenuContext : public IQVPresetBrowserMenuContext {
 public:
  using PushUndo = std::function<void(QUndoCommand*)>;
  // Installs itself in the browser when there is one; controller and browser are borrowed.
  PCPresetBrowserContextMenuContext(PCController* controller, ZarvoPresetBrowser* browser, PushUndo pushUndo);

  QWidget* parent() override;
  void pushUndoCommand(QUndoCommand* command) override;
  int menuContextID() override { return 2; }
  IQVNDProgressProvider* makeProgressProvider() override { return nullptr; }
  // The host's shared preferences with a reference for the caller (null without a host).
  IQVPreferences* makePreferences() override;
  bool menuItemEnabledState(const QString&) override { return true; }

  PresetCallback updatePresetCallback() override;
  PresetCallback usePresetCallback() override;
  // Offered only while the controller can insert a preset as new effects.
  PresetCallback insertPresetCallback() override;
  Callback importPresetCallback() override;
  ExportCategoryCallback exportPresetCategoryCallback() override;

  ZarvoPresetBrowser* browser() const { return fBrowser.data(); }

 protected:
  ~PCPresetBrowserContextMenuContext() override;

 private:
  PCController* fController;
  QPointer<ZarvoPresetBrowser> fBrowser;
  PushUndo fPushUndo;
};
