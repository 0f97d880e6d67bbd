// A catalogue folder: a folder of a volume, a root the user catalogued or one below it.
#pragma once

#include "QVExploreBaseItem.h"

class QVExploreFolder : public QVExploreBaseItem {
 public:
  QVExploreFolder() : QVExploreBaseItem(kExploreItemFolder) {}

  // A folder the user catalogued (not one found below such a folder).
  bool isRoot() const { return fRoot; }
  void setRoot(bool value) { fRoot = value; }
  // Whether its entries were catalogued.
  bool isCataloged() const { return fCataloged; }
  void setCataloged(bool value) { fCataloged = value; }
  // A folder the user marked as a favourite.
  bool isFavorite() const { return fFavorite; }
  void setFavorite(bool value) { fFavorite = value; }
  // The volume's mount path and its identifier (the filesystem UUID where known).
  QString volumeMountPath() const { return fVolumeMount; }
  void setVolumeMountPath(const QString& value) { fVolumeMount = value; }
  QString volumeUuid() const { return fVolumeUuid; }
  void setVolumeUuid(const QString& value) { fVolumeUuid = value; }

 protected:
  ~QVExploreFolder() override = default;

 private:
  bool fRoot = false;
  bool fCataloged = false;
  bool fFavorite = false;
  QString fVolumeMount;
  QString fVolumeUuid;
};
