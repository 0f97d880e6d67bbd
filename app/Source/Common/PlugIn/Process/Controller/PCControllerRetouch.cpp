// The edit controller's retouch strokes: a heal, blemish, clone or erase stroke drawn on the
// canvas made one bundle of the target layer's retouch group and one undo step.
#include <QCoreApplication>
#include <QRectF>
#include <QSizeF>
#include <QtNumeric>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "HMUtils.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCStackCanvasMap.h"
#include "PCStackCmdBundleInsertRetouch.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCmdBundleDelete.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleHealingStroke.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStatics.h"
#include "QVLog.h"

namespace {

bool IsLiquifyKind(const QString& kind) {
  return kind == PCModel::kBundleLiquifyPush || kind == PCModel::kBundleLiquifyTwirl ||
         kind == PCModel::kBundleLiquifyRestore || kind == PCModel::kBundleLiquifyPinch ||
         kind == PCModel::kBundleLiquifyBloat;
}

// The canvas path in the photo's own frame, where the strokes stay put whatever the crop does
// later (points off the photo left out), and the brush's radius there. A retouch stroke goes on
// the photo shown under it, past the liquify strokes' warp; a liquify stroke is kept in the frame
// before the warp, which it makes.
// A pen's radii (pen: canvas radius and pressure a point of path, else empty) come along as
// (radius there, pressure) pairs for the points kept (penOut; empty without).
std::vector<float> SensorPath(const PCStackCtrlr& stack, const QVector<QPointF>& path, QPointF origin,
                              bool throughWarp, float canvasRadius, float& radius,
                              const QVector<QPointF>& pen = {}, std::vector<float>* penOut = nullptr) {
  // One reading of the geometry for every point.
  const PCStackCanvasMap map(stack);
  std::vector<float> points, penKept;
  const bool penned = penOut && pen.size() == path.size() && !path.isEmpty();
  for (qsizetype i = 0; i < path.size(); ++i) {
    _QVPointF sensor{0, 0};
    if (map.sensorPointOfCanvas(path[i] - origin, sensor, throughWarp) != 0) continue;
    points.push_back(sensor.x);
    points.push_back(sensor.y);
    if (penned) {
      penKept.push_back(float(std::clamp(pen[i].x(), 0.0, double(canvasRadius))));
      penKept.push_back(float(std::clamp(pen[i].y(), 0.0, 1.0)));
    }
  }
  const double scale = path.isEmpty() ? 1.0 : map.sensorScaleOfCanvas(path.front() - origin, throughWarp);
  radius = float(double(canvasRadius) * scale);
  if (penOut) {
    for (size_t i = 0; i < penKept.size(); i += 2) penKept[i] = float(double(penKept[i]) * scale);
    *penOut = std::move(penKept);
  }
  return points;
}

// A stroke bundle of the kind over the points, not inserted anywhere. 0; the model's code.
int StrokeBundle(PCStackCtrlr& stack, const QString& kind, const std::vector<float>& points, float radius,
                 const PCController::RetouchBrush& brush, _QVPointF offset, QVRef<QVCoreStackBundle>& out,
                 const std::vector<float>& pen = {}) {
  QVCoreStackBundle* made = nullptr;
  if (int err = stack.createBundleInstance(kind, made)) return err;
  QVRef<QVCoreStackBundle> bundle(made);
  QVCoreStackItem* item = bundle->stackItemAtIndex(0);
  if (!item || !item->setParamPath(CFSTR("RetouchPath"), points)) return 1005;
  item->setParamFloat(CFSTR("RetouchRadius"), radius);
  item->setParamFloat(CFSTR("RetouchFeather"), brush.feather);
  item->setParamFloat(CFSTR("RetouchOpacity"), brush.opacity);
  item->setParamQVPointF(CFSTR("RetouchSourceOffset"), offset);
  if (!pen.empty() && pen.size() == points.size() && !item->setParamPath(CFSTR("RetouchPenRadii"), pen)) return 1005;
  out = std::move(bundle);
  return 0;
}

}  // namespace

