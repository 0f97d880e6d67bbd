// The line mask tool: the shape under way on the preview, its points and the bar's settings.
#include "HMLineMaskToolCtrlr.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "HMMaskPlaceMap.h"
#include "HMUtils.h"
#include "IPCMaskEditing.h"
#include "IQVModuleCtrlr.h"
#include "KTZCursorChanger.h"
#include "KTZUndoStack.h"
#include "PCEmitter.h"
#include "PCUndoCmdLineMaskAddBundle.h"
#include "QVCoreFilterLineMaskOverlay.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewOverlayTool.h"

namespace {
// Builds a closed mask shape from mouse presses and keys, keeping it in fShape until it is
// finished or dropped. A press picks or adds a point, moves drag it, and the release records the
// change as one undo step. The points are stored as places on the photo and converted to view
// points for hit tests and drawing. The tool's own undo stack overrides the controller's while a
// shape is under way, and done() ends it before the mask changes.
QString LineTr(const char* text) { return QCoreApplication::translate("HMLineMaskToolCtrlr", text); }
// How near a point or a side a press must land, in view points.
constexpr double kLineGrab = 8.0;

double PointGap(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// Distance from p to the nearest spot on the segment, not on the endless line through it. For a
// side from (0,0) to (10,0), p (5,3) gives t 0.5 and gap 3, while p (14,3) gives t 1.4, clamped to
// 1, and gap 5. A side of no length uses t 0, so the division is skipped and the gap is to a.
double SideGap(QPointF p, QPointF a, QPointF b) {
  const QPointF d = b - a;
  const double len2 = d.x() * d.x() + d.y() * d.y();
  const double t = len2 > 1e-9 ? std::clamp(((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2, 0.0, 1.0) : 0.0;
  return PointGap(p, a + d * t);
}
}  // namespace

HMLineMaskToolCtrlr::HMLineMaskToolCtrlr() {
  fLayer = QVRef<QVCoreViewOverlayTool>(new QVCoreViewOverlayTool());
  fLayer->setEnabled(false);  // the tool controller hands it the mouse, not the view
  fLayer->setVisible(false);
  fLayer->setDrawCB([this](QVCoreViewOverlayTool*, QPainter& painter) { draw(painter); });
}

HMLineMaskToolCtrlr::~HMLineMaskToolCtrlr() {
  // The controller may hold a bare pointer to this tool's stack, so the override is cleared before
  // fUndo is destroyed.
  endHistory();
  if (fView && fLayer) fView->removeToolLayer(fLayer.get());
}

// Null when no controller is set or when it does not implement IPCMaskEditing.
IPCMaskEditing* HMLineMaskToolCtrlr::editController() const { return dynamic_cast<IPCMaskEditing*>(fController); }

void HMLineMaskToolCtrlr::attachToView(QVCoreViewController* view) {
  if (view == fView) return;
  if (fView) fView->removeToolLayer(fLayer.get());
  fView = view;
  if (fView) fView->addToolLayer(fLayer.get(), kLayerName);
}

void HMLineMaskToolCtrlr::setShown(bool shown) {
  if (!shown) cancel();
  fLayer->setVisible(shown);
  repaint();
  notify();
}

bool HMLineMaskToolCtrlr::shown() const { return fLayer->visible(); }

// Safe to call on every edit: once the tool's stack is the override, the call returns before
// clear() and the steps already recorded stay.
void HMLineMaskToolCtrlr::beginHistory() {
  if (!fController) return;
  if (!fUndo) {
    fUndo = std::make_unique<KTZUndoStack>();
    fUndo->setLimit(100);
    // Runs on undo and redo too, so undoing back to the empty shape hands the Edit menu back
    // without a call to endHistory.
    connect(fUndo.get(), &QUndoStack::indexChanged, this, [this] {
      // Back to no shape: the photo's history is in front again (this one's redo is given up).
      if (!editing() && fController && fController->overrideUndoStack() == fUndo.get())
        fController->setOverrideUndoStack(nullptr);
      if (fController && fController->emitter()) fController->emitter()->emitValidateEditMenu();
    });
  }
  if (fController->overrideUndoStack() == fUndo.get()) return;
  // A new shape's history: the steps of the one before are gone.
  fUndo->clear();
  fController->setOverrideUndoStack(fUndo.get());
  if (fController->emitter()) fController->emitter()->emitValidateEditMenu();
}

void HMLineMaskToolCtrlr::endHistory() {
  if (!fUndo || !fController) return;
  if (fController->overrideUndoStack() == fUndo.get()) {
    // The override goes first, so the indexChanged handler that clear() can trigger no longer
    // finds this stack in front.
    fController->setOverrideUndoStack(nullptr);
    if (fController->emitter()) fController->emitter()->emitValidateEditMenu();
  }
  fUndo->clear();
}

// Called after the edit has been made, with the state from before it. A click on a point of the
// current shape that moves nothing is no step, but taking up a finished shape is one, since
// fEditing changes.
void HMLineMaskToolCtrlr::pushEdit(const PCUndoCmdLineMask::Shape& before) {
  if (before.shape == fShape && before.editing == fEditing) return;
  beginHistory();
  if (fUndo) fUndo->pushCommand(new PCUndoCmdLineMask(this, before, snapshot(), true));
}

// Pushes no step itself, so a command can call it while undoing or redoing. An empty shape forces
// editing to -1, and otherwise the last point becomes the selected one.
void HMLineMaskToolCtrlr::setShape(const QVLineMaskShape& shape, int editing) {
  fShape = shape;
  fEditing = shape.points.empty() ? -1 : editing;
  fSelected = fShape.points.empty() ? -1 : int(fShape.points.size()) - 1;
  fDragging = false;
  // Undoing Done brings a shape back after the tool's history has ended, so it is started again
  // here. During the tool's own undo this does nothing.
  if (!fShape.points.empty()) beginHistory();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("tools: line mask shape points %1").arg(fShape.points.size()));
  repaint();
  UpdateCursor();
  notify();
}

bool HMLineMaskToolCtrlr::viewToPlace(QPointF view, QPointF& place) const {
  return HMMaskPlaceMap::viewToPlace(fView, editController(), view, place);
}

bool HMLineMaskToolCtrlr::placeToView(QPointF place, QPointF& view) const {
  return HMMaskPlaceMap::placeToView(fView, editController(), place, view);
}

// Gives the first point in order within reach, not the nearest. Points that have no place on the
// view are passed over.
int HMLineMaskToolCtrlr::pointAt(const QVLineMaskShape& shape, QPointF view) const {
  for (int i = 0; i < int(shape.points.size()); ++i) {
    QPointF at;
    if (placeToView(shape.points[size_t(i)], at) && PointGap(at, view) <= kLineGrab) return i;
  }
  return -1;
}

// The modulo adds the closing side: with 4 points, side 3 runs from point 3 back to point 0.
int HMLineMaskToolCtrlr::sideAt(QPointF view) const {
  const int n = int(fShape.points.size());
  if (n < 2) return -1;
  for (int i = 0; i < n; ++i) {
    QPointF a, b;
    if (placeToView(fShape.points[size_t(i)], a) && placeToView(fShape.points[size_t((i + 1) % n)], b) &&
        SideGap(view, a, b) <= kLineGrab)
      return i;
  }
  return -1;
}

bool HMLineMaskToolCtrlr::mousePress(QPointF view) {
  IPCMaskEditing* controller = editController();
  if (!controller || !fView || controller->maskBugPhoto().isEmpty()) return false;
  // Taken before anything changes, since the release compares against it to build the step.
  fPressBefore = snapshot();
  const int hit = pointAt(fShape, view);
  if (hit >= 0) {
    fSelected = hit;
    fDragging = true;
  } else if (fShape.points.empty() && fEditing < 0) {
    // A finished shape's point takes the shape up again.
    const std::vector<QVLineMaskShape> shapes = controller->targetMaskLines();
    for (int i = 0; i < int(shapes.size()); ++i) {
      const int point = pointAt(shapes[size_t(i)], view);
      if (point < 0) continue;
      fShape = shapes[size_t(i)];
      // Remembers which finished shape this is, so done() replaces it instead of adding a copy.
      fEditing = i;
      fSelected = point;
      fDragging = true;
      break;
    }
  }
  if (!fDragging) {
    QPointF place;
    // Places run from 0 to 1 across the photo on both axes; a press outside adds nothing and is
    // not taken.
    if (!viewToPlace(view, place) || place.x() < 0 || place.x() > 1 || place.y() < 0 || place.y() > 1) return false;
    const int side = sideAt(view);
    if (side >= 0) {
      // Side i lies between points i and i + 1, so a press on side 1 inserts at index 2. On the
      // closing side this is the end of the list.
      fShape.points.insert(fShape.points.begin() + side + 1, place);
      fSelected = side + 1;
    } else {
      fShape.points.push_back(place);
      fSelected = int(fShape.points.size()) - 1;
    }
    fDragging = true;
  }
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("tools: line mask point %1 of %2").arg(fSelected).arg(fShape.points.size()));
  // Set before UpdateCursor, which hit-tests at fPointer.
  fPointer = view;
  UpdateCursor();
  repaint();
  notify();
  return true;
}

bool HMLineMaskToolCtrlr::mouseMove(QPointF view) {
  fPointer = view;
  // With no drag under way only the cursor follows the pointer.
  if (!fDragging || fSelected < 0 || fSelected >= int(fShape.points.size())) {
    UpdateCursor();
    return false;
  }
  QPointF place;
  // When the view point cannot be converted, the dragged point keeps its last place.
  if (viewToPlace(view, place)) fShape.points[size_t(fSelected)] = place;
  repaint();
  return true;
}

bool HMLineMaskToolCtrlr::mouseRelease(QPointF view) {
  if (!fDragging) return false;
  // Applies the final position, which needs fDragging still set.
  mouseMove(view);
  fDragging = false;
  // The press and its drag are one step.
  pushEdit(fPressBefore);
  UpdateCursor();
  notify();
  return true;
}

// Tests in the same order as mousePress, so the cursor matches what a press would do: a point
// first, then a finished shape's point while idle, then a side.
void HMLineMaskToolCtrlr::UpdateCursor() {
  KTZCursorChanger* cursors = cursorChanger();
  if (!cursors) return;
  const IPCMaskEditing* controller = editController();
  bool onPoint = fDragging || pointAt(fShape, fPointer) >= 0;
  if (!onPoint && fShape.points.empty() && fEditing < 0 && controller)
    for (const QVLineMaskShape& shape : controller->targetMaskLines())
      if (pointAt(shape, fPointer) >= 0) {
        onPoint = true;
        break;
      }
  if (onPoint)
    cursors->setArrowCursor();
  else if (sideAt(fPointer) >= 0)
    cursors->setLineMaskCursorAddPoint();
  else
    cursors->setLineMaskCursor();
}

// False while no shape is under way, so the caller can tell that the key was not used.
bool HMLineMaskToolCtrlr::keyPress(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!editing()) return false;
      done();
      return true;
    case Qt::Key_Escape:
      if (!editing()) return false;
      cancel();
      return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      if (!editing()) return false;
      deletePoint();
      return true;
    default:
      return false;
  }
}

