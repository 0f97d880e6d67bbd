// The line mask tool: a closed shape of points clicked on the photo, straight or curved, its
// points dragged, added and removed, feathered and faded; Done makes it part of the target
// bundle's mask as one "Line Mask" step, Cancel (or Escape) gives it up with none. The cursor says
// what a press under the pointer does. While a shape is under way its edits are steps of the tool's
// own history, which the Edit menu's Undo and Redo work on; undoing Done gives the shape back to edit.
#pragma once

#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "CBaseCore.h"
#include "HMToolCtrlr2.h"
#include "PCUndoCmdLineMask.h"
#include "QVLineMaskShape.h"

class IQVModuleCtrlr;
class IPCMaskEditing;
class KTZUndoStack;
class QPainter;
class QVCoreViewController;
class QVCoreViewOverlayTool;

class HMLineMaskToolCtrlr : public HMToolCtrlr2 {
  Q_OBJECT

 public:
  static constexpr const char* kLayerName = "Line Mask Tool";

  HMLineMaskToolCtrlr();
  ~HMLineMaskToolCtrlr() override;
  bool HasModalState() const override { return true; }
  bool IsInModalState() const override { return !fShape.points.empty(); }
  // The arrow over a point a press would drag (of the shape under way, or of a finished shape
  // while none is), the add-point cursor over a side of the shape under way, the line mask cursor
  // where a press adds a point.
  void UpdateCursor() override;

  void setEditController(IQVModuleCtrlr* controller) { fController = controller; }
  void attachToView(QVCoreViewController* view);
  // Shown while the tool is current; hidden, a shape under way is given up.
  void setShown(bool shown);
  bool shown() const;

  // A press on a point of the shape under way drags it; a press on a point of a finished shape
  // (none under way) takes that shape up to edit; a press on a side of the shape under way puts a
  // point into it there; any other press on the photo adds a point at the end.
  bool mousePress(QPointF view);
  // A drag's move (true), or the pointer moving over the view (false; the cursor follows it).
  bool mouseMove(QPointF view);
  bool mouseRelease(QPointF view);
  // Return or Enter: Done; Escape: Cancel; Delete or Backspace: the selected (else the last) point removed.
  bool keyPress(int key);

  // The shape: made part of the mask as one step (fewer than two points: none), or given up.
  void done();
  void cancel();
  void deletePoint();
  bool canComplete() const { return fShape.usable(); }
  bool editing() const { return !fShape.points.empty(); }
  const QVLineMaskShape& shape() const { return fShape; }
  int selectedPoint() const { return fSelected; }
  // The finished shape of the mask the shape under way edits (-1: a new one).
  int editingShape() const { return fEditing; }
  // Called back by the tool's steps: the shape under way becomes this one (none: the tool is idle
  // and the Edit menu's Undo and Redo are the photo's again). The mask is not touched.
  void setShape(const QVLineMaskShape& shape, int editing);
  // The tool's own history (null before the first edit).
  KTZUndoStack* undoStack() const { return fUndo.get(); }

  // The settings of the shape under way and the next one. Paint mode 1 paints the shape in (adds
  // it to the mask), 0 paints it out (takes it away).
  bool curved() const { return fShape.curved; }
  int paintMode() const { return fShape.subtract ? 0 : 1; }
  void setPaintMode(int mode);
  int feather() const { return fShape.feather; }
  int opacity() const { return fShape.opacity; }
  void setCurved(bool curved);
  void setFeather(int value);
  void setOpacity(int value);

  std::function<void()> changed;
  QVCoreViewOverlayTool* overlay() const { return fLayer.get(); }

 private:
  IPCMaskEditing* editController() const;
  bool viewToPlace(QPointF view, QPointF& place) const;
  bool placeToView(QPointF place, QPointF& view) const;
  int pointAt(const QVLineMaskShape& shape, QPointF view) const;
  // The side (from point i to i + 1) a view point lies on, -1 for none.
  int sideAt(QPointF view) const;
  void clearShape();
  PCUndoCmdLineMask::Shape snapshot() const { return {fShape, fEditing}; }
  // The edit from before to now as one step of the tool's history (none when nothing changed).
  void pushEdit(const PCUndoCmdLineMask::Shape& before);
  // The tool's history put in front of the photo's, or taken away (its steps dropped).
  void beginHistory();
  void endHistory();
  void draw(QPainter& painter) const;
  void notify();
  void repaint() const;

  IQVModuleCtrlr* fController = nullptr;
  QPointer<QVCoreViewController> fView;
  QVRef<QVCoreViewOverlayTool> fLayer;
  QVLineMaskShape fShape;
  // The finished shape taken up to edit (-1: a new one).
  int fEditing = -1;
  int fSelected = -1;
  bool fDragging = false;
  // The pointer's last place on the view (none yet: no point is under it).
  QPointF fPointer{-1e9, -1e9};
  // The shape as a press found it, for the press's step.
  PCUndoCmdLineMask::Shape fPressBefore;
  std::unique_ptr<KTZUndoStack> fUndo;
};
