// One photo opened for editing in the editions without a browse module: its catalogue key, its
// file path, the catalogue's photo record and a photo location, each copy holding its own
// references.
#pragma once

#include "QVExploreKey.h"
#include "QVQtPath.h"

class QVExplorePhoto;
class QVPhotoLocation;

class QVStandaloneEditItem {
 public:
  QVStandaloneEditItem() = default;
  QVStandaloneEditItem(const QVStandaloneEditItem& other);
  QVStandaloneEditItem& operator=(const QVStandaloneEditItem& other);
  ~QVStandaloneEditItem();

  // Take a reference on the new object and release the old one.
  void setLocation(QVPhotoLocation* location);
  void setPhoto(QVExplorePhoto* photo);
  // The key is valid and the photo and the location are set.
  bool isValid() const;
  // Reads the catalogue's item of key: 0; 1005 when it is not a photo; else the catalogue's code
  // (logged unless 1007). The key is kept in every case.
  int load(const QVExploreKey& key);

  const QVExploreKey& key() const { return fKey; }
  const QVQtPath& path() const { return fPath; }
  QVExplorePhoto* photo() const { return fPhoto; }
  QVPhotoLocation* location() const { return fLocation; }

 private:
  QVExploreKey fKey;
  QVPhotoLocation* fLocation = nullptr;
  QVExplorePhoto* fPhoto = nullptr;
  QVQtPath fPath;
};
