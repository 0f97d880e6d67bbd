// Placeholder for the conversion of a host catalogue's develop settings until host integration
// lands: it records each call and answers what a test set (1025, not built, by default).
#pragma once

#include <QString>
#include <QStringList>

#include "QVQtPath.h"

class PCStackDocCtrlr;
class QVNDPresetWrapper;
typedef struct __QVProgress* QVProgressRef;

class HMLrMigration {
 public:
  static inline const QString kConfigGroup = QStringLiteral("LrMigration");
  // The change context of the settings a migration stores for the photos it brings over.
  static inline const QString kLRContext = QStringLiteral("LrMigrationSettings");
  static inline const QString kConfigLrMatch = QStringLiteral("LrMatch");

  HMLrMigration() = default;
  ~HMLrMigration();
  HMLrMigration(const HMLrMigration&) = delete;
  HMLrMigration& operator=(const HMLrMigration&) = delete;

  // No edit stack exists yet: the argument is recorded, nothing is held.
  void setStackController(PCStackDocCtrlr* stack);
  // Records "path|threads|match|identifier"; answers sResult, and on 0 keeps sSettings (one
  // reference taken) as its settings.
  int migrateLrPhoto(const QVQtPath& path, int threads, bool match, QVProgressRef progress, const QString& identifier);

  // The settings of a successful conversion (the migration keeps its reference).
  QVNDPresetWrapper* settings = nullptr;

  // Tests.
  static inline int sResult = 1025;
  static inline QVNDPresetWrapper* sSettings = nullptr;  // not retained
  static inline QStringList sCalls;
};