int PCController::applyRetouchStroke(const QString& kind, const QVector<QPointF>& path, const RetouchBrush& brush,
                                     const QPointF* source) {
  const bool sourced = kind == PCModel::kBundleRetouchHeal || kind == PCModel::kBundleRetouchClone ||
                       kind == PCModel::kBundleRetouchBlemish;
  const bool warp = IsLiquifyKind(kind);
  if (!sourced && !warp && kind != PCModel::kBundleRetouchErase) return 1005;
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  QVCoreStackLayer* layer = fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr;
  // The stroke drawn so far is shown no longer: the stroke itself takes its place.
  if (warp && stack) stack->showLiquifyStrokeUnderWay(nullptr);
  if (!stack || !stack->hasPixels() || !layer) return 1026;
  // A layer moved on the canvas takes the canvas's points less its origin; one turned or scaled
  // there would take the stroke elsewhere than it was drawn: refused.
  if (!layer->hasIdentityTransform()) return 1026;
  const QPointF origin(layer->origin().x, layer->origin().y);
  float radius = 0;
  std::vector<float> pen;
  std::vector<float> points = SensorPath(*stack, path, origin, !warp, brush.radius, radius, brush.penRadii, &pen);
  if (points.empty()) return 1005;
  // A pen's stroke reaches as far as its widest point.
  if (!pen.empty()) {
    float widest = 0.5f;
    for (size_t i = 0; i < pen.size(); i += 2) widest = std::max(widest, pen[i]);
    radius = std::min(radius, widest);
  }
  // A heal's brush is whole pixels across (its source is picked for that brush).
  if (kind == PCModel::kBundleRetouchHeal) radius = 0.5f * float(std::max(1L, std::lround(2.0 * double(radius))));
  _QVPointF offset{0, 0};
  if (sourced) {
    _QVPointF from{0, 0};
    const bool given =
        source && kind != PCModel::kBundleRetouchBlemish && stack->sensorPointOfCanvas(*source - origin, from, true) == 0;
    if (given) {
      offset = {from.x - points[0], from.y - points[1]};
    } else if (int err = stack->pickRetouchSource(points, radius, offset)) {
      PC_LOG_FAILURE(err);
      return err;
    }
  }
  const bool heal = kind == PCModel::kBundleRetouchHeal;
  const int healMode = heal && brush.healMode >= 0 && brush.healMode <= 3 ? brush.healMode : 0;
  if (healMode == 2 || healMode == 3) {
    // What was painted is copied or moved: the heal lies where its source was chosen, and takes
    // its pixels from the painted place.
    for (size_t i = 0; i + 1 < points.size(); i += 2) points[i] += offset.x, points[i + 1] += offset.y;
    offset = {-offset.x, -offset.y};
  }
  const bool hadGroup = stack->groupWithClassID(int(PCModel::kGroupRetouch)) != nullptr;
  QVCoreStackGroup* group = nullptr;
  if (int err = stack->makeRetouchGroup(group)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  QVRef<QVCoreStackBundle> bundle;
  if (int err = StrokeBundle(*stack, kind, points, radius, brush, offset, bundle, pen)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  QVCoreStackItem* item = bundle->stackItemAtIndex(0);
  if (heal) item->setParamInt(CFSTR("RetouchHealMode"), healMode);
  if (auto* stroke = heal ? dynamic_cast<QVCoreStackBundleHealingStroke*>(bundle.get()) : nullptr) {
    // A heal takes the bar's brush as whole pixels across and a feather in per cent.
    stroke->setBrushSizeAndFeatherPercent(int(std::lround(2.0 * double(radius))),
                                          int(std::lround(100.0 * double(brush.feather))));
  }
  if (kind == PCModel::kBundleRetouchErase) item->setParamInt(CFSTR("kInpaintFilterType"), brush.inpaintType == 0 ? 0 : 1);
  const _QVRectF area = PCStackCtrlr::retouchStrokeArea(bundle.get());
  auto* command = new PCStackCmdBundleInsertRetouch(stack, group, bundle.get());
  command->setBeforeArea(area);
  command->setAfterArea(area);
  command->setFirstRedo(true);
  command->setMadeGroup(!hadGroup);
  const int before = fUndoStack.index();
  pushLayerCommand(command);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("edit: retouch %1 %2 points radius %3 offset %4 %5 %6 %7")
            .arg(kind)
            .arg(points.size() / 2)
            .arg(double(radius), 0, 'f', 1)
            .arg(double(offset.x), 0, 'f', 1)
            .arg(double(offset.y), 0, 'f', 1)
            .arg(kind == PCModel::kBundleRetouchErase
                     ? QStringLiteral("inpaint %1").arg(brush.inpaintType == 0 ? 0 : 1)
                     : QStringLiteral("mode %1").arg(healMode))
            .arg(fUndoStack.index() > before ? QStringLiteral("pushed") : QStringLiteral("refused")));
  if (fUndoStack.index() <= before) return 1005;
  if (heal) fLastHeal = bundle;
  return 0;
}

int PCController::showLiquifyStrokeUnderWay(const QString& kind, const QVector<QPointF>& path,
                                            const RetouchBrush& brush) {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  QVCoreStackLayer* layer = fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr;
  if (!stack) return 1026;
  if (path.isEmpty()) {
    stack->showLiquifyStrokeUnderWay(nullptr);
    return 0;
  }
  if (!IsLiquifyKind(kind)) return 1005;
  if (!stack->hasPixels() || !layer || !layer->hasIdentityTransform()) return 1026;
  float radius = 0;
  const std::vector<float> points =
      SensorPath(*stack, path, QPointF(layer->origin().x, layer->origin().y), false, brush.radius, radius);
  if (points.empty()) return 1005;
  QVRef<QVCoreStackBundle> bundle;
  if (int err = StrokeBundle(*stack, kind, points, radius, brush, {0, 0}, bundle)) return err;
  stack->showLiquifyStrokeUnderWay(bundle.get());
  return 0;
}

namespace {

// The index-th liquify stroke of the target layer's retouch group (null: none).
QVCoreStackBundle* LiquifyStroke(const PCStackCtrlr* stack, int index) {
  const QVCoreStackGroup* group = stack ? stack->groupWithClassID(int(PCModel::kGroupRetouch)) : nullptr;
  for (int i = 0, n = 0; group && index >= 0 && i < group->numBundles(); ++i) {
    QVCoreStackBundle* bundle = group->bundleAtIndex(i);
    if (bundle && IsLiquifyKind(bundle->classID()) && n++ == index) return bundle;
  }
  return nullptr;
}

}  // namespace

QVector<QPointF> PCController::liquifyStrokeStarts() const {
  const PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  const QVCoreStackLayer* layer = fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr;
  QVector<QPointF> starts;
  if (!layer) return starts;
  const QPointF origin(layer->origin().x, layer->origin().y);
  if (!LiquifyStroke(stack, 0)) return starts;
  const PCStackCanvasMap map(*stack);
  for (int i = 0; const QVCoreStackBundle* bundle = LiquifyStroke(stack, i); ++i) {
    const QVCoreStackItem* item = bundle->stackItemAtIndex(0);
    const std::vector<float> path = item ? item->paramPath(CFSTR("RetouchPath")) : std::vector<float>();
    QPointF at(qQNaN(), qQNaN());
    if (path.size() >= 2 && map.canvasPointOfSensor({path[0], path[1]}, at, false) == 0) at += origin;
    starts.append(at);
  }
  return starts;
}

bool PCController::liquifyStrokeOnCanvas(int index, QVector<QPointF>& path, double& radius) const {
  path.clear();
  radius = 0;
  const PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  const QVCoreStackLayer* layer = fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr;
  const QVCoreStackBundle* bundle = layer ? LiquifyStroke(stack, index) : nullptr;
  const QVCoreStackItem* item = bundle ? bundle->stackItemAtIndex(0) : nullptr;
  if (!item) return false;
  const std::vector<float> points = item->paramPath(CFSTR("RetouchPath"));
  const QPointF origin(layer->origin().x, layer->origin().y);
  // The strokes make the warp: their points lie in the frame before it.
  const PCStackCanvasMap map(*stack);
  for (size_t i = 0; i + 1 < points.size(); i += 2) {
    QPointF at;
    if (map.canvasPointOfSensor({points[i], points[i + 1]}, at, false) != 0) return false;
    path.append(at + origin);
  }
  if (path.isEmpty()) return false;
  const double scale = map.sensorScaleOfCanvas(path.front() - origin, false);
  radius = double(item->paramFloat(CFSTR("RetouchRadius"))) / (scale > 1e-9 ? scale : 1.0);
  return std::isfinite(radius) && radius > 0;
}

int PCController::deleteLiquifyStroke(int index) {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  QVCoreStackBundle* bundle = LiquifyStroke(stack, index);
  if (!bundle) return 1026;
  auto* command = new QVCoreStackCmdBundleDelete(stack, stack->groupWithClassID(int(PCModel::kGroupRetouch)), bundle);
  command->setLabelText(tr("Delete"));
  const int before = fUndoStack.index();
  pushLayerCommand(command);
  return fUndoStack.index() > before ? 0 : 1005;
}

int PCController::moveLiquifyStroke(int index, QPointF by) {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  QVCoreStackBundle* bundle = LiquifyStroke(stack, index);
  QVCoreStackItem* item = bundle ? bundle->stackItemAtIndex(0) : nullptr;
  const QVCoreStackLayer* layer = fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr;
  if (!item || !layer) return 1026;
  std::vector<float> path = item->paramPath(CFSTR("RetouchPath"));
  const QVector<QPointF> starts = liquifyStrokeStarts();
  if (path.size() < 2 || index >= starts.size() || std::isnan(starts[index].x())) return 1026;
  // The path moves with its first point, by where the canvas puts the start moved.
  const QPointF origin(layer->origin().x, layer->origin().y);
  _QVPointF to{0, 0};
  if (stack->sensorPointOfCanvas(starts[index] + by - origin, to, false) != 0) return 1005;
  const float shiftX = to.x - path[0], shiftY = to.y - path[1];
  if (std::fabs(shiftX) < 0.01f && std::fabs(shiftY) < 0.01f) return 0;
  for (size_t i = 0; i + 1 < path.size(); i += 2) path[i] += shiftX, path[i + 1] += shiftY;
  auto* command =
      new QVCoreStackCmdBundleChange(stack, stack->groupWithClassID(int(PCModel::kGroupRetouch)), bundle);
  command->loadOrigInfoFromBundle(bundle);
  item->setParamPath(CFSTR("RetouchPath"), path);
  command->loadInfoFromBundle(bundle);
  command->setLabelText(tr("Move"));
  const int before = fUndoStack.index();
  pushLayerCommand(command);
  return fUndoStack.index() > before ? 0 : 1005;
}

int PCController::setLiquifyStrokeBrush(int index, bool size, int value) {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  QVCoreStackBundle* bundle = LiquifyStroke(stack, index);
  QVCoreStackItem* item = bundle ? bundle->stackItemAtIndex(0) : nullptr;
  const QVCoreStackLayer* layer = fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr;
  if (!item || !layer || value < 1) return 1026;
  const QVector<QPointF> starts = liquifyStrokeStarts();
  const QPointF origin(layer->origin().x, layer->origin().y);
  // The size across in canvas pixels, kept as the radius in the photo's frame where the stroke
  // begins; the pressure in percent, kept as the stroke's strength.
  const float radius = size && index < starts.size() && !std::isnan(starts[index].x())
                           ? float(0.5 * value * stack->sensorScaleOfCanvas(starts[index] - origin, false))
                           : float(0.5 * value);
  const CFStringRef key = size ? CFSTR("RetouchRadius") : CFSTR("RetouchOpacity");
  const float now = item->paramFloat(key), next = size ? radius : float(value) / 100.0f;
  if (std::fabs(now - next) < 1e-4f) return 0;
  auto* command =
      new QVCoreStackCmdBundleChange(stack, stack->groupWithClassID(int(PCModel::kGroupRetouch)), bundle);
  command->loadOrigInfoFromBundle(bundle);
  item->setParamFloat(key, next);
  command->loadInfoFromBundle(bundle);
  command->setValueText(size ? tr("Size") : tr("Pressure"), QString::number(value));
  const int before = fUndoStack.index();
  pushLayerCommand(command);
  return fUndoStack.index() > before ? 0 : 1005;
}

namespace {

// The stroke's retouch group of the target layer holds it (an undone stroke has left it).
bool InRetouchGroup(PCStackCtrlr* stack, const QVCoreStackBundle* bundle) {
  const QVCoreStackGroup* group = stack ? stack->groupWithClassID(int(PCModel::kGroupRetouch)) : nullptr;
  return group && bundle && group->indexOfBundle(bundle) >= 0;
}

// The bundle as a heal stroke of the target layer's retouch group (none when it is no heal, or not
// in that group).
QVCoreStackBundleHealingStroke* HealIn(PCStackCtrlr* stack, QVCoreStackBundle* bundle) {
  auto* heal = dynamic_cast<QVCoreStackBundleHealingStroke*>(bundle);
  return heal && InRetouchGroup(stack, heal) ? heal : nullptr;
}

// A heal's step names a stamp so.
QString HealStepName(const QVCoreStackBundleHealingStroke& heal) {
  return heal.healMode() == QVCoreStackBundleHealingStroke::kStamp
             ? QCoreApplication::translate("PCController", "Healing Stamp")
             : QCoreApplication::translate("PCController", "Healing Stroke");
}

// A heal's source scale and turn as the render reads them (one that cannot be a scale: 1).
void HealTransform(const QVCoreStackItem* item, double& scaleX, double& scaleY, double& angle) {
  const _QVPointF scale = item->paramQVPointF(CFSTR("RetouchSourceScale"));
  auto side = [](float v) { return std::isfinite(v) && v > 0.0f ? double(std::clamp(v, 0.05f, 20.0f)) : 1.0; };
  scaleX = side(scale.x);
  scaleY = side(scale.y);
  const float turn = item->paramFloat(CFSTR("RetouchSourceAngle"));
  angle = std::isfinite(turn) ? double(std::fmod(turn, 360.0f)) : 0.0;
}

// How steps on the canvas about a point lie in the full frame the strokes are kept in: sensor step
// = scale · P · R(turn) · canvas step, P the signed permutation of the axes nearest the map there
// (the photo's orientation: a mirror when its determinant is -1, the axes swapped by a quarter
// turn), R what turn is left (a straightened crop's; degrees, clockwise as the photo's y runs
// down). A heal's source turns the other way on the canvas under a mirror, and its sides' scales
// change places under a quarter turn.
struct CanvasAxes {
  double p[4] = {1, 0, 0, 1};  // row-major
  double turn = 0.0, scale = 1.0;
  bool swapped() const { return p[0] == 0.0; }
  double handedness() const { return p[0] * p[3] - p[1] * p[2]; }
  double canvasAngle(double sensorAngle) const { return std::fmod(handedness() * sensorAngle - turn, 360.0); }
  double sensorAngle(double canvasAngle) const { return std::fmod(handedness() * (canvasAngle + turn), 360.0); }
  // A pair of the sides' values (scales, sizes, mirror bits) from one frame's axes to the other's.
  template <typename T>
  void across(T& x, T& y) const {
    if (swapped()) std::swap(x, y);
  }
};

// The axes about a canvas point (less the layer's origin), from the map the strokes are placed
// through (a pixel's step each way); false, and the identity, where the map does not reach.
bool AxesAt(const PCStackCanvasMap& map, QPointF at, CanvasAxes& out) {
  out = CanvasAxes();
  double steps[4] = {1, 0, 0, 1};
  if (map.sensorStepsOfCanvas(at, true, steps) != 0) return false;
  const double a = steps[0], c = steps[1], b = steps[2], d = steps[3];
  const double det = a * d - b * c;
  if (!std::isfinite(det) || !(std::fabs(det) > 1e-12)) return false;
  const double k = std::sqrt(std::fabs(det));
  const double q00 = a / k, q01 = b / k, q10 = c / k, q11 = d / k;
  auto sign = [](double v) { return v < 0.0 ? -1.0 : 1.0; };
  if (std::fabs(q00) + std::fabs(q11) >= std::fabs(q01) + std::fabs(q10)) {
    out.p[0] = sign(q00), out.p[1] = 0, out.p[2] = 0, out.p[3] = sign(q11);
  } else {
    out.p[0] = 0, out.p[1] = sign(q01), out.p[2] = sign(q10), out.p[3] = 0;
  }
  // R = P^T Q: the turn left once the axes are put back.
  const double r00 = out.p[0] * q00 + out.p[2] * q10, r10 = out.p[1] * q00 + out.p[3] * q10;
  out.turn = std::atan2(r10, r00) * 180.0 / 3.14159265358979323846;
  out.scale = k;
  return true;
}

// The axes about a heal's source as the canvas shows it (its area's middle: the box's middle and
// the offset, full-frame pixels).
CanvasAxes SourceAxes(const PCStackCanvasMap& map, _QVPointF middle) {
  CanvasAxes axes;
  QPointF at;
  if (map.canvasPointOfSensor(middle, at, true) == 0) AxesAt(map, at, axes);
  return axes;
}

// A path's box (full-frame pixels) grown by a reach.
QRectF HealBox(const std::vector<float>& path, double reach) {
  double x0 = path[0], y0 = path[1], x1 = x0, y1 = y0;
  for (size_t i = 0; i + 1 < path.size(); i += 2) {
    x0 = std::min(x0, double(path[i])), x1 = std::max(x1, double(path[i]));
    y0 = std::min(y0, double(path[i + 1])), y1 = std::max(y1, double(path[i + 1]));
  }
  return QRectF(QPointF(x0 - reach, y0 - reach), QPointF(x1 + reach, y1 + reach));
}

}  // namespace

QVector<PCController::HealOnCanvas> PCController::heals(int* last) const {
  QVector<HealOnCanvas> out;
  if (last) *last = -1;
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  QVCoreStackLayer* layer = fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr;
  const QVCoreStackGroup* group = stack ? stack->groupWithClassID(int(PCModel::kGroupRetouch)) : nullptr;
  if (!group || !layer) return out;
  const QPointF origin(layer->origin().x, layer->origin().y);
  // One reading of the geometry for every heal (read on every pointer move over the photo).
  const PCStackCanvasMap map(*stack);
  for (int i = 0; i < group->numBundles(); ++i) {
    auto* bundle = dynamic_cast<QVCoreStackBundleHealingStroke*>(group->bundleAtIndex(i));
    if (!bundle) continue;
    const QVCoreStackItem* item = bundle->stackItemAtIndex(0);
    const std::vector<float> path = item ? item->paramPath(CFSTR("RetouchPath")) : std::vector<float>();
    if (path.size() < 2) continue;
    const _QVPointF offset = item->paramQVPointF(CFSTR("RetouchSourceOffset"));
    // Where the path's first point and its source show on the canvas now.
    QPointF to, from;
    if (map.canvasPointOfSensor({path[0], path[1]}, to, true) != 0 ||
        map.canvasPointOfSensor({path[0] + offset.x, path[1] + offset.y}, from, true) != 0)
      continue;
    const double scale = map.sensorScaleOfCanvas(to, true);
    HealOnCanvas heal;
    heal.bundle = QVRef<QVCoreStackBundle>::Retain(bundle);
    heal.destination = to + origin;
    heal.source = from + origin;
    heal.radius = double(item->paramFloat(CFSTR("RetouchRadius"))) / (scale > 1e-9 ? scale : 1.0);
    // The area its source is read from, as the render reads it (the scale and turn as stored).
    const QRectF box = HealBox(path, double(item->paramFloat(CFSTR("RetouchRadius"))) + 1.0);
    QPointF centre;
    if (map.canvasPointOfSensor({float(box.center().x() + offset.x), float(box.center().y() + offset.y)}, centre,
                                true) == 0) {
      // Kept in the full frame, shown in the canvas's axes: a mirrored photo turns the source the
      // other way there, a quarter-turned one swaps its sides.
      CanvasAxes axes;
      const double k = AxesAt(map, centre, axes) ? axes.scale : (scale > 1e-9 ? scale : 1.0);
      heal.frameCentre = centre + origin;
      double width = box.width() / k, height = box.height() / k, angle = 0;
      axes.across(width, height);
      heal.frameSize = QSizeF(width, height);
      HealTransform(item, heal.scaleX, heal.scaleY, angle);
      axes.across(heal.scaleX, heal.scaleY);
      heal.angle = axes.canvasAngle(angle) + 0.0;  // never -0
    }
    heal.opacity = double(bundle->opacity());
    heal.feather = double(bundle->feather());
    // The rest of a stroke that was dragged, where the canvas shows it (points it cannot show
    // left out).
    for (size_t k = 2; k + 1 < path.size(); k += 2) {
      QPointF at;
      if (map.canvasPointOfSensor({path[k], path[k + 1]}, at, true) == 0) heal.along.append(at - to);
    }
    if (last && bundle == fLastHeal.get()) *last = int(out.size());
    out.append(heal);
  }
  return out;
}

int PCController::moveHeal(QVCoreStackBundle* heal, QPointF destination, QPointF source) {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  QVCoreStackLayer* layer = fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr;
  if (!stack || !layer || !HealIn(stack, heal)) return 1026;
  QVCoreStackItem* item = heal->stackItemAtIndex(0);
  if (!item) return 1026;
  const QPointF origin(layer->origin().x, layer->origin().y);
  _QVPointF from{0, 0}, to{0, 0};
  if (stack->sensorPointOfCanvas(source - origin, from, true) != 0 ||
      stack->sensorPointOfCanvas(destination - origin, to, true) != 0)
    return 1005;
  std::vector<float> path = item->paramPath(CFSTR("RetouchPath"));
  if (path.size() < 2) return 1026;
  // The path moves with its first point, where the offset is measured from.
  const float shiftX = to.x - path[0], shiftY = to.y - path[1];
  const _QVPointF offset{from.x - to.x, from.y - to.y};
  const _QVPointF before = item->paramQVPointF(CFSTR("RetouchSourceOffset"));
  if (std::fabs(shiftX) < 0.01f && std::fabs(shiftY) < 0.01f && std::fabs(offset.x - before.x) < 0.01f &&
      std::fabs(offset.y - before.y) < 0.01f)
    return 0;
  for (size_t i = 0; i + 1 < path.size(); i += 2) path[i] += shiftX, path[i + 1] += shiftY;
  QVCoreStackGroup* group = stack->groupWithClassID(int(PCModel::kGroupRetouch));
  auto* command = new QVCoreStackCmdBundleChange(stack, group, heal);
  command->loadOrigInfoFromBundle(heal);
  item->setParamPath(CFSTR("RetouchPath"), path);
  item->setParamQVPointF(CFSTR("RetouchSourceOffset"), offset);
  command->loadInfoFromBundle(heal);
  // The push's redo applies the settings after through the stack, which renders them. A stamp's
  // step says so.
  command->setText(tr("%1 Change").arg(HealStepName(*HealIn(stack, heal))));
  const int pushedBefore = fUndoStack.index();
  pushLayerCommand(command);
  const bool pushed = fUndoStack.index() > pushedBefore;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal moved %1 %2 offset %3 %4 %5")
                                             .arg(double(shiftX), 0, 'f', 1)
                                             .arg(double(shiftY), 0, 'f', 1)
                                             .arg(double(offset.x), 0, 'f', 1)
                                             .arg(double(offset.y), 0, 'f', 1)
                                             .arg(pushed ? QStringLiteral("pushed") : QStringLiteral("refused")));
  return pushed ? 0 : 1005;
}

