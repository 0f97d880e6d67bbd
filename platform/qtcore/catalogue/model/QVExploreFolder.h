// A catalogue folder: a folder of a volume, a root the user catalogued or one below it.
#pragma once

#include <QList>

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
  // An item to list in this folder, checked by the next update: a photo or video of the folder,
  // or a version whose original lies in it (the version command adds each version it makes to
  // its original's folder). Its row already says where it lies (a version's under its original),
  // so update stores nothing for it; a key of anything else answers 1005 and nothing is stored.
  void addChild(const QVExploreKey& key) {
    if (!fAddedChildren.contains(key)) fAddedChildren.append(key);
  }
  QList<QVExploreKey> pendingChildren() const { return fAddedChildren; }
  void clearPendingChildren() { fAddedChildren.clear(); }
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
  QList<QVExploreKey> fAddedChildren;
};
