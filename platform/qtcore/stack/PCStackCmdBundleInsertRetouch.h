// One retouch stroke as an undo step: the stroke's bundle put into the layer's retouch group,
// with the area of the photo it changed before and after (the strokes render over the photo).
#pragma once

#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleInsert.h"
#include "QVCoreTypes.h"

class PCStackCmdBundleInsertRetouch : public QVCoreStackCmdBundleInsert {
 public:
  // The bundle goes into the group at index (-1 appends; the first insertion makes it the real
  // index, so that later redos put it back at the same place).
  PCStackCmdBundleInsertRetouch(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, QVCoreStackBundle* bundle,
                                int index = -1);
  // The area of the photo before the stroke and the area it changed (pixels at 100 %); a redo
  // without the area after does nothing.
  void setBeforeArea(const _QVRectF& area) { fBeforeArea = area; }
  void setAfterArea(const _QVRectF& area) { fAfterArea = area; }
  _QVRectF beforeArea() const { return fBeforeArea; }
  _QVRectF afterArea() const { return fAfterArea; }
  int index() const { return insertIndex(); }
  // Set by the tool before the push: the bundle is not in the stack yet (on by default).
  void setFirstRedo(bool first) { fFirstRedo = first; }
  bool firstRedo() const { return fFirstRedo; }
  // The group was made for this step: its undo takes the group out again once it holds nothing,
  // so the settings read as they did before (no empty group), and its redo puts it back.
  void setMadeGroup(bool made) { fMadeGroup = made; }
  bool madeGroup() const { return fMadeGroup; }

  void undo() override;
  void redo() override;

 private:
  _QVRectF fBeforeArea{0, 0, 0, 0};
  _QVRectF fAfterArea{0, 0, 0, 0};
  bool fFirstRedo = true;
  bool fMadeGroup = false;
};
