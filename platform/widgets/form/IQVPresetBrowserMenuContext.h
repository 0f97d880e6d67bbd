// What the preset browser's own context menu asks of the module that shows the browser: the
// window, the history, preferences, each item's enabled state by name and the callbacks of its
// items (an empty one: the item offers no action).
#pragma once

#include <QString>

#include <functional>

#include "CBaseCore.h"

class IQVNDProgressProvider;
class IQVPreferences;
class QUndoCommand;
class QWidget;

class IQVPresetBrowserMenuContext : public CBaseCore {
 public:
  // The context menu's item names the module may answer for.
  static constexpr const char* kUpdatePreset = "updatePreset";
  static constexpr const char* kUsePreset = "usePreset";
  static constexpr const char* kImportPresets = "importPresets";

  using PresetCallback = std::function<void(const QString& preset)>;
  using CategoryCallback = std::function<void(const QString& category)>;
  using ExportCategoryCallback = std::function<void(const QString& category, const QString& destination)>;
  using Callback = std::function<void()>;

  virtual QWidget* parent() = 0;
  virtual void pushUndoCommand(QUndoCommand* command) = 0;
  virtual int menuContextID() = 0;
  virtual IQVNDProgressProvider* makeProgressProvider() = 0;
  virtual IQVPreferences* makePreferences() = 0;
  virtual bool menuItemEnabledState(const QString& itemName) = 0;

  virtual PresetCallback deletePresetCallback() { return {}; }
  virtual PresetCallback updatePresetCallback() { return {}; }
  virtual PresetCallback usePresetCallback() { return {}; }
  virtual PresetCallback insertPresetCallback() { return {}; }
  virtual PresetCallback renamePresetCallback() { return {}; }
  virtual PresetCallback movePresetCallback() { return {}; }
  virtual Callback importPresetCallback() { return {}; }
  virtual PresetCallback exportPresetCallback() { return {}; }
  virtual ExportCategoryCallback exportPresetCategoryCallback() { return {}; }
  virtual CategoryCallback setPresetCategoryPreviewCallback() { return {}; }

 protected:
  ~IQVPresetBrowserMenuContext() override = default;
};
