// The snapshot pattern of the edit module's preset commands: the first redo changes one layer of
// the open document between a before and an after snapshot of the groups it touches; every later
// undo and redo only applies one of the two.
#pragma once

#include <QUndoCommand>

#include <functional>

#include "QVCoreStackDocGroupIDs.h"

class PCStackDocCtrlr;
class PCStackDocSnapShot;

class PCUndoCmdPresetBase : public QUndoCommand {
 public:
  PCUndoCmdPresetBase() = default;
  // Takes a reference on the document.
  PCUndoCmdPresetBase(PCStackDocCtrlr* docCtrlr, int layerIndex);
  ~PCUndoCmdPresetBase() override;
  PCUndoCmdPresetBase(const PCUndoCmdPresetBase&) = delete;
  PCUndoCmdPresetBase& operator=(const PCUndoCmdPresetBase&) = delete;

  // Retains the new document, releases the old one.
  void setDocCtrlr(PCStackDocCtrlr* docCtrlr);
  PCStackDocCtrlr* docCtrlr() const { return fDocCtrlr; }
  void setLayerIndex(int layerIndex) { fLayerIndex = layerIndex; }
  int layerIndex() const { return fLayerIndex; }

  // After the first application succeeded: the after snapshot; else the first application
  // (again after a failed one). A failure other than 1007 is logged.
  void redo() override;
  // The before snapshot (nothing before a first application).
  void undo() override;
  // The code of the newest redo or undo (0 done).
  int result() const { return fResult; }
  // Whether the first application has succeeded.
  bool applied() const { return fAfter != nullptr; }
  // The change is made already (redo was called before the push): the push's redo does nothing.
  void setSkipFirstRedo(bool skip) { fSkipFirstRedo = skip; }

 protected:
  // The first application: its code.
  virtual int loadNewData() = 0;
  // change between a before and an after snapshot of the groups named (class ids). The before snapshot records the
  // named groups the layer has not yet, so undo takes a group the change adds away again.
  int changeBetweenSnapShots(const QVCoreStackDocGroupIDs& groups, const std::function<int()>& change);

 private:
  PCStackDocCtrlr* fDocCtrlr = nullptr;  // one reference
  int fLayerIndex = 0;
  PCStackDocSnapShot* fBefore = nullptr;  // one reference each
  PCStackDocSnapShot* fAfter = nullptr;
  int fResult = 0;
  bool fSkipFirstRedo = false;
};
