// The eyedropper: a press and drag on the preview sample the photo's colour under the pointer,
// told while it moves and, the last one sampled, on the release; the composite one samples the
// whole document, the other the target layer alone. The tool controller hands it the mouse.
#pragma once

#include <QPointF>

#include <functional>

#include "HMPointerToolCtrlr.h"
#include "QVColor.h"

class HMEyeDropperToolCtrlr2 : public HMPointerToolCtrlr {
  Q_OBJECT

 public:
  // The colour under a preview point (view points); false off the photo.
  using Sampler = std::function<bool(QPointF local, bool composite, QVColor& colour)>;

  explicit HMEyeDropperToolCtrlr2(bool composite = false);
  ~HMEyeDropperToolCtrlr2() override;

  bool composite() const { return fComposite; }
  void setSampler(Sampler sampler) { fSampler = std::move(sampler); }
  // The crosshair, its hot spot at its middle.
  void UpdateCursor() override;

  // The mouse (view points). A press takes the gesture, a move or release only one under way;
  // a gesture that never lay on the photo tells nothing.
  bool mousePress(QPointF local);
  bool mouseMove(QPointF local);
  bool mouseRelease(QPointF local);
  bool pressed() const { return fPressed; }
  // The last colour sampled.
  const QVColor& colour() const { return fColour; }

 signals:
  void colorSelectedChanging(const QVColor& colour);
  void colorSelected(const QVColor& colour);

 private:
  bool sample(QPointF local);

  bool fComposite;
  Sampler fSampler;
  QVColor fColour;
  bool fPressed = false;
  bool fSampled = false;  // this gesture sampled the photo at least once
};