// Drops the points but keeps curve, feather, opacity and paint mode for the next shape. It neither
// ends the history nor notifies, which is left to the callers.
void HMLineMaskToolCtrlr::clearShape() {
  const QVLineMaskShape next{{}, fShape.curved, fShape.feather, fShape.opacity, fShape.subtract};
  fShape = next;
  fEditing = -1;
  fSelected = -1;
  fDragging = false;
}

// A shape that is not usable changes no mask, yet it is still cleared and its steps dropped.
void HMLineMaskToolCtrlr::done() {
  IPCMaskEditing* controller = editController();
  // The shape's own steps end here; Done is a step of the photo's history.
  endHistory();
  if (controller && fShape.usable()) {
    std::vector<QVLineMaskShape> shapes = controller->targetMaskLines();
    if (fEditing >= 0 && fEditing < int(shapes.size()))
      shapes[size_t(fEditing)] = fShape;
    else
      shapes.push_back(fShape);
    // Both states are captured by value, because clearShape empties fShape below while the command
    // may be undone much later.
    const PCUndoCmdLineMask::Shape before = snapshot();
    const PCUndoCmdLineMask::Shape after{{{}, fShape.curved, fShape.feather, fShape.opacity, fShape.subtract}, -1};
    // The callback wraps the mask change together with the tool's two states, so one step covers
    // both.
    const int err = controller->setTargetMaskLines(shapes, LineTr("Line Mask"), [this, before, after](QUndoCommand* change) {
      return new PCUndoCmdLineMaskAddBundle(this, change, before, after, true);
    });
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("tools: line mask done points %1 shapes %2 code %3").arg(fShape.points.size()).arg(shapes.size()).arg(err));
  }
  clearShape();
  repaint();
  UpdateCursor();
  notify();
}

