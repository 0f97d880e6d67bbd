// The tool controller's brushes: every tool's brush values (the retouch brushes' apart), the
// masking brush's drags on the preview handed to it, the retouch brushes' strokes, and the outline.
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "HMBlurBrushToolCtrlr2.h"
#include "HMChiselBrushToolCtrlr2.h"
#include "HMHealingBrushToolCtrlr.h"
#include "HMLineMaskToolCtrlr.h"
#include "HMMaskBrushToolCtrlr2.h"
#include "HMQuickMaskToolCtrlr2.h"
#include "HMRefineBrushToolCtrlr2.h"
#include "HMRetouchToolCtrlrBase2.h"
#include "HMRetouchToolCtrlrBlemish2.h"
#include "HMRetouchToolCtrlrClone2.h"
#include "HMRetouchToolCtrlrErase2.h"
#include "HMSettings.h"
#include "HMToolManager.h"
#include "HMUtils.h"
#include "IPCMaskEditing.h"
#include "IQVModuleCtrlr.h"
#include "KTZHost.h"
#include "PCBlurBrushOptionsBar.h"
#include "PCChiselBrushOptionsBar.h"
#include "PCLiquifyPenBrush.h"
#include "PCMaskBrushOptionsBar.h"
#include "PCMaskingBrushOptionsBar.h"
#include "PCRefineBrushOptionsBar.h"
#include "HMLineMaskToolCtrlr.h"
#include "PCToolController.h"
#include "QVCoreStatics.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewOverlayTool.h"

// Keeps the brush values of the tools and turns mouse events on the preview into strokes. A setter
// stores its value in fBrushes, and brushChanged or the retouch bars' sync then carries it on to
// the tool controller, the bar and the outline. Both kinds of stroke start in brushEvent, which
// checks the event, moves the outline and finds the place on the canvas. maskBrush then hands the
// mouse to a stroke controller, while retouchBrush collects a path and applies it as one edit on
// release. The current tool decides which entry, controller and scale are used, so it has to be
// set before events arrive.
const char* const PCToolController::kMaskBrushLayerName = "Mask Brush Outline";

QVBrushMode PCToolController::brushMode(toolEnumerations tool) { return fBrushes.entry(tool).mode; }

HMMaskBrushToolCtrlr2* PCToolController::maskBrushController() const {
  return fToolManager ? qobject_cast<HMMaskBrushToolCtrlr2*>(fToolManager->GetTool(kKTZPreviewerToolMaskBrush2))
                      : nullptr;
}

// Three brushes have a controller of their own, and the whole masking family shares one. The name
// 0 stands for a tool that strokes with none of these and gives null, as does a registered tool of
// another class, so callers check the result.
HMMaskBrushToolCtrlr2* PCToolController::strokeToolController(toolEnumerations tool) const {
  if (!fToolManager) return nullptr;
  const KTZPreviewerToolName code = tool == kToolChiselBrush ? kKTZPreviewerToolChiselBrush2
                                    : tool == kToolBlurBrush ? kKTZPreviewerToolBlurBrush2
                                    : tool == kToolRefineBrush ? kKTZPreviewerToolRefineBrush2
                                    : PCToolBrushSettings::isMaskingFamily(tool) ? kKTZPreviewerToolMaskBrush2
                                                                                 : KTZPreviewerToolName(0);
  return code ? qobject_cast<HMMaskBrushToolCtrlr2*>(fToolManager->GetTool(code)) : nullptr;
}

// Copies the stored values of one tool to its controller. The masking family goes to syncMaskBrush
// instead, which has more values to hand over.
void PCToolController::syncStrokeTool(toolEnumerations tool) {
  if (PCToolBrushSettings::isMaskingFamily(tool)) return syncMaskBrush();
  HMMaskBrushToolCtrlr2* stroke = strokeToolController(tool);
  if (!stroke) return;
  const PCToolBrushSettings::Entry& brush = fBrushes.entry(tool);
  stroke->setEditController(fController);
  stroke->setBrushSize(brush.size);
  stroke->setFeatherPercent(brush.feather);
  // The opacity stored for these tools is not used here: they are given the full 100.
  stroke->setOpacity(100.0f);
  if (auto* chisel = qobject_cast<HMChiselBrushToolCtrlr2*>(stroke)) chisel->setChiselMode(chisel->chiselMode());
  if (auto* blur = qobject_cast<HMBlurBrushToolCtrlr2*>(stroke)) blur->setBlurMode(blur->blurMode());
  // The refine brush takes in until another mode is chosen.
  if (tool == kToolRefineBrush) {
    // A mode other than in or out, such as erase, is replaced in the store itself and not just for
    // the controller. The entry is therefore looked up again below for the mode.
    if (brush.mode != kQVBrushModePaintIn && brush.mode != kQVBrushModePaintOut)
      fBrushes.setMode(kToolRefineBrush, kQVBrushModePaintIn);
    stroke->setBrushMode(fBrushes.entry(kToolRefineBrush).mode);
    stroke->setPressureSetsSize(brush.pressureSize);
  }
}

