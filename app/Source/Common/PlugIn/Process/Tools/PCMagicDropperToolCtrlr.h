// The magic dropper: a press picks the colour band of the photo under the pointer (six bands, or
// the nine tune colours), a drag reports the pointer and where its horizontal direction last
// turned, the release reports the band; a grey spot tells that the colour is out of range.
#pragma once

#include <QPointF>

#include "CBaseCore.h"
#include "HMToolCtrlr2.h"

class IQVModuleCtrlr;
class QVCoreStackBundle;

class PCMagicDropperToolCtrlr : public HMToolCtrlr2 {
  Q_OBJECT

 public:
  // The smallest band strength that is one (a grey's strongest band is below it).
  static constexpr float kLeastBand = 0.01f;

  explicit PCMagicDropperToolCtrlr(IQVModuleCtrlr* module = nullptr);
  ~PCMagicDropperToolCtrlr() override;

  int Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) override;
  bool HasModalState() const override { return false; }
  bool IsInModalState() const override { return false; }
  // While pressed the pointing hand, else the cross.
  void UpdateCursor() override;

  // The gesture at points of the view widget.
  void mousePressed(QPointF viewPoint);
  void mouseMoved(QPointF viewPoint);
  void mouseReleased();
  // The band of the spot at a point of the photo at 100 %: the strongest band (the lower on a
  // tie) or, when none reaches kLeastBand, -1 with dropperOutOfRangeSignal (the press then ends).
  // A spot that cannot be sampled (off the photo, no photo) leaves the band as it was.
  void HandleMagicDropperMouseDown(QPointF world);
  // Everything back to its start, the tune colours off, the sampled render the view's again.
  void Clear();
  // The bundle whose input a press reads: its stack's render without it and the bundles above it
  // (an effect that greys the photo still shows the colour it is given); null, the view's render.
  void setSampleBelow(QVCoreStackBundle* bundle);

  // The panes' nine-band mode.
  bool tuneColors = false;
  int selectedBand() const { return fBand; }
  bool pressed() const { return fPressed; }
  QPointF anchorPoint() const { return fAnchor; }

 signals:
  void dropperOutOfRangeSignal();
  void colorResponseChangingSignal(QPointF current, int band, QPointF anchor);
  void colorResponseChangedSignal(int band);

 private:
  IQVModuleCtrlr* fModule = nullptr;
  QPointF fCurrent, fAnchor, fPrevious;
  bool fMovingRight = false;
  int fBand = -1;
  bool fPressed = false;
  QVRef<QVCoreStackBundle> fBelow;
};
