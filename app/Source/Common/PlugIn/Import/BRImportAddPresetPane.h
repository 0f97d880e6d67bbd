// The Develop Preset pane of the import dialog: the develop preset every imported photo gets,
// chosen from a popup of the preset categories and their presets ("None": no preset), and, for a
// tethered download only, "Use Settings from Previous Edit".
#pragma once

#include <QString>

#include <string>

#include "ZarvoPaneControlsWidget.h"

class BRImportParams;
class IAddPhotosPrefs;
class QCheckBox;
class QLabel;
class QMenu;
class QModelIndex;
class QToolButton;
class QVAssetModelCategoryAndPreset;

class BRImportAddPresetPane : public ZarvoPaneControlsWidget {
  Q_OBJECT

 public:
  explicit BRImportAddPresetPane(QWidget* parent = nullptr);
  ~BRImportAddPresetPane() override;

  QWidget* createHeader();

  // The preset (and, where the box is offered, the previous-edit choice) into the params while
  // switched on; the switch as the params' photo-settings flag. Always true.
  bool getParams(BRImportParams* params);
  // The params' preset shown; switched on when fromPreset names one; then the switch as the
  // params' flag says.
  void setParams(const BRImportParams* params, bool fromPreset);
  // Shows the preset of that id: true when it is stored (or the id is empty: "None"); an id of
  // no stored preset shows "None", is dropped and said in the log (false).
  bool setPreset(const std::string& id);
  const std::string& presetId() const { return fPresetId; }
  QString buttonText() const;
  // Only a tethered download offers the previous edit's settings.
  void enableInheritSettings(bool enabled);
  // Section "nde_preset": "Preset", "PaneExpanded", "PaneEnabled".
  void setUIPrefs(IAddPhotosPrefs* prefs);
  void getUIPrefs(IAddPhotosPrefs* prefs) const;

  QToolButton* presetsButton() const { return fButton; }
  QMenu* presetsMenu() const { return fMenu; }
  QCheckBox* useSettingsFromLastEdit() const { return fUseLastEdit; }
  // The menu's preset of that id chosen, as a click does (false: no such preset in the menu).
  bool choose(const QString& id);
  // Test tooling: "import: control develop-preset X Y W H" and, while the menu is open,
  // "import: develop row NAME X Y W H" of each of its rows.
  void traceControls() const;
  void traceMenuRows() const;

 public slots:
  void onReset();

 signals:
  void paramsChanged();

 private:
  void rebuildMenu();
  void addRows(QMenu* menu, const QModelIndex& parent);
  void onOnOff(bool on);
  void onUseSettingsFromLastEdit(int state);

  QWidget* fBody = nullptr;
  QLabel* fLabel = nullptr;
  QToolButton* fButton = nullptr;
  QMenu* fMenu = nullptr;
  QCheckBox* fUseLastEdit = nullptr;
  QVAssetModelCategoryAndPreset* fModel = nullptr;
  std::string fPresetId;
  bool fInherit = false;
};
