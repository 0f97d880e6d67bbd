// The portrait face tool's layer on a preview: the eyes' or the mouth's placed points as rings
// (the one at hand filled), the face's box with its eight grips, or a box being drawn.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include "QVCoreViewOverlayTool.h"

class QVCoreViewOverlayPortrait : public QVCoreViewOverlayTool {
 public:
  QVCoreViewOverlayPortrait() = default;

  // What it shows, one at a time: nothing; points (photo pixels at 100 %) with the index of the
  // one at hand (-1 for none); the face's box (photo pixels at 100 %); a box being drawn (view
  // points, corner to corner).
  enum Shown { kNothing, kPoints, kBox, kDrawnBox };
  void showNothing() { fShown = kNothing; }
  void showPoints(const QList<QPointF>& points, int atHand);
  void showBox(const QRectF& box);
  void showDrawnBox(QPointF from, QPointF to);
  Shown shown() const { return fShown; }
  // The rings' radius, view points (the grips are 4 less).
  void setPointRadius(double radius) { fRadius = radius; }

  void draw(QPainter& painter, QVCoreImage* under) override;
  // It draws its marks itself.
  bool drawsNothing() const override { return false; }

 protected:
  ~QVCoreViewOverlayPortrait() override;

 private:
  Shown fShown = kNothing;
  QList<QPointF> fPoints;
  int fAtHand = -1;
  QRectF fBox;
  QPointF fFrom, fTo;
  double fRadius = 9.0;
};
