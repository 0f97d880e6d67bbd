// The reset of one part of a layer's resize settings as one undo step: the part's state before the
// first reset kept as a snapshot, which the undo applies again.
#pragma once

#include <QUndoCommand>

#include "GDStackPart.h"

class GDStackDocCtrlr;
class PCStackDocSnapShot;

class GDUndoCmdResetSettings : public QUndoCommand {
 public:
  // The document is not retained: it outlives the command.
  GDUndoCmdResetSettings(GDStackPart part, GDStackDocCtrlr* docCtrlr, int layerIndex);
  ~GDUndoCmdResetSettings() override;
  GDUndoCmdResetSettings(const GDUndoCmdResetSettings&) = delete;
  GDUndoCmdResetSettings& operator=(const GDUndoCmdResetSettings&) = delete;

  // The first redo keeps the part's snapshot (GDStackPartNone refused with 1005, logged), then
  // resets it; undo applies the snapshot.
  void redo() override;
  void undo() override;
  int result() const { return fResult; }

 private:
  GDStackPart fPart;
  GDStackDocCtrlr* fDocCtrlr;
  int fLayerIndex;
  PCStackDocSnapShot* fSnapShot = nullptr;  // one reference
  int fResult = 0;
};
