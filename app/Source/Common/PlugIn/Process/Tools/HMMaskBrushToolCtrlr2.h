// The masking brush: a drag on the preview is one stroke of the target layer's mask through the
// edit controller, painted in or out as the mode says (Alt or a pen's eraser end swap them).
#pragma once

#include <QImage>
#include <QPointer>

#include "HMBrushToolCtrlr2.h"
#include "QVCoreStackMaskStroke.h"

class IQVModuleCtrlr;
class IPCMaskEditing;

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
  // The stroke's whole brush from a dab: with the flow, the spacing (when on, a share of the
  // diameter), the angle and the smart brush's switch, threshold and transition.
  virtual QVCoreStackMaskStroke::Brush strokeBrush(const Dab& dab) const;
  // The stroke's word in the trace line "edit: WORD stroke in|out X Y ERR size N".
  virtual QString traceWord() const { return QStringLiteral("mask"); }

  // The smart (edge-aware) brush: on, its Lab threshold and transition.
  void setSmartBrush(bool on, int threshold, int transition) {
    fSmart = on;
    fSmartThreshold = threshold;
    fSmartTransition = transition;
  }
  bool smartBrush() const { return fSmart; }
  // As the adjustment brush: a press first makes a local adjustment the target when none is
  // (the controller's makeBrushAdjustment, no question asked), and the stroke paints its mask.
  void setMakesAdjustment(bool on) { fMakesAdjustment = on; }
  bool makesAdjustment() const { return fMakesAdjustment; }
  // The custom tip the strokes paint with, read when first needed after the brush's category,
  // name or side changed (null: the round brush).
  QImage tip() const;

 protected:
  IPCMaskEditing* editController() const;
  void updateBrushImage() override { fTipStale = true; }

 private:
  void continueTo(IPCMaskEditing* controller, const StrokeElement& element);

  IQVModuleCtrlr* fController = nullptr;
  bool fStroking = false;
  bool fSmart = false;
  bool fMakesAdjustment = false;
  int fSmartThreshold = 4;
  int fSmartTransition = 10;
  float fStrokeRadius = 0.0f;  // the dab's radius and opacity when the stroke began
  float fStrokeOpacity = 1.0f;
  mutable QImage fTip;
  mutable bool fTipStale = false;
};
