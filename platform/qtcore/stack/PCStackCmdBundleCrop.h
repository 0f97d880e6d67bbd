// A committed crop as one undo step: the crop bundle's settings before and after (the bundle
// change's), and the orientation before and after, restored through the document controller when
// one is set, else through the stack controller; with the fill of the area it uncovers when one
// was made.
#pragma once

#include <memory>

#include "QVCoreStackCmdBundleChange.h"
#include "QVDocumentTypes.h"

class PCStackCmdBundleInsertRetouchFill;
class QVCoreStackDocCtrlr;

class PCStackCmdBundleCrop : public QVCoreStackCmdBundleChange {
 public:
  PCStackCmdBundleCrop(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, QVCoreStackBundle* bundle);
  ~PCStackCmdBundleCrop() override;
  // Retains the document controller (null clears).
  void setDocCtrlr(QVCoreStackDocCtrlr* docCtrlr);
  QVCoreStackDocCtrlr* docCtrlr() const { return fDocCtrlr; }
  // Takes the fill the crop made (run already); undo takes it back before the crop, redo puts it
  // in again first. An earlier one is not deleted here: its owner keeps it (release it first).
  void setRetouchFillCmd(PCStackCmdBundleInsertRetouchFill* fill);
  PCStackCmdBundleInsertRetouchFill* retouchFillCmd() const { return fFill; }
  PCStackCmdBundleInsertRetouchFill* releaseRetouchFillCmd();
  void undo() override;
  void redo() override;

  // Set directly by the command's maker.
  QVMetaDataOrientation mOrientationBefore = 1;
  QVMetaDataOrientation mOrientationAfter = 1;

 protected:
  // Turns the document (or the stack) to an orientation without a message of its own.
  void restoreOrientation(QVMetaDataOrientation orientation);

 private:
  QVCoreStackDocCtrlr* fDocCtrlr = nullptr;
  PCStackCmdBundleInsertRetouchFill* fFill = nullptr;  // owned
};
