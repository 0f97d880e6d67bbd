// A committed crop as one undo step: the crop bundle's settings before and after (the bundle
// change's), and the orientation before and after, restored through the document controller when
// one is set, else through the stack controller.
#pragma once

#include "QVCoreStackCmdBundleChange.h"
#include "QVDocumentTypes.h"

class QVCoreStackDocCtrlr;

class PCStackCmdBundleCrop : public QVCoreStackCmdBundleChange {
 public:
  PCStackCmdBundleCrop(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, QVCoreStackBundle* bundle);
  ~PCStackCmdBundleCrop() override;
  // Retains the document controller (null clears).
  void setDocCtrlr(QVCoreStackDocCtrlr* docCtrlr);
  QVCoreStackDocCtrlr* docCtrlr() const { return fDocCtrlr; }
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
};
