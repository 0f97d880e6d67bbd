// The retouch brushes' common part: the tool's place and layer, the stroke's path and the
// Alt-click source with its offset.
#include "HMRetouchToolCtrlrBase2.h"

#include <cmath>
#include <utility>

#include "KTZCursorChanger.h"
#include "QVCoreViewLayer.h"

HMRetouchToolCtrlrBase2::HMRetouchToolCtrlrBase2() = default;

HMRetouchToolCtrlrBase2::~HMRetouchToolCtrlrBase2() = default;

// A base that fails hands its code straight back. Without a controller the base's own code is
// returned too, and no layer is made.
int HMRetouchToolCtrlrBase2::Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) {
  const int code = KTZToolCtrlrBase::Init(cursorChanger, host, controller);
  if (code != 0 || !controller) return code;
  // No callbacks: the layer only carries the shown and enabled states.
  QVRef<QVCoreViewLayer> layer(new QVCoreViewLayer());
  setLayer(layer.get(), "Retouch Tool");
  return 0;
}

void HMRetouchToolCtrlrBase2::UpdateCursor() {
  if (cursorChanger()) cursorChanger()->setBlankCursor();
}

void HMRetouchToolCtrlrBase2::beginStroke(QPointF canvas, double radius, double pressure) {
  fStroking = true;
  // Replaces whatever an unfinished stroke left. From here on fPath and fSamples have one entry
  // per point at the same index.
  fPath = {canvas};
  fSamples = {QPointF(radius, pressure)};
}

void HMRetouchToolCtrlrBase2::addPoint(QPointF canvas, double radius, double pressure) {
  if (!fStroking) return;
  const QPointF last = fPath.back();
  // Measured from the last point kept, so small moves add up until they count: with a radius of
  // 40, a point 9 away is dropped and one 10 away is kept.
  if (std::hypot(canvas.x() - last.x(), canvas.y() - last.y()) < 0.25 * radius) return;
  fPath.append(canvas);
  fSamples.append(QPointF(radius, pressure));
}

QVector<QPointF> HMRetouchToolCtrlrBase2::endStroke(QPointF canvas, double radius, double pressure,
                                                    QVector<QPointF>* samples) {
  if (!fStroking) return {};
  // Must run before fStroking goes off, or addPoint would ignore it. A release close to the last
  // kept point adds nothing, so a plain click gives a path of one point.
  addPoint(canvas, radius, pressure);
  fStroking = false;
  QVector<QPointF> path = std::move(fPath);
  if (samples) *samples = std::move(fSamples);
  fPath.clear();
  fSamples.clear();
  return path;
}

void HMRetouchToolCtrlrBase2::cancelStroke() {
  fStroking = false;
  fPath.clear();
  fSamples.clear();
}

void HMRetouchToolCtrlrBase2::setAnchor(QPointF canvas) {
  fAnchor = canvas;
  fAnchorSet = true;
  fOffsetFixed = false;
  fOffset = QPointF();
}

void HMRetouchToolCtrlrBase2::clearAnchor() {
  fAnchorSet = false;
  fOffsetFixed = false;
  fAnchor = fOffset = QPointF();
}

bool HMRetouchToolCtrlrBase2::sourceFor(QPointF start, QPointF& source) {
  if (!fAnchorSet) return false;
  if (!fOffsetFixed) {
    // With the anchor at (100, 50) and a first stroke from (300, 50) the offset is (-200, 0); a
    // later stroke from (400, 80) then reads from (200, 80).
    fOffset = fAnchor - start;
    fOffsetFixed = true;
  }
  source = start + fOffset;
  return true;
}
