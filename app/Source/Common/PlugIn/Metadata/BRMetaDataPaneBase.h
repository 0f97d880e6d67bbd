// The base of the panes that edit photo metadata: their preset combo box (filled, the shown
// metadata's preset selected and marked dirty, a choice applied, updated, saved or deleted) and
// the metadata applying a preset gives.
#pragma once

#include <QString>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class IBRController;
class QComboBox;
class QVExploreMetadataProperties;

class BRMetaDataPaneBase {
 public:
  explicit BRMetaDataPaneBase(IBRController* controller);
  BRMetaDataPaneBase(const BRMetaDataPaneBase&) = delete;
  BRMetaDataPaneBase& operator=(const BRMetaDataPaneBase&) = delete;
  virtual ~BRMetaDataPaneBase();

  // Shows a record.
  virtual void setMetadata(QVExploreMetadataProperties* record, bool refresh) = 0;
  // The template GUID of the shown metadata (empty without one).
  virtual std::string currentMetadataTemplateGUID() = 0;
  // The shown record (one reference for the caller), or null.
  virtual QVExploreMetadataProperties* currentMetadata() = 0;
  // Applies the preset's metadata to what the pane shows: 0 or a code.
  virtual int applyPreset(const std::string& guid, QVExploreMetadataProperties* preset) = 0;
  // The delete entry: the delete dialog, then the photos that used the preset lose it.
  virtual void deletePreset(QComboBox* combo);
  // After a preset was saved or updated from the combo box.
  virtual void savePresetSelf(const std::string&) {}
  virtual void updatePresetSelf(const std::string&) {}

  // The GUIDs listed in the combo box (any thread).
  std::vector<std::string> presetGuidList() const;
  void populateMetadataPresetList(QComboBox* combo);
  void clearMetadataPresetCheckboxes(QComboBox* combo);
  void setMenuItemEnabled(QComboBox* combo, const QString& text, bool enabled);
  void setUpdatePresetEnabled(QComboBox* combo, bool enabled);
  void setSavePresetEnabled(QComboBox* combo, bool enabled);
  void setDeletePresetEnabled(QComboBox* combo, bool enabled);
  // Selects the preset's row (with its dirty mark against the shown metadata), or "None".
  void setPresetControl(QComboBox* combo, const std::string& guid, bool withCommentAndGPS);
  // The user chose row: a preset is applied; the entries update, save or delete.
  void handleMetadataPresetChanged(QComboBox* combo, int row, bool withCommentAndGPS, bool refillAfterSave);
  void updatePreset(QComboBox* combo);
  // The record applying preset gives: its template, the shown keywords with the preset's added,
  // and the preset's present fields; 1026 when the pane shows nothing.
  int mergeMetadata(QVExploreMetadataProperties* preset, QVExploreMetadataProperties*& out);

  // Shows what the pane saves as a new preset and gives its GUID (empty: cancelled).
  std::function<int(std::string& guid)> saveCallback;
  // Runs the delete-preset dialog over the metadata presets and gives the deleted one's GUID
  // (empty: cancelled).
  std::function<int(std::string& deletedGuid)> deleteDialog;

 protected:
  IBRController* fController;

 private:
  mutable std::mutex fGuidMutex;
  std::vector<std::string> fPresetGuids;
  std::string fCategoryGuid;
};
