// The fill of the area a straightened or enlarged crop uncovers, as a step the crop carries: the
// retouch group's fill bundle put in (an earlier fill taken out) and the area before and after.
#pragma once

#include "CBaseCore.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleInsert.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreTypes.h"

class PCStackCmdBundleInsertRetouchFill : public QVCoreStackCmdBundleInsert {
 public:
  // The bundle goes into the group at index (-1 appends; the first insertion makes it the real
  // index, so that later redos put it back at the same place).
  PCStackCmdBundleInsertRetouchFill(QVCoreStackCtrlr* ctrlr, QVCoreStackGroup* group, QVCoreStackBundle* bundle,
                                    int index = -1);
  // The picture's area before the fill and the area the fill covers (pixels at 100 %); a redo
  // without the area after does nothing.
  void setBeforeArea(const _QVRectF& area) { fBeforeArea = area; }
  void setAfterArea(const _QVRectF& area) { fAfterArea = area; }
  _QVRectF beforeArea() const { return fBeforeArea; }
  _QVRectF afterArea() const { return fAfterArea; }
  // An earlier fill this one replaced (held; null clears): undo gives it back.
  void setBeforeFill(QVCoreStackBundle* fill) { fFillBefore = QVRef<QVCoreStackBundle>::Retain(fill); }
  QVCoreStackBundle* beforeFill() const { return fFillBefore.get(); }
  int index() const { return insertIndex(); }

  // The box around a crop's rectangle turned by its angle about its centre (as the render turns
  // it), united with a rectangle (the picture's).
  static _QVRectF calcCropBounds(const QVCoreStackCropInfo& crop, const _QVRectF& rect);

  void undo() override;
  void redo() override;

 private:
  _QVRectF fBeforeArea{0, 0, 0, 0};
  _QVRectF fAfterArea{0, 0, 0, 0};
  QVRef<QVCoreStackBundle> fFillBefore;
  bool fFirstRedo = true;
};
