// The pan tool: a drag moves the photo in the preview; the tool manager also makes it current
// while the space bar is held.
#pragma once

#include <QPointF>

#include "KTZPanToolCtrlr.h"

class QKeyEvent;
class QMouseEvent;

class HMPanToolCtrlr2 : public KTZPanToolCtrlr {
  Q_OBJECT

 public:
  HMPanToolCtrlr2();
  ~HMPanToolCtrlr2() override;

  // The framework's Init, then a layer over the whole view named "Pan Tool".
  int Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) override;
  bool IsEnabled() const override;
  bool IsVisible() const override;
  void SetEnabled(bool enabled) override;
  void SetVisible(bool visible) override;
  bool HasModalState() const override { return false; }
  bool IsInModalState() const override { return false; }
  // The pan cursor.
  void UpdateCursor() override;
  void Clear();
  bool panning() const { return fPanning; }

 public slots:
  void PanAmountChangedSlot(QPoint amount) { (void)amount; }

 private:
  bool handleMouseEvent(int kind, QMouseEvent* event);
  bool handleKeyEvent(QKeyEvent* event) {
    (void)event;
    return false;
  }

  bool fPanning = false;
  QPointF fCurrent;
  QPointF fLast;
};
