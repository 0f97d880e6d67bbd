// The mounted volumes as the application sees them (display name and root folder): the system's
// list, or one a test puts in its place.
#pragma once

#include <QList>
#include <QString>

#include <functional>

struct QVStorageVolume {
  QString name;  // the display name
  QString root;  // the root folder's path
};

class QVStorageVolumes {
 public:
  // The volumes in the order the source lists them (the system's: QStorageInfo's order).
  static QList<QVStorageVolume> mounted();
  // Replaces the source; an empty function puts the system's back.
  using Source = std::function<QList<QVStorageVolume>()>;
  static void setSource(Source source);
};
