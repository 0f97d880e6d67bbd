// Where a photo or folder of the catalogue is: its catalogue key, its file path and whether it
// is a version (a virtual copy without a file of its own). Reference counted like the core's
// objects; made by QVPhotoLocationFactory, lists released by QVPhotoLocationUtil.
#pragma once

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

class QVPhotoLocation : public CBaseCore {
 public:
  QVPhotoLocation(const QVExploreKey& key, const QVQtPath& path, bool isVersion)
      : fKey(key), fPath(path), fIsVersion(isVersion) {}

  // The catalogue key; invalid for a location made from a path.
  const QVExploreKey& exploreKey() const { return fKey; }
  const QVQtPath& path() const { return fPath; }
  bool isVersion() const { return fIsVersion; }
  // The location's file test: true for a photo, false for a folder.
  bool isFile() const { return !fPath.isFolder(); }

 private:
  ~QVPhotoLocation() override = default;

  QVExploreKey fKey;
  QVQtPath fPath;
  bool fIsVersion;
};