HMRefineBrushToolCtrlr2* PCToolController::refineBrushController() const {
  return qobject_cast<HMRefineBrushToolCtrlr2*>(strokeToolController(kToolRefineBrush));
}

// Makes the chisel current and syncs it first, so the controller works with the present edit
// controller and brush values. Returns the controller's own result, or -1 when there is no chisel
// controller.
int PCToolController::chiselEntireMask() {
  setCurrentTool(kToolChiselBrush, false);
  syncStrokeTool(kToolChiselBrush);
  auto* chisel = qobject_cast<HMChiselBrushToolCtrlr2*>(strokeToolController(kToolChiselBrush));
  return chisel ? chisel->chiselEntireMask() : -1;
}

// Works as chiselEntireMask does, with the blur brush: current, then synced, then run on the whole
// mask, with -1 for a missing controller.
int PCToolController::blurEntireMask() {
  setCurrentTool(kToolBlurBrush, false);
  syncStrokeTool(kToolBlurBrush);
  auto* blur = qobject_cast<HMBlurBrushToolCtrlr2*>(strokeToolController(kToolBlurBrush));
  return blur ? blur->blurEntireMask() : -1;
}

// Hands the family's one controller the values of a single member. That is the current tool if it
// belongs to the family, else the masking brush, so a sync made while some other tool is current
// still leaves the controller with a valid entry.
void PCToolController::syncMaskBrush() {
  HMMaskBrushToolCtrlr2* tool = maskBrushController();
  if (!tool) return;
  // The family shares the values but for the mode, which is the current member's.
  const toolEnumerations member = PCToolBrushSettings::isMaskingFamily(fCurrentTool) ? fCurrentTool : kToolMaskBrush;
  const PCToolBrushSettings::Entry& brush = fBrushes.entry(member);
  tool->setEditController(fController);
  tool->setBrushMode(brushMode(member));
  // The adjustment brush makes the local adjustment it paints when none is the target.
  tool->setMakesAdjustment(member == kToolAdjustmentBrush);
  tool->setBrushSize(brush.size);
  tool->setFeatherPercent(brush.feather);
  tool->setOpacity(float(brush.opacity));
  tool->setFlow(brush.flow);
  tool->setAngle(brush.angle);
  tool->setSpacingEnabled(brush.spacingEnabled);
  tool->setSpacing(brush.spacing);
  tool->setBrushIsUser(brush.user);
  tool->setBrushCategory(brush.category);
  tool->setBrushName(brush.name);
  tool->setPressureSetsSize(brush.pressureSize);
  tool->setPressureSetsOpacity(brush.pressureOpacity);
  tool->setSmartBrush(brush.smart, brush.smartThreshold, brush.smartTransition);
}

bool PCToolController::smartBrushEnabled() {
  return PCToolBrushSettings::isMaskingFamily(fCurrentTool) && fBrushes.entry(fCurrentTool).smart;
}

// The setting is stored only when the current tool is of the masking family. The host is asked for
// its example dialog whenever the value is on, whatever the tool; when it is off the host pointer
// stays null and nothing is asked.
void PCToolController::setSmartBrushEnabled(bool on) {
  if (PCToolBrushSettings::isMaskingFamily(fCurrentTool)) {
    fBrushes.setSmart(fCurrentTool, on);
    brushChanged(fCurrentTool);
  }
  if (KTZHost* host = on && fController ? fController->host() : nullptr) host->showDovraBrushExampleDialogIfAllowed();
}

// A tool outside the masking family has no smart brush here and reads as 0, which a caller can't
// tell from a stored 0. The threshold below answers in the same way.
int PCToolController::smartBrushTransition() {
  return PCToolBrushSettings::isMaskingFamily(fCurrentTool) ? fBrushes.entry(fCurrentTool).smartTransition : 0;
}

