// The metadata presets: named sets of metadata fields kept by the preset service in a category
// of their own, listed, loaded, saved, updated, deleted, compared with a photo's metadata, and
// shown in preset combo boxes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <string>

#include "QVExploreMetadataBlocks.h"

class BRMetaDataPresetList;
class QComboBox;
class QVExploreMetadataProperties;
class QVNDPresetCategory;
class QVNDPresetWrapper;
class QVNDService;
class QWidget;

class BRMetaDataPresets {
 public:
  // The category's identity: its uuid (the preset type), its name when made, the plug-in id of
  // the category and of every preset, and the usage of both.
  static const QString kBrowseMetadataPresetType;
  static const QString kBrowseMetadataPresetName;
  static const QString kMetadataPresetPluginID;
  static constexpr int kPresetUsage = 3;
  // The combo boxes' entries, recognised by their text.
  static const QString kUpdatePresetText;
  static const QString kSaveNewPresetText;
  static const QString kDeletePresetText;

  BRMetaDataPresets();
  BRMetaDataPresets(const BRMetaDataPresets&) = delete;
  BRMetaDataPresets& operator=(const BRMetaDataPresets&) = delete;
  virtual ~BRMetaDataPresets();

  // Asks for a name and blocks and stores the chosen blocks of record as a new preset; guid gets
  // its GUID. A cancel answers 0 and leaves guid alone.
  int saveWithDialog(QWidget* parent, QVExploreMetadataProperties* record, std::string& guid);
  // Lets the user rename the preset and choose blocks, then replaces its data from record;
  // stored is true only when it was stored. 1005 for an empty GUID or no record, 1016 for a
  // preset that is gone.
  int updatePresetWithDialog(QWidget* parent, const std::string& guid, QVExploreMetadataProperties* record,
                             bool& stored);
  // Stores record whole as a new preset named name (the category made first when there is
  // none): 0 with guid set; 1005 for an empty name or no record; the service's code.
  int savePreset(const QString& name, QVExploreMetadataProperties* record, std::string& guid);
  // out: a new record with the chosen blocks of source (the caller releases it); 1005 for none.
  static int copyMetadataByBlock(const QVExploreMetadataProperties* source, const QVExploreMetadataBlocks& blocks,
                                 QVExploreMetadataProperties*& out);
  // The preset record (one reference), or null for an unknown GUID.
  int getPreset(const std::string& guid, QVNDPresetWrapper*& out);
  // The preset's name and metadata (one reference, stamped with the preset's GUID and checksum);
  // null metadata for an unknown GUID or data that does not parse, 0 either way.
  int getPreset(const std::string& guid, QString& name, QVExploreMetadataProperties*& out);
  int getPreset(const std::string& guid, QVExploreMetadataProperties*& out);
  // Every metadata preset and the category's uuid (both untouched when there is no category).
  int getPresets(BRMetaDataPresetList& list, std::string& categoryGuid);
  // The metadata presets one reference each, for a caller that hands them on (the delete-preset
  // dialog) and releases them; empty when there is no category yet.
  int createPresetIterator(QList<QVNDPresetWrapper*>& presets);
  int deletePreset(const std::string& guid);
  bool isPresetNameUnique(const QString& name);

  // The record's stored form: its JSON, indented; the record again (one reference), or null for
  // text that does not parse.
  static QByteArray serialize(const QVExploreMetadataProperties* record);
  static QVExploreMetadataProperties* deserialize(const QByteArray& data);
  // The checksum a preset's data gives its photos' template checksum.
  static uint32_t checksum(const QByteArray& data);

  // Whether current differs from the preset (the preset is dirty): only the fields the preset
  // holds count, texts exactly; the description trimmed; the comment and GPS only with
  // withCommentAndGPS. A preset that cannot be read is never dirty.
  bool compareToPreset(const std::string& guid, const QVExploreMetadataProperties* current, bool withCommentAndGPS);
  static bool compareToPreset(const QVExploreMetadataProperties* preset, const QVExploreMetadataProperties* current,
                              bool withCommentAndGPS);

  // The combo box rows: "None", the presets by name (their GUID as data, the selected one
  // current and checked), then with edits a separator and the update, save and delete entries
  // (update and delete disabled without presets).
  static void populateMetadataPresetList(QComboBox* combo, bool withEdits, const std::string& selected);
  // Makes the preset's row current and checked (row 0 when it is not listed or guid is empty,
  // the current row's dirty mark taken away); with edits, the update entry enabled for a GUID.
  static void setPresetControl(QComboBox* combo, const std::string& guid, bool withEdits);
  static std::string currentPresetGUID(QComboBox* combo);
  // A "*" after the row's name while dirty (never on row 0 or above).
  static void setPresetDirty(QComboBox* combo, int row, bool dirty);

 private:
  // The category (one reference), or null when there is none yet.
  int findCategory(QVNDPresetCategory*& out);
  QVNDService* fService = nullptr;
};
