// The previous version's data carried over on the first start of this one: its photo settings,
// preferences, browse disk cache, catalogue, corrupt-files log and cloud settings, once.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class ZarvoProgressMgr;

class HMMigrateUserData {
 public:
  // The components, in the order they are carried.
  enum ComponentId : int {
    kPhotoSettings = 1,
    kPreferenceSettings = 2,
    kDiskCache = 4,
    kRetouchCache = 8,
    kPhotoCatalog = 16,
    kCorruptFilesLog = 64,
    kSmartAlbums = 128,
    kCloudSettings = 256,
  };

  // progress: the window the components are carried under (null: on the calling thread, no window).
  explicit HMMigrateUserData(ZarvoProgressMgr* progress);

  // Before any service opens its data; nothing once "DataMigrationFromPreviousVersionFinished"
  // is set. Without data of the previous version (its product data folder, "<name> 2022" beside
  // this version's, holding none of the files below, and no preferences store of it) nothing is
  // asked or done and the flag is set. Otherwise each component is checked (main thread), then
  // carried on a worker under the progress window "Migrating user data to new version", one stage
  // "Migrating <name>..." each: the files ("Photo Settings", "Photo Catalog", "Corrupt Files Log
  // Migration", "Cloud Settings") copied where this version has none of its own (whole or not at
  // all, 0600; the previous version's files are left as they are), the preferences taken into
  // this version's settings, the browse disk cache moved into this version's folder (or, from a
  // folder of the user's own, into "BMCacheFolder" beside it) when its volume can take it (one
  // that cannot be moved stays where it is: previews are made again, the start goes on). The
  // flag is set once every component is done. A component that fails says so ("Data Migration
  // Failed", naming it), the later ones are not carried, the flag stays unset and its code is
  // returned: the next start tries again.
  int migrateData();

  // The previous version's product data folder (it may not exist).
  static QString previousDataFolder();
  // A component's name as the user reads it.
  static QString componentName(int id);
  // The components of the last run up to the one that failed, in order, each "<name> <result>"
  // (absent, kept, copied, carried, moved, in catalogue, or the failure's code).
  QStringList report() const { return fReport; }
  // The progress window's stages of the last run, in order.
  QStringList stages() const { return fStages; }

 private:
  struct Component {
    int id;
    const char* name;
    QString file;  // a file of the product data folder copied as it is; empty: carried otherwise
  };
  int gatherMigrationRequirements();
  int moveUserData();
  int migrateComponents();
  int migrateComponent(const Component& c);
  // Whether the previous browse disk cache can and must move, and from where to where.
  bool checkDiskCache(QString& outFrom, QString& outTo) const;
  int moveDiskCache();

  ZarvoProgressMgr* fProgress;
  QList<Component> fComponents;
  int fNeeded = 0;  // the ids of the components to carry
  int fStatus = 0;
  int fFailed = 0;  // the id of the component that failed
  QMap<int, QString> fResults;
  QString fDiskCacheFrom, fDiskCacheTo, fSettingsDiskCache;
  QStringList fReport;
  QStringList fStages;  // written by the worker, read after it has ended
};