void PCToolController::setSmartBrushTransition(int value) {
  if (!PCToolBrushSettings::isMaskingFamily(fCurrentTool)) return;
  fBrushes.setSmartTransition(fCurrentTool, value);
  brushChanged(fCurrentTool);
}

int PCToolController::smartBrushThreshold() {
  return PCToolBrushSettings::isMaskingFamily(fCurrentTool) ? fBrushes.entry(fCurrentTool).smartThreshold : 0;
}

void PCToolController::setSmartBrushThreshold(int value) {
  if (!PCToolBrushSettings::isMaskingFamily(fCurrentTool)) return;
  fBrushes.setSmartThreshold(fCurrentTool, value);
  brushChanged(fCurrentTool);
}

// The common end of the setters: the stored values go to the controller first, then the bar of
// that tool is refreshed, then the outline. Tools other than the quick mask, the masking family,
// chisel, blur and refine return early, so a retouch tool's bars must be synced by the setter
// itself.
void PCToolController::brushChanged(toolEnumerations tool, bool styleChanged) {
  if (tool == kToolQuickMask) return syncQuickMaskBrush();
  if (!PCToolBrushSettings::isMaskingFamily(tool) && tool != kToolChiselBrush && tool != kToolBlurBrush &&
      tool != kToolRefineBrush)
    return;
  syncStrokeTool(tool);
  if (fMaskBrushBar && PCToolBrushSettings::isMaskingFamily(tool)) {
    fMaskBrushBar->updateControls();
    // The style's mark follows the settings (the mode alone does not move it).
    if (styleChanged) emit fMaskBrushBar->brushStyleChanged();
  }
  if (fChiselBar && tool == kToolChiselBrush) fChiselBar->updateControls();
  if (fBlurBar && tool == kToolBlurBrush) fBlurBar->updateControls();
  if (fRefineBar && tool == kToolRefineBrush) fRefineBar->updateControls();
  // Drawn again at its last place, since the size or feather may have changed without the pointer
  // moving.
  if (fBrushShown) showBrushOutline(true, fBrushAt);
}

void PCToolController::setToolBrushMode(toolEnumerations tool, QVBrushMode mode) {
  if (PCToolBrushSettings::isMaskingFamily(tool)) {
    // A mode the family does not paint with is dropped before anything is stored, so the entry,
    // the setting and the bar stay in step.
    if (mode != kQVBrushModePaintIn && mode != kQVBrushModePaintOut && mode != kQVBrushModeErase) return;
    // The adjustment brush's mode lasts the visit; the masking and portrait brushes' is stored.
    if (tool != kToolAdjustmentBrush) HMSettings::sharedInstance()->setMaskingBrushMode(mode);
  }
  fBrushes.setMode(tool, mode);
  brushChanged(tool, false);
}

// Retouch sizes are held to the range of their own tool and take a path of their own, since
// brushChanged does nothing for them. The other tools' values go to fBrushes as given, but for the
// quick mask's.
void PCToolController::setToolBrushSize(toolEnumerations tool, int value) {
  if (isRetouchTool(tool)) {
    fBrushes.setSize(tool, std::clamp(value, retouchSizeMin(tool), retouchSizeMax(tool)));
    syncRetouchBars(tool);
    if (fBrushShown) showBrushOutline(true, fBrushAt);
    return;
  }
  // The quick mask's size keeps within what its tool draws.
  if (tool == kToolQuickMask)
    value = std::clamp(value, HMQuickMaskToolCtrlr2::kSizeMin, HMQuickMaskToolCtrlr2::kSizeMax);
  fBrushes.setSize(tool, value);
  brushChanged(tool);
}

void PCToolController::setToolBrushFeatherSize(toolEnumerations tool, int value) {
  if (isRetouchTool(tool)) {
    fBrushes.setFeather(tool, value);
    syncRetouchBars(tool);
    if (fBrushShown) showBrushOutline(true, fBrushAt);
    return;
  }
  fBrushes.setFeather(tool, value);
  brushChanged(tool);
}

