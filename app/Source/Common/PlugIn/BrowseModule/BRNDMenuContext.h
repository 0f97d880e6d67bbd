// The browser's context of the edit-settings menus: the grid's selection, the main window, the
// browse history, the controller's rules for each item's state and the controller's commands
// behind each item.
#pragma once

#include <QString>

#include "IQVNDPluginMenuContext.h"

class BRController;

class BRNDMenuContext : public IQVNDPluginMenuContext {
 public:
  explicit BRNDMenuContext(BRController* controller) : fController(controller) {}
  BRController* controller() const { return fController; }

  QList<QString> photos() override;
  QString mostSelectedPhoto() override;
  QWidget* parent() override;
  void pushUndoCommand(QUndoCommand* command) override;
  int menuContextID() override { return 1; }
  IQVNDProgressProvider* makeProgressProvider() override;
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
  Callback syncSettingsCallback() override;
  Callback syncAllSettingsCallback() override;
  Callback createVersionCallback() override;
  Callback importPresetCallback() override;
  Callback updateWithCurrentSettingsCallback() override;
  Callback deletePresetCallback() override;

  // Tests: the files the import offers answer (empty: cancelled); empty shows the file dialog.
  static std::function<QStringList(const QString& filter)> sChoosePresetFilesHook;

 protected:
  ~BRNDMenuContext() override = default;

 private:
  // A callback that resets the selection's settings of one kind.
  Callback resetCallback(int kind);
  BRController* fController;
};
