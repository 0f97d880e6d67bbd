// The tool controller's liquify tools: a press, drag and release on the preview made
// one push, twirl, restore, pinch or bloat stroke of the target layer through the edit controller,
// the stroke shown on the preview as it is drawn.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "HMUtils.h"
#include "IPCMaskEditing.h"
#include "IQVModuleCtrlr.h"
#include "PCLiquifyOptionsBar.h"
#include "PCLiquifyPenBrush.h"
#include "PCToolController.h"
#include "QVCoreStatics.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

void PCToolController::setLiquifyBrush(int size, int strength) {
  fLiquifySize = std::clamp(size, 1, PCLiquifyOptionsBar::kMaxSize);
  fLiquifyStrength = std::clamp(strength, 1, 100);
  // Kept for the next session ("LiquifyBrushSize", "LiquifyBrushPressure").
  fBrushes.setSize(kToolLiquify, fLiquifySize);
  fBrushes.setOpacity(kToolLiquify, fLiquifyStrength);
  if (fLiquifyBar) fLiquifyBar->setValues(fLiquifySize, fLiquifyStrength);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("edit: liquify brush %1 %2").arg(fLiquifySize).arg(fLiquifyStrength));
}

void PCToolController::liquifyKeyed(int size, int strength) {
  const int oldSize = fLiquifySize, oldStrength = fLiquifyStrength;
  setLiquifyBrush(size, strength);
  // The stroke picked by its mark takes them too, each a step of its own.
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  if (!controller || fLiquifyPicked < 0) return;
  if (fLiquifySize != oldSize) controller->setLiquifyStrokeBrush(fLiquifyPicked, true, fLiquifySize);
  if (fLiquifyStrength != oldStrength) controller->setLiquifyStrokeBrush(fLiquifyPicked, false, fLiquifyStrength);
}

QString PCToolController::liquifyKindID() const {
  return fLiquifyKind == LiquifyKind::kTwirl     ? PCModel::kBundleLiquifyTwirl
         : fLiquifyKind == LiquifyKind::kRestore ? PCModel::kBundleLiquifyRestore
         : fLiquifyKind == LiquifyKind::kPinch   ? PCModel::kBundleLiquifyPinch
         : fLiquifyKind == LiquifyKind::kBloat   ? PCModel::kBundleLiquifyBloat
                                                 : PCModel::kBundleLiquifyPush;
}

namespace {
// A stroke of the bar's size (across) and strength: its radius in the canvas's pixels, its strength
// as the stroke's opacity.
IPCMaskEditing::RetouchBrush LiquifyStrokeBrush(int size, int strength) {
  IPCMaskEditing::RetouchBrush brush;
  brush.radius = float(0.5 * double(size));
  brush.feather = 1.0f;
  brush.opacity = float(strength) / 100.0f;
  return brush;
}
}  // namespace

IPCMaskEditing::RetouchBrush PCToolController::liquifyStrokeBrushNow() const {
  if (!fLiquifyPen) return LiquifyStrokeBrush(fLiquifySize, fLiquifyStrength);
  const PCToolBrushSettings::Entry& entry = fBrushes.entry(kToolLiquify);
  const PCLiquifyPenBrush pen = PCLiquifyPenBrush::scaled(fLiquifySize, fLiquifyStrength, fLiquifyPenPressure,
                                                          entry.pressureSize, entry.pressureOpacity);
  return LiquifyStrokeBrush(pen.size, pen.strength);
}

void PCToolController::liquifyPenTrace() const {
  if (!HMUtils::startupTraceEnabled()) return;
  const PCToolBrushSettings::Entry& entry = fBrushes.entry(kToolLiquify);
  HMUtils::extraLoggingForStartupCrash(
      QStringLiteral("edit: liquify pen pressure size %1 strength %2").arg(int(entry.pressureSize)).arg(int(entry.pressureOpacity)));
}

void PCToolController::showLiquifyUnderWay() {
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  if (!controller || fLiquifyPath.isEmpty()) return;
  // The pointer's place ends it, as a release there would; a single place of pinch or bloat works
  // there once, as its click does.
  QVector<QPointF> path = fLiquifyPath;
  if (fLiquifyAt != path.back()) path.append(fLiquifyAt);
  if (path.size() == 1) path.append(path.back());
  controller->showLiquifyStrokeUnderWay(liquifyKindID(), path, liquifyStrokeBrushNow());
}

namespace {
// How near a mark a press must land to pick its stroke, and the mark's half side, in view points.
constexpr double kLiquifyMarkGrab = 8.0, kLiquifyMarkHalf = 5.0;
}  // namespace

int PCToolController::liquifyMarkAt(const BrushEvent& brushed) const {
  if (!brushed.controller || !brushed.view || !brushed.mouse) return -1;
  const QVector<QPointF> starts = brushed.controller->liquifyStrokeStarts();
  // Where marks stand on one another, the first stroke's is picked.
  for (int i = 0; i < starts.size(); ++i) {
    if (std::isnan(starts[i].x())) continue;
    const QPointF at = brushed.view->world100ToLocal(starts[i]) - brushed.mouse->position();
    if (std::hypot(at.x(), at.y()) <= kLiquifyMarkGrab) return i;
  }
  return -1;
}

