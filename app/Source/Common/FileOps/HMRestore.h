// The restore of a user-data backup (a placeholder until file operations and user data land: it
// answers "not supported" (1025) and counts its calls), and the catalogued folders gone from disk:
// found, pointed at their new place, or taken out of the catalogue.
#pragma once

#include <QList>

class QVExploreFolder;
class QVExploreService;
class QVQtPath;
class QWidget;
struct __QVProgress;

class HMRestore {
 public:
  static int restore(QWidget* parent);
  // How often restore was called (tests).
  static int restoreCount();
  // Backs up the user data with a dialog over the parent; unsupported until the file operations land.
  static int backupGUI(QWidget* parent);
  static int backupCount();

  // The catalogued folders whose paths no longer exist, appended to out (one reference each, the
  // caller releases them): 0 or the catalogue's code. Any thread.
  static int findMissing(QVExploreService* service, __QVProgress* progress, QList<QVExploreFolder*>& out);
  // The folder and everything below it now lie at path: 0 or the catalogue's code.
  static int remapFolder(QVExploreService* service, QVExploreFolder* folder, const QVQtPath& path,
                         __QVProgress* progress);
  // The folder and everything below it leave the catalogue: 0 or the catalogue's code.
  static int removeFolder(QVExploreService* service, QVExploreFolder* folder, __QVProgress* progress);
  // The sync service's objects follow the catalogue (nothing to follow while it is signed out): 0.
  static int updateSyncObjects(QVExploreService* service, __QVProgress* progress);
};
