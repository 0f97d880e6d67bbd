// The pane of one layer in the layers panel: the layer's visibility, name, mask and blend mode, and the
// way the layer options row and the layer buttons change its opacity and mode with live preview
// and one undo step per gesture.
#pragma once

#include <QWidget>

class IQVModuleCtrlr;
class PCController;
class QCheckBox;
class QLabel;
class QLineEdit;
class QVCoreStackLayer;
class ZarvoComboBox;

class QVCoreStackPaneLayer : public QWidget {
  Q_OBJECT

 public:
  explicit QVCoreStackPaneLayer(QWidget* parent = nullptr);
  ~QVCoreStackPaneLayer() override;

  // The layer (borrowed: the document holds it while the pane lives) and the edit controller
  // whose operations the pane runs.
  void setLayer(QVCoreStackLayer* layer) { fLayer = layer; }
  virtual QVCoreStackLayer* layer() const { return fLayer; }
  void setController(PCController* controller) { fController = controller; }
  PCController* controller() const { return fController; }
  // The pane shows its layer's properties again (quietly). 0; 1026 without a layer.
  int reload();
  // The mode shown by the pane's combo, as its four-character code.
  int blendMode() const;
  // The blend mode from outside (the buttons' menu): live, then applied with undo.
  void setBlendModeChanging(int mode);
  void setBlendModeChanged(int mode);
  // The layer options row's opacity slider (0-100): a moving value, the committed value (one undo
  // step), the full opacity previewed while the caption is held.
  virtual void setBlendingOpacityChanging(int value);
  virtual void setBlendingOpacityChanged(int value);
  virtual void onLayersOpacityLabelHoldPressed();
  virtual void onLayersOpacityLabelHoldReleased();

  QCheckBox* visibleCheckBox() const { return fVisible; }
  QLineEdit* nameEdit() const { return fName; }
  ZarvoComboBox* blendModeComboBox() const { return fMode; }
  // The layer mask's thumbnail, shown while the layer has a mask.
  QLabel* maskThumbnail() const { return fMask; }

 private:
  QVCoreStackLayer* fLayer = nullptr;
  PCController* fController = nullptr;
  QCheckBox* fVisible;
  QLineEdit* fName;
  ZarvoComboBox* fMode;
  QLabel* fMask;
  qint64 fMaskKey = 0;
  bool fHolding = false;
};
