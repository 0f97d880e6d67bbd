// The map from a stack's render at 100 % (the canvas) to the photo's full sensor frame and back,
// read once from the stack's geometry: many points of one reading cost one reading.
#pragma once

#include <QPointF>

#include <memory>

#include "QVCoreTypes.h"

class PCStackCtrlr;
struct QVStackGeometry;

class PCStackCanvasMap {
 public:
  // The stack's geometry as it is now (later changes of the stack are not seen). error(): 0;
  // 1026 without pixels; the geometry's code.
  explicit PCStackCanvasMap(const PCStackCtrlr& stack);
  int error() const { return fError; }

  // As PCStackCtrlr's calls of the same names (which read the geometry afresh each time); the
  // map's error, when it has one, is each call's.
  int sensorPointOfCanvas(QPointF canvas, _QVPointF& out, bool throughWarp) const;
  int canvasPointOfSensor(_QVPointF sensor, QPointF& canvas, bool throughWarp) const;
  double sensorScaleOfCanvas(QPointF canvas, bool throughWarp) const;
  int sensorStepsOfCanvas(QPointF canvas, bool throughWarp, double steps[4]) const;
  int photoPointOfCanvas(QPointF canvas, QPointF& oriented, double& scale) const;

 private:
  std::shared_ptr<const QVStackGeometry> fGeometry;
  int32_t fOrientation = 1;
  int fError = 0;
};
