// The edit module's grid overlay: straight lines over the preview at a spacing the settings keep
// ("TransformBundleGridSpacing"), drawn while the tool is both enabled and shown.
#pragma once

#include <QPointer>
#include <QRectF>
#include <QVector>

#include "CBaseCore.h"
#include "QVCoreTypes.h"

class QPainter;
class QVCoreViewController;
class QVCoreViewOverlayTool;

class HMGridToolCtrlr2 {
 public:
  // The name of its layer on the preview.
  static const char* const kLayerName;

  HMGridToolCtrlr2();
  ~HMGridToolCtrlr2();
  HMGridToolCtrlr2(const HMGridToolCtrlr2&) = delete;
  HMGridToolCtrlr2& operator=(const HMGridToolCtrlr2&) = delete;

  // Puts its layer on a preview (off the one before); null takes it off.
  void attach(QVCoreViewController* controller);
  QVCoreViewController* viewController() const;

  bool IsEnabled() const { return fEnabled; }
  bool IsVisible() const { return fVisible; }
  void SetEnabled(bool enabled);
  void SetVisible(bool visible);
  // The rectangle the lines cover, in photo pixels at 100 %; nothing is redrawn by setting it.
  _QVRectF gridRect() const { return fRect; }
  void setGridRect(const _QVRectF& rect) { fRect = rect; }
  // The spacing as a fraction of the photo's longer side (0: no grid), kept in the settings.
  float gridSpacing() const;
  void setGridSpacing(float spacing);
  // Whether the lines show now (enabled, shown and a spacing).
  bool drawsLines() const;

  // The offsets of the lines inside a length, every step from its start (neither end itself).
  static QVector<double> lineOffsets(double length, double step);
  // The lines over a rectangle of view points: a dark shadow line under each light one, the
  // stronger pair on a display of more than one pixel a point.
  static void drawGrid(QPainter& painter, const QRectF& rect, float spacing, double devicePixelRatio);

 private:
  void draw(QPainter& painter) const;

  QVRef<QVCoreViewOverlayTool> fLayer;
  QPointer<QVCoreViewController> fController;
  _QVRectF fRect{0, 0, 0, 0};
  bool fEnabled = false;
  bool fVisible = false;
};
