// The snapshot groups of the edit module's undo steps.
#include "PCSnapShotGroups.h"

#include "PCEditDocsLog.h"
#include "PCScratchDoc.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"

// Gathers the group ids an undo step must cover and takes the snapshot over them.
// PCGroupIDsWithArchive makes the list and PCCreateSnapShotOfGroups accepts one.
int PCCreateSnapShotOfGroups(PCStackDocCtrlr* doc, int layerIndex, const QVCoreStackDocGroupIDs& groupIDs,
                             PCStackDocSnapShot*& outSnapShot) {
  outSnapShot = nullptr;
  if (!doc || !doc->localImageStackCtrlr(layerIndex)) {
    PC_LOG_FAILURE(1005);
    return 1005;
  }
  return doc->createSnapShot(layerIndex, groupIDs, outSnapShot);
}

int PCGroupIDsWithArchive(PCStackDocCtrlr* doc, int layerIndex, const QByteArray& settings,
                          QVCoreStackDocGroupIDs& outIDs) {
  outIDs.clear();
  if (int err = doc->getGroupIDs(layerIndex, outIDs)) return err;
  QVRef<PCStackDocCtrlr> scratch;
  // The archive is read into a temporary document, so its groups can be listed without touching
  // the open one.
  if (int err = PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, settings, scratch)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  for (int layer = 0; layer < scratch->numLayers(); ++layer) {
    QVCoreStackDocGroupIDs ids;
    if (int err = scratch->getGroupIDs(layer, ids)) return err;
    // A layer with A and B and an archive with B and C give A, B, C.
    for (const QString& id : ids)
      if (!outIDs.contains(id)) outIDs.append(id);
  }
  return 0;
}
