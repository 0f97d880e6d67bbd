// A compare layer: one photo of the compare view drawn into its cell, with the photo's chosen
// magnification (0 fits), centre and pan-and-zoom state, its smooth zoom, and the accent frame
// around the visible part of the most-selected photo.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include "BRCompareSmoothZoomLayer.h"
#include "QVCoreViewLayer.h"
#include "QVExploreKey.h"

class BRCompareViewLayer : public QVCoreViewLayer {
 public:
  BRCompareViewLayer() = default;

  // The photo's size at 100 % (empty without a provider).
  QSizeF photoSize() const;
  // Where the photo is drawn at a magnification and centre, in view points.
  QRectF photoRectAt(float screenMag, QPointF center) const;
  // Draws the frame over the visible photo when the layer is the most-selected one.
  void draw(QPainter& painter, QVCoreImage* under) override;
  // It draws its photo.
  bool drawsNothing() const override { return false; }

  // The bound photo and its position; an unbound layer is free.
  QVExploreKey key;
  int index = -1;
  bool bound = false;
  // The chosen magnification (0: fit) and centre in normalised photo coordinates.
  float mag = 0;
  QPointF centerRI{0.5, 0.5};
  // 0 fit, 1 zoomed by the toggle (0.5), 2 any other zoom or panned.
  int panZoomState = 0;
  bool highlighted = false;
  qreal highlightWidthPx = 6;
  QColor highlightColor;
  BRCompareSmoothZoomLayer smoothZoom;
  // What the trace reported last.
  int tracedQuality = -1;
  float tracedMag = -1;
  QRect tracedRect;

 protected:
  ~BRCompareViewLayer() override = default;
};
