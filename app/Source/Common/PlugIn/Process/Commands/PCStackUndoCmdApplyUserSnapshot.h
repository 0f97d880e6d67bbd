// The undo step that loads a user snapshot into one layer of the open document: redo applies the
// chosen parts of the snapshot, undo the layer and canvas as they were when it was initialised.
#pragma once

#include <QUndoCommand>

#include "PCUserSnapshotApplyInfo.h"

class PCStackDocCtrlr;
class PCStackUserSnapshot;

class PCStackUndoCmdApplyUserSnapshot : public QUndoCommand {
 public:
  PCStackUndoCmdApplyUserSnapshot() = default;
  ~PCStackUndoCmdApplyUserSnapshot() override;
  PCStackUndoCmdApplyUserSnapshot(const PCStackUndoCmdApplyUserSnapshot&) = delete;
  PCStackUndoCmdApplyUserSnapshot& operator=(const PCStackUndoCmdApplyUserSnapshot&) = delete;

  // Keeps the document, the layer, the choice and the snapshot, and takes the layer's and the
  // canvas's state for undo (every part, whatever the choice): 0; 1026 (logged) without a
  // document or a snapshot, the command then empty; the model's code.
  int initialize(PCStackDocCtrlr* docCtrlr, int layerIndex, PCUserSnapshotApplyInfo info,
                 PCStackUserSnapshot* snapshot);
  // Each retains the new object and releases the old one.
  void setUndoUserSnapshot(PCStackUserSnapshot* snapshot);
  void setRedoUserSnapshot(PCStackUserSnapshot* snapshot);
  void setDocCtrlr(PCStackDocCtrlr* docCtrlr);
  const PCUserSnapshotApplyInfo& applyInfo() const { return fApplyInfo; }

  void redo() override;
  void undo() override;
  // The code of the newest redo or undo (0 done).
  int result() const { return fResult; }

 private:
  PCStackUserSnapshot* fUserSnapshot = nullptr;  // retained
  PCUserSnapshotApplyInfo fApplyInfo;
  PCStackUserSnapshot* fUndoSnapshot = nullptr;  // retained
  PCStackDocCtrlr* fDocCtrlr = nullptr;          // retained
  int fLayerIndex = 0;
  int fResult = 0;
};
