// What the edit-settings menus ask of the module that shows them: the selection, the window,
// the history to push on, progress and preferences, the items' enabled and visible states and,
// per item, the callback that runs it (an empty one: the item offers no action).
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>
#include <functional>

#include "CBaseCore.h"

class IQVNDProgressProvider;
class IQVPreferences;
class QUndoCommand;
class QWidget;

// The settings menus' items.
enum QVNDMenuItemId : int {
  kQVNDMenuItemResetAll = 1,
  kQVNDMenuItemResetEffects = 2,
  kQVNDMenuItemResetDevelop = 3,
  kQVNDMenuItemResetSky = 4,
  kQVNDMenuItemResetRetouch = 5,
  kQVNDMenuItemResetLocalAdjustments = 6,
  kQVNDMenuItemResetPortrait = 7,
  kQVNDMenuItemResetCrop = 8,
  kQVNDMenuItemResetResize = 9,
  kQVNDMenuItemResetLiquify = 10,
  kQVNDMenuItemCopySettings = 11,
  kQVNDMenuItemResetText = 12,
  kQVNDMenuItemPasteSettings = 13,
  kQVNDMenuItemPasteFromPreview = 14,
  kQVNDMenuItemPastePrevious = 15,
  kQVNDMenuItemSyncSettings = 16,
  kQVNDMenuItemSyncAllSettings = 17,
  kQVNDMenuItemCreateVersion = 18,
  kQVNDMenuItemSaveAsPreset = 19,
  kQVNDMenuItemApplyPreset = 20,
  kQVNDMenuItemUpdatePreset = 21,
  kQVNDMenuItemDeletePreset = 22,
  kQVNDMenuItemRenamePreset = 23,
  kQVNDMenuItemImportPresets = 24,
  kQVNDMenuItemExportPreset = 25,
};

// An item's state as the menu passes it: the state word (1 or 0) comes first.
struct NDMenuItemStatus {
  int32_t state = 0;
  QString text;
};
using NDMenuItemStatusMap = QMap<int, NDMenuItemStatus*>;

class IQVNDPluginMenuContext : public CBaseCore {
 public:
  using Callback = std::function<void(IQVNDPluginMenuContext*)>;

  // The selection's global ids, and the most selected one's (empty when none).
  virtual QList<QString> photos() = 0;
  virtual QString mostSelectedPhoto() = 0;
  virtual QWidget* parent() = 0;
  // Takes the command and pushes it on the module's history.
  virtual void pushUndoCommand(QUndoCommand* command) = 0;
  // 1 the browser, 2 the edit module.
  virtual int menuContextID() = 0;
  // Each made for the caller, who owns it (the provider is released, the preferences deleted).
  virtual IQVNDProgressProvider* makeProgressProvider() = 0;
  virtual IQVPreferences* makePreferences() = 0;
  virtual QString selectedPreset() = 0;
  // Fill the state words of the records the map holds.
  virtual void menuItemEnabledState(NDMenuItemStatusMap& items) = 0;
  virtual void menuItemVisibleState(NDMenuItemStatusMap& items) = 0;

  virtual Callback resetAllCallback() { return {}; }
  virtual Callback resetDevelopCallback() { return {}; }
  virtual Callback resetEffectsCallback() { return {}; }
  virtual Callback resetSkyCallback() { return {}; }
  virtual Callback resetPortraitCallback() { return {}; }
  virtual Callback resetRetouchCallback() { return {}; }
  virtual Callback resetLocalAdjustmentsCallback() { return {}; }
  virtual Callback resetLiquifyCallback() { return {}; }
  virtual Callback resetCropCallback() { return {}; }
  virtual Callback resetResizeCallback() { return {}; }
  virtual Callback resetTextCallback() { return {}; }
  virtual Callback copySettingsCallback() { return {}; }
  virtual Callback pasteSettingsCallback() { return {}; }
  virtual Callback pastePreviousSettingsCallback() { return {}; }
  virtual Callback pasteSettingsFromPreviewCallback() { return {}; }
  virtual Callback syncSettingsCallback() { return {}; }
  virtual Callback syncAllSettingsCallback() { return {}; }
  virtual Callback createVersionCallback() { return {}; }
  virtual Callback saveSettingsAsPresetCallback() { return {}; }
  virtual Callback applyPresetCallback() { return {}; }
  virtual Callback updateWithCurrentSettingsCallback() { return {}; }
  virtual Callback deletePresetCallback() { return {}; }
  virtual Callback renamePresetCallback() { return {}; }
  virtual Callback importPresetCallback() { return {}; }
  virtual Callback exportPresetCallback() { return {}; }

 protected:
  ~IQVNDPluginMenuContext() override = default;
};
