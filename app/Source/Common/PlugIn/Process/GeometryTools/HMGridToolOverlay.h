// The grid tool's layer on the preview: straight lines at the settings' spacing over a rectangle
// of the photo (its shown part when none is given), drawn while the tool has them shown.
#pragma once

#include <QRectF>
#include <QVector>

#include "QVCoreTypes.h"
#include "QVCoreViewOverlayTool.h"

class HMGridToolOverlay : public QVCoreViewOverlayTool {
 public:
  HMGridToolOverlay() = default;

  // The rectangle the lines cover, in photo pixels at 100 %; nothing is redrawn by setting it.
  _QVRectF gridRect() const { return fRect; }
  void setGridRect(const _QVRectF& rect) { fRect = rect; }
  // Whether the tool has the lines shown (it is enabled); they are drawn while the layer shows too.
  void setLinesShown(bool shown) { fLinesShown = shown; }
  bool linesShown() const { return fLinesShown; }
  // The spacing as a fraction of the photo's longer side (0: no grid), kept in the settings.
  static float gridSpacing();

  // The offsets of the lines inside a length, every step from its start (neither end itself).
  static QVector<double> lineOffsets(double length, double step);
  // The lines over a rectangle of view points: a dark shadow line under each light one, the
  // stronger pair on a display of more than one pixel a point.
  static void drawGrid(QPainter& painter, const QRectF& rect, float spacing, double devicePixelRatio);

  void draw(QPainter& painter, QVCoreImage* under) override;
  // It may draw at any moment the tool shows the lines.
  bool drawsNothing() const override { return false; }

 protected:
  ~HMGridToolOverlay() override;

 private:
  _QVRectF fRect{0, 0, 0, 0};
  bool fLinesShown = false;
};
