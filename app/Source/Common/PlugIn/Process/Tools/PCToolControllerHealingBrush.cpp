// The tool controller's healing brush: its bar's mode and Delete, its keys on the preview, a heal's
// source or destination dragged and its source frame resized, turned, moved, mirrored or picked
// afresh in transform mode, each edit one step through the edit controller.
#include <QCursor>
#include <QKeyEvent>
#include <QPixmap>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "HMHealingBrushToolCtrlr.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "IPCMaskEditing.h"
#include "PCOptionsBarRetouchHeal.h"
#include "PCToolController.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "ZarvoPopupSliderEditWidget.h"

// Keeps the healing brush helper in step with the heals the edit controller holds, and turns keys,
// bar commands and pointer events into edits of the selected heal. Most paths first read the heals
// anew through refreshHeal, since an edit or an undo may have changed them. The selected heal is
// known by its bundle's address, which is looked up in a freshly read list before an edit uses it.
// A drag changes only the helper until the button comes up; then one controller call commits it,
// and syncHeal reads the result back and repaints.
int PCToolController::healMode() const { return int(fHealing->healMode()); }

void PCToolController::setHealMode(int mode) {
  // The settings are handed over first, so the mode is set with the controller's current ones in
  // place. With no controller the helper keeps the settings it had.
  if (fController) fHealing->setSettings(fController->settings());
  fHealing->setHealMode(mode);
}

// True means the key was used up. Keys other than Delete, Backspace and Escape are left to others,
// and so are these three during a drag or with no heal selected.
bool PCToolController::healKey(QEvent* event) {
  auto* key = static_cast<QKeyEvent*>(event);
  const bool deleting = key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace;
  if (!deleting && key->key() != Qt::Key_Escape) return false;
  if (fHealing->dragging()) return false;
  refreshHeal();
  const int target = fHealing->target();
  if (target < 0) return false;
  // The key is the tool's while a heal is selected, before any shortcut of the window takes it.
  if (event->type() == QEvent::ShortcutOverride) {
    // Nothing is edited on this pass: Qt follows an accepted override with an ordinary KeyPress,
    // and that one deletes or deselects.
    event->accept();
    return true;
  }
  if (!deleting) {
    // Escape: none selected until a press or a stroke selects one.
    fHealing->selectNone();
    // Escape does not go through refreshHeal again, so the bar's Delete has to be switched off
    // here.
    if (fHealBar) fHealBar->setDeleteEnabled(false);
    if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal selected none"));
  } else {
    deleteHeal();
    return true;
  }
  if (QVCoreView* view = preview()) view->update();
  return true;
}

// Gives the selected heal's bundle, or null during a drag, without mask editing, or when the heal
// is gone. The helper's id may be the address of a heal that no longer exists, so it is only
// compared; the pointer returned comes from the list just read.
QVCoreStackBundle* PCToolController::selectedHealBundle() const {
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  if (!controller || fHealing->dragging()) return nullptr;
  refreshHeal();
  const void* target = fHealing->targetId();
  if (!target) return nullptr;
  for (const IPCMaskEditing::HealOnCanvas& on : controller->heals())
    if (on.bundle.get() == target) return on.bundle.get();
  return nullptr;
}

