// The develop column's "Transform" pane: perspective, rotation (through the control table),
// scale, aspect, shift and rise (wired by hand in the bundle's units), the grid spacing while a
// slider moves, and the Keystone, Level and Move tools of the edit module.
#pragma once

#include <QList>
#include <QMetaObject>

#include "QVCoreStackPane.h"
#include "QVCoreTypes.h"

class HMGridToolCtrlr;
class QVCoreStackBundleTransform;
class QVCoreStackCmdBundleChange;
namespace Ui {
class QVCoreStackPaneTransform;
}

class QVCoreStackPaneTransform : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The perspective and rotation sliders.
  static const char* const kCtrlsR;
  // The source of a shift-and-rise commit.
  enum ShiftRiseType { kShiftSlider = 0, kRiseSlider = 1, kMoveTool = 2 };
  // The tool numbers of the one-shot sessions.
  static constexpr int kToolLevel = 28, kToolMove = 29, kToolKeystone = 30;

  explicit QVCoreStackPaneTransform(QWidget* parent = nullptr);
  ~QVCoreStackPaneTransform() override;

  void setTabFocusList(const QList<QWidget*>& list) override;
  int initialize(_QVCoreStackPaneParams& params) override;
  int reinitialize(_QVCoreStackPaneParams& params) override;
  int reload() override;
  bool hasDeleteButton() const override { return false; }
  bool hasBlendingOptionsButton() const override { return false; }

  // The slider conversions (the bundle's units and back).
  static _QVPointF aspectOfSlider(int value);
  static int sliderOfAspect(_QVPointF aspect);
  static float amountOfSlider(int value);
  static int sliderOfAmount(float amount);
  // The grid overlay's spacings by combo index, and the index of a spacing (0 when none matches).
  static float gridSpacingOfIndex(int index);
  static int indexOfGridSpacing(float spacing);

 public slots:
  void onResetClicked() override;
  void onAutowiredSliderChanging(int value);
  void onAutowiredSliderChanged(int value);
  void onScaleSliderChanging(int value);
  void onScaleSliderChanged(int value);
  void onScaleLabelDoubleClicked();
  void onAspectSliderChanging(int value);
  void onAspectSliderChanged(int value);
  void onAspectLabelDoubleClicked();
  void onShiftSliderChanging(int value);
  void onShiftSliderChanged(int value);
  void onShiftLabelDoubleClicked();
  void onRiseSliderChanging(int value);
  void onRiseSliderChanged(int value);
  void onRiseLabelDoubleClicked();
  void onGridOverlayIndexChanged(int index);
  void setGridEnabled(bool on);
  void onKeystoneButtonClicked(bool checked);
  void onKeystoneApply(const _QVPointF& topLeft, const _QVPointF& topRight, const _QVPointF& bottomLeft,
                       const _QVPointF& bottomRight);
  void onLevelButtonClicked(bool checked);
  void onLevelAngleChanged(float& angle);
  void onMoveButtonClicked(bool checked);
  void onMovePositionChanging(float dx, float dy);
  void onMovePositionChanged(float dx, float dy);
  void onClearOneShotToolSession();
  void onHoldLabelPressed();

 private:
  enum class Hand { kScale, kAspect, kShift, kRise };
  void onShiftAndRiseChanging(int shift, int rise);
  void onShiftAndRiseChanged(int shift, int rise, ShiftRiseType source);
  // The live change of scale or aspect, and its commit.
  void handChanging(Hand hand, int value);
  void handChanged(Hand hand, int value);
  void writeHand(Hand hand, int value);
  // The double-click and press-and-hold value of a hand-wired caption written into the bundle.
  void resetHand(Hand hand);
  // A caption's double-click: that value reset as one step.
  void handLabelDoubleClicked(Hand hand);
  static QString handText(Hand hand);
  QVCoreStackCmdBundleChange* takePending(const QString& text);
  void push(QVCoreStackCmdBundleChange* command);
  void reloadWithoutSync();
  int shiftSliderValue() const;
  int riseSliderValue() const;
  void refresh();
  // The module's grid overlay; null without a tool controller.
  HMGridToolCtrlr* gridTool() const;

  bool mSliderSync = true;
  Ui::QVCoreStackPaneTransform* mUi = nullptr;
  QVCoreStackCmdBundleChange* mPending = nullptr;
  QVCoreStackBundleTransform* mTransform = nullptr;
  // While the keystone tool runs: the step its Apply pushes, holding the state from before the
  // corners were cleared for dragging, and those corners, put back when the session ends without
  // an Apply.
  QVCoreStackCmdBundleChange* mKeystoneCommand = nullptr;
  bool mKeystoneHadCorners = false;
  _QVPointF mKeystoneCorners[4]{};
  QList<QMetaObject::Connection> mLabelConnections;
};
