// The smooth zoom of one compare layer: a gesture's scale or an animated zoom of six equal factor
// steps from the layer's magnification to a target, clamped to the layer's bounds, with the centre
// that keeps a fixed point in place; the view draws each step from the levels it already holds.
#pragma once

#include <QPointF>

class BRCompareSmoothZoomLayer {
 public:
  static constexpr float kMaxMag = 4.0f;
  static constexpr int kFrames = 6;

  struct Params {
    float layerMag = 0;  // the screen magnification at the start
    float fitMag = 1;
    bool fitIsMinimum = false;
    float targetMag = 0;  // 0: the fit
    QPointF centerRI{0.5, 0.5};
    bool fixedPointValid = false;
    QPointF fixedPoint{0.5, 0.5};
  };

  // Begins a gesture zoom.
  void zoomStart(const Params& params);
  // Scale relative to the start magnification.
  void zoomUpdateScale(float scale);
  void zoomUpdateMag(float mag) { zoomUpdateScale(startMag > 0 ? mag / startMag : 1.0f); }
  // Begins an animated zoom; false when nothing is to animate: the target is the magnification
  // shown, or a zoom already runs (the caller then jumps to the target).
  bool zoomToMagStart(const Params& params);
  // One step; false once the animation is over (the magnification is then the target's).
  bool zoomToMagAdvanceFrame();
  // Ends the zoom: the magnification to keep (0 when it ended exactly at the fit) and the centre.
  struct Result {
    float mag = 0;
    QPointF centerRI{0.5, 0.5};
  };
  Result zoomEnd();
  void deactivate();

  // The centre shown at the current magnification.
  QPointF currentCenter() const;
  bool zooming() const { return fZooming; }
  bool animating() const { return fAnimating; }

  float startMag = 0;
  float currentMag = 0;
  float fitMag = 0;
  float minMag = 0;
  float targetMag = 0;
  float currentFactor = 1;
  float targetFactor = 1;
  float step = 0;
  int frameCount = 0;
  QPointF centerRI{0.5, 0.5};
  QPointF fixedPoint{0.5, 0.5};
  bool fixedPointValid = false;

 private:
  bool fZooming = false;
  bool fAnimating = false;
};
