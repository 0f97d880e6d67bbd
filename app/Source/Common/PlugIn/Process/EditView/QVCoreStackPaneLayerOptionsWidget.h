// The layer options row above the layer panes: one opacity slider for the selected layer, which
// forwards every move, commit, reset and hold to that layer's pane (which makes the undo step).
#pragma once

#include <QWidget>

class IQVModuleCtrlr;
class QVCoreStackPaneLayerCtrlr;
class ZarvoHSliderEditWidget;

class QVCoreStackPaneLayerOptionsWidget : public QWidget {
  Q_OBJECT

 public:
  explicit QVCoreStackPaneLayerOptionsWidget(QWidget* parent = nullptr);
  ~QVCoreStackPaneLayerOptionsWidget() override;

  void setLayerCtrlr(QVCoreStackPaneLayerCtrlr* ctrlr) { fLayerCtrlr = ctrlr; }
  QVCoreStackPaneLayerCtrlr* layerCtrlr() const { return fLayerCtrlr; }
  // The selected layer's opacity shown (quietly); the slider enabled while there are layer panes
  // and the module allows layer operations.
  void updateControls();
  IQVModuleCtrlr* controller() const;
  ZarvoHSliderEditWidget* opacitySlider() const { return fSlider; }

 public slots:
  void setOpacityValue(int value);
  void onHoldLabelPressed();
  void onHoldLabelReleased();

 private:
  ZarvoHSliderEditWidget* fSlider;
  QVCoreStackPaneLayerCtrlr* fLayerCtrlr = nullptr;
  int fResetValue = 100;
};
