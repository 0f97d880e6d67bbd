// The catalogue record of one file kept across a file operation that takes it out of the
// catalogue (the Trash) or makes a new file of it (a duplicate): its marks, edits and keywords.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVNDPresetWrapper.h"

class QVExploreBaseItem;

class HMFileOpRecordSnapshot {
 public:
  // The catalogue's key of the file at path (not followed), invalid when it holds none or does
  // not run.
  static QVExploreKey keyOf(const QString& path, bool folder = false);
  // Reads the record of the file at path: 0 (also when the catalogue holds none: nothing to
  // keep, held() false), or the catalogue's failure.
  int take(const QString& path);
  bool held() const { return fItem != nullptr; }
  QVExploreKey key() const { return fKey; }
  // Catalogues the file at path and gives it the kept record (its rating, label, edits and
  // keywords); 0 and nothing done when nothing was kept, else the catalogue's code.
  int restoreAt(const QString& path) const;

 private:
  QVExploreKey fKey;
  std::shared_ptr<QVExploreBaseItem> fItem;
  QStringList fKeywords;
  // The photo's settings records (its edits), by their settings key.
  QHash<QString, QVRef<QVNDPresetWrapper>> fSettings;
};
