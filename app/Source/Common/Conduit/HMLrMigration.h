// The conversion of the develop settings a host catalogue application handed over for a photo:
// read from the migration cache once, built into an edit stack, stored as the photo's own settings.
#pragma once

#include <QImage>
#include <QString>

#include "QVQtPath.h"

class LRDataPayload;
class PCStackDocCtrlr;
class QVNDPresetWrapper;
typedef struct __QVProgress* QVProgressRef;

class HMLrMigration {
 public:
  static inline const QString kConfigGroup = QStringLiteral("LrMigration");
  // The change context of the settings a migration stores for the photos it brings over.
  static inline const QString kLRContext = QStringLiteral("LrMigrationSettings");
  static inline const QString kConfigLrMatch = QStringLiteral("LrMatch");
  // The largest host copy read, in pixels (larger ones are not matched against).
  static constexpr qint64 kMaxReferencePixels = 100LL * 1000 * 1000;

  HMLrMigration();
  ~HMLrMigration();
  HMLrMigration(const HMLrMigration&) = delete;
  HMLrMigration& operator=(const HMLrMigration&) = delete;

  // The document the photo's settings are meant for (one reference held; null lets go).
  void setStackController(PCStackDocCtrlr* stack);
  // Converts the host's settings of the photo at path (identifier: its catalogue guid; a
  // version's entry is kept under its guid, every other photo's under its path). All or nothing:
  // the stack is built apart, and only a complete conversion is stored as the photo's settings
  // (under the edition's settings key, when it has one), kept in `settings` and its cache entry
  // deleted. 0 also when there is nothing to convert (no entry, no payload; an entry without
  // develop settings, or of a layered image-editor file, is deleted); 1063 without the catalogue
  // or settings service; 1003 for a host copy that does not load; 1007 when cancelled; a step's
  // code. On a failure nothing is stored and the entry stays for a later attempt.
  int migrateLrPhoto(const QVQtPath& path, int threads, bool match, QVProgressRef progress, const QString& identifier);

  // The host's copy as the conversion reads it: an image of at most kMaxReferencePixels, scaled
  // to 15 % of the photo's width when it is larger (photoWidth 0: unchanged). False when the file
  // does not load.
  static bool loadReference(const QString& file, int photoWidth, QImage& out);
  // The edit stack of the host's settings for a photo (rawTier1: a raw the engine decodes with
  // its camera's colour data) as a settings archive of a document the photo's displayed size: 0
  // and the archive's bytes, or the first failing step's code.
  static int buildSettings(const LRDataPayload& payload, bool rawTier1, const QImage& reference, QByteArray& out);

  // The settings of a successful conversion (the migration keeps its reference).
  QVNDPresetWrapper* settings = nullptr;

 private:
  PCStackDocCtrlr* fStack = nullptr;
};
