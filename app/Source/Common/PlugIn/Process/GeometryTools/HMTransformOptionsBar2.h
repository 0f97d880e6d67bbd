// The transform tool's bar: the layer's shown width and height, a scale slider relative to the
// scale at the last apply, a rotation slider, quarter turns, flips, fill, Cancel and Apply.
#pragma once

#include <QList>
#include <QPointer>

#include "QVCoreTypes.h"
#include "ZarvoToolOptionsBar.h"

class HMTransformToolCtrlr2;
class ZarvoButton;
class ZarvoPopupSliderEditWidget;
class ZarvoSteppedPopupSliderEditWidget;
class ZarvoTransformButtons;
class ZarvoWidthHeightWidget;

class HMTransformOptionsBar2 : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // The scale slider's stops in percent: 25 … 100 by 5, then 120 … 400 by 20.
  static QList<int> scaleSteps();

  explicit HMTransformOptionsBar2(QWidget* parent = nullptr);
  ~HMTransformOptionsBar2() override;

  // The tool it edits (not owned); null: none.
  void setTool(HMTransformToolCtrlr2* tool);
  HMTransformToolCtrlr2* tool() const;

  // Shows the tool's transform again, without emitting.
  void updateControls() override;
  // The scale slider's 100 % becomes the layer's scale now; the size fields reach 4 × the layer.
  void onResetBaseScale();

  void onWidthChanged(double value);
  void onHeightChanged(double value);
  void onScaleSliderChanging(int value);
  void onRotationSliderChanging(int value);
  void onRotateClockwiseClicked();
  void onRotateCounterClockwiseClicked();
  void onFlipHorizontalClicked();
  void onFlipVerticalClicked();
  void onFillClicked();
  void onCancelClicked();
  void onApplyClicked();
  // The hub's word that a transform changed: the controls show the tool's again.
  void onTransformChanged(QVOrientation orientation);
  // Cancel and Apply disabled, or enabled, as the hub asks.
  void hideCancelApply();
  void showCancelApply();

  ZarvoWidthHeightWidget* sizeWidget() const { return fSize; }
  ZarvoSteppedPopupSliderEditWidget* scaleWidget() const { return fScale; }
  ZarvoPopupSliderEditWidget* rotationWidget() const { return fRotation; }
  ZarvoTransformButtons* transformButtons() const { return fButtons; }
  ZarvoButton* cancelButton() const { return fCancel; }
  ZarvoButton* applyButton() const { return fApply; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool validTool() const;
  // The layer's shown width (or height) typed: its scale on that side, its flip kept.
  void setShownSide(bool width, double value);

  QPointer<HMTransformToolCtrlr2> fTool;
  double fBaseX = 1, fBaseY = 1;
  ZarvoWidthHeightWidget* fSize = nullptr;
  ZarvoSteppedPopupSliderEditWidget* fScale = nullptr;
  ZarvoPopupSliderEditWidget* fRotation = nullptr;
  ZarvoTransformButtons* fButtons = nullptr;
  ZarvoButton* fCancel = nullptr;
  ZarvoButton* fApply = nullptr;
  QList<QMetaObject::Connection> fHubConnections;
};
