// The previous version's data carried over on the first start of this one: its catalogue, photo
// settings and cloud settings copied in where this version has none yet, once.
#pragma once

#include <QString>
#include <QStringList>

class ZarvoProgressMgr;

class HMMigrateUserData {
 public:
  explicit HMMigrateUserData(ZarvoProgressMgr* progress) : fProgress(progress) {}

  // Before any service opens its data. Without data of the previous version (its product data
  // folder, "<name> 2022" beside this version's, holding neither a catalogue nor photo settings)
  // nothing is asked or done. Otherwise each component ("Photo Catalog", "Photo Settings", "Cloud
  // Settings") is copied from it where this version has none of its own (whole or not at all,
  // 0600; the previous version's files are left as they are). Either way
  // "DataMigrationFromPreviousVersionFinished" is set once every component is done. A component
  // that fails says so ("Data Migration Failed", naming it), the flag stays unset and its code is
  // returned: the next start tries again.
  int migrateData();

  // The previous version's product data folder (it may not exist).
  static QString previousDataFolder();
  // The components carried in the last run, in order, each "<name> <result>".
  QStringList report() const { return fReport; }

 private:
  ZarvoProgressMgr* fProgress;
  QStringList fReport;
};
