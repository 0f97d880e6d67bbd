// The mounted volumes as the application sees them (display name and root folder): the system's
// list, or one a test puts in its place.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

struct QVStorageVolume {
  QVStorageVolume() = default;
  // A volume the source lists by name and root; the rest as far as the system tells it.
  QVStorageVolume(QString name, QString root, QString fileSystemType = {}, QString device = {}, bool ready = true)
      : name(std::move(name)),
        root(std::move(root)),
        fileSystemType(std::move(fileSystemType)),
        device(std::move(device)),
        ready(ready) {}
  QString name;  // the display name
  QString root;  // the root folder's path
  QString fileSystemType;  // "ext4", "vfat", "nfs" …; empty when unknown
  QString device;          // the mounted device ("/dev/sdb1", "server:/export"); empty when unknown
  bool ready = true;       // mounted and readable
};

class QVStorageVolumes {
 public:
  // The volumes in the order the source lists them (the system's: QStorageInfo's order).
  static QList<QVStorageVolume> mounted();
  // Replaces the source; an empty function puts the system's back.
  using Source = std::function<QList<QVStorageVolume>()>;
  static void setSource(Source source);

  // The folders under which removable and other volumes are mounted and that exist here
  // ("/media", "/media/<user>", "/run/media/<user>", "/mnt"): listings hide them as folders of
  // their own (what lies below them stays). Tests may name others (empty: the system's).
  static QStringList mountParentFolders();
  static void setMountParentFoldersForTesting(const QStringList& folders);
  // Whether path (without a trailing separator) is the root of a mounted volume other than "/".
  static bool isVolumeRoot(const QString& path);
};
