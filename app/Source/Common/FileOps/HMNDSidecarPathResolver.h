// Where a photo's settings sidecar lies, as the settings service asks: "<folder>/<base name>.zelk"
// of the photo's file (a version's original's), from the catalogue, with the last answer remembered.
#pragma once

#include <QMap>
#include <QReadWriteLock>
#include <QString>

#include "QVNDServiceParams.h"
#include "QVQtPath.h"

class HMNDSidecarPathResolver : public IQVNDSidecarPathResolver {
 public:
  HMNDSidecarPathResolver() = default;

  // The sidecar path of a photo's file path (empty for an empty path).
  static QString sidecarPathFor(const QString& photoPath);

  bool isLocalPhoto(const QString& guid) override;
  // 1063 without a catalogue, 1005 for an empty GUID, 1076 a version item that is not one, 1001 a
  // version naming no original, 1077 a version whose original is gone; a folder or album resolves
  // to an empty path (cached too). changed: the path differs from the one given last for the GUID.
  int getSidecarPath(const QString& guid, QVQtPath& outPath, bool& outChanged) override;
  // The catalogued photo at path (empty GUID and 0 when none): 1063, 1005 for an empty path.
  int getPhotoGUID(const QVQtPath& path, QString& outGuid) override;
  // The photo's file (empty and 0 when none): 1063, 1005 for an empty GUID.
  int getPhotoPath(const QString& guid, QVQtPath& outPath) override;

 protected:
  ~HMNDSidecarPathResolver() override = default;

 private:
  QReadWriteLock fLock;
  QMap<QString, QVQtPath> fCache;  // guarded by fLock: GUID -> the sidecar path last given
};
