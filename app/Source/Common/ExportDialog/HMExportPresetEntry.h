// One row of the export dialog's preset list: the enable box, the preset's name, its menu
// (Rename..., Duplicate, Delete), Hide/Show and three summary lines of the preset.
#pragma once

#include <QString>
#include <QWidget>

#include "CBaseCore.h"
#include "HMExportParams2.h"

class HMExportPresetListWidget;
class QListWidgetItem;
class QMenu;
class ZarvoButton;
class ZarvoCheckBox;
class ZarvoLabel;
class ZarvoToolButton;

class HMExportPresetEntry : public QWidget {
  Q_OBJECT

 public:
  HMExportPresetEntry(HMExportParams2* preset, HMExportPresetListWidget* list, QListWidgetItem* item,
                      QWidget* parent = nullptr);
  ~HMExportPresetEntry() override;

  // Holds the preset (one reference) and shows it.
  void setPreset(HMExportParams2* preset);
  HMExportParams2* preset() const { return fPreset.get(); }
  // The enable box, set without reporting.
  void setPresetEnabled(bool enabled);
  bool presetEnabled() const;
  // Shows or hides the summary lines; the row follows.
  void setShowContents(bool show);
  void populateFields(HMExportParams2* preset);
  QString fileTypeToString(HMExportParams2* preset) const;

  ZarvoCheckBox* enableBox() const { return fEnabled; }
  ZarvoToolButton* menuButton() const { return fMenuBtn; }
  ZarvoButton* showHideButton() const { return fShowHide; }
  QString summaryLine(int index) const;
  // The row's menu as the menu button opens it (made anew each time; the caller deletes it).
  QMenu* createMenu();

 private slots:
  void onSettingsClicked();
  void onHideShowClicked();
  void onEnabled(bool checked);
  void onDelete();
  void onRename();
  void onDuplicate();

 private:
  QListWidgetItem* fItem;
  QVRef<HMExportParams2> fPreset;
  HMExportPresetListWidget* fList;
  ZarvoCheckBox* fEnabled;
  ZarvoLabel* fName;
  ZarvoButton* fShowHide;
  ZarvoToolButton* fMenuBtn;
  QWidget* fContents;
  ZarvoLabel* fInfo[3];
};