void PCToolController::setToolBrushOpacity(toolEnumerations tool, int value) {
  if (isRetouchTool(tool)) {
    // A retouch opacity of 0 is stored as 1, so a stroke always has some effect to apply. The
    // outline shows no opacity and is not redrawn.
    fBrushes.setOpacity(tool, std::max(value, 1));
    syncRetouchBars(tool);
    return;
  }
  fBrushes.setOpacity(tool, value);
  brushChanged(tool);
}

void PCToolController::setToolBrushFlow(toolEnumerations tool, int value) {
  fBrushes.setFlow(tool, value);
  brushChanged(tool);
}

void PCToolController::setToolBrushAngle(toolEnumerations tool, int value) {
  fBrushes.setAngle(tool, value);
  brushChanged(tool);
}

void PCToolController::setToolBrushIsUser(toolEnumerations tool, bool value) {
  fBrushes.setUser(tool, value);
  brushChanged(tool);
}

void PCToolController::setToolBrushCategory(toolEnumerations tool, const QString& value) {
  fBrushes.setCategory(tool, value);
  brushChanged(tool);
}

void PCToolController::setToolBrushName(toolEnumerations tool, const QString& value) {
  fBrushes.setName(tool, value);
  brushChanged(tool);
}

void PCToolController::setToolBrushSpacingEnabled(toolEnumerations tool, bool value) {
  fBrushes.setSpacingEnabled(tool, value);
  brushChanged(tool);
}

void PCToolController::setToolBrushSpacing(toolEnumerations tool, int value) {
  fBrushes.setSpacing(tool, value);
  brushChanged(tool);
}

// The retouch and quick mask bars are synced here because brushChanged does not reach them: it
// returns early for a retouch tool and only syncs the brush for the quick mask.
void PCToolController::setToolWacomPressureBrushSize(toolEnumerations tool, bool on) {
  fBrushes.setPressureSize(tool, on);
  if (isRetouchTool(tool)) syncRetouchBars(tool);
  if (tool == kToolQuickMask) {
    syncQuickMaskBar();
    traceQuickMaskPen();
  }
  brushChanged(tool);
}

void PCToolController::setToolWacomPressureBrushOpacity(toolEnumerations tool, bool on) {
  fBrushes.setPressureOpacity(tool, on);
  brushChanged(tool);
}

// Fills in what a stroke needs from a mouse event and returns true only when all of it is there:
// an edit controller that edits masks, a view, and a photo with a size. After false the fields of
// out may be partly set and must not be used. The outline follows every accepted event, so it also
// moves with no button down. The pointer leaving the preview hides it.
bool PCToolController::brushEvent(QEvent* event, BrushEvent& out) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
    if (type == QEvent::Leave) showBrushOutline(false, {});
    return false;
  }
  out.controller = dynamic_cast<IPCMaskEditing*>(fController);
  QVCoreView* view = preview();
  out.view = view ? view->controller() : nullptr;
  if (!out.controller || !out.view || out.view->photoSize().isEmpty()) return false;
  out.mouse = static_cast<QMouseEvent*>(event);
  showBrushOutline(true, out.mouse->position());
  // From here on places are in the canvas's own pixels at 100 %, so a path does not depend on the
  // zoom or scroll at the time.
  out.canvas = out.view->localToWorld100(out.mouse->position());
  return true;
}

// Returns true only for events that belong to a stroke, so a move with no stroke under way stays
// free for other handlers.
bool PCToolController::maskBrush(QEvent* event) {
  BrushEvent brushed;
  if (!brushEvent(event, brushed)) return false;
  HMMaskBrushToolCtrlr2* tool = strokeToolController(fCurrentTool);
  if (!tool) return false;
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress) {
    if (brushed.mouse->button() != Qt::LeftButton) return false;
    // The brush strokes the view it is used on.
    if (tool->viewController() != brushed.view)
      tool->Init(fToolManager->CursorChanger(), fController ? fController->host() : nullptr, brushed.view);
    // Synced at the press, after any Init, so the stroke starts with the values stored at that
    // moment.
    syncStrokeTool(fCurrentTool);
    tool->handleMouseDown(brushed.mouse);
    return true;
  }
  // Moves and releases count only after a press the controller took as a stroke.
  if (!tool->stroking()) return false;
  if (type == QEvent::MouseMove)
    tool->handleMouseMove(brushed.mouse);
  else
    tool->handleMouseUp(brushed.mouse);
  return true;
}

