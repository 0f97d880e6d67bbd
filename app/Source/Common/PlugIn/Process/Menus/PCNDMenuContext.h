// The edit module's context of the shared settings menus: the open photo and the filmstrip's
// selection, the main window, the module's history, and the edit controller's commands behind
// each item (context id 2).
#pragma once

#include "IQVNDPluginMenuContext.h"
#include "QVExploreKey.h"

class PCController;
class PCMenuController;

class PCNDMenuContext : public IQVNDPluginMenuContext {
 public:
  explicit PCNDMenuContext(PCMenuController* menuController) : fMenuController(menuController) {}
  // The edit controller of a context's menu controller; null when there is none.
  static PCController* getPCController(IQVNDPluginMenuContext* context);

  QList<QString> photos() override;
  QString mostSelectedPhoto() override;
  QWidget* parent() override;
  void pushUndoCommand(QUndoCommand* command) override;
  int menuContextID() override { return 2; }
  IQVNDProgressProvider* makeProgressProvider() override { return nullptr; }
  IQVPreferences* makePreferences() override;
  QString selectedPreset() override;
  void menuItemEnabledState(NDMenuItemStatusMap& items) override;
  void menuItemVisibleState(NDMenuItemStatusMap& items) override;

  Callback resetAllCallback() override;
  Callback resetDevelopCallback() override;
  Callback resetEffectsCallback() override;
  Callback resetSkyCallback() override;
  Callback resetPortraitCallback() override;
  Callback resetRetouchCallback() override;
  Callback resetLocalAdjustmentsCallback() override;
  Callback resetLiquifyCallback() override;
  Callback resetCropCallback() override;
  Callback resetTextCallback() override;
  Callback copySettingsCallback() override;
  Callback pasteSettingsCallback() override;
  Callback pastePreviousSettingsCallback() override;
  Callback syncSettingsCallback() override;
  Callback syncAllSettingsCallback() override;
  Callback createVersionCallback() override;
  Callback saveSettingsAsPresetCallback() override;
  // The preset commands act on the preset selected in the window's preset browser.
  Callback applyPresetCallback() override;
  Callback updateWithCurrentSettingsCallback() override;
  Callback deletePresetCallback() override;
  Callback renamePresetCallback() override;
  Callback importPresetCallback() override;

 protected:
  ~PCNDMenuContext() override = default;

 private:
  PCController* controller() const;
  // The filmstrip's current photo and selection; false without a strip (logged) or a current one.
  bool selection(QVExploreKey& current, QList<QVExploreKey>& selected) const;
  // The catalogue ids of the keys, in order; a failing lookup ends the list (logged unless 1007).
  static QList<QString> guidsOf(const QList<QVExploreKey>& keys);
  PCMenuController* fMenuController;
};