// The mask is not written, so a finished shape taken up for editing stays there as it was. While
// idle this returns early, so hiding the tool is harmless.
void HMLineMaskToolCtrlr::cancel() {
  if (!editing()) return;
  endHistory();
  clearShape();
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("tools: line mask cancelled"));
  repaint();
  UpdateCursor();
  notify();
}

void HMLineMaskToolCtrlr::deletePoint() {
  if (fShape.points.empty()) return;
  const PCUndoCmdLineMask::Shape before = snapshot();
  const int at = fSelected >= 0 && fSelected < int(fShape.points.size()) ? fSelected : int(fShape.points.size()) - 1;
  fShape.points.erase(fShape.points.begin() + at);
  // The selection stays at the same index, now the following point, or moves to the new last one:
  // of 3 points, deleting index 1 selects 1, and deleting index 2 also selects 1.
  fSelected = fShape.points.empty() ? -1 : std::min(at, int(fShape.points.size()) - 1);
  fDragging = false;
  if (fShape.points.empty()) {
    // The last point gone: no shape is under way, and the photo's history is in front again.
    fEditing = -1;
    endHistory();
  } else {
    pushEdit(before);
  }
  repaint();
  notify();
}

// Like the other settings, this pushes no step of its own; later snapshots carry the value along
// with the points.
void HMLineMaskToolCtrlr::setCurved(bool curved) {
  fShape.curved = curved;
  repaint();
  notify();
}