// Shows, moves or hides the outline. A request to show becomes a hide when there is no view or the
// current tool has no outline size, so callers need not check either.
void PCToolController::showBrushOutline(bool show, QPointF at) {
  QVCoreView* view = preview();
  QVCoreViewController* viewController = view ? view->controller() : nullptr;
  show = show && viewController && outlineSize() > 0;
  if (show && !fBrushLayer) {
    fBrushLayer = QVRef<QVCoreViewOverlayTool>(new QVCoreViewOverlayTool());
    fBrushLayer->setEnabled(false);  // the filter hands it the mouse, not the view
    fBrushLayer->setDrawCB([this](QVCoreViewOverlayTool*, QPainter& painter) { drawBrushOutline(painter); });
  }
  // The layer belongs to one view at a time. When the preview has another view controller it is
  // taken off the old one before it is added to the new one, or the outline would be left on both.
  if (show && fBrushOn != viewController) {
    if (fBrushOn) fBrushOn->removeToolLayer(fBrushLayer.get());
    fBrushOn = viewController;
    viewController->addToolLayer(fBrushLayer.get(), kMaskBrushLayerName);
  }
  // Nothing is repainted when the outline was hidden and stays hidden, or when no layer was ever
  // made.
  if (!fBrushLayer || (!show && !fBrushShown)) return;
  fBrushShown = show;
  fBrushAt = at;
  fBrushLayer->setVisible(show);
  if (view) view->update();
}

// Paints the whole layer: the liquify marks, the brush circles and the healing brush's frame. The
// marks come before the early return because they have their own rule for when to show.
void PCToolController::drawBrushOutline(QPainter& painter) const {
  if (fCurrentTool == kToolLiquify) drawLiquifyMarks(painter);
  if (!fBrushShown || outlineSize() <= 0) return;
  const bool framing =
      fCurrentTool == kToolHealingBrush && (fHealing->transformMode() || fHealing->hover() >= 0);
  // The brush's reach, and inside it where it paints fully, in screen pixels (not while the
  // healing brush's source frame is up, nor over a heal: the pointer takes its grippers, or the
  // heal to drag).
  const double outer = 0.5 * outlineSize();
  // The feather is a percentage of the radius. A size of 100 with a feather of 40 gives an outer
  // circle of radius 50 and an inner one of 30.
  const double inner = outer * (1.0 - outlineFeather() / 100.0);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  if (!framing) {
    // A wide dark ring lies under a thin light one, so the circle can be seen on bright and dark
    // parts of the photo alike.
    painter.setPen(QPen(QColor(0, 0, 0, 140), 3));
    painter.drawEllipse(fBrushAt, outer, outer);
    painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
    painter.drawEllipse(fBrushAt, outer, outer);
  }
  // The inner circle is left out where it would run into the outer one or shrink to a dot. A
  // feather of 0 puts it on the outer circle and 100 gives it no radius, so neither draws it.
  if (!framing && inner > 2.0 && inner < outer - 2.0) {
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1, Qt::DashLine));
    painter.drawEllipse(fBrushAt, inner, inner);
  }
  // The healing brush's last heal: its source and destination, the source to drag.
  QVCoreView* view = fCurrentTool == kToolHealingBrush ? preview() : nullptr;
  if (const QVCoreViewController* viewController = view ? view->controller() : nullptr) {
    // The heal is not refreshed during a drag, so the frame is drawn from what the drag has set so
    // far.
    if (!fHealing->dragging()) refreshHeal();
    const float mag = viewController->effectiveMag();
    fHealing->draw(
        painter, [viewController](QPointF canvas) { return viewController->world100ToLocal(canvas); },
        mag > 0.0f ? double(mag) : 1.0);
  }
}

// The diameter to draw, in screen pixels, with 0 for a tool without an outline. Retouch sizes are
// already on the screen and are returned as they are. The others are scaled by the view: a masking
// brush of 200 at a magnification of 0.25 is drawn 50 across, and a very small one still at 1.
int PCToolController::outlineSize() const {
  if (isRetouchTool(fCurrentTool)) return fBrushes.entry(fCurrentTool).size;
  if (!isMaskStrokeTool(fCurrentTool) && fCurrentTool != kToolLiquify) return 0;
  // The masking and liquify brushes' sizes are in the photo's pixels at 100 %: on the screen at
  // the view's scale.
  QVCoreView* view = preview();
  const QVCoreViewController* viewController = view ? view->controller() : nullptr;
  const float mag = viewController ? viewController->effectiveMag() : 1.0f;
  const int size = fCurrentTool == kToolLiquify ? fLiquifySize : fBrushes.entry(fCurrentTool).size;
  return std::max(1, int(std::lround(size * (mag > 0.0f ? mag : 1.0f))));
}

