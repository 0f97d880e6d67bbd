// The choices of one import: source and items, destination and subfolders, naming, metadata,
// develop preset, capture-date change, copy or move, backup and eject; stored as JSON by presets.
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <string>

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

class HMRenameRules;
class QVExploreMetadataProperties;

class BRImportParams : public CBaseCore {
 public:
  BRImportParams() = default;

  // Take a reference to the new record (null allowed) and let go of the old one.
  void setMetadata(QVExploreMetadataProperties* metadata);
  void setRenameRules(HMRenameRules* rules);
  void setGenerateSubfolders(HMRenameRules* rules);
  QVExploreMetadataProperties* metadata() const { return fMetadata; }
  HMRenameRules* generateSubfolders() const { return fGenerateSubfolders; }
  // The rename rules, made empty on first use; never null (no reference for the caller).
  HMRenameRules* renameRules();
  void clearRenameRules();
  // False without rules, and then nothing is made.
  bool getRenameEnabled() const;
  void setRenameEnabled(bool enabled);

  QJsonObject toJson() const;
  // Reads what the object holds; never fails (true).
  bool fromJson(const QJsonObject& object);
  // The rename rules of the first form (an array of rules) as one template (one reference).
  static HMRenameRules* convertRename_v1(const QJsonArray& rules);
  // A subfolder template of the first form, where each "/"-separated part made one folder, in
  // today's form (processPath: every field and piece a level, a group one): a part of several
  // pieces that ends with a field becomes a group; any other part is kept as it is.
  static QString convertSubfolderTemplate_v1(const QString& pattern);
  // The form of the subfolder template that toJson writes ("generate_subfolders_version").
  static constexpr int kSubfolderTemplateVersion = 2;
  // Whether the two records import alike (the name, copy and pane switches take no part).
  bool equalTo(const BRImportParams* other) const;

  QVQtPath sourceFolder;
  QString deviceId;
  QString deviceName;
  bool includeSubfolders = false;
  bool ejectWhenDone = false;
  bool doNotImportDuplicates = true;
  QList<QVExploreKey> keysToImport;
  QVQtPath destinationPath;
  QString destinationNewSubfolder;
  bool copyFiles = false;
  bool copySidecars = false;
  QVQtPath backupPath;
  bool backupEnable = false;
  std::string subfolderStyleGuid;
  int captureDateAdjustmentType = 0;
  int timeZoneAdjustment = 0;
  QDateTime specificCaptureDate;
  std::string presetId;
  bool useSettingsFromLastEdit = false;
  bool photoSettingsEnabled = false;
  bool metadataSettingsEnabled = false;

 protected:
  ~BRImportParams() override;

 private:
  HMRenameRules* fGenerateSubfolders = nullptr;  // one reference
  HMRenameRules* fRenameRules = nullptr;         // one reference
  QVExploreMetadataProperties* fMetadata = nullptr;  // one reference
};
