// The export dialog's preset list: one row per stored export preset in natural name order, the
// selected row the current preset and the checked rows the presets an export runs; it keeps the
// selection and the enable boxes consistent and offers to save a changed preset on leaving it.
#pragma once

#include <QListWidget>

#include <string>
#include <vector>

#include "HMExportParams2.h"

class HMExportPresetEntry;
class QItemSelection;
class QMenu;

class HMExportPresetListWidget : public QListWidget {
  Q_OBJECT

 public:
  explicit HMExportPresetListWidget(QWidget* parent = nullptr);
  ~HMExportPresetListWidget() override;

  // A row for the preset (nothing for null or a preset already shown), at its sorted place or last.
  void addPreset(HMExportParams2* preset, bool sorted, bool enabled);
  void clearPresets();
  // Some row shows a preset of that id / this very object.
  bool contains(HMExportParams2* preset) const;
  bool presetExists(HMExportParams2* preset) const;
  // The row of the preset with that id becomes current.
  void selectPreset(HMExportParams2* preset);
  // The first row of that id: its box set without reporting / its box (true without a row).
  void setPresetEnabled(HMExportParams2* preset, bool enabled);
  bool isPresetEnabled(HMExportParams2* preset) const;
  // The checked rows' presets, top to bottom, borrowed.
  void getEnabledPresets(std::vector<HMExportParams2*>& out) const;
  int getEnabledPresetsCount() const;
  // The row of that id shows the preset (and holds it when it is another object).
  void notifyPresetChanged(HMExportParams2* preset);
  void removePreset(HMExportParams2* preset);
  void removePreset(const std::string& uuid);
  // Every box cleared without reporting, no row selected.
  void resetPresets();
  // The first checked row below the preset's row, else above, becomes current; else none.
  void advanceToNextEnabledPreset(HMExportParams2* preset);
  void renamePreset(HMExportParams2* preset);
  // A stored copy of the preset under a name asked for, added checked and selected.
  void duplicatePreset(HMExportParams2* preset);
  void deletePreset(HMExportParams2* preset, bool ask);
  // A row's box was clicked.
  void notifyPresetEnabled(bool enabled, HMExportParams2* preset);

  // The rows, top to bottom.
  HMExportPresetEntry* entryAt(int row) const;
  HMExportPresetEntry* entryOf(HMExportParams2* preset) const;
  // With the trace on: each visible row's box and state, and a row menu's entries.
  void traceRows() const;
  void traceMenu(QMenu* menu) const;

 signals:
  void presetClicked(bool enabled, HMExportParams2* preset);
  void presetEnabled(bool enabled, HMExportParams2* preset);
  // A preset was stored from the list (renamed or duplicated).
  void presetStored(HMExportParams2* preset);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private slots:
  void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

 private:
  int findInsertIndex(HMExportParams2* preset) const;
  void removeRow(int row);
  int rowOfId(const std::string& uuid) const;
  int rowOfObject(const HMExportParams2* preset) const;
  static bool sameId(const HMExportParams2* a, const HMExportParams2* b);

  bool fSelectedDuringPress = false;
  bool fEnableOnSelect = true;
  bool fSelectOnEnable = true;
};
