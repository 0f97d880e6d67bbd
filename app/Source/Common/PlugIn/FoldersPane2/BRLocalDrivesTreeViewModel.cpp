// The local drives' roots from the volume list.
#include "BRLocalDrivesTreeViewModel.h"

#include "QVLog.h"
#include "QVQtPathUtils.h"

void BRLocalDrivesTreeViewModel::refreshRootNodes() {
  clearTree();
  QList<BRSourcesSharedModel::t_FolderRoot> roots;
  QV_LOG_EVENT(shared()->getFolderRoots(roots));
  // isRootRecord answers from this list, so it is filled for every root before the first row is
  // added or scan requested; a record that arrives for a later root is then already known as one.
  fRootGuids.clear();
  for (const BRSourcesSharedModel::t_FolderRoot& root : roots) fRootGuids << root.guid;
  for (const BRSourcesSharedModel::t_FolderRoot& root : roots) {
    addRootNode(root.guid);
    // A volume's folders are known once it was listed.
    shared()->requestScan(root.guid);
  }
  setInitialized();
  emit rowsShown();
}

bool BRLocalDrivesTreeViewModel::isRootRecord(const QString& guid, const BRSourcesSharedModel::t_SourceData&) const {
  return fRootGuids.contains(guid);
}

int BRLocalDrivesTreeViewModel::badgeFor(const BRSourcesSharedModel::t_SourceData& data, bool isRoot) const {
  return isRoot && data.removable ? kBadgeEject : kBadgeNone;
}

QIcon BRLocalDrivesTreeViewModel::iconFor(const BRSourcesSharedModel::t_SourceData& data, bool isRoot) const {
  // The home folder is a root as well but keeps the folder icon; the path comparison tells it from
  // the volumes.
  return isRoot && data.path.path() != QVQtPathUtils::homeFolder() ? fDriveIcon : fFolderIcon;
}