// The liquify brush gets 0 here, which leaves it without an inner circle.
int PCToolController::outlineFeather() const {
  return isMaskStrokeTool(fCurrentTool) || isRetouchTool(fCurrentTool) ? fBrushes.entry(fCurrentTool).feather : 0;
}

// Gives null for a tool that is not a retouch brush, so it can be asked about any tool.
// retouchStroke below can't say no: it falls back to the healing brush, and is meant for a tool
// already known to be a retouch one.
HMRetouchToolCtrlrBase2* PCToolController::retouchToolController(toolEnumerations tool) const {
  if (tool == kToolCloneStamp) return fClone.get();
  if (tool == kToolBlemishBrush) return fBlemish.get();
  if (tool == kToolEraseBrush) return fErase.get();
  if (tool == kToolHealingBrush) return fHealing.get();
  return nullptr;
}

HMRetouchToolCtrlrBase2& PCToolController::retouchStroke(toolEnumerations tool) {
  if (tool == kToolCloneStamp) return *fClone.get();
  if (tool == kToolBlemishBrush) return *fBlemish.get();
  if (tool == kToolEraseBrush) return *fErase.get();
  return *fHealing.get();
}

// Runs a retouch stroke from press to release. Keys and pen events are dealt with first, then a
// drag of the heal's source, and only what is left draws. The press sets a source or begins a
// path, moves add points, and the release applies the path through the edit controller as one
// stroke.
bool PCToolController::retouchBrush(QEvent* event) {
  if (fCurrentTool == kToolHealingBrush) healTransformKeys(event);
  if (fCurrentTool == kToolHealingBrush &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride))
    return healKey(event);
  // A pen on the healing brush: its pressure noted; Qt then makes the mouse events the stroke is
  // drawn by. The release's pressure (none left) is not the stroke's.
  if (fCurrentTool == kToolHealingBrush && fHealPen.note(event, fHealing->stroking())) return false;
  BrushEvent brushed;
  if (!brushEvent(event, brushed)) return false;
  const QEvent::Type type = event->type();
  IPCMaskEditing* controller = brushed.controller;
  QVCoreViewController* viewController = brushed.view;
  QMouseEvent* mouse = brushed.mouse;
  const QPointF canvas = brushed.canvas;
  // A magnification of 0 or less is read as 1, because the radii below are divided by it.
  const float mag = viewController->effectiveMag() > 0.0f ? viewController->effectiveMag() : 1.0f;
  // The size is on the screen: at 50 % a stroke covers twice as many of the photo's pixels.
  const PCToolBrushSettings::Entry& values = fBrushes.entry(fCurrentTool);
  // Half the size over the scale: a size of 60 at 50 % gives 30 / 0.5, a radius of 60 of the
  // photo's pixels.
  const double radius = 0.5 * double(values.size) / double(mag);
  // This comes before the pen is asked about below, so the first point of a stroke already has the
  // pen's radius.
  if (fCurrentTool == kToolHealingBrush && type == QEvent::MouseButtonPress) {
    // Drawn by the pen when its press came just before.
    fHealPen.mousePressed();
  }
  // Under a pen with the bar's "Pressure Adjusts Size", each point's radius is the bar's size
  // times the pressure there (never under a pixel across), as the liquify brush takes it.
  const bool pressed = fCurrentTool == kToolHealingBrush && fHealPen.pen() && values.pressureSize;
  const double pressure = pressed ? fHealPen.pressure() : 1.0;
  const double pointRadius =
      pressed ? 0.5 * double(PCLiquifyPenBrush::scaled(values.size, 0, pressure, true, false).size) / double(mag)
              : radius;
  const bool sourced = fCurrentTool == kToolCloneStamp || fCurrentTool == kToolHealingBrush;
  // The healing brush's handles stay a few screen pixels wide at any scale.
  if (fCurrentTool == kToolHealingBrush && healSourceDrag(brushed, 4.0 / double(mag))) return true;
  HMRetouchToolCtrlrBase2& stroke = retouchStroke(fCurrentTool);
  if (type == QEvent::MouseButtonPress) {
    if (mouse->button() != Qt::LeftButton) return false;
    // Alt+click, or Ctrl+click where the window manager takes Alt with the mouse.
    const bool anchorPick = sourced && (mouse->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    // The clone stamp decides for itself whether a press picks the source, starts a stroke or
    // can't start for want of a source. In the last case the user is asked for one.
    if (fCurrentTool == kToolCloneStamp) {
      // The clone stamp copies from the source the user set, never one of its own choosing.
      QPointF from;
      const HMRetouchToolCtrlrClone2::Press press = fClone->startCloneStroke(canvas, anchorPick, from);
      if (press == HMRetouchToolCtrlrClone2::Press::kNeedsAnchor) askCloneSource();
    } else if (anchorPick) {
      stroke.setAnchor(canvas);
    } else {
      // The pressure goes along with the radius. Without a pen that sets the size it is 1 and the
      // radius is the plain one.
      stroke.beginStroke(canvas, pointRadius, pressure);
    }
    if (anchorPick && HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("edit: retouch source %1 %2").arg(int(canvas.x())).arg(int(canvas.y())));
    return true;
  }
  // With no stroke under way a release is still taken, as the end of a press handled here that
  // drew nothing, such as picking a source. A move is left to others.
  if (!stroke.stroking()) return type != QEvent::MouseMove;
  if (type == QEvent::MouseMove) {
    stroke.addPoint(canvas, pointRadius, pressure);
    return true;
  }
  QVector<QPointF> path, samples;
  HMRetouchToolCtrlrBlemish2::Stroke blemish;
  if (fCurrentTool == kToolBlemishBrush) {
    // The blemish brush works out its own path, radius, feather and opacity from the release. When
    // it answers false there is nothing to apply, and the event still counts as used.
    if (!fBlemish->releaseStroke(canvas, radius, values.feather, values.opacity, blemish)) return true;
    path = blemish.path;
  } else {
    // The other brushes end their path here. The samples go with its points and serve below as the
    // pen's radii.
    path = stroke.endStroke(canvas, pointRadius, pressure, &samples);
  }
  const bool byPen = pressed;
  if (fCurrentTool == kToolHealingBrush) fHealPen.strokeEnded();
  QString kind = PCModel::kBundleRetouchBlemish;
  if (fCurrentTool == kToolCloneStamp) kind = PCModel::kBundleRetouchClone;
  if (fCurrentTool == kToolHealingBrush) kind = PCModel::kBundleRetouchHeal;
  if (fCurrentTool == kToolEraseBrush) kind = PCModel::kBundleRetouchErase;
  // The source set by Alt+click is the first stroke's; the strokes after it keep its offset.
  QPointF source;
  // The source is asked for at the path's first point. With none, a null pointer goes to the edit
  // controller in its place.
  const bool hasSource = sourced && stroke.sourceFor(path.front(), source);
  IPCMaskEditing::RetouchBrush brush;
  // The bar's percentages become fractions: a feather of 40 is passed on as 0.4. The radius is the
  // one without pressure.
  brush.radius = float(radius);
  brush.feather = float(values.feather) / 100.0f;
  brush.opacity = float(values.opacity) / 100.0f;
  if (fCurrentTool == kToolHealingBrush) {
    fHealing->setSettings(fController->settings());
    brush.healMode = int(fHealing->healMode());
    // The radii are passed on only when there is exactly one for each point of the path. Otherwise
    // the stroke keeps the single radius set above.
    if (byPen && samples.size() == path.size()) brush.penRadii = samples;
  }
  if (fCurrentTool == kToolBlemishBrush) {
    // Replaces the bar's values set above with those the blemish brush returned for this stroke.
    brush.radius = float(blemish.radius);
    brush.feather = blemish.feather;
    brush.opacity = blemish.opacity;
  }
  if (fCurrentTool == kToolEraseBrush) brush.inpaintType = fErase->inpaintType();
  const int err = controller->applyRetouchStroke(kind, path, brush, hasSource ? &source : nullptr);
  // A failed edit is only noted in the trace. The event still counts as used, since the stroke has
  // ended either way.
  if (err && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: retouch %1 failed %2").arg(kind).arg(err));
  // The healing brush is told whether the edit succeeded, so its frame can be brought in line with
  // the result.
  if (fCurrentTool == kToolHealingBrush) syncHeal(err == 0);
  return true;
}
