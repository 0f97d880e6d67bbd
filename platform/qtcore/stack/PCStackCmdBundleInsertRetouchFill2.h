// A filled crop as one step of the whole document: the target layer's settings, orientation, crop
// and canvas before and after, taken as snapshots and put back whole.
#pragma once

#include <QUndoCommand>

#include "CBaseCore.h"
#include "PCStackUserSnapshot.h"

class PCStackDocCtrlr;

class PCStackCmdBundleInsertRetouchFill2 : public QUndoCommand {
 public:
  PCStackCmdBundleInsertRetouchFill2() = default;
  ~PCStackCmdBundleInsertRetouchFill2() override;
  // Retained (a step undone after its document went still reaches it); the command's snapshots
  // are of its target layer.
  void setDocCtrlr(PCStackDocCtrlr* docCtrlr);
  void setBeforeSnapShot(PCStackUserSnapshot* snapshot) { fBefore = QVRef<PCStackUserSnapshot>::Retain(snapshot); }
  void setAfterSnapShot(PCStackUserSnapshot* snapshot) { fAfter = QVRef<PCStackUserSnapshot>::Retain(snapshot); }
  // The target layer's state now as the state before (the layer noted) or after (of the same
  // layer): 0; 1026 without a document; the snapshot's code (logged).
  int loadBefore();
  int loadAfter();
  int layerIndex() const { return fLayerIndex; }
  // The first redo of a change already made only clears the flag.
  bool mSkipFirstRedo = false;
  void setSkipFirstRedo(bool skip) { mSkipFirstRedo = skip; }

  void undo() override;
  void redo() override;

 private:
  int load(QVRef<PCStackUserSnapshot>& into);
  void apply(PCStackUserSnapshot* snapshot);

  QVRef<PCStackUserSnapshot> fBefore;
  QVRef<PCStackUserSnapshot> fAfter;
  QVRef<PCStackDocCtrlr> fDocCtrlr;
  int fLayerIndex = -1;
};
