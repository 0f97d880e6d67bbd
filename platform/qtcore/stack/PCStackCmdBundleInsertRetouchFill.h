// The fill of the area a straightened or enlarged crop uncovers, as a step the crop carries: the
// retouch group's fill bundle put in (an earlier fill taken out) and the area before and after.
#pragma once

#include "CBaseCore.h"
#include "PCStackCmdBundleInsertRetouch.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreTypes.h"

// The areas are the picture's before the fill and the one the fill covers (pixels at 100 %).
class PCStackCmdBundleInsertRetouchFill : public PCStackCmdBundleInsertRetouch {
 public:
  PCStackCmdBundleInsertRetouchFill(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, QVCoreStackBundle* bundle,
                                    int index = -1);
  // An earlier fill this one replaced (held; null clears): undo gives it back.
  void setBeforeFill(QVCoreStackBundle* fill) { fFillBefore = QVRef<QVCoreStackBundle>::Retain(fill); }
  QVCoreStackBundle* beforeFill() const { return fFillBefore.get(); }

  // The box around a crop's rectangle turned by its angle about its centre (as the render turns
  // it), united with a rectangle (the picture's).
  static _QVRectF calcCropBounds(const QVCoreStackCropInfo& crop, const _QVRectF& rect);

  void undo() override;
  void redo() override;

 private:
  QVRef<QVCoreStackBundle> fFillBefore;
};