void PCToolController::pickLiquifyStroke(int index) {
  // Picking the one picked again is told too (a press on its mark); letting none go is not.
  if (index < 0 && fLiquifyPicked < 0) return;
  fLiquifyPicked = index;
  if (fLiquifyBar) fLiquifyBar->setDeleteEnabled(index >= 0);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: liquify stroke picked %1").arg(index));
  if (QVCoreView* view = preview()) view->update();
}

bool PCToolController::liquifyStrokeEdit(QEvent* event, const BrushEvent* brushed) {
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  if (!controller) return false;
  // A stroke picked before an undo took it away is picked no longer.
  if (fLiquifyPicked >= controller->liquifyStrokeStarts().size()) pickLiquifyStroke(-1);
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (fLiquifyPicked < 0 || fLiquifyStroking) return false;
    const bool ours = key == Qt::Key_Escape || key == Qt::Key_Delete || key == Qt::Key_Backspace;
    // The keys are the picked stroke's before any menu shortcut of theirs.
    if (type == QEvent::ShortcutOverride) {
      if (!ours) return false;
      event->accept();
      return true;
    }
    if (key == Qt::Key_Escape) {
      pickLiquifyStroke(-1);
      return true;
    }
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
      const int picked = fLiquifyPicked;
      pickLiquifyStroke(-1);
      controller->deleteLiquifyStroke(picked);
      return true;
    }
    return false;
  }
  if (!brushed) return false;
  if (type == QEvent::MouseButtonPress) {
    if (brushed->mouse->button() != Qt::LeftButton) return false;
    const int mark = liquifyMarkAt(*brushed);
    if (mark < 0) {
      // A press elsewhere paints a stroke, and lets the picked one go.
      pickLiquifyStroke(-1);
      return false;
    }
    pickLiquifyStroke(mark);
    fLiquifyMoving = true;
    fLiquifyMoveFrom = fLiquifyMoveTo = brushed->canvas;
    return true;
  }
  if (!fLiquifyMoving) return false;
  fLiquifyMoveTo = brushed->canvas;
  if (type == QEvent::MouseMove) {
    if (QVCoreView* view = preview()) view->update();
    return true;
  }
  fLiquifyMoving = false;
  const QPointF by = fLiquifyMoveTo - fLiquifyMoveFrom;
  if (std::hypot(by.x(), by.y()) >= 0.5) controller->moveLiquifyStroke(fLiquifyPicked, by);
  if (QVCoreView* view = preview()) view->update();
  return true;
}

void PCToolController::drawLiquifyMarks(QPainter& painter) const {
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  QVCoreView* view = preview();
  const QVCoreViewController* viewController = view ? view->controller() : nullptr;
  // Shown while the pointer is over the photo, and not while a stroke is drawn.
  if (!controller || !viewController || fLiquifyStroking || !viewController->photoRectInView().contains(fBrushAt))
    return;
  const QVector<QPointF> starts = controller->liquifyStrokeStarts();
  // The stroke under the pointer (its mark), else the one picked, is the one shown in full.
  int hovered = -1;
  for (int i = 0; i < starts.size() && hovered < 0 && !fLiquifyMoving; ++i)
    if (!std::isnan(starts[i].x())) {
      const QPointF at = viewController->world100ToLocal(starts[i]) - fBrushAt;
      if (std::hypot(at.x(), at.y()) <= kLiquifyMarkGrab) hovered = i;
    }
  if (hovered != fLiquifyHovered) {
    fLiquifyHovered = hovered;
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: liquify stroke hovered %1").arg(hovered));
  }
  const int shown = hovered >= 0 ? hovered : fLiquifyPicked;
  // Its outline: the border of the area its brush swept along its path.
  QVector<QPointF> path;
  double radius = 0;
  if (shown >= 0 && !fLiquifyMoving && controller->liquifyStrokeOnCanvas(shown, path, radius)) {
    QPainterPath line;
    line.moveTo(viewController->world100ToLocal(path.front()));
    for (int i = 1; i < path.size(); ++i) line.lineTo(viewController->world100ToLocal(path[i]));
    if (path.size() == 1) line.lineTo(viewController->world100ToLocal(path.front()) + QPointF(0.01, 0));
    QPainterPathStroker swept;
    swept.setWidth(2.0 * radius * double(viewController->effectiveMag()));
    swept.setCapStyle(Qt::RoundCap);
    swept.setJoinStyle(Qt::RoundJoin);
    const QPainterPath outline = swept.createStroke(line).simplified();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 3));
    painter.drawPath(outline);
    painter.setPen(QPen(QColor(0, 255, 255, 220), 1.5));
    painter.drawPath(outline);
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < starts.size(); ++i) {
    if (std::isnan(starts[i].x())) continue;
    if (fLiquifySelectedOnly && i != shown) continue;
    QPointF at = viewController->world100ToLocal(starts[i]);
    // The picked one follows a drag of it.
    if (i == fLiquifyPicked && fLiquifyMoving) at += viewController->world100ToLocal(fLiquifyMoveTo) -
                                                     viewController->world100ToLocal(fLiquifyMoveFrom);
    const QRectF mark(at - QPointF(kLiquifyMarkHalf, kLiquifyMarkHalf), QSizeF(2 * kLiquifyMarkHalf, 2 * kLiquifyMarkHalf));
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1));
    painter.setBrush(i == shown ? QColor(0, 255, 255, 200) : QColor(128, 128, 128, 230));
    painter.drawRect(mark);
  }
}