// A heal's source mirrored, or picked afresh, as one "… Change" step; 0 when it changed, 1026 for a
// bundle that is no heal of the target layer, the source picker's code, 1005 when refused.
int PCController::flipHeal(QVCoreStackBundle* heal, bool horizontal) {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  if (!HealIn(stack, heal)) return 1026;
  QVCoreStackItem* item = heal->stackItemAtIndex(0);
  if (!item) return 1026;
  // Across the photo as it is shown: on a quarter-turned photo that is the other side of the frame
  // the source is kept in.
  const std::vector<float> path = item->paramPath(CFSTR("RetouchPath"));
  bool across = horizontal;
  if (path.size() >= 2) {
    const QRectF box = HealBox(path, double(item->paramFloat(CFSTR("RetouchRadius"))) + 1.0);
    const _QVPointF offset = item->paramQVPointF(CFSTR("RetouchSourceOffset"));
    if (SourceAxes(PCStackCanvasMap(*stack), {float(box.center().x() + offset.x), float(box.center().y() + offset.y)})
            .swapped())
      across = !horizontal;
  }
  const int flip = (item->paramInt(CFSTR("RetouchSourceFlip")) & 3) ^ (across ? 1 : 2);
  return changeHeal(heal, item, [flip](QVCoreStackItem* changed) { changed->setParamInt(CFSTR("RetouchSourceFlip"), flip); },
                    QStringLiteral("flipped %1").arg(horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical")));
}

int PCController::restartHeal(QVCoreStackBundle* heal) {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  if (!HealIn(stack, heal)) return 1026;
  QVCoreStackItem* item = heal->stackItemAtIndex(0);
  if (!item) return 1026;
  const std::vector<float> path = item->paramPath(CFSTR("RetouchPath"));
  if (path.size() < 2) return 1026;
  _QVPointF offset{0, 0};
  if (int err = stack->pickRetouchSource(path, item->paramFloat(CFSTR("RetouchRadius")), offset)) {
    QV_LOG_EVENT(err);
    return err;
  }
  return changeHeal(heal, item, [offset](QVCoreStackItem* changed) {
    changed->setParamQVPointF(CFSTR("RetouchSourceOffset"), offset);
    changed->setParamInt(CFSTR("RetouchSourceFlip"), 0);
  }, QStringLiteral("restarted"));
}

int PCController::transformHeal(QVCoreStackBundle* heal, QPointF frameCentre, double scaleX, double scaleY,
                                double angle) {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  QVCoreStackLayer* layer = fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr;
  if (!stack || !layer || !HealIn(stack, heal)) return 1026;
  QVCoreStackItem* item = heal->stackItemAtIndex(0);
  const std::vector<float> path = item ? item->paramPath(CFSTR("RetouchPath")) : std::vector<float>();
  if (path.size() < 2) return 1026;
  if (!std::isfinite(scaleX) || !std::isfinite(scaleY) || !std::isfinite(angle) || scaleX <= 0 || scaleY <= 0)
    return 1005;
  const QRectF box = HealBox(path, double(item->paramFloat(CFSTR("RetouchRadius"))) + 1.0);
  double wasX = 1, wasY = 1, wasAngle = 0;
  HealTransform(item, wasX, wasY, wasAngle);
  const QPointF origin(layer->origin().x, layer->origin().y);
  _QVPointF centre{0, 0};
  const PCStackCanvasMap map(*stack);
  if (map.sensorPointOfCanvas(frameCentre - origin, centre, true) != 0) return 1005;
  const _QVPointF offset{float(centre.x - box.center().x()), float(centre.y - box.center().y())};
  // From the canvas's axes into the full frame's, where the render reads them.
  CanvasAxes axes;
  AxesAt(map, frameCentre - origin, axes);
  axes.across(scaleX, scaleY);
  const _QVPointF scale{float(scaleX), float(scaleY)};
  const float turn = float(axes.sensorAngle(angle));
  // Under a hundredth of a pixel, of a per cent and of a degree is where it was: no step.
  const _QVPointF before = item->paramQVPointF(CFSTR("RetouchSourceOffset"));
  if (std::fabs(offset.x - before.x) < 0.01f && std::fabs(offset.y - before.y) < 0.01f &&
      std::fabs(double(scale.x) - wasX) < 1e-4 && std::fabs(double(scale.y) - wasY) < 1e-4 &&
      std::fabs(double(turn) - wasAngle) < 0.01)
    return 0;
  return changeHeal(heal, item, [offset, scale, turn](QVCoreStackItem* changed) {
    changed->setParamQVPointF(CFSTR("RetouchSourceOffset"), offset);
    changed->setParamQVPointF(CFSTR("RetouchSourceScale"), scale);
    changed->setParamFloat(CFSTR("RetouchSourceAngle"), turn);
  }, QStringLiteral("transformed %1 %2 %3").arg(double(scale.x), 0, 'f', 3).arg(double(scale.y), 0, 'f', 3).arg(double(turn), 0, 'f', 1));
}

int PCController::changeHeal(QVCoreStackBundle* heal, QVCoreStackItem* item,
                             const std::function<void(QVCoreStackItem*)>& change, const QString& word) {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  QVCoreStackGroup* group = stack ? stack->groupWithClassID(int(PCModel::kGroupRetouch)) : nullptr;
  const QVCoreStackBundleHealingStroke* stroke = HealIn(stack, heal);
  if (!group || !stroke) return 1026;
  auto* command = new QVCoreStackCmdBundleChange(stack, group, heal);
  command->loadOrigInfoFromBundle(heal);
  change(item);
  command->loadInfoFromBundle(heal);
  command->setText(tr("%1 Change").arg(HealStepName(*stroke)));
  const int pushedBefore = fUndoStack.index();
  pushLayerCommand(command);
  const bool pushed = fUndoStack.index() > pushedBefore;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal %1 %2").arg(word, pushed ? QStringLiteral("pushed") : QStringLiteral("refused")));
  return pushed ? 0 : 1005;
}

int PCController::setHealBrush(QVCoreStackBundle* heal, bool opacity, double value, bool final) {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  // A gesture begun on another heal (the selection changed under it), or on this one as it was
  // before another change (a move, an undo), is dropped unpushed.
  if (fHealBrushStep && (fHealBrushStep->bundle() != heal || !heal->compareInfo(fHealBrushStep->info())))
    fHealBrushStep.reset();
  QVCoreStackBundleHealingStroke* stroke = HealIn(stack, heal);
  QVCoreStackGroup* group = stroke ? stack->groupWithClassID(int(PCModel::kGroupRetouch)) : nullptr;
  if (!group || !std::isfinite(value)) return 1026;
  if (!fHealBrushStep) {
    fHealBrushStep = std::make_unique<QVCoreStackCmdBundleChange>(stack, group, heal);
    fHealBrushStep->loadOrigInfoFromBundle(heal);
  }
  // The stroke keeps the value inside its range.
  if (opacity ? stroke->setOpacity(float(value)) : stroke->setFeather(float(value))) docModelChanged(false);
  const float set = opacity ? stroke->opacity() : stroke->feather();
  if (!final) {
    fHealBrushStep->loadInfoFromBundle(heal);
    return 0;
  }
  std::unique_ptr<QVCoreStackCmdBundleChange> step = std::move(fHealBrushStep);
  const QString word = QStringLiteral("%1 %2").arg(opacity ? QStringLiteral("opacity") : QStringLiteral("feather"))
                           .arg(int(std::lround(double(set) * 100.0)));
  if (heal->compareInfo(step->origInfo())) {
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal %1 unchanged").arg(word));
    return 0;
  }
  step->loadInfoFromBundle(heal);
  step->setText(tr("%1 Change").arg(HealStepName(*stroke)));
  // The push's redo applies the settings after through the stack, which renders them.
  const int pushedBefore = fUndoStack.index();
  pushLayerCommand(step.release());
  const bool pushed = fUndoStack.index() > pushedBefore;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("edit: heal %1 %2").arg(word, pushed ? QStringLiteral("pushed") : QStringLiteral("refused")));
  return pushed ? 0 : 1005;
}

int PCController::deleteHeal(QVCoreStackBundle* heal) {
  PCStackCtrlr* stack = fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr;
  if (!HealIn(stack, heal)) return 1026;
  QVCoreStackGroup* group = stack->groupWithClassID(int(PCModel::kGroupRetouch));
  auto* command = new QVCoreStackCmdBundleDelete(stack, group, heal);
  command->setText(tr("Delete %1").arg(HealStepName(*HealIn(stack, heal))));
  const int before = fUndoStack.index();
  pushLayerCommand(command);
  const bool pushed = fUndoStack.index() > before;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("edit: heal deleted %1").arg(pushed ? QStringLiteral("pushed") : QStringLiteral("refused")));
  return pushed ? 0 : 1005;
}