// Any mode other than 0 adds.
void HMLineMaskToolCtrlr::setPaintMode(int mode) {
  fShape.subtract = mode == 0;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("tools: line mask mode %1").arg(fShape.subtract ? QStringLiteral("subtract") : QStringLiteral("add")));
  notify();
}

void HMLineMaskToolCtrlr::setFeather(int value) {
  // Held to 0 to 100, so 150 becomes 100.
  fShape.feather = std::clamp(value, 0, 100);
  notify();
}

void HMLineMaskToolCtrlr::setOpacity(int value) {
  fShape.opacity = std::clamp(value, 0, 100);
  notify();
}

void HMLineMaskToolCtrlr::notify() {
  // Calling an empty std::function would throw.
  if (changed) changed();
}

void HMLineMaskToolCtrlr::repaint() const {
  if (fView && fView->view()) fView->view()->update();
}

void HMLineMaskToolCtrlr::draw(QPainter& painter) const {
  IPCMaskEditing* controller = editController();
  if (!controller || !fLayer->visible()) return;
  const QSize photo = controller->maskBugPhoto();
  if (photo.isEmpty()) return;
  QVCoreFilterLineMaskOverlay overlay(photo,
                                      [this](QPointF place, QPointF& view) { return placeToView(place, view); });
  // The finished shapes faintly, the one under way filled, with its points.
  const std::vector<QVLineMaskShape> shapes = controller->targetMaskLines();
  for (int i = 0; i < int(shapes.size()); ++i)
    if (i != fEditing) overlay.draw(painter, shapes[size_t(i)], QColor(255, 255, 255, 120));
  if (fShape.points.empty()) return;
  // Set only after the finished shapes are drawn, so fill and point handles apply to the current
  // shape alone.
  overlay.setFilled(true);
  overlay.setShowGrabber(true);
  overlay.setSelectedPoint(fSelected);
  overlay.draw(painter, fShape, QColor(255, 255, 255, 230));
}
