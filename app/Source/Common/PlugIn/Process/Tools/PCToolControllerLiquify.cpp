// The placeholder tool controller's liquify tools: a press, drag and release on the preview made
// one push, twirl, restore, pinch or bloat stroke of the target layer through the edit controller,
// the stroke shown on the preview as it is drawn.
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "HMUtils.h"
#include "PCController.h"
#include "PCLiquifyOptionsBar.h"
#include "PCToolController.h"
#include "QVCoreStatics.h"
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
PCController::RetouchBrush LiquifyStrokeBrush(int size, int strength) {
  PCController::RetouchBrush brush;
  brush.radius = float(0.5 * double(size));
  brush.feather = 1.0f;
  brush.opacity = float(strength) / 100.0f;
  return brush;
}
}  // namespace

void PCToolController::showLiquifyUnderWay() {
  auto* controller = dynamic_cast<PCController*>(fController);
  if (!controller || fLiquifyPath.isEmpty()) return;
  // The pointer's place ends it, as a release there would; a single place of pinch or bloat works
  // there once, as its click does.
  QVector<QPointF> path = fLiquifyPath;
  if (fLiquifyAt != path.back()) path.append(fLiquifyAt);
  if (path.size() == 1) path.append(path.back());
  controller->showLiquifyStrokeUnderWay(liquifyKindID(), path, LiquifyStrokeBrush(fLiquifySize, fLiquifyStrength));
}

bool PCToolController::liquifyBrush(QEvent* event) {
  BrushEvent brushed;
  if (!brushEvent(event, brushed)) return false;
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
      brushed.controller->applyRetouchStroke(kind, path, LiquifyStrokeBrush(fLiquifySize, fLiquifyStrength), nullptr);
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
  auto* controller = dynamic_cast<PCController*>(fController);
  if (!controller) return;
  const bool on = current && fLiquifyMesh;
  if (controller->showLiquifyMesh() == on) return;
  controller->setShowLiquifyMesh(on);
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: liquify mesh %1").arg(on));
}
