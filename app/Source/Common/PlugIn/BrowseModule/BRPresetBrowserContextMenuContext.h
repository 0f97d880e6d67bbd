// The browser's context of the preset browser's own context menu: the main window, a push onto
// the browse history, whether the most selected photo has settings to update a preset with,
// and the controller's use of a preset; installed in the preset browser for its lifetime.
#pragma once

#include <QPointer>

#include <functional>

#include "IQVPresetBrowserMenuContext.h"
#include "ZarvoPresetBrowser.h"

class BRController;

class BRPresetBrowserContextMenuContext : public IQVPresetBrowserMenuContext {
 public:
  using PushUndo = std::function<void(QUndoCommand*)>;
  // Installs itself in the browser (when there is one); the browser is borrowed.
  BRPresetBrowserContextMenuContext(BRController* controller, ZarvoPresetBrowser* browser, PushUndo pushUndo);

  QWidget* parent() override;
  void pushUndoCommand(QUndoCommand* command) override;
  int menuContextID() override { return 1; }
  IQVNDProgressProvider* makeProgressProvider() override { return nullptr; }
  IQVPreferences* makePreferences() override;
  bool menuItemEnabledState(const QString& itemName) override;
  PresetCallback usePresetCallback() override;
  PresetCallback updatePresetCallback() override;
  CategoryCallback setPresetCategoryPreviewCallback() override;

 protected:
  ~BRPresetBrowserContextMenuContext() override;

 private:
  BRController* fController;
  QPointer<ZarvoPresetBrowser> fBrowser;
  PushUndo fPushUndo;
};
