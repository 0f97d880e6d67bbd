// The preset file of the settings-and-presets service: one preset with its settings data and the
// category it was kept in with that category's ancestors, so another store can place it again.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "CBaseCore.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"

class QVNDPresetFile {
 public:
  // The largest preset file read (its settings data is a few kilobytes).
  static constexpr qint64 kMaxFileBytes = 24 * 1024 * 1024;
  // The categories a file may name (its category and every ancestor).
  static constexpr int kMaxCategories = 64;

  // What a file holds: the preset (one reference, its categories the first category's uuid) and
  // its category chain, the preset's own category first, each lying in the next.
  struct Contents {
    QVRef<QVNDPresetWrapper> preset;
    QList<QVRef<QVNDPresetCategory>> categories;
  };

  // Writes preset at path (0600, replaced whole or left as it was), naming category and the
  // ancestors the map holds by their uuids (the map's keys): 0; 1005 for no preset or one without
  // data or name; 1003 when the file cannot be written.
  static int write(const QVNDPresetWrapper* preset, const QString& path, const QVNDPresetCategory* category,
                   const QMap<QString, QVRef<QVNDPresetCategory>>& categoryMap);
  // Reads a file write made: 0; 1003 when it cannot be read, 1005 when it is larger than
  // kMaxFileBytes or not such a file (a missing or malformed field, a uuid that is not one, a
  // name over the service's limit, more than kMaxCategories categories, no settings data).
  static int read(const QString& path, Contents& out);
};
