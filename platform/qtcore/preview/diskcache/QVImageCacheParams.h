// What makes one preview disk cache: its folder, its database file, a byte limit (0: none) and
// the pixel size of each kind it keeps (kind 8 the thumbnail, kind 4 the big preview ...).
#pragma once

#include <QMap>
#include <QSize>
#include <QString>

#include <cstdint>

class QVImageCacheParams {
 public:
  QVImageCacheParams() = default;
  QVImageCacheParams(const QString& folder, const QString& databasePath, int64_t byteLimit = 0)
      : fFolder(folder), fDatabasePath(databasePath), fByteLimit(byteLimit) {}

  QString fFolder;
  QString fDatabasePath;
  int64_t fByteLimit = 0;
  QMap<int32_t, QSize> fKinds;

  void setKindSize(int32_t kind, QSize size) { fKinds.insert(kind, size); }
  QSize kindSize(int32_t kind) const { return fKinds.value(kind); }
  // The kinds as a mask.
  int32_t kindMask() const {
    int32_t mask = 0;
    for (auto it = fKinds.cbegin(); it != fKinds.cend(); ++it) mask |= it.key();
    return mask;
  }
};
