// A brush's stroke drawn by a pen: Qt sends a tablet press just before the mouse press it makes of
// it and a tablet move before each mouse move, so the stroke is the pen's when its press came first.
#pragma once

#include <QEvent>
#include <QTabletEvent>

#include <algorithm>
#include <cmath>

class PCPenPressure {
 public:
  // A tablet event noted (false for any other event). stroking: the brush's stroke is under way;
  // a release (its pressure none) is not the stroke's.
  bool note(QEvent* event, bool stroking) {
    const QEvent::Type type = event->type();
    if (type != QEvent::TabletPress && type != QEvent::TabletMove && type != QEvent::TabletRelease) return false;
    const double pressure = static_cast<QTabletEvent*>(event)->pressure();
    if (type == QEvent::TabletPress) fPressed = true;
    if (type == QEvent::TabletPress || (type == QEvent::TabletMove && fPen && stroking)) fPressure = pressure;
    return true;
  }
  // At the mouse press: whether the pen's press came just before it.
  void mousePressed() {
    fPen = fPressed;
    fPressed = false;
  }
  void strokeEnded() { fPen = false; }
  // Whether the stroke under way is the pen's, and the pen's pressure now (0..1).
  bool pen() const { return fPen; }
  double pressure() const { return std::clamp(std::isfinite(fPressure) ? fPressure : 1.0, 0.0, 1.0); }

 private:
  bool fPressed = false;
  bool fPen = false;
  double fPressure = 1.0;
};