void PCToolController::deleteHeal() {
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  if (!controller || fHealing->dragging()) return;
  refreshHeal();
  // With nothing selected this ends quietly. Past this point a missing bundle counts as a failure:
  // 1026 takes the place of the controller's error, so both cases reach the same trace.
  if (!fHealing->targetId()) return;
  QVCoreStackBundle* bundle = selectedHealBundle();
  if (int err = bundle ? controller->deleteHeal(bundle) : 1026; err && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal delete failed %1").arg(err));
  // The newest heal left becomes the one selected.
  syncHeal(true);
}

// selectedHealBundle gives null while a drag lasts, so the frame's flip button can only get here
// once releaseTransform has ended its press. The same holds for restartHeal.
void PCToolController::flipHeal(bool horizontal) {
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  QVCoreStackBundle* bundle = controller ? selectedHealBundle() : nullptr;
  if (!bundle) return;
  if (int err = controller->flipHeal(bundle, horizontal); err && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal flip failed %1").arg(err));
  syncHeal();
}

void PCToolController::restartHeal() {
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  QVCoreStackBundle* bundle = controller ? selectedHealBundle() : nullptr;
  if (!bundle) return;
  if (int err = controller->restartHeal(bundle); err && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal restart failed %1").arg(err));
  // The source shown where it was picked.
  syncHeal();
}

// Although const, asking has effects: the refresh also sets the bar's Delete and may lend the
// selected heal's opacity and feather to the brush.
bool PCToolController::canDeleteHeal() const {
  refreshHeal();
  return fHealing->shown();
}

// Copies the controller's heals into the helper, then lends the selected heal's opacity and
// feather to the brush if they are new. Without mask editing the helper gets an empty list and a
// last index of -1, so heals of an earlier controller do not linger. takeLast is passed on to ask
// for the newest heal to be selected.
void PCToolController::refreshHeal(bool takeLast) const {
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  std::vector<HMHealingBrushToolCtrlr::Heal> heals;
  int last = -1;
  if (controller)
    for (const IPCMaskEditing::HealOnCanvas& on : controller->heals(&last))
      heals.push_back({on.destination, on.source, on.radius, on.bundle.get(), on.frameCentre, on.frameSize,
                       on.scaleX, on.scaleY, on.angle, on.opacity, on.feather,
                       std::vector<QPointF>(on.along.cbegin(), on.along.cend())});
  fHealing->update(heals, last, takeLast);
  if (fHealBar) fHealBar->setDeleteEnabled(fHealing->shown());
  const void* target = fHealing->targetId();
  if (!target) {
    // Forgetting the lender means that selecting the same heal again lends its values again;
    // otherwise the comparison below would find nothing new.
    fHealBrushOf = nullptr;
    return;
  }
  const HMHealingBrushToolCtrlr::Heal selected = fHealing->heal();
  // Fractions become whole percents by rounding, not truncation: 0.29 * 100.0 in double comes out
  // just under 29, which a plain int() would turn into 28.
  const int opacity = int(std::lround(selected.opacity * 100.0)), feather = int(std::lround(selected.feather * 100.0));
  // Lends once for each change of heal or value. Without this test each refresh, those made for
  // drawing included, would overwrite what the user has since set on the brush. An undo that
  // alters the heal's opacity does pass and lends again.
  if (target == fHealBrushOf && opacity == fHealBrushOpacity && feather == fHealBrushFeather) return;
  fHealBrushOf = target;
  fHealBrushOpacity = opacity;
  fHealBrushFeather = feather;
  // The heals are read again wherever they are looked at (their drawing too); what the one
  // selected lends the brush is taken then.
  const_cast<PCToolController*>(this)->takeHealBrush(opacity, feather);
}

// The brush's opacity is held to at least 1, while feather may be 0. A heal at opacity 0 gives a
// brush at 1, but refreshHeal has recorded the 0, so its next comparison still matches and the
// lending is not repeated.
void PCToolController::takeHealBrush(int opacity, int feather) {
  const PCToolBrushSettings::Entry& brush = fBrushes.entry(kToolHealingBrush);
  if (brush.opacity == std::max(opacity, 1) && brush.feather == feather) return;
  fBrushes.setOpacity(kToolHealingBrush, std::max(opacity, 1));
  fBrushes.setFeather(kToolHealingBrush, feather);
  if (fHealBar) {
    // The sliders show what the brush settings kept, read back after the set. Their signals are
    // blocked so that this does not come back as a change made by the user.
    fHealBar->opacitySlider()->setValueAndBlockSignals(fBrushes.entry(kToolHealingBrush).opacity);
    fHealBar->featherSlider()->setValueAndBlockSignals(fBrushes.entry(kToolHealingBrush).feather);
  }
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal brush from selected opacity %1 feather %2")
                                             .arg(fBrushes.entry(kToolHealingBrush).opacity)
                                             .arg(fBrushes.entry(kToolHealingBrush).feather));
}

// Applies a slider's percent to the selected heal as a fraction, 45 becoming 0.45. It does nothing
// unless the healing brush is the current tool, so a brush value changed under another tool leaves
// the heals alone. Each call reaches the controller with its final flag, but the heals are read
// back and redrawn from here only on the final one.
void PCToolController::changeHealBrush(bool opacity, int value, bool final) {
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  QVCoreStackBundle* bundle = controller && fCurrentTool == kToolHealingBrush ? selectedHealBundle() : nullptr;
  if (!bundle) return;
  const int err = controller->setHealBrush(bundle, opacity, double(value) / 100.0, final);
  if (err && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal brush failed %1").arg(err));
  // The value is the slider's own: not lent back to the brush (and the slider) while it moves.
  if (!err && bundle == fHealBrushOf) (opacity ? fHealBrushOpacity : fHealBrushFeather) = std::clamp(value, 0, 100);
  if (final) syncHeal();
}

// The refresh comes before the repaint, so the overlay is drawn from the heals as they stand after
// the edit.
void PCToolController::syncHeal(bool takeLast) {
  refreshHeal(takeLast);
  if (QVCoreView* view = preview()) view->update();
}

namespace {

// The modifiers that hold transform mode: Alt, or Ctrl in its stead.
bool HoldsTransform(Qt::KeyboardModifiers modifiers) {
  // On macOS Qt reports the Command key as ControlModifier by default, so there Command is the one
  // that counts.
  return (modifiers & (Qt::AltModifier | Qt::ControlModifier)) != 0;
}

const char* GripperName(HMHealingBrushToolCtrlr::Gripper g) {
  using G = HMHealingBrushToolCtrlr::Gripper;
  switch (g) {
    case G::kTopLeft: return "top-left";
    case G::kTop: return "top";
    case G::kTopRight: return "top-right";
    case G::kLeft: return "left";
    case G::kRight: return "right";
    case G::kBottomLeft: return "bottom-left";
    case G::kBottom: return "bottom";
    case G::kBottomRight: return "bottom-right";
    case G::kBody: return "body";
    case G::kRotate: return "rotate";
    case G::kFlipHorizontal: return "flip-horizontal";
    case G::kFlipVertical: return "flip-vertical";
    case G::kRestart: return "restart";
    default: return "none";
  }
}

}  // namespace

namespace {

// Where the frame's buttons lie on the screen, in the start-up trace while transform mode is on,
// for whoever clicks them without seeing.
void TraceHealFrameButtons(QVCoreView* view, const HMHealingBrushToolCtrlr& healing) {
  const QVCoreViewController* viewController = view ? view->controller() : nullptr;
  if (!HMUtils::startupTraceEnabled() || !viewController || !healing.transformMode() || !healing.shown()) return;
  // The shape is laid out through the lambda in the view's own coordinates, so a button's centre
  // needs only mapToGlobal to become a screen position. The trace lists one x y pair per button,
  // in the order of kButtons.
  const QVHealOverlayShape shape = healing.createOverlayShape(
      [viewController](QPointF canvas) { return viewController->world100ToLocal(canvas); }, 1.0);
  QString line = QStringLiteral("edit: heal frame buttons");
  for (const QVCropOverlayGripper button : QVHealOverlayShape::kButtons) {
    const QPoint at = view->mapToGlobal(shape.gripperCentre(button).toPoint());
    line += QStringLiteral(" %1 %2").arg(at.x()).arg(at.y());
  }
  HMUtils::extraLoggingForStartupCrash(line);
}

}  // namespace

// Follows Alt and Ctrl to switch transform mode, without consuming the event. On a release the
// key's own bit is masked out of the modifiers, so the answer does not depend on whether the event
// still carries it: Alt let go with Ctrl down leaves Ctrl and the mode stays on, while Alt let go
// alone leaves nothing and asks for off.
void PCToolController::healTransformKeys(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return;
  auto* key = static_cast<QKeyEvent*>(event);
  // A held key repeats its press; without this each repeat would read all the heals again.
  if (key->isAutoRepeat()) return;
  const bool holder = key->key() == Qt::Key_Alt || key->key() == Qt::Key_Control;
  const bool was = fHealing->transformMode();
  if (holder && type == QEvent::KeyPress) {
    // The heals are read before the mode goes on, so the frame appears around the heal as it is
    // now.
    refreshHeal();
    fHealing->setTransformMode(true);
  } else if (holder && type == QEvent::KeyRelease) {
    // Off when both are up; a drag under way keeps it to its end.
    fHealing->setTransformMode(HoldsTransform(key->modifiers() & ~(key->key() == Qt::Key_Alt ? Qt::AltModifier
                                                                                                : Qt::ControlModifier)));
  } else if (!holder && type != QEvent::KeyRelease && key->key() != Qt::Key_Shift) {
    // A shortcut with Ctrl (Ctrl+Z) is no transform.
    fHealing->setTransformMode(false);
  }
  // The mode is read back instead of assumed, since the helper may hold on to it during a drag.
  // Only a real change is traced and redrawn.
  if (was != fHealing->transformMode()) {
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("edit: heal transform mode %1").arg(fHealing->transformMode() ? QStringLiteral("on") : QStringLiteral("off")));
    if (QVCoreView* view = preview()) {
      const QVCoreViewController* viewController = view->controller();
      const float mag = viewController && viewController->effectiveMag() > 0.0f ? viewController->effectiveMag() : 1.0f;
      // A key event carries no pointer position, so it is taken from the global cursor and mapped
      // to the canvas. This lets the cursor change at once, without waiting for the mouse to move.
      const QPointF canvas = viewController ? viewController->localToWorld100(view->mapFromGlobal(QCursor::pos()))
                                            : QPointF();
      // Dividing by the magnification keeps the reach constant on the screen: at 2 it is half as
      // many canvas units as at 1.
      healTransformCursor(canvas, HMHealingBrushToolCtrlr::kGripperReach / double(mag));
      view->update();
    }
    TraceHealFrameButtons(preview(), *fHealing.get());
  }
}

void PCToolController::healTransformCursor(QPointF canvas, double reach) {
  QVCoreView* view = preview();
  if (!view) return;
  using G = HMHealingBrushToolCtrlr::Gripper;
  if (!fHealing->transformMode()) {
    view->unsetCursor();
    fHealing->UpdateCursor();
    return;
  }
  // During a drag the held gripper decides the cursor, even when the pointer has run ahead of it.
  const G g = fHealing->dragging() ? fHealing->activeGripper() : fHealing->gripperAt(canvas, reach);
  if (g == G::kRotate) {
    // Loaded once, on first use, with the hot spot at the pixmap's centre by Qt's default. If the
    // resource cannot be read, the cross stands in.
    static const QCursor turn(QPixmap(QStringLiteral(":/QVWidgets/Cursors/TransformRotate.png")));
    view->setCursor(turn.pixmap().isNull() ? QCursor(Qt::CrossCursor) : turn);
    return;
  }
  if (g == G::kBody) {
    view->setCursor(Qt::SizeAllCursor);
    return;
  }
  if (g == G::kNone || QVGripperIsButton(g)) {
    view->setCursor(Qt::ArrowCursor);
    return;
  }
  // A two-headed arrow along the gripper's direction from the frame's middle, turned with it.
  const struct {
    G gripper;
    double x, y;
  } ways[] = {{G::kTopLeft, -1, -1}, {G::kTop, 0, -1},     {G::kTopRight, 1, -1}, {G::kLeft, -1, 0},
              {G::kRight, 1, 0},     {G::kBottomLeft, -1, 1}, {G::kBottom, 0, 1},  {G::kBottomRight, 1, 1}};
  double degrees = 0;
  for (const auto& w : ways)
    if (w.gripper == g) degrees = std::atan2(w.y, w.x) * 180.0 / 3.14159265358979323846 + fHealing->heal().angle;
  // Opposite directions share an arrow, so the angle is folded into 0 to 180; the second fmod is
  // needed because fmod keeps a negative sign. Adding 22.5 centres each 45 degree sector on its
  // arrow. Top-left on an unturned frame: atan2 gives -135, then -112.5, then 67.5, index 1, the
  // falling diagonal. With the frame turned by 45 it is -90, then 112.5, index 2, the vertical
  // arrow.
  degrees = std::fmod(std::fmod(degrees + 22.5, 180.0) + 180.0, 180.0);
  static const Qt::CursorShape kShapes[4] = {Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                             Qt::SizeBDiagCursor};
  view->setCursor(kShapes[int(degrees / 45.0) % 4]);
}

// True means the event belongs to the frame, and healSourceDrag does nothing more with it. With no
// gripper held, the mode is matched to the pointer's modifiers and a left press may grab one. With
// one held, each event is kept until a release commits the drag.
bool PCToolController::healTransformDrag(const BrushEvent& brushed) {
  const QEvent::Type type = brushed.mouse ? brushed.mouse->type() : QEvent::None;
  const Qt::KeyboardModifiers modifiers = brushed.mouse ? brushed.mouse->modifiers() : Qt::NoModifier;
  const float mag = brushed.view && brushed.view->effectiveMag() > 0.0f ? brushed.view->effectiveMag() : 1.0f;
  const double reach = HMHealingBrushToolCtrlr::kGripperReach / double(mag);
  const bool keep = (modifiers & Qt::ShiftModifier) != 0;
  const HMHealingBrushToolCtrlr::Gripper held = fHealing->activeGripper();
  if (held == HMHealingBrushToolCtrlr::Gripper::kNone) {
    // The keys may have gone to another window: the pointer's modifiers say whether it is held.
    const bool was = fHealing->transformMode();
    if (!fHealing->dragging() && HoldsTransform(modifiers) != was) {
      if (!was) refreshHeal();
      fHealing->setTransformMode(HoldsTransform(modifiers));
      if (was != fHealing->transformMode() && HMUtils::startupTraceEnabled()) {
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal transform mode %1")
                                                 .arg(fHealing->transformMode() ? QStringLiteral("on") : QStringLiteral("off")));
        TraceHealFrameButtons(preview(), *fHealing.get());
      }
      if (QVCoreView* view = preview()) view->update();
    }
    // The old mode counts too, so the event that ends the mode also gives the view its usual
    // cursor back.
    if (was || fHealing->transformMode()) healTransformCursor(brushed.canvas, reach);
    // An event without a mouse has type None, so the first test stops it before the button is
    // read.
    if (type != QEvent::MouseButtonPress || brushed.mouse->button() != Qt::LeftButton || !fHealing->transformMode())
      return false;
    refreshHeal();
    // A press that hits no gripper goes back to healSourceDrag, which in turn declines it because
    // of Alt or Ctrl, leaving it to pick a source.
    if (!fHealing->pressTransform(brushed.canvas, reach)) return false;
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("edit: heal transform %1").arg(QLatin1String(GripperName(fHealing->activeGripper()))));
    if (QVCoreView* view = preview()) view->update();
    return true;
  }
  if (type == QEvent::MouseMove) {
    fHealing->moveTransform(brushed.canvas, keep);
    if (QVCoreView* view = preview()) view->update();
    return true;
  }
  // Other events, such as a second button's press, are swallowed while a gripper is held, so none
  // can start a stroke in the middle of a transform.
  if (type != QEvent::MouseButtonRelease) return true;
  // A key released while another window had the focus never reached healTransformKeys; the
  // pointer's modifiers settle it here.
  if (!HoldsTransform(modifiers)) fHealing->setTransformMode(false);
  // Taken before the release, so the edit goes to the heal that was dragged, whatever the release
  // does to the selection.
  const void* target = fHealing->targetId();
  HMHealingBrushToolCtrlr::Heal changed;
  bool clicked = false;
  HMHealingBrushToolCtrlr::Gripper pushed = HMHealingBrushToolCtrlr::Gripper::kNone;
  if (fHealing->releaseTransform(brushed.canvas, keep, changed, &clicked, &pushed) && target) {
    QVCoreStackBundle* bundle = nullptr;
    for (const IPCMaskEditing::HealOnCanvas& on : brushed.controller->heals())
      if (on.bundle.get() == target) bundle = on.bundle.get();
    const int err = bundle ? brushed.controller->transformHeal(bundle, changed.frameCentre, changed.scaleX,
                                                               changed.scaleY, changed.angle)
                           : 1026;
    if (err && HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal transform failed %1").arg(err));
  }
  if (clicked && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("edit: retouch source %1 %2").arg(int(brushed.canvas.x())).arg(int(brushed.canvas.y())));
  // The frame's buttons: each one step, as the bar's Source menu makes it.
  using G = HMHealingBrushToolCtrlr::Gripper;
  if (pushed == G::kFlipHorizontal || pushed == G::kFlipVertical)
    flipHeal(pushed == G::kFlipHorizontal);
  else if (pushed == G::kRestart)
    restartHeal();
  // Also run when the controller refused the edit: the frame then returns to the heal as the
  // controller holds it.
  syncHeal();
  if (!fHealing->transformMode() && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal transform mode off"));
  TraceHealFrameButtons(preview(), *fHealing.get());
  healTransformCursor(brushed.canvas, reach);
  return true;
}

// setHover reports whether the heal or part under the pointer changed, so moves within the same
// one cost no trace and no repaint.
void PCToolController::healHover(const BrushEvent& brushed, double slop) {
  if (!fHealing->setHover(brushed.canvas, slop)) return;
  const int hovered = fHealing->hover();
  if (HMUtils::startupTraceEnabled()) {
    const bool source = fHealing->hoverPart() == HMHealingBrushToolCtrlr::Part::kSource;
    HMUtils::extraLoggingForStartupCrash(hovered < 0 ? QStringLiteral("edit: heal hover none")
                                                     : QStringLiteral("edit: heal hover %1 %2")
                                                           .arg(hovered)
                                                           .arg(source ? QStringLiteral("source")
                                                                       : QStringLiteral("destination")));
  }
  QVCoreView* view = preview();
  if (!view) return;
  // In transform mode the frame's grippers keep the pointer.
  if (!fHealing->transformMode()) {
    if (hovered >= 0) {
      view->setCursor(Qt::ArrowCursor);
    } else {
      view->unsetCursor();
      fHealing->UpdateCursor();
    }
  }
  view->update();
}

// Offers a pointer event to the heals before the brush; false leaves it free to paint. The
// transform frame is asked first, as its grippers may lie over a heal's source or destination.
bool PCToolController::healSourceDrag(const BrushEvent& brushed, double slop) {
  if (healTransformDrag(brushed)) return true;
  const QEvent::Type type = brushed.mouse ? brushed.mouse->type() : QEvent::None;
  // An undo or redo since the last look may have taken the heal away or moved its source.
  if (!fHealing->dragging()) refreshHeal();
  if (type == QEvent::MouseMove && brushed.mouse->buttons() == Qt::NoButton) healHover(brushed, slop);
  if (type == QEvent::MouseButtonPress) {
    // Alt or Ctrl with the press sets a source for the next stroke instead.
    if (brushed.mouse->button() != Qt::LeftButton ||
        (brushed.mouse->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
      return false;
    // A press that misses the heals is declined, so a stroke can begin there.
    if (!fHealing->press(brushed.canvas, slop)) return false;
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("edit: heal drag %1")
              .arg(fHealing->draggedPart() == HMHealingBrushToolCtrlr::Part::kSource ? QStringLiteral("source")
                                                                                      : QStringLiteral("destination")));
    return true;
  }
  if (!fHealing->dragging()) return false;
  if (type == QEvent::MouseMove) {
    fHealing->move(brushed.canvas);
    if (QVCoreView* view = preview()) view->update();
    return true;
  }
  // Whatever is neither a press nor a move ends the drag here, an event without a mouse included.
  HMHealingBrushToolCtrlr::Heal moved;
  const void* target = fHealing->targetId();
  if (fHealing->release(brushed.canvas, moved) && target) {
    // The heal dragged, found again by its bundle (compared, never followed, until found).
    QVCoreStackBundle* bundle = nullptr;
    for (const IPCMaskEditing::HealOnCanvas& on : brushed.controller->heals())
      if (on.bundle.get() == target) bundle = on.bundle.get();
    // Both places are sent whichever part was dragged, so the controller gets the whole new
    // position in one edit.
    const int err = bundle ? brushed.controller->moveHeal(bundle, moved.destination, moved.source) : 1026;
    if (err && HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal move failed %1").arg(err));
  }
  syncHeal();
  return true;
}
