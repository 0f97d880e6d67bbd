// The tool's user snapshot command over catalogued photos.
#include "SnapshotSettingsCmd.h"

#include "PCStackDocCtrlr.h"
#include "PCStackUserSnapshot.h"
#include "PCStackUserSnapshotMgr.h"
#include "PCUserSnapshotApplyInfo.h"
#include "QVCoreStackLayer.h"

namespace hmdoc {

// Makes or applies one named snapshot on layer 0 of each photo's scratch document, as the change
// step of the base class's pass; applying a name the photo lacks gives 1005.
SnapshotSettingsCmd::SnapshotSettingsCmd(bool apply, const QString& name, const QStringList& photos)
    : ScratchSettingsCmd(photos), fApply(apply), fName(name) {}

// A running pass may still call change(), which reads fName, so it has to end before this part is
// destroyed; the base destructor's own wait comes after that.
SnapshotSettingsCmd::~SnapshotSettingsCmd() { wait(); }

int SnapshotSettingsCmd::change(PCStackDocCtrlr* doc) {
  if (!fApply) return doc->makeUserSnapshot(0, fName);
  PCStackUserSnapshot* snapshot = doc->layerAtIndex(0)->userSnapshotMgr().snapshotWithName(fName);
  return snapshot ? doc->applyUserSnapshot(0, snapshot, PCUserSnapshotApplyInfo{}) : 1005;
}

}  // namespace hmdoc
