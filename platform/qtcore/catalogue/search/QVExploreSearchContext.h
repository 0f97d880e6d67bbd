// Where a search was defined: the location's catalogue key and display name, the catalogue's
// GUID and whether subfolder contents were shown. Counted; a search node keeps one (version 1).
#pragma once

#include <QString>

#include "CBaseCore.h"
#include "QVExploreKey.h"

class QVExploreSearchContext : public CBaseCore {
 public:
  static constexpr int32_t kVersion = 1;

  QVExploreSearchContext() = default;
  QVExploreSearchContext(const QVExploreKey& key, const QString& name, const QString& databaseGuid,
                         bool showSubfolders)
      : fKey(key), fName(name), fGuid(databaseGuid), fShowSubfolders(showSubfolders) {}

  QVExploreKey key() const { return fKey; }
  QString name() const { return fName; }
  QString databaseGuid() const { return fGuid; }
  bool showSubfolders() const { return fShowSubfolders; }

 protected:
  ~QVExploreSearchContext() override = default;

 private:
  QVExploreKey fKey;
  QString fName;
  QString fGuid;
  bool fShowSubfolders = false;
};
