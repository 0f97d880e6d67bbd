// The masking brush: a drag on the preview is one stroke of the target layer's mask through the
// edit controller, painted in or out as the mode says (Alt or a pen's eraser end swap them).
#pragma once

#include <QPointer>

#include "HMBrushToolCtrlr2.h"

class IQVModuleCtrlr;
class PCController;

class HMMaskBrushToolCtrlr2 : public HMBrushToolCtrlr2 {
  Q_OBJECT

 public:
  HMMaskBrushToolCtrlr2();
  ~HMMaskBrushToolCtrlr2() override;

  // The edit controller the strokes go through (not owned; none paints nothing).
  void setEditController(IQVModuleCtrlr* controller) { fController = controller; }
  // A left press begins a stroke at the pointer (false: none began: no controller, no photo
  // shown, or the controller refused it); moves continue it; the release ends it as one step.
  void handleMouseDown(QMouseEvent* event) override;
  void handleMouseMove(QMouseEvent* event) override;
  void handleMouseUp(QMouseEvent* event) override;
  bool stroking() const { return fStroking; }
  // Ends a stroke left open (another tool was picked mid-drag).
  void endStroke();

  // The stroke's brush at a point of the view for the modifiers held: the radius the outer
  // radius, the hardness the share of it painted fully, in or out from the mode (Alt swaps it
  // unless the held key has swapped it already).
  struct Dab {
    QPointF canvas;
    float radius = 0.0f;
    float hardness = 1.0f;
    float opacity = 1.0f;
    bool paintIn = false;
  };
  Dab dabAt(QPointF viewPoint, Qt::KeyboardModifiers modifiers) const;

 private:
  PCController* editController() const;

  IQVModuleCtrlr* fController = nullptr;
  bool fStroking = false;
};