bool PCToolController::liquifyBrush(QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
    return liquifyStrokeEdit(event, nullptr);
  // A pen: its pressure noted; Qt then makes the mouse events the stroke is drawn by.
  if (event->type() == QEvent::TabletPress || event->type() == QEvent::TabletMove ||
      event->type() == QEvent::TabletRelease) {
    const double pressure = static_cast<QTabletEvent*>(event)->pressure();
    if (event->type() == QEvent::TabletPress) {
      fLiquifyPenPressed = true;
      fLiquifyPenPressure = pressure;
    } else if (fLiquifyStroking && fLiquifyPen && event->type() == QEvent::TabletMove) {
      // The stroke has one size and strength: the hardest press of it.
      fLiquifyPenPressure = std::max(fLiquifyPenPressure, pressure);
    }
    return false;
  }
  BrushEvent brushed;
  if (!brushEvent(event, brushed)) return false;
  if (event->type() == QEvent::MouseButtonPress) {
    // Drawn by the pen when its press came just before.
    fLiquifyPen = fLiquifyPenPressed;
    fLiquifyPenPressed = false;
  }
  if (!fLiquifyStroking && liquifyStrokeEdit(event, &brushed)) return true;
  const QEvent::Type type = event->type();
  const QPointF canvas = brushed.canvas;
  const double radius = 0.5 * double(fLiquifySize);  // photo pixels at 100 %
  if (type == QEvent::MouseButtonPress) {
    if (brushed.mouse->button() != Qt::LeftButton) return false;
    fLiquifyStroking = true;
    fLiquifyPath = {canvas};
    fLiquifyAt = canvas;
    restartLiquifyRate();
    return true;
  }
  if (!fLiquifyStroking) return type != QEvent::MouseMove;
  fLiquifyAt = canvas;
  // Points a tenth of the radius apart at least: the path is a polyline through them.
  const QPointF last = fLiquifyPath.back();
  const bool swells = fLiquifyKind == LiquifyKind::kPinch || fLiquifyKind == LiquifyKind::kBloat;
  if (std::hypot(canvas.x() - last.x(), canvas.y() - last.y()) >= 0.1 * radius || type == QEvent::MouseButtonRelease)
    if (canvas != last) fLiquifyPath.append(canvas);
  if (type == QEvent::MouseMove) {
    if (fLiquifyPath.back() != last) restartLiquifyRate();  // it rests once it stops moving
    showLiquifyUnderWay();
    return true;
  }
  fLiquifyStroking = false;
  if (fLiquifyRate) fLiquifyRate->stop();
  // A click of pinch or bloat works once where it was.
  if (swells && fLiquifyPath.size() == 1) fLiquifyPath.append(fLiquifyPath.back());
  const QVector<QPointF> path = std::move(fLiquifyPath);
  fLiquifyPath.clear();
  const QString kind = liquifyKindID();
  const int err =
      brushed.controller->applyRetouchStroke(kind, path, liquifyStrokeBrushNow(), nullptr);
  fLiquifyPen = false;
  if (err && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: liquify %1 failed %2").arg(kind).arg(err));
  return true;
}

void PCToolController::restartLiquifyRate() {
  if (fLiquifyKind != LiquifyKind::kPinch && fLiquifyKind != LiquifyKind::kBloat) return;
  if (!fLiquifyRate) {
    fLiquifyRate = new QTimer(this);
    fLiquifyRate->setObjectName(QStringLiteral("liquifyRate"));
    fLiquifyRate->setSingleShot(true);
    fLiquifyRate->setInterval(kLiquifyRateMs);
    // The pointer resting: its last place once more, so the pinch or bloat goes on there.
    connect(fLiquifyRate, &QTimer::timeout, this, [this] {
      if (!fLiquifyStroking || fLiquifyPath.isEmpty()) return;
      fLiquifyPath.append(fLiquifyAt);
      fLiquifyRate->start();
      showLiquifyUnderWay();
    });
  }
  fLiquifyRate->start();
}

void PCToolController::showLiquifyMesh(bool current) {
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  if (!controller) return;
  const bool on = current && fLiquifyMesh;
  if (controller->showLiquifyMesh() == on) return;
  controller->setShowLiquifyMesh(on);
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: liquify mesh %1").arg(on));
}
