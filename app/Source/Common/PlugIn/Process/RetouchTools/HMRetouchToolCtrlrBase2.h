// The retouch brushes' common part: the tool's place in the tool manager (shown and enabled as the
// manager sets them, its outline the cursor), the path a press, drags and release draw on the photo,
// and the source an Alt-click sets, kept as an offset from the next stroke's start for the strokes after it.
#pragma once

#include <QPointF>
#include <QVector>

#include "KTZToolCtrlrBase.h"

class HMRetouchToolCtrlrBase2 : public KTZToolCtrlrBase {
  Q_OBJECT

 public:
  HMRetouchToolCtrlrBase2();
  ~HMRetouchToolCtrlrBase2() override;

  // The base's, then a layer of its own on the preview that takes no input: the tool controller
  // hands the brush its mouse and draws its outline.
  int Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) override;
  bool IsEnabled() const override { return fEnabled; }
  bool IsVisible() const override { return fVisible; }
  void SetEnabled(bool enabled) override { fEnabled = enabled; }
  void SetVisible(bool visible) override { fVisible = visible; }
  bool HasModalState() const override { return false; }
  bool IsInModalState() const override { return false; }
  // No pointer over the brush's outline.
  void UpdateCursor() override;

  // The path, in canvas pixels at 100 %: a press starts it, moves add points a quarter of the
  // brush's radius apart at least (the stroke is a polyline through them), the release ends it.
  // Each point keeps the radius it was drawn with and the pen's pressure there (1 for the mouse).
  void beginStroke(QPointF canvas, double radius = 0.0, double pressure = 1.0);
  bool stroking() const { return fStroking; }
  void addPoint(QPointF canvas, double radius, double pressure = 1.0);
  // The release: the path with its last point, none left under way; samples (when asked): each
  // point's radius and pressure.
  QVector<QPointF> endStroke(QPointF canvas, double radius, double pressure = 1.0, QVector<QPointF>* samples = nullptr);
  // A stroke dropped unfinished (another tool taken).
  void cancelStroke();

  // A source picked: the next stroke's start fixes the offset to it, anew.
  void setAnchor(QPointF canvas);
  // Forgets the source and its offset.
  void clearAnchor();
  bool hasAnchor() const { return fAnchorSet; }
  bool offsetFixed() const { return fOffsetFixed; }
  QPointF anchor() const { return fAnchor; }
  QPointF offset() const { return fOffset; }
  // The source of a stroke starting at a point (false: none set): the first stroke after an
  // anchor fixes the offset, the strokes after it keep it.
  bool sourceFor(QPointF start, QPointF& source);

 private:
  bool fEnabled = false;
  bool fVisible = false;
  bool fStroking = false;
  QVector<QPointF> fPath;
  QVector<QPointF> fSamples;  // a point's radius and pressure
  // Flags, not (0, 0) as "unset": the photo's first pixel is a place like any other.
  bool fAnchorSet = false;
  bool fOffsetFixed = false;
  QPointF fAnchor;
  QPointF fOffset;
};
