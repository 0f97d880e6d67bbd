// A catalogue folder: a folder of a volume, a root the user catalogued or one below it.
#pragma once

#include <QList>

#include "QVExploreBaseItem.h"

// How large the previews are that the catalogue keeps of a catalogued root's photos: 0 none, then
// the sizes the user can pick.
enum EQVExploreCatalogPreviewPolicy : int32_t {
  kQVExploreCatalogPreviewPolicyNone = 0,
  kQVExploreCatalogPreviewPolicyMinimal = 1,
  kQVExploreCatalogPreviewPolicyMedium = 2,
  kQVExploreCatalogPreviewPolicyStandard = 3,
};

class QVExploreFolder : public QVExploreBaseItem {
 public:
  QVExploreFolder() : QVExploreBaseItem(kExploreItemFolder) {}

  // A folder the user catalogued (not one found below such a folder).
  bool isCatalogRoot() const { return fRoot; }
  void setCatalogRoot(bool value) { fRoot = value; }
  // A root whose folders the catalogue watches for changes on disk.
  bool isWatchedRoot() const { return fWatchedRoot; }
  void setWatchedRoot(bool value) { fWatchedRoot = value; }
  // The preview size the catalogue keeps of the photos below this root.
  EQVExploreCatalogPreviewPolicy userPreviewSizePolicy() const { return fPolicy; }
  void setUserPreviewSizePolicy(EQVExploreCatalogPreviewPolicy value) { fPolicy = value; }
  // How many times the folder was made a catalogued root, less the times it was unmade; never
  // below 0.
  int32_t catalogCount() const { return fCatalogCount; }
  void incrementCatalog() { ++fCatalogCount; }
  void decrementCatalog() {
    if (fCatalogCount > 0) --fCatalogCount;
  }
  // How many times the folder was asked to be watched, less the times it no longer was; never
  // below 0.
  int32_t watchCount() const { return fWatchCount; }
  void incrementWatchCount() { ++fWatchCount; }
  void decrementWatchCount() {
    if (fWatchCount > 0) --fWatchCount;
  }
  // The counts as the catalogue stored them (a negative one reads as 0).
  void setStoredCounts(int32_t catalogCount, int32_t watchCount) {
    fCatalogCount = catalogCount > 0 ? catalogCount : 0;
    fWatchCount = watchCount > 0 ? watchCount : 0;
  }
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
  bool fWatchedRoot = false;
  EQVExploreCatalogPreviewPolicy fPolicy = kQVExploreCatalogPreviewPolicyNone;
  int32_t fCatalogCount = 0;
  int32_t fWatchCount = 0;
  bool fCataloged = false;
  bool fFavorite = false;
  QString fVolumeMount;
  QString fVolumeUuid;
  QList<QVExploreKey> fAddedChildren;
};
