// The live preview of a preset: its copy, its snapshot and the preset applied over them.
#include "PCPresetPreview.h"

#include "PCEditDocsLog.h"
#include "PCStackDocCtrlr.h"
#include "PCStackDocSnapShot.h"
#include "PCUndoCmdApplyPreset.h"
#include "QVCoreStatics.h"

PCPresetPreview::~PCPresetPreview() {
  dropSnapShot();
  dropCopy();
}

bool PCPresetPreview::sameAsLast(const QString& presetID, bool preview, bool insert) {
  if (presetID == fLastPresetID && preview == fLastPreview && insert == fLastInsert) return true;
  fLastPresetID = presetID;
  fLastPreview = preview;
  fLastInsert = insert;
  return false;
}

void PCPresetPreview::forgetLast() {
  fLastPresetID.clear();
  fLastPreview = false;
  fLastInsert = false;
  fInsertIndex = -1;
}

int PCPresetPreview::makeCopy(PCStackDocCtrlr* doc) {
  if (fCopy) return 0;
  if (!doc) return 1026;
  return doc->createCopyPC(fCopy);
}

void PCPresetPreview::dropCopy() {
  // The snapshot holds bundles of the copy: it goes first.
  dropSnapShot();
  if (fCopy) fCopy->Release();
  fCopy = nullptr;
}

int PCPresetPreview::takeSnapShot(int layerIndex) {
  if (fSnapShot && fSnapShotLayer == layerIndex) return 0;
  dropSnapShot();
  if (!fCopy) return 1026;
  QVCoreStackDocGroupIDs groups;
  if (const int err = fCopy->getGroupIDs(layerIndex, groups)) return err;
  for (int group = PCModel::kGroupDevelop; group <= PCModel::kGroupLayer; ++group) {
    const QString id = PCModel::groupClassID(group);
    if (!id.isEmpty() && !groups.contains(id)) groups.append(id);
  }
  if (const int err = fCopy->createSnapShot(layerIndex, groups, fSnapShot)) return err;
  fSnapShotLayer = layerIndex;
  return 0;
}

void PCPresetPreview::dropSnapShot() {
  if (fSnapShot) fSnapShot->Release();
  fSnapShot = nullptr;
  fSnapShotLayer = -1;
}

int PCPresetPreview::show(int layerIndex, const QString& presetID, bool insert) {
  if (!fCopy || !fSnapShot) return 1026;
  // Every preview starts from the document as it was, whatever the last one left on the copy.
  if (const int err = fCopy->applySnapShot(layerIndex, fSnapShot)) return err;
  PCUndoCmdApplyPreset command(fCopy, layerIndex, presetID, insert && fInsertIndex >= 0);
  command.redo();
  ++fApplications;
  return command.result();
}
